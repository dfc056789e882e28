// Which addresses may replace the built-in server and Google's endpoints.
#include "hesap/sunucu.h"

#include <gtest/gtest.h>

#include "destek/ortam_degiskeni.h"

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

TEST(TestAdresi, OrtamDegiskeniYalnizYerelAdresteSunucununYerineGecer) {
  {
    OrtamDegiskeni d(TEST_SUNUCU_DEGISKENI, "http://127.0.0.1:4321");
    EXPECT_EQ(sunucu_adresi(), "http://127.0.0.1:4321");
  }
  {
    OrtamDegiskeni d(TEST_SUNUCU_DEGISKENI, "https://baska.example");
    EXPECT_EQ(sunucu_adresi(), SUNUCU_ADRESI);
  }
  OrtamDegiskeni d(TEST_SUNUCU_DEGISKENI, nullptr);
  EXPECT_EQ(sunucu_adresi(), SUNUCU_ADRESI);
  EXPECT_TRUE(SUNUCU_ADRESI.starts_with("https://"));
  EXPECT_FALSE(SUNUCU_ADRESI.ends_with("/"));
}

TEST(TestAdresi, GoogleUclariYalnizYerelAdresteDegisir) {
  {
    OrtamDegiskeni d(TEST_GOOGLE_DEGISKENI, "http://[::1]:9000");
    GoogleUclari u = google_uclari();
    EXPECT_EQ(u.yetkilendirme, "http://[::1]:9000/auth");
    EXPECT_EQ(u.jeton, "http://[::1]:9000/token");
  }
  OrtamDegiskeni d(TEST_GOOGLE_DEGISKENI, "http://169.254.169.254:80");
  GoogleUclari u = google_uclari();
  EXPECT_EQ(u.yetkilendirme, "https://accounts.google.com/o/oauth2/v2/auth");
  EXPECT_EQ(u.jeton, "https://oauth2.googleapis.com/token");
}
