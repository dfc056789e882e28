// The dialog host: the application's one open dialog of its own (settings, joining a shared note
// by link, the sync password with its recovery code, changing the sync password, the recovery
// code of a set-up kept here shown at sign-out), shown as a modal once per frame. The host takes
// the keyring jobs' results, checks new passwords, starts the jobs and says whether the dialog
// stays open.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "arayuz/arayuz_baglami.h"
#include "arayuz/komut.h"
#include "arayuz/sonuc_yuvasi.h"
#include "arayuz/tema.h"
#include "depo/depo.h"
#include "depo/not_kaydi.h"
#include "hesap/anahtarlik.h"
#include "hesap/hesap_durumu.h"

namespace pencere {

struct Ayarlar {
  std::string ad;                 // display name being edited
  Zemin zemin = Zemin::CIZGILI;   // paper for new notes
};

struct OrtakNotaKatil {
  std::string baglanti;  // the pasted link text
};

// The sync password: create the keyring, open it with the password, or with the recovery code.
struct Esitleme {
  std::string sifre;          // the password, or the new password when creating or recovering
  std::string sifre_tekrar;   // the new password again
  std::string kurtarma_kodu;  // as typed
  std::optional<std::string> hata;            // the error line
  std::optional<std::string> gosterilen_kod;  // a new recovery code, shown once
  bool kod_belirsiz = false;  // its set-up's outcome is unknown: no sync follows "Kaydettim"
  YuvaTutamagi<AnahtarlikIsiSonucu> is;       // null: no keyring job runs
  uint8_t kip = 0;  // 0 open with the password, 1 open with the recovery code
};

struct SifreDegistir {
  std::string yeni;
  std::string yeni_tekrar;
  std::optional<std::string> hata;
  YuvaTutamagi<SifreIsiSonucu> is;  // null: no job runs
};

// "Oturumu kapat" while a keyring set-up is kept here for the account: the recovery-code window
// shows its code before the sign-out drops it (cikis_penceresi.h).
struct Cikis {
  YuvaTutamagi<CikisKurulumlari> is;       // the reading under way; null once it is taken
  std::optional<CikisKurulumlari> okunan;  // what it found, shown until the user decides
};

}  // namespace pencere

using AcikPencere = std::variant<pencere::Ayarlar, pencere::OrtakNotaKatil, pencere::Esitleme,
                                 pencere::SifreDegistir, pencere::Cikis>;

// Window widths, points.
inline constexpr float AYARLAR_GENISLIGI = 420;
inline constexpr float KATILMA_GENISLIGI = 440;
inline constexpr float ESITLEME_GENISLIGI = 420;
inline constexpr float SIFRE_DEGISTIRME_GENISLIGI = 380;

// The shortest new password, in Unicode scalar values.
inline constexpr size_t SIFRE_EN_AZ_KARAKTER = 8;

// Shows the dialog for one frame. True: it stays open; false: the caller drops it. `tema` is the
// application's theme choice, which the settings window may change.
bool pencere_goster(AcikPencere& pencere, ArayuzBaglami& ui, const std::shared_ptr<Depo>& depo,
                    Komutlar& komutlar, Tema& tema);

// The check of a new password and its repetition: the error text, or none when both pass.
std::optional<std::string> yeni_sifre_denetle(std::string_view sifre, std::string_view tekrar);

// [BOLUM] the keyring dialogs' steps (shown by pencere_goster; open for tests)

// Takes the keyring job's result: an error into `hata`, a recovery code into `gosterilen_kod`
// (with `kod_belirsiz` when the job left the keyring unopened: a set-up of unknown outcome).
// False when the keyring was opened, which closes the dialog.
bool esitleme_sonucu_al(pencere::Esitleme& p);

// "Kaydettim" under a new recovery code: one full sync (esitleme_isi) on a detached worker, with
// a status cell of its own that nobody polls; started without the shell's conditions, and like
// every sync it waits for one still running.
void ilk_esitlemeyi_baslat(const std::shared_ptr<Depo>& depo);

// A submit with no job running: clears `hata`; when a new password is being set (`kur`, or
// `kip` 1) checks it and its repetition; in the open mode an empty password does nothing; then
// starts the keyring job, kept in `is`.
void esitleme_gonder(pencere::Esitleme& p, bool kur, const std::shared_ptr<Depo>& depo);

// The same for the change-password dialog.
void sifre_degistirme_gonder(pencere::SifreDegistir& p, const std::shared_ptr<Depo>& depo);

// True while a keyring job of the dialog waits for the server: its window says it cannot be
// closed before the answer, and so the main window is not closed meanwhile either.
bool anahtarlik_isi_bekliyor_mu(const AcikPencere& pencere);

// Opens the recovery-code window for a set-up that the start-up finished (its earlier run ended
// while it waited), when no dialog is open.
void bekleyen_kurtarma_kodunu_ac(std::optional<AcikPencere>& acik_pencere);
