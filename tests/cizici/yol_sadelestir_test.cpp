// Dropping the pieces of a path that lie closer together than the rasteriser's tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cizici/yol_sadelestir.h"

namespace {

// Git (0, 0), then `adet` cubic pieces of `adim` each along the x axis, ending at (adet * adim, 0).
Yol sik_egri(int adet, double adim) {
  Yol y;
  yol_git(y, 0, 0);
  for (int i = 1; i <= adet; ++i) yol_ikinci(y, (i - 0.5) * adim, 0.1 * adim, i * adim, 0);
  return y;
}

size_t say(const Yol& y, YolKomutu k) {
  size_t n = 0;
  for (YolKomutu c : y.komutlar) n += c == k;
  return n;
}

TEST(YolSadelestir, YakinParcalarDuserUclarKalir) {
  const Yol sik = sik_egri(100, 0.01);  // 1 long, pieces of 0.01
  const Yol s = yol_sadelestir(sik, 0.05);
  // One piece kept about every 0.05: at most 1 / 0.05 curves, and the end reached exactly.
  EXPECT_LE(s.komutlar.size(), 22u);
  EXPECT_GE(say(s, YolKomutu::Egri), 15u);
  EXPECT_EQ(s.komutlar.front(), YolKomutu::Git);
  EXPECT_EQ(s.sayilar[0], 0.0);
  EXPECT_EQ(s.son_x, 1.0);
  EXPECT_EQ(s.son_y, 0.0);
  // Every piece kept starts within the tolerance of where the original's piece started.
  size_t i = 2;
  double x = 0;
  for (size_t k = 1; k < s.komutlar.size(); ++k) {
    const size_t n = s.komutlar[k] == YolKomutu::Egri ? 6 : 2;
    const double bitis = s.sayilar[i + n - 2];
    if (s.komutlar[k] == YolKomutu::Egri) {
      // the original piece ending at `bitis` started 0.01 before it
      EXPECT_LE(std::abs((bitis - 0.01) - x), 0.05 + 1e-12) << k;
    }
    x = bitis;
    i += n;
  }
}

TEST(YolSadelestir, UzakParcalarVeNoktaDokunulmaz) {
  const Yol seyrek = sik_egri(10, 1);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double t : {0.05, 0.0, -1.0, nan}) {
    const Yol s = yol_sadelestir(seyrek, t);
    EXPECT_EQ(s.komutlar, seyrek.komutlar) << t;
    EXPECT_EQ(s.sayilar, seyrek.sayilar) << t;
  }
  // A dot (a line of length 0, drawn as a round cap) and a tiny closed outline stay drawable.
  Yol nokta;
  yol_git(nokta, 5, 5);
  yol_dogru(nokta, 5, 5);
  yol_git(nokta, 9, 9);
  yol_dogru(nokta, 9.01, 9);
  yol_dogru(nokta, 9.01, 9.01);
  yol_kapat(nokta);
  const Yol s = yol_sadelestir(nokta, 0.05);
  const std::vector<YolKomutu> beklenen = {YolKomutu::Git, YolKomutu::Dogru, YolKomutu::Git,
                                           YolKomutu::Dogru, YolKomutu::Kapat};
  EXPECT_EQ(s.komutlar, beklenen);
  EXPECT_EQ(s.sayilar, (std::vector<double>{5, 5, 5, 5, 9, 9, 9.01, 9.01}));
  // A piece that ends near its start but swings far out through its controls is kept.
  Yol ilmek;
  yol_git(ilmek, 0, 0);
  yol_ucuncu(ilmek, 0, 10, 0.01, 10, 0.01, 0);
  EXPECT_EQ(yol_sadelestir(ilmek, 0.05).sayilar, ilmek.sayilar);
}

TEST(YolSadelestir, SonluOlmayanYolSonluSayilmaz) {
  Yol y = sik_egri(3, 1);
  yol_dogru(y, std::numeric_limits<double>::infinity(), 0);
  EXPECT_FALSE(yol_sadelestir(y, 0.05).sonlu);
}

}  // namespace
