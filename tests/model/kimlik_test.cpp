#include "model/kimlik.h"

#include <gtest/gtest.h>

#include <set>

TEST(Kimlik, ZamanParcasi) {
  EXPECT_EQ(zaman_parcasi_yaz(0), "000000000");
  EXPECT_EQ(zaman_parcasi_yaz(35), "00000000z");
  EXPECT_EQ(zaman_parcasi_yaz(36), "000000010");
  EXPECT_EQ(zaman_parcasi_yaz(-5), "000000000");
  // 2026-12-13 is about 1.8e12 ms: 8 base-36 digits, padded to 9.
  EXPECT_EQ(zaman_parcasi_yaz(1796000000000).size(), 9u);
  EXPECT_EQ(zaman_parcasi_yaz(INT64_MAX), "1y2p0ij32e8e7");
}

TEST(Kimlik, BicimVeSira) {
  const std::string a = kimlik_uret();
  ASSERT_EQ(a.size(), 16u);
  for (char c : a) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) << a;
  // Ids of later milliseconds sort after earlier ones as text.
  EXPECT_LT(zaman_parcasi_yaz(1796000000000), zaman_parcasi_yaz(1796000000001));
  EXPECT_LT(zaman_parcasi_yaz(35), zaman_parcasi_yaz(36));
  std::set<std::string> kimlikler;
  for (int i = 0; i < 1000; ++i) kimlikler.insert(kimlik_uret());
  EXPECT_EQ(kimlikler.size(), 1000u);
}

TEST(RastgeleMetin, YuksekBaytlarAtlanir) {
  EXPECT_EQ(rastgele_metin_uret(0), "");
  int cagri = 0;
  // The first two draws give only bytes >= 252; the third gives 0, 35, 36, 251.
  auto kaynak = [&](size_t n) {
    ++cagri;
    std::vector<uint8_t> b(n, 252 + (cagri % 4));
    if (cagri >= 3) {
      const uint8_t ornek[] = {0, 35, 36, 251};
      for (size_t i = 0; i < n; ++i) b[i] = ornek[i % 4];
    }
    return b;
  };
  EXPECT_EQ(rastgele_metin_uret(4, kaynak), "0z0z");
  EXPECT_EQ(cagri, 3);
}

TEST(RastgeleBayt, Boyut) {
  EXPECT_TRUE(rastgele_bayt_uret(0).empty());
  EXPECT_EQ(rastgele_bayt_uret(100000).size(), 100000u);
}

TEST(Saat, SimdiMs) { EXPECT_GT(simdi_ms(), 1700000000000); }
