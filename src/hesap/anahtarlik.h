// The keyring's life on this computer: set-up, the check at start and after sign-in, unlock with
// a master key, password change and favourites, and the job of the sync password window. All of
// these talk to the server and derive keys: worker threads only. None sends the password or the
// recovery code anywhere, stores it, or puts it into a returned text.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "depo/depo.h"
#include "model/bayt.h"
#include "model/sonuc.h"

inline constexpr const char* ANAHTARLIK_YOK_METNI = "Anahtarlık bulunamadı";
inline constexpr const char* ANAHTARLIK_KURULU_METNI =
    "Bu hesapta Velmor şifresi zaten kurulmuş; şifrenizle açın";
inline constexpr const char* SIFRE_YANLIS_METNI = "Velmor şifresi yanlış";
inline constexpr const char* KOD_YANLIS_METNI = "Kurtarma kodu yanlış";
inline constexpr const char* ESITLEME_KAPALI_METNI = "Önce eşitlemeyi açın";
inline constexpr const char* FAVORI_ESITLEME_METNI = "Favoriler için eşitlemeyi açın";
inline constexpr const char* YAZILAMADI_METNI = "Anahtarlık şu an güncellenemedi, yeniden deneyin";
// A password change whose write got no certain answer (no reply, or a server error such as a
// gateway's 504, which may come before the backend finishes) and whose read-back could not show
// it stored: the server may hold either password now, and the change, made again, settles it.
inline constexpr const char* SIFRE_BELIRSIZ_METNI =
    "Sunucudan kesin yanıt gelmedi; yeni şifre kaydedilmiş olabilir. Bağlantı gelince şifreyi "
    "yeniden değiştirin";
// A set-up whose write got no certain answer and whose keyring was not found yet: it may be on
// the server now or later, guarded by the recovery code handed out with this text.
inline constexpr const char* KURULUM_BELIRSIZ_METNI =
    "Sunucudan kesin yanıt gelmedi; Velmor şifresi kurulmuş olabilir";
// Read-modify-writes refused with 409 are repeated on fresh data up to this many times in all.
inline constexpr int ANAHTARLIK_YAZMA_DENEMESI = 5;

// [BOLUM] set-up

// Creates the keyring with a new vault for `sifre` (already checked by the window: 8 characters
// or more, typed twice): writes it with version 0, publishes the public key (its outcome is not
// looked at), caches the vault, stores the master key here and opens the state. Result: the
// recovery code in its display form, shown once and never stored. Errors: "boş şifre", the
// account call's texts, the 409 text when the account holds another set-up's keyring (the
// state then becomes Kilitli: it opens with its password), "Kaydedilemedi: {}" when the set-up
// cannot be kept in the data folder (nothing is sent then), and HESAP_DEGISTI_METNI once the
// account it began for is no longer signed in here (nothing more is stored or shown; the set-up
// stays kept for that account, unless the user's sign-out dropped it meanwhile).
// A write that got no certain answer (no reply, or a server error, which a gateway may give
// before the backend finishes) is read back at once. When the keyring is not there (yet), or the
// read-back tells nothing, the outcome is unknown: the error is KURULUM_BELIRSIZ_METNI, the code
// that may now guard the keyring goes to `belirsiz_kod` (to be shown at once), and the vault
// stays pending, in memory and in the data folder (which keeps every set-up from before its
// write until its code has been seen: kurulacak_anahtarligi_surdur, _birak). The next set-up of
// the same account, in any session, sends that same vault again; a 409 to it is read back, and
// our keyring found there finishes the set-up. That later set-up makes the password typed then
// the one in force: when it does not open the vault found, the vault's password fields are
// sealed anew for it and written with the version read.
Sonuc<std::string> anahtarlik_kur(Depo& depo, std::string_view sifre,
                                  std::string* belirsiz_kod = nullptr);

// A set-up kept in the data folder because its reply never came here (the program was closed,
// killed or cut off while the write waited, or the outcome stayed unknown), for the account
// signed in now, whatever its session: the server's keyring is read back. When it is that
// set-up's, the set-up is finished as after its write (public key, vault, master key here, state
// Acik) and its recovery code waits for its window (gosterilecek_kurtarma_kodu_al); all of it
// only while that account stays signed in. When the account holds another keyring it is
// forgotten; when the account has none yet it is kept for the next set-up, which sends it again;
// when the server does not answer, the next keyring check of this run tries again
// (kurulacak_anahtarlik_yeniden_denenecek_mi). Set-ups of other accounts stay kept for them.
// A kept set-up that names no account (the older form holds only its session's token) is bound
// first when that session is the one stored; one whose session has ended goes to the account
// signed in only when its server holds the keyring that set-up wrote, and is then finished for
// it in the same way (kurulacak_anahtarliklari_bagla).
// The keyring check runs it first. Worker threads only.
void kurulacak_anahtarligi_surdur(Depo& depo);

// True while a kept set-up waits to be read back because the server did not answer, or the key
// store could not open it.
bool kurulacak_anahtarlik_yeniden_denenecek_mi();

// The recovery code of a set-up finished by kurulacak_anahtarligi_surdur, taken once by the
// window that shows it (any thread); none unless the keyring is open (after a session the server
// ended the code waits, kept in the data folder, for that account's next sign-in; the user's
// sign-out shows it itself and forgets it).
std::optional<std::string> gosterilecek_kurtarma_kodu_al();

