// The process-wide keyring and account state: what this computer knows of the signed-in
// account's keyring, and what the sync hands back to the interface. One record behind one mutex;
// workers and the UI thread take the mutex only to copy or set fields, never across a request.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "depo/depo.h"

// `hata` while the keyring check could not read the stored master key because this computer's key
// store (the Secret Service, or the key file) is absent or does not answer. The key is kept and
// the state left as it was; the check runs again at the next tick while the state is Bilinmiyor.
// From the CEVAPSIZ_DENETIM_SINIRI-th such check on, the keyring counts as locked with the key
// kept (anahtar_deposu_cevapsiz_yaz): the account panel then says this and offers the password.
inline constexpr const char* ANAHTAR_DEPOSU_CEVAPSIZ_METNI =
    "Bu bilgisayarın anahtar deposu şu an yanıt vermiyor; yeniden denenecek";

inline constexpr unsigned CEVAPSIZ_DENETIM_SINIRI = 2;

// What the account panel says after the status line while the master key of this run is kept
// only in memory, since no key can be kept on this computer.
inline constexpr const char* ANAHTAR_SAKLANAMIYOR_METNI =
    "bu bilgisayarda anahtar saklanamıyor; her açılışta şifre sorulur";

// What the account panel and the notes list say while the key store answered but is locked (a
// desktop that logs in without a password never unlocks the login keyring). The stored master
// key is kept; unlocking the store, or the password, opens the keyring.
inline constexpr const char* ANAHTAR_DEPOSU_KILITLI_METNI =
    "Bu bilgisayarın anahtar deposu kilitli; Velmor'un saklı anahtarı o açılınca kullanılabilir.";

// The keyring as seen from this computer. Never written to disk: the keyring check derives it
// again at every start from "hesap_jeton" and the stored master key.
enum class AnahtarlikHali : uint8_t {
  Bilinmiyor = 0,  // the start-up check has not decided yet
  OturumYok = 1,   // no account token, or the server ended the session
  Kurulmamis = 2,  // signed in, no keyring on the server
  Kilitli = 3,     // a keyring exists, but no working master key on this computer
  Acik = 4,        // the stored master key opens the keyring
};

// One incoming invitation to a shared note.
struct GelenDavet {
  std::string id;       // the invitation's id on the server
  std::string eposta;   // the sender's e-mail
  std::string ad;       // the sender's display name
  std::string oda;      // room id
  std::string anahtar;  // room key text
  std::string baslik;   // the note's title
  std::string zemin;    // the paper's name
};

struct AnahtarlikDurumu {
  std::mutex kilit;  // may be held while the settings lock is taken, never the other way round
  std::vector<GelenDavet> davetler;
  std::vector<std::string> favoriler;  // e-mail addresses, sorted by their bytes, none empty
  std::optional<std::string> hata;     // last error of the start-up check or of a sync, or what
                                       // the last sync could not take from a room
  std::optional<std::string> acik_not;  // note open in the editor: the full sync leaves it alone
  std::optional<nlohmann::json> kasa;   // vault of the last keyring record read or written
  int64_t son_esitleme = 0;             // ms since 1970 of the last successful sync
  uint64_t esitleme_sayaci = 0;         // raised when a sync or an accepted invitation changed notes
  AnahtarlikHali hal = AnahtarlikHali::Bilinmiyor;
  // With `hal` Kilitli: only because the key store is locked, and the stored master key is kept
  // (anahtar_deposu_kilitli_yaz). Every other write of `hal` clears it.
  bool anahtar_deposu_kilitli = false;
  // With `hal` Kilitli: only because the key store has not answered for CEVAPSIZ_DENETIM_SINIRI
  // checks in a row (anahtar_deposu_cevapsiz_yaz); the stored master key is kept. Every other
  // write of `hal` clears it.
  bool anahtar_deposu_cevapsiz = false;
  unsigned cevapsiz_denetim = 0;  // checks in a row that found the key store not answering
  unsigned esitleme_suruyor = 0;  // syncs of the shell under way now (the panel says so)
};

// The one record, created on first use and never destroyed (detached workers may outlive main).
AnahtarlikDurumu& anahtarlik_durumu();

// Sets `hal`, then asks for a repaint with the mutex released.
void anahtarlik_durumu_yaz(AnahtarlikHali hal);

// `hal` becomes Kilitli because the key store is locked: the stored key stays, and the keyring
// check goes on asking (anahtarlik_denetimi_gerekli_mi). Then asks for a repaint.
void anahtar_deposu_kilitli_yaz();

// `anahtar_deposu_kilitli`, read under the mutex.
bool anahtar_deposu_kilitli_mi();

// A keyring check found the key store not answering: counts it, and from the
// CEVAPSIZ_DENETIM_SINIRI-th in a row makes `hal` Kilitli with `anahtar_deposu_cevapsiz` (the
// stored key stays) and asks for a repaint; before that the text goes into `hata` while `hal` is
// Bilinmiyor. An open keyring stays open.
void anahtar_deposu_cevapsiz_yaz();

// `anahtar_deposu_cevapsiz`, read under the mutex.
bool anahtar_deposu_cevapsiz_mi();

// `hal`, read under the mutex.
AnahtarlikHali anahtarlik_hali_oku();

// `acik_not`, read under the mutex.
std::optional<std::string> acik_not_oku();

// Whether the user has note `kimlik` open in the editor now: its live collaboration carries it,
// and the editor's next save replaces whatever a sync writes into its file.
bool simdi_acik_mi(const std::string& kimlik);

// True when `hal` is Acik.
bool anahtarlik_acik_mi();

// A deep copy of the cached vault, or none.
std::optional<nlohmann::json> kasa_kopyala();

// Replaces the cached vault.
void kasa_sakla(nlohmann::json kasa);

// Closes the keyring on this computer ("Bu bilgisayarda kapat", and part of signing out): the
// stored master key goes (ana_anahtar_sil, also from memory), "esitleme_silinme" becomes 0, the cached vault, the invitations and the
// favourites are dropped, and `hal` becomes Kilitli while an account token (even an empty text)
// is stored, else OturumYok. `hata`, `acik_not`, `son_esitleme` and `esitleme_sayaci` stay. No
// repaint is asked for.
void anahtarlik_kilitle(Depo& depo);

// Back to the values of a fresh start; for tests, which share the one record.
void anahtarlik_durumu_sifirla();
