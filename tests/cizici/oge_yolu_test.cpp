// Paths of the renderer, read back from our own path form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cizici/oge_ciz.h"
#include "yardimci.h"

namespace {

// The points of a path (the end point of each segment; controls skipped).
std::vector<std::pair<double, double>> uc_noktalar(const Yol& y) {
  std::vector<std::pair<double, double>> n;
  size_t i = 0;
  for (YolKomutu k : y.komutlar) {
    if (k == YolKomutu::Kapat) continue;
    i += k == YolKomutu::Egri ? 6 : 2;
    n.emplace_back(y.sayilar[i - 2], y.sayilar[i - 1]);
  }
  return n;
}

TEST(OgeYolu, OkBasi) {
  CiziciBaglami b;
  auto ok = oge_yap(OgeTuru::Ok, {0, 0, 1, 100, 0, 1});
  const auto& g = oge_yolu_al(b, ok);
  ASSERT_TRUE(g.yol);
  EXPECT_FALSE(g.dolgu);
  const auto n = uc_noktalar(*g.yol);
  ASSERT_EQ(n.size(), 5u);  // shaft, then the head: one side, the tip, the other side
  EXPECT_NEAR(n[2].first, 89.19463, 1e-4);
  EXPECT_NEAR(n[2].second, 5.21959, 1e-4);
  EXPECT_EQ(n[3], std::make_pair(100.0, 0.0));
  EXPECT_NEAR(n[4].first, 89.19463, 1e-4);
  EXPECT_NEAR(n[4].second, -5.21959, 1e-4);
  // Head length max(3.5 * width, 12); none when the arrow is 1 long or shorter.
  const struct {
    float x1, kalinlik;
    size_t nokta;
    double bas;
  } tablo[] = {{100, 2, 5, 12}, {100, 10, 5, 35}, {1, 2, 2, 0}, {1.01f, 2, 5, 12}};
  for (const auto& s : tablo) {
    auto o = oge_yap(OgeTuru::Ok, {0, 0, 1, s.x1, 0, 1}, s.kalinlik, 0xFF000000,
                     "ok" + std::to_string(s.x1 * 1000 + s.kalinlik));
    const auto& y = *oge_yolu_al(b, o).yol;
    const auto p = uc_noktalar(y);
    ASSERT_EQ(p.size(), s.nokta) << s.x1;
    if (s.nokta == 5) {
      EXPECT_NEAR(std::hypot(p[2].first - s.x1, p[2].second), s.bas, 1e-4) << s.kalinlik;
    }
  }
}

TEST(OgeYolu, KoseYaricapi) {
  const struct {
    double l, t, r, b;
    size_t komut;
    double yaricap;  // distance of the first point from the left edge
  } tablo[] = {
      {0, 0, 2, 100, 10, 0.5}, {0, 0, 32, 40, 10, 8}, {0, 0, 100, 200, 10, 8},
      {0, 0, 0.01, 0.01, 5, 0},  // zero box widened to 0.01: plain rectangle
  };
  for (const auto& s : tablo) {
    const Yol y = dikdortgen_yolu_olustur(s.l, s.t, s.r, s.b);
    EXPECT_EQ(y.komutlar.size(), s.komut) << s.r;
    EXPECT_NEAR(y.sayilar[0], s.yaricap, 1e-9) << s.r;
  }
}

TEST(OgeYolu, KalemBasinctaDoluCevreOlur) {
  CiziciBaglami b;
  auto fare = oge_yap(OgeTuru::Kalem, {0, 0, 1, 10, 0, 1, 20, 0, 1}, 4);
  const auto& g = oge_yolu_al(b, fare);
  ASSERT_TRUE(g.yol);
  EXPECT_FALSE(g.dolgu);  // every pressure 1: the plain trace, stroked
  auto kalem = oge_yap(OgeTuru::Kalem, {0, 0, 1, 10, 0, 0.5f, 20, 0, 1}, 4, 0xFF000000, "kalem002");
  const auto& d = oge_yolu_al(b, kalem);
  ASSERT_TRUE(d.yol);
  EXPECT_TRUE(d.dolgu);
  EXPECT_EQ(d.yol->komutlar.back(), YolKomutu::Kapat);
  // s = (1 + 2 + 0.5) / 4 at the first point: width (0.875 * 1.1 + 0.3) * 4.
  EXPECT_FLOAT_EQ(d.bas_ucu.yaricap, static_cast<float>((0.875 * 1.1 + 0.3) * 4 / 2));
  EXPECT_EQ(d.son_ucu.x, 20);
  // A non-finite point gives no path.
  auto bozuk = oge_yap(OgeTuru::Fosfor, {0, 0, 1, NAN, 0, 1}, 4, 0xFF000000, "bozuk003");
  EXPECT_FALSE(oge_yolu_al(b, bozuk).yol);
}

TEST(OgeYolu, IzYoluOrtaNoktalardanGecer) {
  auto o = oge_yap(OgeTuru::Fosfor, {0, 0, 1, 10, 0, 1, 10, 10, 1, 0, 10, 1});
  auto y = iz_yolu_olustur(o);
  ASSERT_TRUE(y);
  const auto n = uc_noktalar(*y);
  ASSERT_EQ(n.size(), 4u);
  EXPECT_EQ(n[1], std::make_pair(10.0, 5.0));
  EXPECT_EQ(n[2], std::make_pair(5.0, 10.0));
  EXPECT_EQ(n[3], std::make_pair(0.0, 10.0));
  // The quadratic from (0, 0) with control (10, 0) to (10, 5) as a cubic: controls 2/3 along.
  EXPECT_DOUBLE_EQ(y->sayilar[2], 20.0 / 3);
  EXPECT_DOUBLE_EQ(y->sayilar[3], 0);
  EXPECT_DOUBLE_EQ(y->sayilar[4], 10);
  EXPECT_DOUBLE_EQ(y->sayilar[5], 5.0 / 3);
  auto tek = iz_yolu_olustur(oge_yap(OgeTuru::Fosfor, {3, 4, 1}));
  ASSERT_TRUE(tek);
  EXPECT_EQ(uc_noktalar(*tek), (std::vector<std::pair<double, double>>{{3, 4}, {3, 4}}));
}

TEST(OgeYolu, SurumVeKuraAyniykenYolOnbellektenGelir) {
  CiziciBaglami b;
  auto o = oge_yap(OgeTuru::Cizgi, {0, 0, 1, 10, 0, 1});
  o.surum = 3, o.kura = 7;
  oge_yolu_al(b, o);
  // Same id, version and tie-break with other points: the cached path stays.
  auto ayni = oge_noktalari_degistir(o, nokta_listesi_olustur({0, 0, 1, 50, 50, 1}));
  EXPECT_EQ(uc_noktalar(*oge_yolu_al(b, ayni).yol).back(), std::make_pair(10.0, 0.0));
  ayni.kura = 8;  // a new tie-break rebuilds
  EXPECT_EQ(uc_noktalar(*oge_yolu_al(b, ayni).yol).back(), std::make_pair(50.0, 50.0));
  // Version 0, a stroke being drawn, is rebuilt on every call.
  auto canli = oge_yap(OgeTuru::Cizgi, {0, 0, 1, 10, 0, 1}, 2, 0xFF000000, "canli004");
  canli.surum = 0;
  oge_yolu_al(b, canli);
  auto uzamis = oge_noktalari_degistir(canli, nokta_listesi_olustur({0, 0, 1, 30, 0, 1}));
  EXPECT_EQ(uc_noktalar(*oge_yolu_al(b, uzamis).yol).back(), std::make_pair(30.0, 0.0));
}

// Items of every kind with a cached path, each in its own 20 x 20 cell of a 100 x 60 area.
std::vector<Oge> yollu_ogeler() {
  std::vector<Oge> ogeler;
  const OgeTuru turler[] = {OgeTuru::Kalem, OgeTuru::Fosfor, OgeTuru::Cizgi, OgeTuru::Ok};
  for (int i = 0; i < 15; ++i) {
    const float x = float(i % 5) * 20 + 2, y = float(i / 5) * 20 + 2;
    const float basinc = i % 2 ? 0.4f : 1;  // pen strokes alternately pressed (outlined)
    auto o = oge_yap(turler[i % 4], {x, y, 1, x + 8, y + 14, basinc, x + 16, y + 4, 1}, 2.5f,
                     0xFF000000, "yol" + std::to_string(100 + i));
    o.surum = 1;
    ogeler.push_back(std::move(o));
  }
  return ogeler;
}

// A context whose paths exceed its budget drops the others and builds them again when they are
// drawn next: every item is drawn just as by a context that keeps them all, in view after view,
// and the bytes it holds stay within the budget.
TEST(OgeYolu, ButceyiAsanYollarBirakilirCizimDegismez) {
  const std::vector<Oge> ogeler = yollu_ogeler();
  CiziciBaglami hepsi;
  hepsi.yol_butcesi = SIZE_MAX;
  for (const Oge& o : ogeler) oge_yolu_al(hepsi, o);
  const size_t toplam = hepsi.yol_bayti;
  ASSERT_EQ(hepsi.yollar.size(), ogeler.size());
  // Rebuilding an entry (a new tie-break) replaces its bytes rather than adding them.
  Oge yeni_kura = ogeler[0];
  for (int k = 1; k <= 3; ++k) {
    yeni_kura.kura = k;
    oge_yolu_al(hepsi, yeni_kura);
    EXPECT_EQ(hepsi.yol_bayti, toplam);
  }
  oge_yolu_al(hepsi, ogeler[0]);

  for (const size_t butce : {size_t{0}, toplam / 3}) {
    CiziciBaglami dar;
    dar.yol_butcesi = butce;
    for (const Donusum& d : {Donusum{2, 0, 0, 2, 0, 0}, Donusum{3, 0, 0, 3, -40, -10}}) {
      PikselHaritasi beklenen = *piksel_haritasi_olustur(300, 180);
      PikselHaritasi gercek = beklenen;
      for (const Oge& o : ogeler) {
        oge_ciz(hepsi, beklenen, o, d);
        oge_ciz(dar, gercek, o, d);
        if (butce == 0) {
          EXPECT_EQ(dar.yollar.size(), 1u) << o.kimlik;
        } else {
          EXPECT_LE(dar.yol_bayti, butce) << o.kimlik;
        }
      }
      EXPECT_LT(dar.yollar.size(), ogeler.size()) << butce;
      EXPECT_TRUE(beklenen.pikseller == gercek.pikseller) << butce << " " << d.xx;
    }
  }
  EXPECT_EQ(hepsi.yol_bayti, toplam);  // every path reused, none built again
}

}  // namespace
