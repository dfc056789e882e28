#include "hesap/google_giris.h"

#include <openssl/evp.h>

#include <mutex>

#include "depo/ayarlar.h"
#include "hesap/anahtarlik.h"
#include "hesap/hesap_api.h"
#include "hesap/istek.h"
#include "hesap/kancalar.h"
#include "hesap/korunan_deger.h"
#include "hesap/sorgu.h"
#include "hesap/sunucu.h"
#include "hesap/yerel_dinleyici.h"
#include "model/metin.h"
#include "model/taban64.h"

using nlohmann::json;

// Which of the two remote ends gave no reply, for the panel's line.
enum class Ulasilamayan : uint8_t { HICBIRI, GOOGLE, SUNUCU };

struct GirisDenemesi {
  IptalIsareti iptal;
  std::mutex kilit;           // guards the two flags below
  bool iptal_edildi = false;  // cancelled by the user: nothing more is stored or shown
  bool kaydediliyor = false;  // the account is being stored: too late to cancel
  Ulasilamayan ulasilamayan = Ulasilamayan::HICBIRI;  // worker thread only
};

namespace {

// The running attempt and what the panel shows of it. Process-wide, never destroyed: detached
// workers may still report after main returns.
struct GirisKaydi {
  std::mutex kilit;
  std::shared_ptr<GirisDenemesi> guncel;  // none: no sign-in runs
  GirisDurumu durum;
};

GirisKaydi& giris_kaydi() {
  static GirisKaydi& k = *new GirisKaydi;
  return k;
}

bool iptal_edildi_mi(GirisDenemesi* deneme) {
  if (!deneme) return false;
  std::lock_guard kilit(deneme->kilit);
  return deneme->iptal_edildi;
}

// The attempt, still running, moves to `asama`; a repaint shows it.
void asama_yaz(GirisDenemesi* deneme, GirisAsamasi asama) {
  if (!deneme) return;
  {
    GirisKaydi& k = giris_kaydi();
    std::lock_guard kilit(k.kilit);
    if (k.guncel.get() != deneme) return;
    k.durum.asama = asama;
  }
  kanca_ekrani_yenile();
}

// The attempt ended with `r`: when it is still the running one, no sign-in runs any more and a
// failure leaves its line.
void deneme_bitti(GirisDenemesi* deneme, const GirisSonucu& r) {
  GirisKaydi& k = giris_kaydi();
  std::lock_guard kilit(k.kilit);
  if (k.guncel.get() != deneme) return;
  k.guncel.reset();
  k.durum.asama = GirisAsamasi::YOK;
  if (r) return;
  switch (deneme->ulasilamayan) {
    case Ulasilamayan::SUNUCU: k.durum.hata = GIRIS_SUNUCUYA_ULASILAMADI; break;
    case Ulasilamayan::GOOGLE: k.durum.hata = GIRIS_GOOGLEA_ULASILAMADI; break;
    case Ulasilamayan::HICBIRI: k.durum.hata = r.hata(); break;
  }
}

// The result of a cancelled attempt: like a cancel in the browser, nothing to show.
GirisSonucu iptal_sonucu() { return std::optional<std::string>(); }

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
// requests get the refusal and the wait goes on). Connections are served several at once, so a
// local client that connects and sends nothing holds none of the others. Its query, or the error
// text. A cancel ends the wait at once with an empty query.
Sonuc<std::string> tarayiciyi_bekle(YerelDinleyici& dinleyici, const std::string& durum,
                                    const IptalIsareti* iptal) {
  const GirisSureleri s = giris_sureleri_oku();
  std::string bulunan;
  auto isle = [&](const std::string& satir, YerelBaglanti& baglanti) {
    std::string sorgu = sorgu_ayikla(satir);
    if (sorgu_degeri_bul(sorgu, "state") != durum) {
      baglanti.yaz(GIRIS_REDDI);
      return false;
    }
    baglanti.yaz(giris_sayfasi_yaz(sorgu_degeri_bul(sorgu, "code").has_value()));
    bulunan = std::move(sorgu);
    return true;
  };
  auto sonuc = dinleyici.istekleri_karsila(s.tarayici, s.okuma, iptal, isle);
  if (!sonuc) return Hata(sonuc.hata());
  if (iptal && iptal->iptal_edildi_mi()) return std::string();
  if (!*sonuc) return Hata("Google girişi zaman aşımına uğradı");
  return bulunan;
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
                                    const PkceDegerleri& pkce, Ulasilamayan& ulasilamayan) {
  std::string govde = form_yaz({{"code", kod},
                                {"client_id", istemci},
                                {"client_secret", sir},
                                {"redirect_uri", yonlendirme},
                                {"grant_type", "authorization_code"},
                                {"code_verifier", pkce.dogrulayici}});
  auto yanit = http_istegi_gonder(google_uclari().jeton, "application/x-www-form-urlencoded",
                                  std::move(govde), istek_sureleri_oku().google_jeton);
  if (!yanit) {
    ulasilamayan = Ulasilamayan::GOOGLE;
    return Hata("Google jetonu alınamadı: " + yanit.hata());
  }
  if (yanit->durum < 200 || yanit->durum > 299 || !yanit->tam) {
    return Hata("Google jetonu alınamadı: HTTP " + std::to_string(yanit->durum));
  }
  // The reply goes through the shared gate (its depth limit among others), and only a text of
  // a token reply's size is parsed at all: what a text parses into can be many times its size.
  if (yanit->govde.size() > GOOGLE_YANITI_EN_COK) return Hata(GOOGLE_YANITI_BUYUK);
  const std::optional<json> deger = sunucu_json_ayristir(yanit->govde);
  if (!deger) return Hata(GOOGLE_YANITI_OKUNAMADI);
  const json* id = deger->is_object() ? json_alani(*deger, "id_token") : nullptr;
  if (!id || !id->is_string()) return Hata("Google kimlik jetonu dönmedi");
  return id->get<std::string>();
}

// "giris" and the settings it leaves; the stored e-mail.
// A cancel that came before the account is stored wins: nothing is stored.
GirisSonucu hesaba_gir(Depo& depo, const std::string& id_jetonu, GirisDenemesi* deneme) {
  auto yanit = hesap_api_jetonsuz_cagir(
      json{{"id_token", id_jetonu}, {"islem", "giris"}, {"istemci", "windows"}});
  if (iptal_edildi_mi(deneme)) return iptal_sonucu();
  if (!yanit) {
    if (deneme && yanit.hata().durum == 0) deneme->ulasilamayan = Ulasilamayan::SUNUCU;
    return Hata(giris_hatasi_cevir(yanit.hata().durum, yanit.hata().metin));
  }
  const json& g = *yanit;
  const json* jeton = g.is_object() ? json_alani(g, "jeton") : nullptr;
  if (!jeton || !jeton->is_string() || jeton->get_ref<const std::string&>().size() != 64) {
    return Hata("Sunucu yanıtı geçersiz");
  }
  if (deneme) {
    std::lock_guard kilit(deneme->kilit);
    if (deneme->iptal_edildi) return iptal_sonucu();
    deneme->kaydediliyor = true;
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

GirisDurumu giris_durumu_oku() {
  GirisKaydi& k = giris_kaydi();
  std::lock_guard kilit(k.kilit);
  return k.durum;
}

std::shared_ptr<GirisDenemesi> giris_denemesi_baslat() {
  auto deneme = std::make_shared<GirisDenemesi>();
  GirisKaydi& k = giris_kaydi();
  std::lock_guard kilit(k.kilit);
  k.guncel = deneme;
  k.durum = {GirisAsamasi::TARAYICI, std::nullopt};
  return deneme;
}

bool giris_iptal_et() {
  GirisKaydi& k = giris_kaydi();
  std::lock_guard kilit(k.kilit);
  if (!k.guncel) return false;
  {
    std::lock_guard deneme_kilidi(k.guncel->kilit);
    if (k.guncel->kaydediliyor) return false;
    k.guncel->iptal_edildi = true;
  }
  k.guncel->iptal.iptal_et();
  k.guncel.reset();
  k.durum = {};
  return true;
}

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
      "</h2><p>Bu pencereyi kapatıp Velmor'a dönebilirsiniz.</p>";
  return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
         std::to_string(sayfa.size()) + "\r\nConnection: close\r\n\r\n" + sayfa;
}

GirisSonucu google_ile_giris_yap(Depo& depo, const TarayiciAcici& tarayici,
                                 const std::shared_ptr<GirisDenemesi>& deneme) {
  // A test address that was set but refused must not send the user to the real Google page.
  if (auto hata = test_adresi_hatasi()) return Hata(std::move(*hata));
  std::string istemci = ayar_metni_oku(depo, GOOGLE_ISTEMCI_KIMLIGI_AYARI).value_or("");
  if (istemci.empty()) return Hata(GOOGLE_AYARSIZ_METNI);
  std::string sir = ayar_metni_oku(depo, GOOGLE_ISTEMCI_SIRRI_AYARI).value_or("");
  const IptalIsareti* iptal = deneme ? &deneme->iptal : nullptr;

  std::string yonlendirme;
  PkceDegerleri pkce = pkce_uret();
  std::optional<std::string> kod;
  {
    // The loopback port is open only while the browser is awaited.
    auto dinleyici = YerelDinleyici::ac();
    if (!dinleyici) return Hata(dinleyici.hata());
    yonlendirme = "http://127.0.0.1:" + std::to_string(dinleyici->port());
    std::string adres = yetki_adresi_yaz(google_uclari().yetkilendirme, istemci, yonlendirme, pkce);
    if (auto hata = tarayici ? tarayici(adres) : std::optional<std::string>("tarayıcı yok")) {
      return Hata("tarayıcı açılamadı: " + *hata);
    }
    auto sorgu = tarayiciyi_bekle(*dinleyici, pkce.durum, iptal);
    if (iptal_edildi_mi(deneme.get())) return iptal_sonucu();
    if (!sorgu) return Hata(sorgu.hata());
    kod = sorgu_degeri_bul(*sorgu, "code");
  }
  if (!kod) return std::optional<std::string>();  // cancelled in the browser: nothing to show
  asama_yaz(deneme.get(), GirisAsamasi::HESAP);
  Ulasilamayan ulasilamayan = Ulasilamayan::HICBIRI;
  auto id_jetonu = kimlik_jetonu_al(*kod, istemci, sir, yonlendirme, pkce, ulasilamayan);
  if (deneme) deneme->ulasilamayan = ulasilamayan;
  if (iptal_edildi_mi(deneme.get())) return iptal_sonucu();
  if (!id_jetonu) return Hata(id_jetonu.hata());
  return hesaba_gir(depo, *id_jetonu, deneme.get());
}

void oturum_ac_isi(std::shared_ptr<Depo> depo, TarayiciAcici tarayici,
                   std::function<void(GirisSonucu)> sonuc, std::shared_ptr<GirisDenemesi> deneme) {
  if (!deneme) deneme = giris_denemesi_baslat();
  GirisSonucu r = google_ile_giris_yap(*depo, tarayici, deneme);
  if (r && r->has_value()) anahtarlik_denetle(*depo);
  depo.reset();
  deneme_bitti(deneme.get(), r);
  if (sonuc) sonuc(std::move(r));
}
