#include "hesap/hesap_api.h"

#include "hesap/anahtarlik_durumu.h"
#include "hesap/hesap_durumu.h"
#include "hesap/sunucu.h"
#include "model/metin.h"

std::string sunucu_hatasi_metni(uint16_t durum) {
  return "Sunucu hatası (" + std::to_string(durum) + ")";
}

std::string hesap_api_adresi() { return sunucu_adresi() + "/api/hesap"; }

namespace {

// "anahtarlik_al" decides whether the stored master key goes: "surum" 0 means the account has no
// keyring. So only a reply that names its "surum" is taken as the server's word.
bool anahtarlik_kaydi_mi(const ApiYaniti& y) { return json_alani(y.govde, "surum") != nullptr; }

}  // namespace

Sonuc<ApiYaniti> hesap_api_cagir(Depo& depo, std::string_view islem, nlohmann::json govde) {
  auto jeton = is_jetonu(depo);
  if (!jeton) return Hata(OTURUM_AC_METNI);
  // A job whose account was signed out meanwhile sends nothing more.
  if (!hesap_suruyor_mu(depo)) return Hata(HESAP_DEGISTI_METNI);
  if (auto hata = test_adresi_hatasi()) return Hata(std::move(*hata));
  if (!govde.is_object()) govde = nlohmann::json::object();
  govde["islem"] = std::string(islem);
  govde["jeton"] = std::move(*jeton);
  auto yanit = json_istek_gonder(hesap_api_adresi(), std::move(govde), istek_sureleri_oku().hesap);
  // Nor does it act on a reply that came after the account ended here.
  if (!hesap_suruyor_mu(depo)) return Hata(HESAP_DEGISTI_METNI);
  // The transport's own description names hosts and ports; the user gets the plain fact.
  if (!yanit) return Hata(BAGLANTI_YOK_METNI);
  if (yanit->durum == 401) {
    // Only while the token that was refused is still the one signed in.
    if (!hesap_surerken(depo, [] { anahtarlik_durumu_yaz(AnahtarlikHali::OturumYok); })) {
      return Hata(HESAP_DEGISTI_METNI);
    }
    return Hata(OTURUM_KAPANMIS_METNI);
  }
  // A 2xx whose body is not whole JSON (cut, empty, a captive portal's page) is not the
  // server's answer to the request: nothing may be taken from it, a write's success least of all.
  if (basari_durumu_mu(yanit->durum) &&
      (!yanit_kullanilir_mi(*yanit) || (islem == "anahtarlik_al" && !anahtarlik_kaydi_mi(*yanit)))) {
    return Hata(BAGLANTI_YOK_METNI);
  }
  return yanit;
}

Sonuc<nlohmann::json> api_sonucu_denetle(ApiYaniti yanit) {
  if (basari_durumu_mu(yanit.durum)) return std::move(yanit.govde);
  std::string kelime = yanit.govde.is_object() ? metin_alani_oku(yanit.govde, "hata") : "";
  if (kelime == "sahip") return Hata("Bu notu yalnız sahibi davet edebilir");
  if (kelime == "sinir") return Hata("Bugün çok fazla davet gönderildi");
  if (kelime == "yetki") return Hata("Oda anahtarı geçersiz");
  return Hata(sunucu_hatasi_metni(yanit.durum));
}

Sonuc<nlohmann::json> hesap_api_sonucu_al(Depo& depo, std::string_view islem, nlohmann::json govde) {
  auto yanit = hesap_api_cagir(depo, islem, std::move(govde));
  if (!yanit) return Hata(yanit.hata());
  return api_sonucu_denetle(std::move(*yanit));
}

Sonuc<nlohmann::json, ApiHatasi> hesap_api_jetonsuz_cagir(nlohmann::json govde) {
  if (auto hata = test_adresi_hatasi()) return Hata(ApiHatasi{0, std::move(*hata)});
  auto yanit = json_istek_gonder(hesap_api_adresi(), std::move(govde), istek_sureleri_oku().jetonsuz);
  if (!yanit) return Hata(ApiHatasi{0, yanit.hata()});
  if (yanit_kullanilir_mi(*yanit)) return std::move(yanit->govde);
  // A 2xx that is not whole JSON: a failure with its status (giris_hatasi_cevir).
  if (basari_durumu_mu(yanit->durum)) return Hata(ApiHatasi{yanit->durum, ""});
  std::string metin = yanit->govde.is_object() ? metin_alani_oku(yanit->govde, "hata") : "";
  return Hata(ApiHatasi{yanit->durum, std::move(metin)});
}

std::string giris_hatasi_cevir(uint16_t durum, std::string_view metin) {
  switch (durum) {
    case 0: return "Sunucuya ulaşılamadı (" + std::string(metin) + ")";
    case 401: return "Google hesabı doğrulanamadı";
    case 429: return "Çok fazla deneme, biraz sonra yeniden deneyin";
    case 503: return "Google ile giriş şu an kapalı";
    default:
      if (basari_durumu_mu(durum)) return SUNUCU_YANITI_GECERSIZ_METNI;
      return sunucu_hatasi_metni(durum);
  }
}

int64_t surum_oku(const nlohmann::json& kayit) {
  if (!kayit.is_object()) return 0;
  return int64_oku(json_alani(kayit, "surum")).value_or(0);
}

std::string metin_alani_oku(const nlohmann::json& nesne, const char* anahtar) {
  if (!nesne.is_object()) return "";
  const nlohmann::json* alan = json_alani(nesne, anahtar);
  return alan && alan->is_string() ? alan->get<std::string>() : "";
}
