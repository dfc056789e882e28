// The shell's calls into the account, the keyring, sync and sharing, which come with their own
// layers later. Each is one function whose body does the safe minimum until then:
//   - nothing checks the account, so the keyring state stays `Bilinmiyor`; no sync ever raises
//     the list counter, and the open note is not recorded for a sync (neither exists yet);
//   - no sync starts (the setting "anahtarlik_m" that enables it is written only by the keyring);
//   - every account or keyring job ends with a clear error text that it is not available yet;
//   - signing out removes the account settings; a room to close for everyone is queued in the
//     settings for the room closer.
// Nothing here reports a success that did not happen.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "arayuz/sonuc_yuvasi.h"
#include "depo/depo.h"
#include "liste/anahtarlik_durumu.h"
#include "model/sonuc.h"
#include "sifre/oda_anahtari.h"

// The texts of the jobs that are not available yet.
inline constexpr const char* GIRIS_YOK_METNI =
    "Google ile oturum açma bu sürümde henüz kullanılamıyor.";
inline constexpr const char* HESAP_YOK_METNI =
    "Hesap işlemleri bu sürümde henüz kullanılamıyor.";
inline constexpr const char* ESITLEME_YOK_METNI =
    "Not eşitleme bu sürümde henüz kullanılamıyor.";
inline constexpr const char* KATILMA_YOK_METNI =
    "Ortak notlara katılma bu sürümde henüz kullanılamıyor.";

// [BOLUM] keyring and account state

// `hal` of the keyring and account state, read under its lock.
AnahtarlikHali anahtarlik_hali_oku();

// `esitleme_sayaci` of the keyring and account state: raised by a sync that changed notes and by
// accepting an invitation.
uint64_t esitleme_sayaci_oku();

// Sets `acik_not` (the note open in the editor, which a full sync leaves to the live
// collaboration); none clears it.
void acik_not_yaz(std::optional<std::string> kimlik);

// [BOLUM] sync

// The sync status cell: 2 running, 1 finished and notes changed, 0 finished without changes.
struct EsitlemeHucresi {
  std::mutex kilit;
  uint8_t deger = 2;
};
using EsitlemeYuvasi = std::shared_ptr<EsitlemeHucresi>;

// Starts one background sync: nothing while `yuva` holds a cell or the setting "anahtarlik_m" is
// absent (sync not set up on this computer); otherwise sets `son_esitleme` to now, puts a new
// cell holding 2 into `yuva` and starts the sync worker with it.
void esitleme_baslat(Depo& depo, EsitlemeYuvasi& yuva,
                     std::optional<std::chrono::steady_clock::time_point>& son_esitleme);

// [BOLUM] account jobs (each the body of a detached worker thread)

// Sign-in: an error text, or the e-mail signed in with, or none when the user cancelled.
using GirisSonucu = Sonuc<std::optional<std::string>>;

// The start-up worker: refreshes the account and the keyring, then asks for a repaint.
void hesap_yenile_isi(std::shared_ptr<Depo> depo);
// The sign-in worker; stores its outcome in `yuva`.
void oturum_ac_isi(std::shared_ptr<Depo> depo, YuvaTutamagi<GirisSonucu> yuva);
// Tells the server that the session of `jeton` ends; its outcome is ignored.
void cikis_bildir_isi(std::string jeton);
// Deletes the account at the server; reports through the status toast only.
void hesap_sil_isi(std::shared_ptr<Depo> depo);

// Main thread: the local sign-out (the account settings go, the keyring is closed here).
void oturumu_kapat(Depo& depo);

// [BOLUM] keyring jobs of the dialog host

// The keyring job: an error text, or success with the new recovery code (created) or without
// (opened).
using AnahtarlikIsiSonucu = Sonuc<std::optional<std::string>>;
// The change-password job: an error text, or success.
using SifreIsiSonucu = Sonuc<std::monostate>;

struct AnahtarlikAcmaIstegi {
  std::string sifre;          // the password, or the new one when creating or recovering
  std::string kurtarma_kodu;  // as typed
  std::shared_ptr<Depo> depo;
  bool kur = false;       // create the keyring
  bool kurtarma = false;  // open with the recovery code
  YuvaTutamagi<AnahtarlikIsiSonucu> sonuc;
};

void anahtarlik_ac_isi(AnahtarlikAcmaIstegi istek);
void sifre_degistir_isi(std::string yeni, std::shared_ptr<Depo> depo,
                        YuvaTutamagi<SifreIsiSonucu> sonuc);
