#include "hesap/hesap_api.h"

#include "hesap/anahtarlik_durumu.h"
#include "hesap/sunucu.h"
#include "model/metin.h"

std::string sunucu_hatasi_metni(uint16_t durum) {
  return "Sunucu hatası (" + std::to_string(durum) + ")";
}

std::string hesap_api_adresi() { return sunucu_adresi() + "/api/hesap"; }

namespace {

// "anahtarlik_al" decides whether the stored master key goes: "surum" 0 means the account has no
// keyring. So only a whole JSON object that names its "surum" is taken as the server's word.
bool anahtarlik_kaydi_mi(const ApiYaniti& y) {
  return y.govde_tam && y.govde.is_object() && json_alani(y.govde, "surum") != nullptr;
}

}  // namespace

Sonuc<ApiYaniti> hesap_api_cagir(Depo& depo, std::string_view islem, nlohmann::json govde) {
  auto jeton = ayar_metni_oku(depo, "hesap_jeton");
  if (!jeton) return Hata(OTURUM_AC_METNI);
  if (auto hata = test_adresi_hatasi()) return Hata(std::move(*hata));
  if (!govde.is_object()) govde = nlohmann::json::object();
  govde["islem"] = std::string(islem);
  govde["jeton"] = std::move(*jeton);
  auto yanit = json_istek_gonder(hesap_api_adresi(), std::move(govde), istek_sureleri_oku().hesap);
  // The transport's own description names hosts and ports; the user gets the plain fact.
  if (!yanit) return Hata(BAGLANTI_YOK_METNI);
  if (yanit->durum == 401) {
    anahtarlik_durumu_yaz(AnahtarlikHali::OturumYok);
    return Hata(OTURUM_KAPANMIS_METNI);
  }
  // A cut, empty or foreign 2xx body of the keyring record is no answer at all.
  if (islem == "anahtarlik_al" && yanit->durum >= 200 && yanit->durum <= 299 &&
      !anahtarlik_kaydi_mi(*yanit)) {
    return Hata(BAGLANTI_YOK_METNI);
  }
  return yanit;
}

Sonuc<nlohmann::json> api_sonucu_denetle(ApiYaniti yanit) {
  if (yanit.durum >= 200 && yanit.durum <= 299) return std::move(yanit.govde);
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
  if (yanit->durum >= 200 && yanit->durum <= 299) return std::move(yanit->govde);
  std::string metin = yanit->govde.is_object() ? metin_alani_oku(yanit->govde, "hata") : "";
  return Hata(ApiHatasi{yanit->durum, std::move(metin)});
}

std::string giris_hatasi_cevir(uint16_t durum, std::string_view metin) {
  switch (durum) {
    case 0: return "Sunucuya ulaşılamadı (" + std::string(metin) + ")";
    case 401: return "Google hesabı doğrulanamadı";
    case 429: return "Çok fazla deneme, biraz sonra yeniden deneyin";
    case 503: return "Google ile giriş şu an kapalı";
    default: return sunucu_hatasi_metni(durum);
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
