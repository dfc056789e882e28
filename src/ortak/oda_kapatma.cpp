#include "ortak/oda_kapatma.h"

#include <atomic>
#include <cstdint>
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
  kapatilacak_odaya_ekle(*depo, oda_jetonu_yaz(oda));
  std::thread(oda_kapat_isi, std::move(depo)).detach();
}

void oda_kapat_isi(std::shared_ptr<Depo> depo) {
  std::lock_guard kilit(ODA_KAPATMA_KILIDI);
  for (const std::string& giris : kapatilacak_odalar_oku(*depo)) {
    if (kuyruk_girisi_isle(giris)) kapatilacak_odalardan_cikar(*depo, giris);
  }
}
