#include "cizim/yakinlik.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "cizim/elips.h"

namespace {

struct UzaklikDurumu {
  double px, py, ax, ay, bx, by, beklenen;
};

TEST(NoktaUzakligi, ElIleHesaplanmisDurumlar) {
  const UzaklikDurumu durumlar[] = {
      {5, 5, 0, 0, 10, 0, 5},     // foot of the perpendicular inside the segment
      {-3, 4, 0, 0, 10, 0, 5},    // before a: measured to a
      {13, 4, 0, 0, 10, 0, 5},    // beyond b: measured to b
      {4, 5, 1, 1, 1, 1, 5},      // a = b: plain distance to a
      {0, 0, 3, -4, 3, 4, 3},     // vertical segment
      {2, 2, 0, 0, 4, 4, 0},      // on the segment
  };
  for (const auto& d : durumlar) {
    EXPECT_DOUBLE_EQ(nokta_uzakligi_hesapla(d.px, d.py, d.ax, d.ay, d.bx, d.by), d.beklenen)
        << d.px << "," << d.py;
  }
}

TEST(CizgiYakinligi, TekNoktaSinirdaDahil) {
  const std::vector<double> p = {0, 0, 1};
  EXPECT_TRUE(cizgi_yakinlik_denetle(p, 3, 4, 5));
  EXPECT_FALSE(cizgi_yakinlik_denetle(p, 3, 4, 4.999));
  EXPECT_FALSE(cizgi_yakinlik_denetle(std::vector<double>{}, 0, 0, 100));
}

TEST(CizgiYakinligi, ArdisikParcalarSinanirIlkVeSonNoktaArasiDegil) {
  // An L shape: (0,0) -> (10,0) -> (10,10). (0,10) is far from both segments though it is near
  // the missing closing edge.
  const std::vector<double> p = {0, 0, 1, 10, 0, 0.5, 10, 10, 1};
  EXPECT_TRUE(cizgi_yakinlik_denetle(p, 5, 1, 1));
  EXPECT_TRUE(cizgi_yakinlik_denetle(p, 11, 9, 1));
  EXPECT_FALSE(cizgi_yakinlik_denetle(p, 1, 9, 1));
  EXPECT_FALSE(cizgi_yakinlik_denetle(p, 5, 5, 4.9));
}

TEST(CizgiYakinligi, FloatListeCiftListeIleAyniSonucuVerir) {
  const std::vector<float> f = {0.1f, 0.2f, 1, 7.3f, -2.9f, 1, 3.3f, 8.1f, 1};
  std::vector<double> d(f.begin(), f.end());
  for (double x = -3; x <= 9; x += 0.37) {
    for (double r : {0.5, 1.7, 3.0}) {
      EXPECT_EQ(cizgi_yakinlik_denetle(std::span<const float>(f), x, 1.1, r),
                cizgi_yakinlik_denetle(std::span<const double>(d), x, 1.1, r));
    }
  }
}

TEST(CokgenYakinligi, KapanisKenariDahilBosCokgenYanlis) {
  const Nokta kare[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_TRUE(cokgen_yakinlik_denetle(kare, -1, 5, 1));  // only the edge (0,10) -> (0,0)
  EXPECT_FALSE(cokgen_yakinlik_denetle(kare, -1, 5, 0.99));
  EXPECT_FALSE(cokgen_yakinlik_denetle(kare, 5, 5, 4.9));  // the inside is not near
  EXPECT_FALSE(cokgen_yakinlik_denetle(std::span<const Nokta>{}, 0, 0, 1));
}

TEST(ElipsNoktalari, KirkSekizNoktaVeYon) {
  const auto e = elips_noktalari_uret(0, 0, 4, 2);
  ASSERT_EQ(e.size(), 48u);
  struct Beklenen {
    size_t i;
    double x, y;
  };
  const Beklenen beklenenler[] = {
      {0, 4, 1}, {6, 3.414214, 1.707107}, {12, 2, 2}, {24, 0, 1}, {36, 2, 0}};
  for (const auto& b : beklenenler) {
    EXPECT_NEAR(e[b.i].x, b.x, 1e-6) << b.i;
    EXPECT_NEAR(e[b.i].y, b.y, 1e-6) << b.i;
  }
  // Clockwise on a y-down screen: right-most point first, then towards increasing y.
  EXPECT_GT(e[1].y, e[0].y);
}

TEST(ElipsNoktalari, KoseSirasiSonucuDegistirmez) {
  const auto a = elips_noktalari_uret(0, 0, 4, 2);
  for (const auto& b : {elips_noktalari_uret(4, 2, 0, 0), elips_noktalari_uret(4, 0, 0, 2),
                        elips_noktalari_uret(0, 2, 4, 0)}) {
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_DOUBLE_EQ(a[i].x, b[i].x);
      EXPECT_DOUBLE_EQ(a[i].y, b[i].y);
    }
  }
}

TEST(ElipsNoktalari, SifirKutuMerkeziVerir) {
  for (const Nokta& n : elips_noktalari_uret(3, 7, 3, 7)) {
    EXPECT_DOUBLE_EQ(n.x, 3);
    EXPECT_DOUBLE_EQ(n.y, 7);
  }
}

}  // namespace
