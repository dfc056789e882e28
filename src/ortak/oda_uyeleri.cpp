#include "ortak/oda_uyeleri.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "hesap/hesap_api.h"
#include "hesap/istek.h"
#include "model/metin.h"

using nlohmann::json;

namespace {

// {"oda", "yetki"}: the room and the proof that we know its secret.
json oda_govdesi(const OdaAnahtari& oda) { return json{{"oda", oda.oda}, {"yetki", oda.yetki}}; }

// A reply field that is missing or of another type keeps the default.
UyeBilgisi uye_bilgisi_oku(const json& yanit) {
  UyeBilgisi bilgi;
  if (!yanit.is_object()) return bilgi;
  if (const json* liste = json_alani(yanit, "uyeler"); liste && liste->is_array()) {
    for (const json& e : *liste) {
      if (e.is_string()) bilgi.uyeler.push_back(e.get<std::string>());
    }
  }
  if (const json* k = json_alani(yanit, "kisitli"); k && k->is_boolean()) bilgi.kisitli = k->get<bool>();
  if (const json* s = json_alani(yanit, "sahip_mi"); s && s->is_boolean()) bilgi.sahip_mi = s->get<bool>();
  return bilgi;
}

// A 2xx reply that is not a whole JSON object (cut short, a proxy's web page) tells nothing about
// the room: it is no answer, never an empty, unrestricted member list.
bool uye_yaniti_mi(const ApiYaniti& yanit) {
  return !basari_durumu_mu(yanit.durum) || (yanit_kullanilir_mi(yanit) && yanit.govde.is_object());
}

}  // namespace

Sonuc<UyeBilgisi> uyeler_al(Depo& depo, const OdaAnahtari& oda) {
  auto yanit = hesap_api_cagir(depo, "uyeler", oda_govdesi(oda));
  if (!yanit) return Hata(yanit.hata());
  if (!uye_yaniti_mi(*yanit)) return Hata(BAGLANTI_YOK_METNI);
  auto govde = api_sonucu_denetle(std::move(*yanit));
  if (!govde) return Hata(govde.hata());
  return uye_bilgisi_oku(*govde);
}

UyeIsiSonucu kisit_kaldir(Depo& depo, const OdaAnahtari& oda) {
  auto yanit = hesap_api_sonucu_al(depo, "kisit_kaldir", oda_govdesi(oda));
  if (!yanit) return Hata(yanit.hata());
  // The server drops the member list with the restriction; there is nothing to read again.
  return UyeBilgisi{};
}

UyeIsiSonucu uye_cikar(Depo& depo, const OdaAnahtari& oda, const std::string& eposta) {
  json govde = oda_govdesi(oda);
  govde["eposta"] = eposta;
  auto yanit = hesap_api_sonucu_al(depo, "uye_cikar", std::move(govde));
  if (!yanit) return Hata(yanit.hata());
  return uyeler_al(depo, oda);
}
