#include "hesap/google_giris.h"

#include <openssl/evp.h>

#include <thread>

#include "depo/ayarlar.h"
#include "hesap/anahtarlik.h"
#include "hesap/hesap_api.h"
#include "hesap/istek.h"
#include "hesap/korunan_deger.h"
#include "hesap/sorgu.h"
#include "hesap/sunucu.h"
#include "hesap/yerel_dinleyici.h"
#include "model/metin.h"
#include "model/taban64.h"

using nlohmann::json;

namespace {

std::string sha256_taban64url(std::string_view metin) {
  uint8_t ozet[32];
  size_t boy = 0;
  if (!EVP_Q_digest(nullptr, "SHA256", nullptr, metin.data(), metin.size(), ozet, &boy) || boy != 32) {
    std::abort();  // only a broken OpenSSL installation gets here
  }
  return taban64url_yaz(std::span<const uint8_t>(ozet, boy));
}

// The query of the request line: the text after the first "?" of its second word.
std::string sorgu_ayikla(const std::string& satir) {
  if (!utf8_gecerli_mi(satir)) return "";
  size_t bas = satir.find_first_not_of(" \t\r\n");
  if (bas == std::string::npos) return "";
  size_t bosluk = satir.find_first_of(" \t\r\n", bas);
  if (bosluk == std::string::npos) return "";
  size_t hedef_basi = satir.find_first_not_of(" \t\r\n", bosluk);
  if (hedef_basi == std::string::npos) return "";
  std::string hedef = satir.substr(hedef_basi, satir.find_first_of(" \t\r\n", hedef_basi) - hedef_basi);
  size_t soru = hedef.find('?');
  return soru == std::string::npos ? "" : hedef.substr(soru + 1);
}

// Waits for the browser's request with the right state and answers it with the page (other
// requests get the refusal and the wait goes on). Its query, or the error text.
Sonuc<std::string> tarayiciyi_bekle(YerelDinleyici& dinleyici, const std::string& durum) {
  GirisSureleri s = giris_sureleri_oku();
  auto son = std::chrono::steady_clock::now() + s.tarayici;
  while (true) {
    if (std::chrono::steady_clock::now() > son) return Hata("Google girişi zaman aşımına uğradı");
    auto kabul = dinleyici.kabul_et();
    if (!kabul) return Hata(kabul.hata());
    if (!*kabul) {
      std::this_thread::sleep_for(s.uyku);
      continue;
    }
    YerelBaglanti& baglanti = **kabul;
    std::string sorgu = sorgu_ayikla(baglanti.ilk_satir_oku(s.okuma));
    if (sorgu_degeri_bul(sorgu, "state") == durum) {
      baglanti.yaz(giris_sayfasi_yaz(sorgu_degeri_bul(sorgu, "code").has_value()));
      return sorgu;
    }
    baglanti.yaz(GIRIS_REDDI);
  }
}

std::string form_yaz(std::initializer_list<std::pair<const char*, std::string>> alanlar) {
  std::string govde;
  for (const auto& [ad, deger] : alanlar) {
    if (!govde.empty()) govde += '&';
    govde += std::string(ad) + "=" + yuzde_kodla(deger);
  }
  return govde;
}

// The code for an ID token at Google's token endpoint.
Sonuc<std::string> kimlik_jetonu_al(const std::string& kod, const std::string& istemci,
                                    const std::string& sir, const std::string& yonlendirme,
                                    const PkceDegerleri& pkce) {
  std::string govde = form_yaz({{"code", kod},
                                {"client_id", istemci},
                                {"client_secret", sir},
                                {"redirect_uri", yonlendirme},
                                {"grant_type", "authorization_code"},
                                {"code_verifier", pkce.dogrulayici}});
  auto yanit = http_istegi_gonder(google_uclari().jeton, "application/x-www-form-urlencoded",
                                  std::move(govde), istek_sureleri_oku().google_jeton);
  if (!yanit) return Hata("Google jetonu alınamadı: " + yanit.hata());
  if (yanit->durum < 200 || yanit->durum > 299 || !yanit->tam) {
    return Hata("Google jetonu alınamadı: HTTP " + std::to_string(yanit->durum));
  }
  json deger;
  try {
    deger = json::parse(yanit->govde);
  } catch (const json::exception& e) {
    return Hata(std::string(e.what()));
  }
  const json* id = deger.is_object() ? json_alani(deger, "id_token") : nullptr;
  if (!id || !id->is_string()) return Hata("Google kimlik jetonu dönmedi");
  return id->get<std::string>();
}

// "giris" and the settings it leaves; the stored e-mail.
GirisSonucu hesaba_gir(Depo& depo, const std::string& id_jetonu) {
  auto yanit = hesap_api_jetonsuz_cagir(
      json{{"id_token", id_jetonu}, {"islem", "giris"}, {"istemci", "windows"}});
  if (!yanit) return Hata(giris_hatasi_cevir(yanit.hata().durum, yanit.hata().metin));
  const json& g = *yanit;
  const json* jeton = g.is_object() ? json_alani(g, "jeton") : nullptr;
  if (!jeton || !jeton->is_string() || jeton->get_ref<const std::string&>().size() != 64) {
    return Hata("Sunucu yanıtı geçersiz");
  }
  hesap_jeton_yaz(depo, jeton->get_ref<const std::string&>());
  const json* eposta = json_alani(g, "eposta");
  hesap_eposta_yaz(depo, eposta && eposta->is_string() ? std::optional(eposta->get<std::string>())
                                                       : std::nullopt);
  std::string kimlik = metin_alani_oku(g, "kimlik");
  hesap_kimlik_yaz(depo, kimlik.empty() ? std::nullopt : std::optional(kimlik));
  std::string ad = metin_alani_oku(g, "ad");
  if (!bosluk_kirp(ad).empty() && !ad_oku(depo)) ad_yaz(depo, ad);
  return ayar_metni_oku(depo, "hesap_eposta");
}

}  // namespace

