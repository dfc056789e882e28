#include "cizim/kalem_cevresi.h"

#include <algorithm>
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

// The outline step by step as written out in plain terms (widths first, then normals), over a
// long stroke with coinciding points, pressures beyond 0 ... 1 and a turn: both entry points give
// exactly its numbers, and filling an outline that held a longer stroke gives the same.
TEST(KalemCevresi, UzunCizgiDuzOrnekleAyni) {
  constexpr size_t N = 60000;
  std::vector<float> p;
  for (size_t k = 0; k < N; ++k) {
    const double t = double(k) / N;
    const bool ayni = k % 97 == 1;  // repeats the previous point's position
    p.push_back(ayni ? p[p.size() - 3] : float(1000 * t + 30 * std::sin(t * 400)));
    p.push_back(ayni ? p[p.size() - 3] : float(500 * std::cos(t * 9)));
    p.push_back(float(1.6 * std::sin(t * 77) - 0.3));
  }
  const double taban = 3.5;
  std::vector<double> w(N);
  for (size_t k = 0; k < N; ++k) {
    const double a = p[3 * (k == 0 ? 0 : k - 1) + 2], b = p[3 * k + 2];
    const double c = p[3 * (k + 1 == N ? k : k + 1) + 2];
    w[k] = (std::clamp((a + 2 * b + c) / 4, 0.0, 1.0) * 1.1 + 0.3) * taban;
  }
  std::vector<Nokta> a(N), b(N);
  Nokta normal = {0, -1};
  for (size_t k = 0; k < N; ++k) {
    const size_t i = k == 0 ? 0 : k - 1, j = k + 1 == N ? k : k + 1;
    const double dx = double(p[3 * j]) - p[3 * i], dy = double(p[3 * j + 1]) - p[3 * i + 1];
    const double l = std::hypot(dx, dy);
    if (l > 0.0001) normal = {-dy / l, dx / l};
    a[k] = {p[3 * k] + normal.x * w[k] / 2, p[3 * k + 1] + normal.y * w[k] / 2};
    b[k] = {p[3 * k] - normal.x * w[k] / 2, p[3 * k + 1] - normal.y * w[k] / 2};
  }
  const auto ayni_mi = [&](const KalemCevresi& c) {
    ASSERT_EQ(c.kenar_a.size(), N);
    ASSERT_EQ(c.kenar_b.size(), N);
    for (size_t k = 0; k < N; ++k) {
      ASSERT_EQ(c.kenar_a[k].x, a[k].x) << k;
      ASSERT_EQ(c.kenar_a[k].y, a[k].y) << k;
      ASSERT_EQ(c.kenar_b[k].x, b[k].x) << k;
      ASSERT_EQ(c.kenar_b[k].y, b[k].y) << k;
    }
    EXPECT_EQ(c.bas_yaricapi, w.front() / 2);
    EXPECT_EQ(c.son_yaricapi, w.back() / 2);
  };
  ayni_mi(*kalem_cevresi_hesapla(taban, std::span<const float>(p)));
  const std::vector<double> genis(p.begin(), p.end());
  ayni_mi(*kalem_cevresi_hesapla(taban, genis));

  KalemCevresi c;
  std::vector<float> uzun = p;
  uzun.insert(uzun.end(), p.begin(), p.begin() + 300);
  ASSERT_TRUE(kalem_cevresi_doldur(c, taban, uzun));
  ASSERT_TRUE(kalem_cevresi_doldur(c, taban, p));
  ayni_mi(c);
  EXPECT_FALSE(kalem_cevresi_doldur(c, 0, p));
  EXPECT_EQ(c.kenar_a.size(), N) << "a refused outline leaves the target as it was";
}
