// Which addresses may replace the built-in server and Google's endpoints.
#include "hesap/sunucu.h"

#include <gtest/gtest.h>

#include "destek/ortam_degiskeni.h"
#include "hesap/hesap_api.h"
#include "hesap/hesap_test_ortak.h"

TEST(TestAdresi, YalnizYerelHttpVePortKabulEdilir) {
  struct Durum {
    const char* adres;
    bool kabul;
  } durumlar[] = {
      {"http://127.0.0.1:8080", true},
      {"http://[::1]:1", true},
      {"http://127.0.0.1:65535", true},
      {"http://127.0.0.1:65536", false},
      {"http://127.0.0.1:0", false},
      {"http://127.0.0.1:080", false},
      {"http://127.0.0.1:", false},
      {"http://127.0.0.1", false},
      {"http://127.0.0.1:8080/", false},
      {"http://127.0.0.1:8080/api", false},
      {"http://127.0.0.1:80a", false},
      {"https://127.0.0.1:8080", false},
      {"http://localhost:8080", false},
      {"http://127.0.0.2:8080", false},
      {"http://127.0.0.1.evil.com:8080", false},
      {"http://127.0.0.1:8080@evil.com", false},
      {"http://[::1]:8080#", false},
      {"HTTP://127.0.0.1:8080", false},
      {"", false},
  };
  for (const Durum& d : durumlar) EXPECT_EQ(yerel_test_adresi_mi(d.adres), d.kabul) << d.adres;
}

TEST(TestAdresi, GoogleTabaniYerelAdresVeYolOlabilir) {
  struct Durum {
    const char* adres;
    bool kabul;
  } durumlar[] = {
      {"http://127.0.0.1:8080", true},
      {"http://127.0.0.1:8080/google", true},
      {"http://[::1]:9000/a/b-c_d.e~f", true},
      {"http://127.0.0.1:8080/", false},
      {"http://127.0.0.1:8080/google/", false},
      {"http://127.0.0.1:8080//google", false},
      {"http://127.0.0.1:8080/a/../b", false},
      {"http://127.0.0.1:8080/./b", false},
      {"http://127.0.0.1:8080/a?b", false},
      {"http://127.0.0.1:8080/a#b", false},
      {"http://127.0.0.1:8080/a%2fb", false},
      {"http://127.0.0.1:8080/a@evil.com", false},
      {"http://127.0.0.1/google", false},
      {"http://127.0.0.1:0/google", false},
      {"http://localhost:8080/google", false},
      {"https://accounts.google.com", false},
  };
  for (const Durum& d : durumlar) EXPECT_EQ(yerel_google_adresi_mi(d.adres), d.kabul) << d.adres;
}

TEST(TestAdresi, OrtamDegiskeniYalnizYerelAdresteSunucununYerineGecer) {
  {
    OrtamDegiskeni d(TEST_SUNUCU_DEGISKENI, "http://127.0.0.1:4321");
    EXPECT_EQ(sunucu_adresi(), "http://127.0.0.1:4321");
    EXPECT_FALSE(test_adresi_hatasi());
  }
  OrtamDegiskeni d(TEST_SUNUCU_DEGISKENI, nullptr);
  EXPECT_EQ(sunucu_adresi(), SUNUCU_ADRESI);
  EXPECT_FALSE(test_adresi_hatasi());
  EXPECT_TRUE(SUNUCU_ADRESI.starts_with("https://"));
  EXPECT_FALSE(SUNUCU_ADRESI.ends_with("/"));
}

TEST(TestAdresi, GoogleUclariYerelTabanaEklenir) {
  {
    OrtamDegiskeni d(TEST_GOOGLE_DEGISKENI, "http://[::1]:9000");
    GoogleUclari u = google_uclari();
    EXPECT_EQ(u.yetkilendirme, "http://[::1]:9000/auth");
    EXPECT_EQ(u.jeton, "http://[::1]:9000/token");
  }
  {
    OrtamDegiskeni d(TEST_GOOGLE_DEGISKENI, "http://127.0.0.1:9000/google");
    GoogleUclari u = google_uclari();
    EXPECT_EQ(u.yetkilendirme, "http://127.0.0.1:9000/google/auth");
    EXPECT_EQ(u.jeton, "http://127.0.0.1:9000/google/token");
  }
  OrtamDegiskeni d(TEST_GOOGLE_DEGISKENI, nullptr);
  GoogleUclari u = google_uclari();
  EXPECT_EQ(u.yetkilendirme, "https://accounts.google.com/o/oauth2/v2/auth");
  EXPECT_EQ(u.jeton, "https://oauth2.googleapis.com/token");
}

// A variable that is set but not accepted is never silently passed over for the real service:
// the server and Google's endpoints become unusable, and the account calls fail at once with a
// text that names the variable.
TEST(TestAdresi, KabulEdilmeyenDegiskenGercekServiseGitmez) {
  struct Durum {
    const char* degisken;
    const char* deger;
  } durumlar[] = {
      {TEST_SUNUCU_DEGISKENI, "https://baska.example"},
      {TEST_SUNUCU_DEGISKENI, "http://127.0.0.1:4321/api"},
      {TEST_SUNUCU_DEGISKENI, ""},
      {TEST_GOOGLE_DEGISKENI, "http://169.254.169.254:80"},
      {TEST_GOOGLE_DEGISKENI, "http://127.0.0.1:9000/google/"},
      {TEST_GOOGLE_DEGISKENI, ""},
  };
  OrtamDegiskeni sunucu(TEST_SUNUCU_DEGISKENI, nullptr);
  OrtamDegiskeni google(TEST_GOOGLE_DEGISKENI, nullptr);
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(std::string(d.degisken) + "=" + d.deger);
    OrtamDegiskeni o(d.degisken, d.deger);
    auto hata = test_adresi_hatasi();
    ASSERT_TRUE(hata);
    EXPECT_TRUE(hata->starts_with(std::string(d.degisken) + " kabul edilmedi: ")) << *hata;
    EXPECT_EQ(sunucu_adresi(), "");
    GoogleUclari u = google_uclari();
    EXPECT_EQ(u.yetkilendirme, "");
    EXPECT_EQ(u.jeton, "");
  }
}

TEST_F(HesapTesti, KabulEdilmeyenTestAdresindeHesapCagrilariHemenDuser) {
  oturum_ac();
  for (const char* degisken : {TEST_SUNUCU_DEGISKENI, TEST_GOOGLE_DEGISKENI}) {
    SCOPED_TRACE(degisken);
    OrtamDegiskeni o(degisken, "http://velmor.example:80");
    const std::string metin = *test_adresi_hatasi();
    EXPECT_EQ(hesap_api_cagir(depo, "anahtarlik_al", nlohmann::json::object()).hata(), metin);
    auto jetonsuz = hesap_api_jetonsuz_cagir(nlohmann::json{{"islem", "durum"}, {"jeton", "x"}});
    ASSERT_FALSE(jetonsuz);
    EXPECT_EQ(jetonsuz.hata().durum, 0);
    EXPECT_EQ(giris_hatasi_cevir(0, jetonsuz.hata().metin), "Sunucuya ulaşılamadı (" + metin + ")");
  }
  EXPECT_TRUE(sunucu.kayitlar().empty());
}