// "Kaydettim" under a recovery code: the user has seen it, so the set-up kept in the data folder
// for the account signed in is forgotten (a settings write; no key store is asked).
void kurulacak_anahtarligi_birak(Depo& depo);

// [BOLUM] check and unlock

// "anahtarlik_al": the vault, cached in the keyring state. Errors: the account call's texts,
// "Anahtarlık bulunamadı" (no version), "kasa" (vault text not JSON).
Sonuc<nlohmann::json> anahtarlik_oku(Depo& depo);

// The keyring check: first finishes a set-up kept for the signed-in account
// (kurulacak_anahtarligi_surdur), then decides the keyring state from the stored token, the
// server's record and
// the stored master key (removed when the account has no keyring, or when the key store answered
// and the key is missing or does not open the content). A failure leaves the state as it was and
// keeps its text in `hata` while the state is still Bilinmiyor; a key store that cannot be asked
// now is such a failure (ANAHTAR_DEPOSU_CEVAPSIZ_METNI), and the stored key stays; from the
// second such check in a row the state becomes Kilitli unless it is Acik, with the key kept
// (anahtar_deposu_cevapsiz_yaz), so the password can open the keyring meanwhile. A key store
// that answered locked makes the state Kilitli unless it is Acik (anahtar_deposu_kilitli_yaz),
// again keeping the key.
void anahtarlik_denetle(Depo& depo);

// True while the state is Bilinmiyor, or Kilitli only for a locked or unanswering key store, or a
// kept set-up waits to be read back, and a token is stored: a check that failed at start (no
// network), or a store unlocked or back meanwhile, is worth repeating.
bool anahtarlik_denetimi_gerekli_mi(Depo& depo);

// The frame loop's 60 s tick: when anahtarlik_denetimi_gerekli_mi, starts anahtarlik_denetle on
// a detached thread (one at a time) and returns true.
bool anahtarlik_denetimini_yinele(std::shared_ptr<Depo> depo);

// Opens the keyring with a master key: reads the record, opens its content (its error is
// returned), loads the favourites, stores the key here (in memory for this run when it cannot be
// kept on this computer), publishes the public key when the vault
// parses (outcome ignored), and opens the state.
Sonuc<std::monostate> anahtarlik_ac(Depo& depo, const Anahtar& ana);

// Replaces the favourites of the state with the "e" of every entry of "f" that is an object with
// a non-empty text "e" and "s" not true, sorted by bytes (duplicates kept).
void favorileri_yukle(const nlohmann::json& icerik);

// [BOLUM] password change and favourites

// A new password for the open keyring: only "tuz", "yin" and "m" of the server's vault change.
// A write that got no certain answer (no reply, or a server error) is read back: the change
// succeeded when the record holds what was written, and is made again on fresh data when another
// computer wrote meanwhile. The version read, unchanged, proves nothing (a slow backend may still
// store the write): SIFRE_BELIRSIZ_METNI, as when the read-back gets no answer either.
// Errors: "Önce eşitlemeyi açın" (no master key here), the key store's text when it cannot be
// asked now, the record and content texts, the account call's texts, and after five writes
// refused with 409, "Anahtarlık şu an güncellenemedi, yeniden deneyin".
Sonuc<std::monostate> anahtarlik_sifresi_degistir(Depo& depo, std::string_view yeni);

// Adds (`ekle`) or removes an e-mail (trimmed, lower-cased) in the favourites of the content,
// leaving one entry {"e", "g": now, "s": removed} for it. Writes and errors as above, with
// "Favoriler için eşitlemeyi açın" when there is no master key here, and the write's own text
// where the password change gives SIFRE_BELIRSIZ_METNI.
// It belongs to the account signed in when it starts (HesapIsi), as a keyring job does.
Sonuc<std::monostate> favori_degistir(Depo& depo, std::string_view eposta, bool ekle);

// [BOLUM] the jobs of the keyring windows (bodies of detached worker threads)

// The keyring job's result: an error text, or success with the new recovery code (created) or
// without (opened). A set-up whose outcome is unknown (KURULUM_BELIRSIZ_METNI) gives its code as
// well, to be shown at once, and leaves the state as it was: only a set-up known to have
// completed opens it.
using AnahtarlikIsiSonucu = Sonuc<std::optional<std::string>>;
// The change-password job's result: an error text, or success.
using SifreIsiSonucu = Sonuc<std::monostate>;

struct AnahtarlikAcmaIstegi {
  std::string sifre;          // the password, or the new one when creating or recovering
  std::string kurtarma_kodu;  // as typed
  std::shared_ptr<Depo> depo;
  bool kur = false;       // create the keyring (wins over `kurtarma`)
  bool kurtarma = false;  // open with the recovery code, then set `sifre` as the new password
  // Receives the result once, at the very end (the window's result slot: store, then repaint).
  std::function<void(AnahtarlikIsiSonucu)> sonuc;
};

// Creates, or opens with the password or the recovery code; a successful open runs one full sync
// (the sync hook) before the result is handed over.
void anahtarlik_ac_isi(AnahtarlikAcmaIstegi istek);

// Sets a new password and hands over the result.
void sifre_degistir_isi(std::string yeni, std::shared_ptr<Depo> depo,
                        std::function<void(SifreIsiSonucu)> sonuc);
