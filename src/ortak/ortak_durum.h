// The live collaboration state of the note open in the editor, shared by the editor on the UI
// thread and the collaboration threads of that note (the connection thread and, while it polls
// over HTTP, its sender thread). One object per running collaboration; it lives until the last
// holder lets go.
//
// Locks: the status lock, the cursor lock and the document lock of `belge` are each taken alone,
// held only for one copy or update, and a repaint is requested only after the lock is released.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "belge/belge.h"
#include "depo/depo.h"
#include "sifre/oda_anahtari.h"

// The connection of the live collaboration, one byte.
enum class BaglantiDurumu : uint8_t {
  Baglaniyor = 0,  // at creation and at the start of every connection attempt
  Bagli = 1,       // the server answered
  Kopuk = 2,       // an attempt, session, poll or push failed; `mesaj` says why
  Kapali = 3,      // the room was closed by its sharer; nothing writes the status after this
};

// The message of Kapali, also the start of the editor's toast for a closed room.
inline constexpr const char* ODA_KAPATILDI_MESAJI =
    "Bu ortak not, paylaşan kişi tarafından kapatıldı";

// The standing message while the room refuses new items as full: changes stay on this computer.
inline constexpr const char* ODA_DOLU_DURUMU =
    "Not dolu: değişiklikler gönderilmiyor, bu bilgisayarda saklanıyor";
// The final message once the room has turned this user away (a member removed, an account the
// room no longer admits).
inline constexpr const char* ERISIM_YOK_MESAJI =
    "Bu ortak nota artık erişiminiz yok; not bu bilgisayarda kaldı";

// Guarded by OrtakDurum::durum_kilidi.
struct DurumBlogu {
  std::optional<std::string> mesaj;  // shown beside the status; none at creation
  uint64_t digerleri = 0;            // other participants present now
  BaglantiDurumu baglanti = BaglantiDurumu::Baglaniyor;
  // Why items received from the room were refused (too large), once that happened; it stays for
  // the rest of the collaboration, since those items do not come again. While it is set, Bagli
  // is shown as Kopuk with this text.
  std::optional<std::string> ret_nedeni;
  // The room refused the last items (as full, or for now) and has not taken any since: while
  // set, Bagli is shown as Kopuk with `dolu_mesaji` (before `ret_nedeni`).
  bool dolu = false;
  std::string dolu_mesaji = ODA_DOLU_DURUMU;  // why, while `dolu` is set
  // The room turned this user away: the status stays Kopuk with ERISIM_YOK_MESAJI for good.
  bool erisim_yok = false;
};

// The own cursor, guarded by OrtakDurum::imlec_kilidi. The editor writes x, y and c and sets
// `degisti` in every frame in which the canvas reports a pointer; the sender clears `degisti` and
// stamps `son_gonderim` when it sends.
struct YerelImlec {
  std::optional<std::chrono::steady_clock::time_point> son_gonderim;  // none: never sent
  float x = 0;  // canvas units
  float y = 0;
  bool c = false;  // the pointer is pressed (a stroke or drag is under way)
  bool degisti = false;
};

// Sum of the sealed "d" lengths (bytes) at which a batch is closed.
inline constexpr size_t PARTI_SINIRI = 1'000'000;
// The least the size at which a batch closes comes down to after batches failed to leave.
inline constexpr size_t EN_KUCUK_PARTI_SINIRI = PARTI_SINIRI / 64;

// After the room refused items (as full, or for now), no item is offered to it before `sonraki`;
// each refusal in a row doubles `sure`, so a room that keeps refusing is asked rarely, never in a
// tight loop.
struct DoluBeklemesi {
  std::optional<std::chrono::steady_clock::time_point> sonraki;  // none: items may go
  std::chrono::milliseconds sure{0};                               // the last wait
};

// The version and tie-break of an item as it was sent to the room.
struct OgeIzi {
  int32_t surum = 0;
  int32_t kura = 0;
  bool operator==(const OgeIzi&) const = default;
};

struct OrtakDurum {
  OdaAnahtari oda_anahtari;  // fixed for the object's life
  std::string kisi;          // own person id (setting "kisi"), 12 characters
  std::string ad;            // own display name, at most 24 characters
  std::shared_ptr<PaylasilanBelge> belge;  // the editor's document, under the same mutex
  std::shared_ptr<Depo> depo;
  // The UI context's repaint request; callable from any thread. Empty: no repaints (tests).
  std::function<void()> arayuz;
  std::mutex durum_kilidi;
  DurumBlogu durum_blogu;
  std::mutex imlec_kilidi;
  YerelImlec yerel_imlec;
  int32_t renk = 0;  // own cursor colour, 0xAARRGGBB read as signed (setting "renk")
  std::atomic<bool> durdur{false};  // only ever goes from false to true
  // The size cap of the note for items received from the room (tests lower it).
  size_t belge_siniri = BELGE_BOYUT_SINIRI;
  // Items sent to the room and not yet acknowledged, with the version that went. Guarded by the
  // document lock of `belge`. Their ids stay in the document's dirty set until the room
  // acknowledges that version, so a note saved meanwhile still records them as unsent.
  std::map<std::string, OgeIzi> yoldakiler;
  // Guarded by the document lock of `belge`, like `yoldakiler`.
  DoluBeklemesi dolu_beklemesi;
  // The sealed size at which the next batch closes, under the document lock. A batch whose
  // message was cut on its way halves it (down to EN_KUCUK_PARTI_SINIRI); each batch of items the
  // room takes raises it by a sixteenth of PARTI_SINIRI, up to that. A link too slow or unsteady
  // for a full batch thus carries smaller ones, each of which, once taken, is never sent again.
  size_t parti_siniri = PARTI_SINIRI;
  // Set once the room turned this user away; nothing more is sent to it.
  std::atomic<bool> erisim_yok{false};
};

// Sets the status block. Nothing changes, and no repaint is asked for, when both the status and
// the message (none, or the same bytes) are as stored. Bagli without a message is written as
// Kopuk with `ret_nedeni` while that is set.
void baglanti_durumu_yaz(OrtakDurum& ortak, BaglantiDurumu yeni_durum,
                         std::optional<std::string> yeni_mesaj);

// The room refused items (true; `mesaj` says why) or took items again (false): the standing
// `dolu` of the status block, and the status with it (Kopuk with `mesaj`, or back to Bagli).
void dolu_durumu_yaz(OrtakDurum& ortak, bool dolu, std::string mesaj = ODA_DOLU_DURUMU);

// The room turned this user away: `erisim_yok` is set (the flag and the status block's) and the
// status becomes Kopuk with ERISIM_YOK_MESAJI, which no later write changes.
void erisim_yok_yaz(OrtakDurum& ortak);

// Received items were refused for their size: `neden` becomes the standing `ret_nedeni` and the
// status Kopuk with it (unless the room is closed), then a repaint is asked for.
void gelen_ret_yaz(OrtakDurum& ortak, std::string neden);

// Empties the remote cursors of the shared document; asks for a repaint when there were any.
void uzak_imlecler_temizle(OrtakDurum& ortak);

// Puts item ids back into the dirty set so that they are sent again; the change counter goes up
// when any id was not there, so the next save records it. An empty list takes no lock.
void kirli_kimlikler_geri_ekle(OrtakDurum& ortak, std::vector<std::string> kimlikler);

// A copy of the status block, taken under the status lock.
DurumBlogu durum_blogu_oku(OrtakDurum& ortak);

// Sets the stop flag (an atomic exchange); the threads see it between steps and while waiting.
void ortak_durdur(OrtakDurum& ortak);
