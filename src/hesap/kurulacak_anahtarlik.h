// Keyring set-ups kept in the data folder from just before their write is sent until the user
// has seen their recovery code: the setting "kurulacak_anahtarlik", one entry per account,
// each protected as the master key is (the store's VeriKoruma; never the vault's secrets in the
// clear). A program closed, killed or cut off while the write waits for its reply then finds it
// at a later start, or when that account is signed in again. A set-up belongs to its account,
// not to the session it began in: a new sign-in of the same account finishes it, and another
// account never gets it. Only the user's own sign-out of that account ends it unfinished, once
// it has shown its code. Internal to the account layer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "depo/depo.h"
#include "hesap/kasa.h"

inline constexpr const char* KURULACAK_ANAHTARLIK_AYARI = "kurulacak_anahtarlik";

// An account as this computer knows it: the token of a session, and the account id and e-mail
// that sign-in stored with it (either may be missing).
struct HesapKimligi {
  std::string jeton;
  std::optional<std::string> kimlik;  // "hesap_kimlik"
  std::optional<std::string> eposta;  // "hesap_eposta"
};

// The account of the calling thread's job (its token, is_jetonu) with the id and e-mail stored
// for it; none while signed out, or once another session is the one signed in.
std::optional<HesapKimligi> hesap_kimligi_oku(Depo& depo);

// The session stored now, with the id and e-mail stored with it, whatever job the calling thread
// has; none while signed out.
std::optional<HesapKimligi> kayitli_oturum(Depo& depo);

// Whether two sessions are of one account: the same token; else the same account id when both
// know one; else, when either lacks an id, the same non-empty e-mail (case aside).
bool ayni_hesap_mi(const HesapKimligi& a, const HesapKimligi& b);

// What keeping a set-up came to.
struct KurulumSaklama {
  std::string blob;      // the entry as kept (its protected text); empty when none was kept
  std::error_code hata;  // "ayarlar.json" could not be written: nothing is kept, not even in memory
};

// Protects and keeps the set-up of `hesap`, replacing the entry kept for that account (those of
// other accounts stay). When the protection fails, nothing is kept (empty `blob`, no error). May
// wait for the key store: worker threads only.
KurulumSaklama kurulacak_anahtarligi_sakla(Depo& depo, const HesapKimligi& hesap,
                                           const YeniKasa& yeni);

struct KurulacakAnahtarlik {
  enum class Durum {
    Yok,    // none is kept for the account
    Sonra,  // none opened, since the key store cannot be asked now: try again later, keep them
    Var,
  } durum = Durum::Yok;
  HesapKimligi hesap;  // the account it was made for
  YeniKasa yeni;
  std::string blob;  // the entry, for kurulacak_anahtarligi_sil
};

// The set-up kept for `hesap`, as far as this computer can tell now. Entries that can never open
// (damaged, or protected under a key this computer no longer has) are dropped on the way. May
// wait for the key store: worker threads only.
KurulacakAnahtarlik kurulacak_anahtarligi_oku(Depo& depo, const HesapKimligi& hesap);

// Forgets the entry `blob` (no key store is asked: any thread).
void kurulacak_anahtarligi_sil(Depo& depo, const std::string& blob);

// Forgets the entries of the account signed in now, as far as their labels tell, and the
// entries that name no account, except those found ownerless, which wait for an account whose
// keyring is theirs (no key store is asked: any thread).
void kurulacak_anahtarligi_hesaptan_sil(Depo& depo);

// [BOLUM] at the user's sign-out
//
// The user's sign-out leaves nothing here that opens to the account's master key, recovery code
// or session token. The code of a kept set-up may never have been seen and has no other copy, so
// the sign-out opens the account's entries first, shows their codes, and only then drops them.

// The entries a sign-out of `hesap` has to look at, by their labels alone (no key store is asked:
// any thread): those labelled with its account, and those that name no account and have not been
// found ownerless (one of them may be its session's).
std::vector<std::string> cikista_bakilacak_girdiler(Depo& depo, const HesapKimligi& hesap);

struct CikistaGirdiler {
  std::vector<std::string> kodlar;       // recovery codes of the account's entries (24 characters)
  std::vector<std::string> bakilan;      // the entries looked at (cikista_bakilacak_girdiler)
  std::vector<std::string> birakilacak;  // the account's entries, and those that never open
  bool okunamadi = false;  // an entry labelled with the account cannot be opened now (key store)
};

// Opens those entries. One without labels that cannot be opened now stays: its owner is unknown.
// May wait for the key store: worker threads only.
CikistaGirdiler cikista_girdileri_ac(Depo& depo, const HesapKimligi& hesap);

// Forgets the entries `bloblar` with one write of "ayarlar.json" (no key store is asked: any
// thread). A failed write is given; the settings map keeps the removal all the same, so that the
// next write that succeeds carries it and none brings the entries back.
std::error_code kurulacak_anahtarliklari_sil(Depo& depo, const std::vector<std::string>& bloblar);

// This run's memory of `hesap`'s set-ups (anahtarlik_kurulumu.cpp): the recovery codes of its
// pending set-up and of a finished one waiting for its window, in display form. Any thread.
std::vector<std::string> bellekteki_kurtarma_kodlari(const HesapKimligi& hesap);

// Forgets them. A set-up job that began before this keeps nothing of its set-up in memory
// afterwards, whichever account it was for. Any thread.
void bellekteki_kurulumlari_unut(const HesapKimligi& hesap);

// [BOLUM] entries that name no account
//
// An entry of the older form holds only the token of its session, as does one of a session that
// knew neither its account id nor its e-mail: once that session ends (signed out, or refused by
// the server), the token tells nothing. Such an entry is bound to its account while its token is
// still the one stored here, with the account id and e-mail stored with it. One whose session has
// ended before that is ownerless: it goes to the first account signed in here whose server holds
// the keyring it wrote (kurulacak_anahtarligi_sahiplen), another account never gets it, and it is
// dropped once it has stayed ownerless for SAHIPSIZ_KURULUM_OMRU_MS (its owner has not come back
// to this computer; its keyring still opens with its password).

inline constexpr int64_t SAHIPSIZ_KURULUM_OMRU_MS = 90LL * 24 * 60 * 60 * 1000;

// Binds the entries that name no account to the session stored now when they are its own, marks
// the others ownerless (from the store's clock), and drops those ownerless for too long, or that
// never open. Opens only entries without labels. May wait for the key store: worker threads only.
void kurulacak_anahtarliklari_bagla(Depo& depo);

// The entries that name no account and are not of `hesap`'s session, opened (each with its blob);
// none while the key store cannot be asked. Worker threads only.
std::vector<KurulacakAnahtarlik> sahipsiz_kurulumlari_oku(Depo& depo, const HesapKimligi& hesap);

// Binds the ownerless entry `sahipsiz` to `hesap`, whose server holds its keyring, while the
// calling thread's job still has its right to write (hesap_surerken): a job that outlived its
// account binds nothing to it. False when it stays ownerless (also when the protection fails; it
// is offered again). Worker threads only.
bool kurulacak_anahtarligi_sahiplen(Depo& depo, const KurulacakAnahtarlik& sahipsiz,
                                    const HesapKimligi& hesap);
