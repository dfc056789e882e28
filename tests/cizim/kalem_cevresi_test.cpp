#include "cizim/kalem_cevresi.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

void nokta_bekle(const Nokta& n, double x, double y) {
  EXPECT_NEAR(n.x, x, 1e-12);
  EXPECT_NEAR(n.y, y, 1e-12);
}

TEST(KalemCevresi, TekNoktaYarimBasinc) {
  const std::vector<double> p = {5, 7, 0.5};
  const auto c = kalem_cevresi_hesapla(4, p);
  ASSERT_TRUE(c);
  ASSERT_EQ(c->kenar_a.size(), 1u);
  ASSERT_EQ(c->kenar_b.size(), 1u);
  // width (0.5 * 1.1 + 0.3) * 4 = 3.4, normal (0, -1)
  nokta_bekle(c->kenar_a[0], 5, 7 - 1.7);
  nokta_bekle(c->kenar_b[0], 5, 7 + 1.7);
  EXPECT_NEAR(c->bas_yaricapi, 1.7, 1e-12);
  EXPECT_NEAR(c->son_yaricapi, 1.7, 1e-12);
}

TEST(KalemCevresi, IkiNoktaNormalSagaBakanCizgideAsagiDoner) {
  const std::vector<double> p = {0, 0, 1, 10, 0, 1};
  const auto c = kalem_cevresi_hesapla(2, p);
  ASSERT_TRUE(c);
  // direction (10, 0) -> normal (0, 1); width 1.4 * 2 = 2.8
  nokta_bekle(c->kenar_a[0], 0, 1.4);
  nokta_bekle(c->kenar_a[1], 10, 1.4);
  nokta_bekle(c->kenar_b[0], 0, -1.4);
  nokta_bekle(c->kenar_b[1], 10, -1.4);
}

TEST(KalemCevresi, BasincUclardaKendiniTekrarlayarakYumusar) {
  const std::vector<double> p = {0, 0, 1, 10, 0, 0, 20, 0, 1};
  const auto c = kalem_cevresi_hesapla(2, p);
  ASSERT_TRUE(c);
  // smoothed (0.75, 0.5, 0.75) -> widths (2.25, 1.7, 2.25)
  EXPECT_NEAR(c->kenar_a[0].y, 1.125, 1e-12);
  EXPECT_NEAR(c->kenar_a[1].y, 0.85, 1e-12);
  EXPECT_NEAR(c->kenar_a[2].y, 1.125, 1e-12);
  EXPECT_NEAR(c->bas_yaricapi, 1.125, 1e-12);
  EXPECT_NEAR(c->son_yaricapi, 1.125, 1e-12);
}

TEST(KalemCevresi, YonKomsularArasindanAlinir) {
  // A right-angle bend: the middle point's direction runs from (0,0) to (10,10), not along
  // either segment; the ends use their own segment.
  const std::vector<double> p = {0, 0, 1, 10, 0, 1, 10, 10, 1};
  const auto c = kalem_cevresi_hesapla(2, p);
  ASSERT_TRUE(c);
  const double h = 1.4 / std::sqrt(2.0);
  nokta_bekle(c->kenar_a[0], 0, 1.4);
  nokta_bekle(c->kenar_a[1], 10 - h, h);
  nokta_bekle(c->kenar_b[1], 10 + h, -h);
  nokta_bekle(c->kenar_a[2], 10 - 1.4, 10);
}

TEST(KalemCevresi, BasincSinirlanir) {
  struct Durum {
    double basinc, yaricap;
  };
  // base 10: pressure above 1 gives 1.4 * base, below 0 gives 0.3 * base
  for (const Durum d : {Durum{3, 7}, Durum{-2, 1.5}, Durum{0, 1.5}, Durum{1, 7}}) {
    const std::vector<double> p = {0, 0, d.basinc};
    const auto c = kalem_cevresi_hesapla(10, p);
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->bas_yaricapi, d.yaricap, 1e-12) << d.basinc;
  }
}

TEST(KalemCevresi, CakisanNoktalarOncekiNormaliKorur) {
  const std::vector<double> ayni = {3, 3, 1, 3, 3, 1};
  const auto c = kalem_cevresi_hesapla(2, ayni);
  ASSERT_TRUE(c);
  nokta_bekle(c->kenar_a[0], 3, 3 - 1.4);
  nokta_bekle(c->kenar_a[1], 3, 3 - 1.4);

  // A repeated end point: the last point's own difference is zero, so it keeps the normal of
  // the point before it (direction (0, 10) -> normal (-1, 0)).
  const std::vector<double> tekrar = {0, 0, 1, 0, 10, 1, 0, 10, 1};
  const auto d = kalem_cevresi_hesapla(2, tekrar);
  ASSERT_TRUE(d);
  nokta_bekle(d->kenar_a[2], -1.4, 10);
}

TEST(KalemCevresi, GecersizGirdiCevreVermez) {
  const std::vector<double> iyi = {0, 0, 1};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double taban : {0.0, -1.0, nan}) EXPECT_FALSE(kalem_cevresi_hesapla(taban, iyi)) << taban;
  EXPECT_FALSE(kalem_cevresi_hesapla(2, std::vector<double>{}));
  EXPECT_FALSE(kalem_cevresi_hesapla(2, std::vector<double>{0, 0, 1, 5}));
}

TEST(KalemCevresi, FloatListeGenisletilmisListeIleAyni) {
  const std::vector<float> f = {0.1f, 0.3f, 0.2f, 4.7f, 1.9f, 0.8f, 9.3f, -2.2f, 0.6f};
  const std::vector<double> d(f.begin(), f.end());
  const auto a = kalem_cevresi_hesapla(3, std::span<const float>(f));
  const auto b = kalem_cevresi_hesapla(3, std::span<const double>(d));
  ASSERT_TRUE(a && b);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(a->kenar_a[i].x, b->kenar_a[i].x);
    EXPECT_EQ(a->kenar_a[i].y, b->kenar_a[i].y);
    EXPECT_EQ(a->kenar_b[i].x, b->kenar_b[i].x);
    EXPECT_EQ(a->kenar_b[i].y, b->kenar_b[i].y);
  }
  EXPECT_EQ(a->son_yaricapi, b->son_yaricapi);
}

}  // namespace
