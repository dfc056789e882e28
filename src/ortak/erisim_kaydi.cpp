#include "ortak/erisim_kaydi.h"

#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "depo/not_listesi.h"
#include "hesap/hesap_durumu.h"
#include "hesap/istek.h"
#include "ortak/oda_api.h"
#include "ortak/ortak_soket.h"

using nlohmann::json;

namespace {

constexpr const char* ERISIMSIZ_ODALAR = "erisimsiz_odalar";

std::string simdiki_hesap(Depo& depo) { return ayar_metni_oku(depo, "hesap_kimlik").value_or(""); }

}  // namespace

std::set<std::string> erisimi_kesik_odalar(Depo& depo) {
  std::set<std::string> odalar;
  const std::optional<json> kayit = ayar_oku(depo, ERISIMSIZ_ODALAR);
  if (!kayit || !kayit->is_object()) return odalar;
  const std::string hesap = simdiki_hesap(depo);
  for (const auto& [oda, kimin] : kayit->items()) {
    if (kimin.is_string() && kimin.get_ref<const std::string&>() == hesap) odalar.insert(oda);
  }
  return odalar;
}

bool oda_erisimi_kesik_mi(Depo& depo, std::string_view oda) {
  return erisimi_kesik_odalar(depo).contains(std::string(oda));
}

void oda_erisimi_kesildi(Depo& depo, std::string_view oda) {
  const std::string hesap = simdiki_hesap(depo);
  ayar_degistir(depo, ERISIMSIZ_ODALAR, [&](json& deger) {
    if (!deger.is_object()) deger = json::object();
    deger[std::string(oda)] = hesap;
  });
}

void oda_erisimini_unut(Depo& depo, std::string_view oda) {
  if (!ayar_oku(depo, ERISIMSIZ_ODALAR)) return;  // nothing to forget: no write
  ayar_degistir(depo, ERISIMSIZ_ODALAR, [&](json& deger) {
    if (!deger.is_object()) return;
    deger.erase(std::string(oda));
    if (deger.empty()) deger = nullptr;  // null removes the key
  });
}

ErisimYaniti oda_erisimini_sor(Depo& depo, const OdaAnahtari& oda,
                               std::chrono::milliseconds zaman_asimi) {
  json govde{{"islem", "al"},
             {"oda", oda.oda},
             {"yetki", oda.yetki},
             {"sonra", std::numeric_limits<int64_t>::max()},
             {"istemci", ISTEMCI_ADI}};
  if (std::optional<std::string> jeton = is_jetonu(depo)) govde["hesap"] = *jeton;
  // A reply that is not the room's (a 2xx web page) reads as no answer here too.
  const Sonuc<ApiYaniti> cevap =
      oda_yaniti(json_istek_gonder(oda_api_adresi(), std::move(govde), zaman_asimi));
  const auto yanit = oda_yaniti_coz(cevap);
  if (!yanit && erisim_reddi_mi(yanit.hata().kelime)) return ErisimYaniti::Ret;
  if (!yanit && !yanit.hata().kapali) return cevap ? ErisimYaniti::Hatali : ErisimYaniti::Cevapsiz;
  if (!hesap_surerken(depo, [&] { oda_erisimini_unut(depo, oda.oda); })) return ErisimYaniti::Cevapsiz;
  return ErisimYaniti::Kabul;
}

void kesik_odalari_yeniden_sor(Depo& depo, std::chrono::milliseconds zaman_asimi) {
  const std::set<std::string> kesik = erisimi_kesik_odalar(depo);
  if (kesik.empty()) return;
  std::set<std::string> sorulan;
  for (const NotKaydi& k : not_listesi_yukle(depo)) {
    if (!k.oda || !kesik.contains(*k.oda) || !sorulan.insert(*k.oda).second) continue;
    const std::optional<OdaAnahtari> oda = oda_baglantisi_coz(k.oda, k.oda_anahtari);
    if (!oda) continue;
    if (!hesap_suruyor_mu(depo) || oda_erisimini_sor(depo, *oda, zaman_asimi) == ErisimYaniti::Cevapsiz)
      return;
  }
}
