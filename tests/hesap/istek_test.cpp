// The one POST every request takes, against the fake server: the request's shape, replies of any
// status and body, and what counts as no reply.
#include "hesap/istek.h"

#include <chrono>

#include "hesap/hesap_api.h"
#include "hesap/hesap_test_ortak.h"
#include "sahte_sunucu/tls_sunucu.h"

using nlohmann::json;
using std::chrono::seconds;

namespace {

class IstekTesti : public HesapTesti {
 protected:
  std::string adres() { return sunucu.adres() + "/api/hesap"; }
  std::string jeton = sunucu.hesap_ac("ayse@ornek.com");
  json al_istegi() { return json{{"islem", "anahtarlik_al"}, {"jeton", jeton}}; }
};

}  // namespace

TEST_F(IstekTesti, GovdeSiraliVeSikistirilmisJsonOlarakGider) {
  auto y = json_istek_gonder(adres(), json{{"z", 1}, {"jeton", jeton}, {"islem", "acik_yaz"},
                                           {"acik", "ş"}}, seconds(2));
  ASSERT_TRUE(y) << y.hata();
  auto k = sunucu.kayitlar();
  ASSERT_EQ(k.size(), 1u);
  EXPECT_EQ(k[0].yontem, "POST");
  EXPECT_EQ(k[0].icerik_turu, "application/json; charset=utf-8");
  EXPECT_EQ(k[0].govde, R"({"acik":"ş","islem":"acik_yaz","jeton":")" + jeton + R"(","z":1})");
  // The strict fake refuses the unknown field "z"; a refusal is a reply like any other.
  EXPECT_EQ(y->durum, 400);
  EXPECT_EQ(y->govde, (json{{"hata", "istek"}}));
}

TEST_F(IstekTesti, HerDurumdakiYanitBirYanittirGovdesiOkunamazsaBosNesne) {
  struct Durum {
    const char* ad;
    Ariza ariza;
    uint16_t durum;
    json govde;
    bool tam;  // the body was read, not stood in for
  } durumlar[] = {
      {"500 HTML", Ariza::json_olmayan(500), 500, json::object(), false},
      {"2xx boş", Ariza::bos(204), 204, json::object(), false},
      {"200 boş", Ariza::bos(200), 200, json::object(), false},
      {"kesik JSON", Ariza::kesik(), 200, json::object(), false},
      {"eksik aktarım", Ariza::eksik_aktarim(200), 200, json::object(), false},
      {"404 yetki", Ariza::yanit(404, json{{"hata", "yetki"}}), 404, json{{"hata", "yetki"}}, true},
      {"302 izlenmez", Ariza::yanit(302, json{{"hata", "yonlendirme"}}), 302,
       json{{"hata", "yonlendirme"}}, true},
      {"200 boş nesne", Ariza::yanit(200, json::object()), 200, json::object(), true},
  };
  for (Durum& d : durumlar) {
    sunucu.ariza_ekle("anahtarlik_al", d.ariza);
    auto y = json_istek_gonder(adres(), al_istegi(), seconds(2));
    ASSERT_TRUE(y) << d.ad << ": " << y.hata();
    EXPECT_EQ(y->durum, d.durum) << d.ad;
    EXPECT_EQ(y->govde, d.govde) << d.ad;
    EXPECT_EQ(y->govde_tam, d.tam) << d.ad;
  }
  EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_al"), std::size(durumlar));
}

TEST_F(IstekTesti, YonlendirmeIzlenmez) {
  // A 307 would repeat the POST, token and all, to wherever Location points.
  for (int durum : {301, 302, 307, 308}) {
    sunucu.kayitlari_sil();
    sunucu.ariza_ekle("anahtarlik_al", Ariza::yonlendirme(durum, adres()));
    auto y = json_istek_gonder(adres(), al_istegi(), seconds(2));
    ASSERT_TRUE(y) << y.hata();
    EXPECT_EQ(y->durum, durum);
    EXPECT_EQ(sunucu.kayitlar().size(), 1u) << durum;
  }
}

TEST_F(IstekTesti, DinlemeyenAdresYanitDegilAktarimHatasidir) {
  auto y = json_istek_gonder(kapali_adres() + "/api/hesap", al_istegi(), seconds(2));
  ASSERT_FALSE(y);
  EXPECT_FALSE(y.hata().empty());
}

TEST_F(IstekTesti, SessizSunucudaOkumaSuresiDolar) {
  sunucu.ariza_ekle("anahtarlik_al", Ariza::sessizlik());
  auto once = std::chrono::steady_clock::now();
  auto y = json_istek_gonder(adres(), al_istegi(), std::chrono::milliseconds(500));
  auto gecen = std::chrono::steady_clock::now() - once;
  ASSERT_FALSE(y);
  EXPECT_TRUE(y.hata().starts_with("zaman aşımı")) << y.hata();
  EXPECT_GE(gecen, std::chrono::milliseconds(500));
  // The limit given ended it, not the default of an account call.
  EXPECT_LT(gecen, IstekSureleri{}.hesap);
}

TEST_F(IstekTesti, GecikenYanitSureyiAsmadikcaBeklenir) {
  sunucu.ariza_ekle("anahtarlik_al", Ariza::gecikme(std::chrono::milliseconds(300)));
  auto y = json_istek_gonder(adres(), al_istegi(), seconds(2));
  ASSERT_TRUE(y) << y.hata();
  EXPECT_EQ(y->durum, 200);
  EXPECT_EQ(y->govde["surum"], 0);
}

// A certificate that no system authority vouches for: the handshake fails, nothing is sent.
TEST(IstekTls, DogrulanmayanSertifikaReddedilir) {
  SahteTlsSunucu tls;
  auto y = json_istek_gonder(tls.adres() + "/api/hesap", json{{"islem", "durum"}, {"jeton", "gizli"}},
                             seconds(5));
  ASSERT_FALSE(y);
  EXPECT_NE(y.hata().find("certificate"), std::string::npos) << y.hata();
  EXPECT_EQ(tls.istek_sayisi(), 0);
}
