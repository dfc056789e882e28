/*
 * Sends room API requests and reads their replies: oda_api_cagir fills the room's "oda" and
 * "yetki" and the stored account token into the caller's body and posts it. oda_yaniti_coz then
 * uses oda_yaniti to count a 2xx with an unusable body as no connection, and maps the server's
 * "hata" word to user text.
 */
#include "ortak/oda_api.h"

#include <utility>

#include "depo/depo.h"
#include "hesap/hesap_api.h"
#include "hesap/istek.h"
#include "hesap/sunucu.h"

using nlohmann::json;

std::string oda_api_adresi() { return sunucu_adresi() + "/api"; }

std::string oda_hatasi_metni(std::string_view kelime, uint16_t durum) {
  if (kelime == "dolu") return ODA_DOLU_METNI;
  if (kelime == "yetki") return ODA_YETKI_METNI;
  if (kelime == "hesap") return ODA_HESAP_METNI;
  if (kelime == "sinir") return ODA_SINIR_METNI;
  return sunucu_hatasi_metni(durum);
}

bool erisim_reddi_mi(std::string_view kelime) { return kelime == "hesap" || kelime == "yetki"; }

Sonuc<ApiYaniti> oda_yaniti(Sonuc<ApiYaniti> yanit) {
  // Only a 2xx is replaced; a failed transport and any non-2xx reply pass through unchanged.
  if (yanit && basari_durumu_mu(yanit->durum) && !yanit_kullanilir_mi(*yanit))
    return Hata(BAGLANTI_YOK_METNI);
  return yanit;
}

Sonuc<json, OdaHatasi> oda_yaniti_coz(Sonuc<ApiYaniti> cevap) {
  Sonuc<ApiYaniti> yanit = oda_yaniti(std::move(cevap));
  // The transport's own description names hosts and ports; the user gets the plain fact.
  if (!yanit) return Hata(OdaHatasi{false, BAGLANTI_YOK_METNI, ""});
  if (basari_durumu_mu(yanit->durum)) return std::move(yanit->govde);
  const std::string kelime = metin_alani_oku(yanit->govde, "hata");
  // A closed room carries no user text; the flag alone tells the caller.
  if (kelime == "kapali") return Hata(OdaHatasi{true, "", kelime});
  return Hata(OdaHatasi{false, oda_hatasi_metni(kelime, yanit->durum), kelime});
}

Sonuc<json, OdaHatasi> oda_api_cagir(OrtakDurum& ortak, json govde,
                                     std::chrono::milliseconds zaman_asimi) {
  // A non-object body, such as null or an array, becomes an empty object so the fields can be set.
  if (!govde.is_object()) govde = json::object();
  govde["oda"] = ortak.oda_anahtari.oda;
  govde["yetki"] = ortak.oda_anahtari.yetki;
  // Removing it first means a caller's own "hesap" never goes out while signed out.
  govde.erase("hesap");
  if (auto jeton = ayar_metni_oku(*ortak.depo, "hesap_jeton")) govde["hesap"] = std::move(*jeton);
  return oda_yaniti_coz(json_istek_gonder(oda_api_adresi(), std::move(govde), zaman_asimi));
}
