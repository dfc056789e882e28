#include "ortak/oda_kapatma.h"

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "depo/ayarlar.h"
#include "hesap/istek.h"
#include "ortak/oda_api.h"

std::mutex& ODA_KAPATMA_KILIDI = *new std::mutex;

namespace {

std::atomic<int64_t>& zaman_asimi_ms() {
  static auto* ms = new std::atomic<int64_t>(15'000);  // never destroyed, like the lock
  return *ms;
}

// Queue entries held back from closers (oda_kapatmayi_ayir), with the count of holds on each.
// Never destroyed, like the lock.
std::mutex& tutulanlar_kilidi() {
  static auto* m = new std::mutex;
  return *m;
}
std::multiset<std::string>& tutulanlar() {
  static auto* s = new std::multiset<std::string>;
  return *s;
}

bool tutuluyor_mu(const std::string& giris) {
  std::lock_guard kilit(tutulanlar_kilidi());
  return tutulanlar().count(giris) != 0;
}

void tut(const std::string& giris) {
  std::lock_guard kilit(tutulanlar_kilidi());
  tutulanlar().insert(giris);
}

void birak(const std::string& giris) {
  std::lock_guard kilit(tutulanlar_kilidi());
  if (const auto it = tutulanlar().find(giris); it != tutulanlar().end()) tutulanlar().erase(it);
}

// True when the server answered the close request with a status from 200 to 499: closed now,
// closed before, or refused for good (unknown room, wrong access value). No answer and 5xx are
// worth another try.
bool oda_kapatma_istegi_gonder(const OdaAnahtari& oda) {
  nlohmann::json govde = {{"islem", "kapat"}, {"oda", oda.oda}, {"yetki", oda.yetki}};
  // A 2xx that is not JSON (a captive portal's page) is no answer from the server (oda_yaniti).
  const auto yanit =
      oda_yaniti(json_istek_gonder(oda_api_adresi(), std::move(govde), oda_kapatma_zaman_asimi()));
  return yanit && yanit->durum >= 200 && yanit->durum <= 499;
}

// True when the entry is done with: it holds no room token, or its room's close was answered.
bool kuyruk_girisi_isle(std::string_view giris) {
  const std::optional<OdaAnahtari> oda = oda_baglantisi_bul(giris);
  return !oda || oda_kapatma_istegi_gonder(*oda);
}

}  // namespace

std::chrono::milliseconds oda_kapatma_zaman_asimi() {
  return std::chrono::milliseconds(zaman_asimi_ms().load());
}

void oda_kapatma_zaman_asimi_yaz(std::chrono::milliseconds sure) {
  zaman_asimi_ms().store(sure.count());
}

void oda_kapatma_planla(std::shared_ptr<Depo> depo, const OdaAnahtari& oda) {
  (void)kapatilacak_odaya_ekle(*depo, oda_jetonu_yaz(oda));
  std::thread(oda_kapat_isi, std::move(depo)).detach();
}

AyrilanOdaKapatma oda_kapatmayi_ayir(Depo& depo, const OdaAnahtari& oda) {
  AyrilanOdaKapatma a;
  a.giris = oda_jetonu_yaz(oda);
  // Held before it is queued: a closer that reads the queue in between must not send it.
  tut(a.giris);
  a.hata = kapatilacak_odaya_ekle(depo, a.giris, &a.eklendi);
  if (a.hata) {
    // The map kept the entry; left there, the next settings write would queue the close of a
    // room whose note stays.
    (void)ayrilan_oda_kapatmayi_geri_al(depo, a);
  }
  return a;
}

void ayrilan_oda_kapatmayi_baslat(std::shared_ptr<Depo> depo, const AyrilanOdaKapatma& ayrilan) {
  birak(ayrilan.giris);
  std::thread(oda_kapat_isi, std::move(depo)).detach();
}

std::error_code ayrilan_oda_kapatmayi_geri_al(Depo& depo, const AyrilanOdaKapatma& ayrilan) {
  std::error_code hata;
  if (ayrilan.eklendi) hata = kapatilacak_odalardan_cikar(depo, ayrilan.giris);
  birak(ayrilan.giris);
  return hata;
}

void oda_kapat_isi(std::shared_ptr<Depo> depo) {
  std::lock_guard kilit(ODA_KAPATMA_KILIDI);
  for (const std::string& giris : kapatilacak_odalar_oku(*depo)) {
    if (tutuluyor_mu(giris)) continue;
    if (kuyruk_girisi_isle(giris)) (void)kapatilacak_odalardan_cikar(*depo, giris);
  }
}
