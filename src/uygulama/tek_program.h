// One program per data folder, seen from the application. At start the folder's lock decides
// whether this process runs or hands its shared-note link to the program already running on the
// folder, so that two programs never write the same note files. While running, the links handed
// over wait in a mailbox that the frame empties into the join window.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "arayuz/arayuz_baglami.h"
#include "depo/klasor_kilidi.h"
#include "uygulama/uygulama.h"

enum class BaslangicKarari {
  BASLA,        // this process runs
  ILETILDI,     // the running program took the link: end with status 0
  ZATEN_ACIK,   // no link, and a program already runs on the folder: say so, end with status 1
  ILETILEMEDI,  // a program holds the folder but did not take the link: say so, status 1
};

struct BaslangicSonucu {
  BaslangicKarari karar = BaslangicKarari::BASLA;
  // BASLA: the held lock, listening for links; kept until the window has closed. Null when the
  // folder could not be locked, in which case the program runs unguarded, as it always could.
  std::unique_ptr<KlasorKilidi> kilit;
  // BASLA: what went wrong with the lock or its listener (and, without a lock, why notes cannot
  // be saved in the folder, when they cannot), for stderr
  std::string uyari;
};

// How long a start waits for the holder of a locked folder: it may be just starting (locked, not
// yet listening) or just closing (no longer listening, not yet unlocked).
inline constexpr std::chrono::seconds DEVIR_BEKLEMESI{10};

// Locks the base folder `taban` for this process, or hands `baglanti` (the command line's link)
// to the program that holds it. Tries again every 100 ms for up to `bekleme` while the holder
// does not answer, and takes the folder itself as soon as the holder has gone.
BaslangicSonucu baslangic_karari_ver(const std::filesystem::path& taban,
                               const std::optional<std::string>& baglanti,
                               std::chrono::milliseconds bekleme = DEVIR_BEKLEMESI);

// Title and text shown to the user for ZATEN_ACIK and ILETILEMEDI.
inline constexpr const char* ZATEN_ACIK_BASLIGI = "Velmor zaten açık";
std::string baslangic_mesaji(BaslangicKarari karar, const std::filesystem::path& taban);

// Why notes cannot be saved under the base folder `taban`: its notes folder cannot be made, or no
// file can be made in it. None when they can. Creates the notes folder when missing.
std::error_code not_yazma_hatasi(const std::filesystem::path& taban);

// Title and text shown before the window opens when the folder could not be locked at all
// (BASLA without a lock): the program runs, but a second one on the folder would go unnoticed;
// when notes cannot be saved there either (not_yazma_hatasi), the text says that, and why.
inline constexpr const char* KILITSIZ_BASLIGI = "Veri klasörü kilitlenemedi";
std::string kilitsiz_baslangic_mesaji(const std::filesystem::path& taban);

// The listener's check (any thread): the text holds a shared-note link, by the same test as a
// command-line argument.
bool gelen_baglanti_mi(const std::string& metin);

// The listener's receiver (any thread): a text that passes gelen_baglanti_mi is kept (a newer
// one replaces an older one not yet shown) and the frame loop is woken; anything else is refused.
bool gelen_baglanti_birak(std::string metin);

// The link kept by gelen_baglanti_birak, taken out; none when there is none.
std::optional<std::string> gelen_baglanti_al();

// Frame step (main thread, before anything is drawn): opens the join window with a link handed
// over, as the command line's link is opened at start, and asks for the user's attention. An
// open editor is closed first (saving it), as the list is where a start begins. While any other
// dialog is open (the dialog host's, a list dialog, the reminder alert, an editor window) or the
// note is still loading, the link waits, so no input of the user is dropped.
void gelen_baglantiyi_ac(Uygulama& app, ArayuzBaglami& ui);
