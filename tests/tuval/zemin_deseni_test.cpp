// The paper pattern for the view: spacing, offsets fixed to the world, margin line, dots, colours.
#include "tuval/zemin_deseni.h"

#include <gtest/gtest.h>

namespace {

Tuval kagit(Zemin z, float yakinlik, Konum kaydirma = {}, bool koyu = false) {
  Tuval t = tuval_olustur(z, Arac::KALEM);
  t.alan = {10, 20, 1010, 820};
  t.yakinlik = yakinlik;
  t.kaydirma = kaydirma;
  t.koyu = koyu;
  return t;
}

}  // namespace

TEST(ZeminDeseni, CizgiliKagit) {
  const ZeminDeseni d = zemin_deseni_hesapla(kagit(Zemin::CIZGILI, 1, {100, -10}));
  EXPECT_EQ(d.dolgu, 0xFFFFFDF7u);
  // Horizontal lines from o_y = ((-10 mod 32) + 32) mod 32 = 22: 22, 54, ..., 790; then the
  // margin at world x = -48, 52 points from the left edge.
  ASSERT_EQ(d.cizgiler.size(), 26u);
  EXPECT_EQ(d.cizgiler[0].bas, (Konum{10, 42}));
  EXPECT_EQ(d.cizgiler[0].son, (Konum{1010, 42}));
  EXPECT_EQ(d.cizgiler[0].renk, 0xFFD5DFEAu);
  EXPECT_EQ(d.cizgiler[24].bas.y, 20 + 22 + 24 * 32);
  EXPECT_EQ(d.cizgiler[25].bas, (Konum{62, 20}));
  EXPECT_EQ(d.cizgiler[25].son, (Konum{62, 820}));
  EXPECT_EQ(d.cizgiler[25].renk, 0xFFF1B5B5u);

  // Panned so that world x = -48 leaves the canvas: no margin line.
  EXPECT_EQ(zemin_deseni_hesapla(kagit(Zemin::CIZGILI, 1, {10, 0})).cizgiler.size(), 25u);
  EXPECT_EQ(zemin_deseni_hesapla(kagit(Zemin::CIZGILI, 1, {1049, 0})).cizgiler.size(), 25u);
  // At zoom 0.2 the spacing is 6.4 points: no pattern at all.
  EXPECT_TRUE(zemin_deseni_hesapla(kagit(Zemin::CIZGILI, 0.2f, {20, 0})).cizgiler.empty());
  EXPECT_TRUE(zemin_deseni_hesapla(kagit(Zemin::DUZ, 1)).cizgiler.empty());

  const ZeminDeseni koyu = zemin_deseni_hesapla(kagit(Zemin::CIZGILI, 1, {100, 0}, true));
  EXPECT_EQ(koyu.dolgu, 0xFF1E1F22u);
  EXPECT_EQ(koyu.cizgiler.front().renk, 0xFF333840u);
  EXPECT_EQ(koyu.cizgiler.back().renk, 0xFF5A3336u);
}

TEST(ZeminDeseni, KareliKagit) {
  const ZeminDeseni d = zemin_deseni_hesapla(kagit(Zemin::KARELI, 1, {-10, 0}));
  ASSERT_EQ(d.cizgiler.size(), 25u + 31u);  // no margin line on squared paper
  EXPECT_EQ(d.cizgiler[25].bas, (Konum{10 + 22, 20}));  // o_x = 22
  EXPECT_EQ(d.cizgiler[25].son, (Konum{10 + 22, 820}));
}

TEST(ZeminDeseni, NoktaliKagit) {
  EXPECT_TRUE(zemin_deseni_hesapla(kagit(Zemin::NOKTALI, 0.37f)).noktalar.empty());  // 11.84
  const ZeminDeseni d = zemin_deseni_hesapla(kagit(Zemin::NOKTALI, 0.375f));  // spacing 12
  EXPECT_EQ(d.noktalar.size(), 84u * 67u);
  EXPECT_EQ(d.noktalar[0], (Konum{10, 20}));
  EXPECT_EQ(d.noktalar[1], (Konum{22, 20}));
  EXPECT_FLOAT_EQ(d.nokta_yaricapi, 1);  // clamp(0.94, 2, 4) / 2
  EXPECT_EQ(d.nokta_rengi, 0xFFB8C4D1u);
  EXPECT_FLOAT_EQ(zemin_deseni_hesapla(kagit(Zemin::NOKTALI, 1)).nokta_yaricapi, 1.25f);
  EXPECT_FLOAT_EQ(zemin_deseni_hesapla(kagit(Zemin::NOKTALI, 10)).nokta_yaricapi, 2);
  EXPECT_EQ(zemin_deseni_hesapla(kagit(Zemin::NOKTALI, 1, {}, true)).nokta_rengi, 0xFF484E58u);
}
