// The account on this computer over its life: the start-up status check, the local sign-out and
// its notice to the server, and the deletion of the account.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "depo/depo.h"

inline constexpr const char* OTURUM_KAPATILDI_METNI = "Oturum kapatıldı";
inline constexpr const char* HESAP_SILINDI_METNI = "Hesap silindi";
// The error of a job whose account was signed out meanwhile; the job records nothing.
inline constexpr const char* HESAP_DEGISTI_METNI = "Oturum değişti; iş bırakıldı";

// [BOLUM] the account a job belongs to
//
// A job that works for the signed-in account (a sync, a keyring job, the start-up check) belongs
// to the account it started for: it takes the token once, at its start, and every account and
// room request it makes carries that token. Once the user has signed out, signed in as someone
// else, or closed the keyring here ("Bu bilgisayarda kapat"), the job sends nothing more and
// writes nothing into the settings, the notes index or the keyring state: it ends at its next
// step. Its writes go through hesap_surerken, each one short (never a whole merge or a request),
// so sign-out and closing the keyring, which wait for one that has begun, keep the window
// answering.

// Binds the calling thread, for the guard's life, to the account whose token is stored now (none
// while signed out). A thread that is bound already keeps its account: a sync run inside a keyring
// job belongs to the job's account.
class HesapIsi {
 public:
  explicit HesapIsi(Depo& depo);
  ~HesapIsi();
  HesapIsi(const HesapIsi&) = delete;
  HesapIsi& operator=(const HesapIsi&) = delete;

 private:
  bool baglayan_ = false;  // this guard bound the thread and unbinds it
};

// The token the calling thread's requests carry: its job's, or on a thread without a job the one
// stored now.
std::optional<std::string> is_jetonu(Depo& depo);

// False once the account of the calling thread's job is no longer the one signed in (its token
// is not the stored one), or the keyring was closed here after the job started. Always true on a
// thread without a job.
bool hesap_suruyor_mu(Depo& depo);

// Runs `yaz` (settings, notes index and keyring-state writes, no request, nothing long) while the
// calling thread's job still has its right (hesap_suruyor_mu); sign-out and closing the keyring
// wait until it has run. False, and nothing run, once the right has ended. Takes the account
// lock, which comes before the keyring state's lock, the settings lock and the notes lock: `yaz`
// may take those, and no caller may hold them. Not to be nested.
bool hesap_surerken(Depo& depo, const std::function<void()>& yaz);

// [BOLUM] the user's sign-out
//
// A keyring set-up kept here for the account (its reply never came: kurulacak_anahtarlik.h) holds
// the account's master key, its recovery code and its session's token. The user's sign-out leaves
// none of them on this computer; since such a code may never have been seen and has no other copy,
// the window shows it before the sign-out drops it. A session that the server ended (a 401) is
// not such a sign-out: its set-ups stay kept for their account.

// What is kept here for the account signed in, opened with the key store for the sign-out.
struct CikisKurulumlari {
  std::optional<std::string> jeton;      // the session they were read for; none when signed out
  std::vector<std::string> kodlar;       // recovery codes to show, in display form, each once
  std::vector<std::string> bakilan;      // the kept entries looked at
  std::vector<std::string> birakilacak;  // of them, those the sign-out drops
  bool okunamadi = false;  // an entry of the account cannot be opened now: its code cannot be shown

  bool gosterilecek_var_mi() const { return !kodlar.empty() || okunamadi; }
};

// Opens the set-ups kept for the account signed in now: the entries of the data folder that may
// be its own, and this run's memory of its set-ups. May wait for the key store: worker threads.
CikisKurulumlari cikis_kurulumlarini_oku(Depo& depo);

enum class CikisSonucu {
  Kapandi,       // signed out here
  KodVar,        // nothing done: a set-up is kept for the account that `gorulen` did not look at
  HesapDegisti,  // nothing done: `gorulen` was read for a session that is no longer the one here
};

// The local sign-out, once the user has been shown `gorulen` (cikis_kurulumlarini_oku; an empty
// one while the account seems to keep nothing). It goes on only when `gorulen` covers all that is
// kept for the account now, as far as the labels and this run's memory tell (else KodVar: read
// and show again). Then, in this order: the set-ups of `gorulen.birakilacak` and the memory of the
// account's set-ups are dropped (one write, so that a program ended part-way is still signed in
// with its codes shown, never signed out with them kept); "hesap_jeton", "hesap_eposta" and
// "hesap_kimlik" are removed; the keyring is closed here (the state becomes OturumYok). No
// request; notes and "ad" stay. Waits for a job's write under way (hesap_surerken); the
// account's jobs then end at their next step, and store nothing of it afterwards. `yazma`
// receives the error of a failed write of the set-ups' removal (the map holds the removal, so
// the next write that succeeds carries it), else it is cleared.
CikisSonucu oturumu_kapat(Depo& depo, const CikisKurulumlari& gorulen = {},
                          std::error_code* yazma = nullptr);

// [BOLUM] closing the keyring, the start-up check, deletion

// "Bu bilgisayarda kapat": closes the keyring here (anahtarlik_kilitle) and ends the right of every
// job under way to write (hesap_suruyor_mu): a sync whose keyring read returns afterwards does not
// open the keyring again, write it or exchange invitations. Waits only for a job's write that has
// begun (hesap_surerken); UI thread.
void anahtarligi_burada_kapat(Depo& depo);

// The start-up account check: "durum" with the stored token. A 401 signs out here; a reply
// refreshes or removes "hesap_kimlik"; anything else changes nothing. A reply is acted on only
// while "hesap_jeton" still holds the token it answers: a late reply must not sign out a newer
// session or bring back the id of one that ended.
void hesap_durumu_yenile(Depo& depo);

// The start-up worker: keyring set-ups kept by an earlier run bound to their account while its
// session is still stored, the account check, a set-up left waiting finished, the keyring check,
// the room closer (sync hook), then a repaint.
void hesap_yenile_isi(std::shared_ptr<Depo> depo);

// Tells the server that the session of `jeton` ends ("cikis"); the outcome is ignored.
void cikis_bildir_isi(std::string jeton);

// Deletes the account at the server with the stored token. Success: signs out here, dropping
// the account's kept set-ups unshown (the keyring they guard went with the account), and shows
// "Hesap silindi". A 401 (the token is already gone there): signs out here as a session the
// server ended, and shows "Hesap silindi". Another failure: its text from giris_hatasi_cevir as
// the toast, and the account stays. No token: only "Hesap silindi". Ends with a repaint.
void hesap_sil_isi(std::shared_ptr<Depo> depo);

// Asks this computer's key store to unlock through its own prompt (on the user's request), then
// checks the keyring again, which opens it with the stored key once the store is unlocked. One at
// a time: a request while one runs does nothing. Ends with a repaint.
void anahtar_deposunu_ac_isi(std::shared_ptr<Depo> depo);

// True while anahtar_deposunu_ac_isi waits for the store's prompt or the check after it.
bool anahtar_deposu_aciliyor();