GirisSureleri giris_sureleri_oku() { return korunan_deger<GirisSureleri>().oku(); }

void giris_sureleri_yaz(const GirisSureleri& yeni) { korunan_deger<GirisSureleri>().yaz(yeni); }

PkceDegerleri pkce_uret() {
  PkceDegerleri p;
  p.dogrulayici = taban64url_yaz(rastgele_bayt_uret(48));
  p.meydan_okuma = sha256_taban64url(p.dogrulayici);
  p.durum = taban64url_yaz(rastgele_bayt_uret(16));
  return p;
}

std::string yetki_adresi_yaz(const std::string& uc, const std::string& istemci,
                             const std::string& yonlendirme, const PkceDegerleri& pkce) {
  return uc + "?client_id=" + yuzde_kodla(istemci) + "&redirect_uri=" + yuzde_kodla(yonlendirme) +
         "&response_type=code&scope=" + yuzde_kodla("openid email profile") +
         "&code_challenge=" + pkce.meydan_okuma + "&code_challenge_method=S256&state=" +
         pkce.durum + "&prompt=select_account";
}

std::string giris_sayfasi_yaz(bool kod_var) {
  std::string sayfa =
      std::string("<!doctype html><meta charset=utf-8><title>Velmor</title><body style=\""
                  "font-family:sans-serif;padding:40px\"><h2>") +
      (kod_var ? "Oturum açma tamamlandı" : "Oturum açma iptal edildi") +
      "</h2><p>Bu pencereyi kapatıp Velmor'e dönebilirsiniz.</p>";
  return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
         std::to_string(sayfa.size()) + "\r\nConnection: close\r\n\r\n" + sayfa;
}

GirisSonucu google_ile_giris_yap(Depo& depo, const TarayiciAcici& tarayici) {
  std::string istemci = ayar_metni_oku(depo, GOOGLE_ISTEMCI_KIMLIGI_AYARI).value_or("");
  if (istemci.empty()) return Hata(GOOGLE_AYARSIZ_METNI);
  std::string sir = ayar_metni_oku(depo, GOOGLE_ISTEMCI_SIRRI_AYARI).value_or("");

  auto dinleyici = YerelDinleyici::ac();
  if (!dinleyici) return Hata(dinleyici.hata());
  std::string yonlendirme = "http://127.0.0.1:" + std::to_string(dinleyici->port());
  PkceDegerleri pkce = pkce_uret();
  std::string adres = yetki_adresi_yaz(google_uclari().yetkilendirme, istemci, yonlendirme, pkce);
  if (auto hata = tarayici ? tarayici(adres) : std::optional<std::string>("tarayıcı yok")) {
    return Hata("tarayıcı açılamadı: " + *hata);
  }

  auto sorgu = tarayiciyi_bekle(*dinleyici, pkce.durum);
  if (!sorgu) return Hata(sorgu.hata());
  std::optional<std::string> kod = sorgu_degeri_bul(*sorgu, "code");
  if (!kod) return std::optional<std::string>();  // cancelled in the browser: nothing to show
  auto id_jetonu = kimlik_jetonu_al(*kod, istemci, sir, yonlendirme, pkce);
  if (!id_jetonu) return Hata(id_jetonu.hata());
  return hesaba_gir(depo, *id_jetonu);
}

void oturum_ac_isi(std::shared_ptr<Depo> depo, TarayiciAcici tarayici,
                   std::function<void(GirisSonucu)> sonuc) {
  GirisSonucu r = google_ile_giris_yap(*depo, tarayici);
  if (r && r->has_value()) anahtarlik_denetle(*depo);
  depo.reset();
  if (sonuc) sonuc(std::move(r));
}
