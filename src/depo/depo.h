// The local store: the notes folder, the settings map that every part of the program keeps its
// persistent state in, and the lock around the notes index. Shared by std::shared_ptr between the
// UI thread, workers, the sync and live collaboration; every operation takes the lock it needs.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "depo/dosya.h"
#include "depo/not_kaydi.h"
#include "model/kimlik.h"

using Baytlar = std::vector<uint8_t>;

// Wraps and unwraps small secrets so that only this user on this computer can read them back
// (the platform layer supplies the real one). Each call may block for a couple of seconds and is
// safe from any thread; an empty function or an absent result means failure. From `coz`, a
// present but empty result means the protector cannot be asked now (its key store is absent,
// locked or slow): no verdict on the blob, which must be kept.
struct VeriKoruma {
  std::function<std::optional<Baytlar>(std::span<const uint8_t>)> koru;
  std::function<std::optional<Baytlar>(std::span<const uint8_t>)> coz;
  // Optional, for a protector whose key store can be locked (the Secret Service). `kilitli_mi`:
  // the store answers and is locked, so unlocking it may give what `coz` could not judge.
  // `kilidi_ac`: the store's own unlock request, which may prompt the user and wait for the
  // answer (worker threads only); true when the store was unlocked.
  std::function<bool()> kilitli_mi = {};
  std::function<bool()> kilidi_ac = {};
};

// The notes index as this process last read or wrote it, and the identity of the file that holds
// exactly that (not_listesi.h). Lets a reader that finds the file unchanged skip parsing it.
struct NotListesiAnligi {
  DosyaKimligi kimlik;
  std::vector<NotKaydi> liste;
  std::unordered_map<std::string, size_t> sira;  // id -> position of its first entry
  bool gecerli = false;  // `kimlik` names this list: a reader that finds it unchanged may use it
  // The file is there but could not be read (a read error, no access, a folder or a device in its
  // place): `liste` is empty and says nothing of the notes, and nothing may write over the file.
  bool okunamadi = false;
  // The file with `kimlik` was damaged (and kept aside): its whole entries are the first
  // `dosyadaki` of `liste`, which a reader that finds it unchanged takes without reading it
  // again; the entries after them were rebuilt from the note files and are rebuilt anew.
  bool bozuk = false;
  size_t dosyadaki = 0;
  // Of a damaged index: the notes folder's identity when its note files were last looked for,
  // once settled; while the folder keeps it (no file added, removed or renamed), they stand.
  std::optional<DosyaKimligi> klasor;
};

// Writes a data file as dosya_guvenli_yaz does (same arguments, same result). The store writes
// the notes index through it, so tests can make that write fail as a full disk would.
using ListeYazici = std::function<std::error_code(const std::filesystem::path&, std::string_view,
                                                  KlasorEsitleme, DosyaKimligi*)>;

// The note file summaries of not_ozetleri.h: note id -> the identity of the file a summary was
// learnt from, whether it has dirty items, and its "seq".
struct NotOzetKaydi {
  DosyaKimligi dosya;
  bool kirli_var = false;
  int64_t seq = 0;

  bool operator==(const NotOzetKaydi&) const = default;
};
struct NotOzetDefteri {
  std::mutex kilit;  // held only inside the not_ozeti_* operations, with no other lock inside
  bool okundu = false;   // "notlar.ozet.json" was read
  bool degisti = false;  // the summaries differ from what that file holds
  std::unordered_map<std::string, NotOzetKaydi> kayitlar;
};

struct Depo {
  std::filesystem::path klasor;  // notes folder; its parent (the base folder) holds "ayarlar.json"
  nlohmann::json ayarlar = nlohmann::json::object();  // always an object; guarded by ayar_kilidi
  // Held only inside the ayar_* operations. It may be taken while not_kilidi is held (a
  // deletion and its record change together, not_sil), never the other way round.
  std::mutex ayar_kilidi;
  std::mutex not_kilidi;   // taken around every read or write of "notlar.json"
  std::optional<NotListesiAnligi> liste_anligi;  // guarded by not_kilidi
  // The note file locks of not_dosyasi_kilidi.h: one mutex per note id while anyone holds it. The
  // map is guarded by dosya_kilitleri_kilidi, held only to find or make an entry.
  std::mutex dosya_kilitleri_kilidi;
  std::map<std::string, std::weak_ptr<std::mutex>, std::less<>> dosya_kilitleri;
  NotOzetDefteri not_ozetleri;
  // Folder flushes of the note files that the sync writes (belge_dosyasini_degistir): while
  // `not_yazimi_toplu` is set they are left to one flush of the notes folder for the batch
  // (bekleyen_klasoru_esitle), which the index writer makes before it writes, so that no entry
  // reaches the disk before the files it relies on; `not_klasoru_bekliyor` tells that such a
  // flush is due.
  std::atomic<bool> not_yazimi_toplu{false};
  std::atomic<bool> not_klasoru_bekliyor{false};
  VeriKoruma veri_koruma;  // fixed at construction
  // The keyring master key of this run when the data protection could keep none on this
  // computer (ana_anahtar.h); guarded by its own mutex, taken with no other lock inside.
  std::mutex bellek_anahtari_kilidi;
  std::optional<std::array<uint8_t, 32>> bellek_anahtari;
  std::function<int64_t()> saat = simdi_ms;  // ms since 1970; tests may replace it
  // The notes index's writes; tests may replace it.
  ListeYazici liste_yazici = [](const std::filesystem::path& hedef, std::string_view veri,
                                KlasorEsitleme esitleme, DosyaKimligi* yazilan) {
    return dosya_guvenli_yaz(hedef, veri, esitleme, yazilan);
  };
};

// Flushes the notes folder when note files were written without their folder flush; gives the
// error of a failed flush (which stays due).
std::error_code bekleyen_klasoru_esitle(Depo& depo);

// Builds the store from the notes folder and a settings map (a value that is not an object, or
// one nested deeper than JSON_EN_DERIN, gives an empty map). Touches no file.
std::shared_ptr<Depo> depo_olustur(std::filesystem::path klasor, nlohmann::json ayarlar,
                                   VeriKoruma koruma = {});

// The notes folder of a base folder: base/"notlar".
std::filesystem::path not_klasoru_yolu(const std::filesystem::path& taban);

// Creates the base folder and its notes folder (mode 0700) when missing.
std::error_code not_klasoru_olustur(const std::filesystem::path& taban);

// What keeps a new file from being made in the folder `klasor` (missing, not a folder, read-only,
// no access, a file system that takes no new files): the OS error, or none. Makes a file that has
// no name (or, where the file system cannot, one with a name of its own) and removes it again.
std::error_code klasor_yazma_hatasi(const std::filesystem::path& klasor);

// Reads "ayarlar.json" of the base folder through json_dosyasi_oku. A missing file, or one that
// does not hold a JSON object, gives an empty object; a file that exists but cannot be read or
// parsed as an object (too deep included) is first kept aside, since the next settings write
// replaces it. A number beyond double range reads as +-1e308 and costs nothing else.
nlohmann::json ayarlar_dosyasi_oku(const std::filesystem::path& taban);

// depo_olustur on base/"notlar" with the settings of ayarlar_dosyasi_oku. Creates no folder.
std::shared_ptr<Depo> depo_ac(const std::filesystem::path& taban, VeriKoruma koruma = {});

// "ayarlar.json" beside the notes folder.
std::filesystem::path ayar_dosyasi_yolu(const Depo& depo);

// The settings map as "ayarlar.json" holds it: two-space indentation, one member per line,
// sorted keys, "{}" and "[]" for empty containers, no final line break.
std::string ayarlar_metni_yaz(const nlohmann::json& ayarlar);

// A copy of the key's value, or absent.
std::optional<nlohmann::json> ayar_oku(Depo& depo, std::string_view anahtar);

// The key's value when it is a JSON string (the empty one included), else absent.
std::optional<std::string> ayar_metni_oku(Depo& depo, std::string_view anahtar);

// Sets the key (null removes it) and rewrites "ayarlar.json", under one hold of the settings
// lock. Gives the error of a failed write (a full disk): the map keeps the change all the same,
// and the next write that succeeds carries it; a caller whose setting the user relies on after a
// restart passes the error on. A value nested so deep that the map would pass JSON_EN_DERIN is
// not stored (the file is still rewritten).
std::error_code ayar_yaz(Depo& depo, std::string_view anahtar, nlohmann::json deger);

// ayar_yaz and ayar_degistir, all or nothing: when "ayarlar.json" cannot be written, the key gets
// its old value back in the map too, so that no later write of another setting carries the
// change to disk unasked. For a setting whose presence on disk others act on (a key, a record
// kept across a restart).
std::error_code ayar_kesin_yaz(Depo& depo, std::string_view anahtar, nlohmann::json deger);
std::error_code ayar_kesin_degistir(Depo& depo, std::string_view anahtar,
                                    const std::function<void(nlohmann::json&)>& degistir);

// The one way to change a setting that depends on its current value: `degistir` gets the value
// (null when the key is missing) and changes it in place; the result is stored as by ayar_yaz,
// and a failed write is given as there. Reading, changing and writing happen under one hold of
// the settings lock, so concurrent changes of one setting never drop each other. `degistir` must
// not touch the store.
std::error_code ayar_degistir(Depo& depo, std::string_view anahtar,
                              const std::function<void(nlohmann::json&)>& degistir);
