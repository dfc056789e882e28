// The overlays as data: selection box and handles, marquee, tool circles, remote cursors, and
// the dashes of the dashed outline.
#include "tuval/ust_katman.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tuval_test_ortak.h"

namespace {

std::vector<float> sayilar(const Kutu& k) { return {k.x0, k.y0, k.x1, k.y1}; }

Senaryo secili_kutu() {
  Senaryo s;
  s.t.arac = Arac::SEC;
  s.ekle(sekil("aaaaaaaa", OgeTuru::Dikdortgen, 100, 100, 200, 200));  // bounds 99 ... 201
  s.t.secim = {"aaaaaaaa"};
  return s;
}

UstKatmanlar ust(const Senaryo& s, int64_t simdi = 0) {
  return ust_katmanlari_hesapla(s.t, s.b, simdi);
}

}  // namespace

// Moving shows the box following the move but no handles; scaling only the corner handles,
// rotating only the edge handles, the box growing around the turned item; another tool shows
// the box alone.
TEST(UstKatman, SecimKutusuVeTutamaclar) {
  Senaryo s = secili_kutu();
  std::optional<SecimKutusu> k = ust(s).secim;
  ASSERT_TRUE(k);
  EXPECT_EQ(sayilar(k->kutu), (std::vector<float>{93, 93, 207, 207}));
  EXPECT_EQ(k->koseler[1], (Konum{207, 93}));
  EXPECT_EQ(k->kenarlar[3], (Konum{93, 150}));
  EXPECT_TRUE(k->kose_tutamaclari && k->kenar_tutamaclari);

  s.bas({150, 150});
  s.git({170, 160});
  k = ust(s).secim;
  EXPECT_EQ(sayilar(k->kutu), (std::vector<float>{113, 103, 227, 217}));
  EXPECT_FALSE(k->kose_tutamaclari || k->kenar_tutamaclari);
  s.birak({170, 160});

  s.bas({227, 217});  // the bottom-right corner handle of the moved item
  s.git({329, 319});  // twice the span from the anchor at (119, 109)
  k = ust(s).secim;
  EXPECT_EQ(sayilar(k->kutu), (std::vector<float>{113, 103, 335, 325}));
  EXPECT_TRUE(k->kose_tutamaclari);
  EXPECT_FALSE(k->kenar_tutamaclari);
  s.birak({329, 319});

  Senaryo d = secili_kutu();
  d.bas({150, 93});                               // the top rotate handle
  d.git({150 + 57 * 0.5f, 150 - 57 * 0.8660254f});  // 30 degrees clockwise
  k = ust(d).secim;
  EXPECT_FALSE(k->kose_tutamaclari);
  EXPECT_TRUE(k->kenar_tutamaclari);
  EXPECT_LT(k->kutu.x0, 93);
  EXPECT_GT(k->kutu.y1, 207);

  Senaryo a = secili_kutu();
  a.t.arac = Arac::KALEM;
  k = ust(a).secim;
  ASSERT_TRUE(k);
  EXPECT_FALSE(k->kose_tutamaclari || k->kenar_tutamaclari);
  a.t.secim.clear();
  EXPECT_FALSE(ust(a).secim);
}

TEST(UstKatman, SifirAlanliCerceve) {
  Senaryo s;
  s.t.arac = Arac::SEC;
  s.t.kaydirma = {10, 20};
  s.bas({300, 400});
  const std::optional<Kutu> c = ust(s).cerceve;
  ASSERT_TRUE(c);
  EXPECT_EQ(sayilar(*c), (std::vector<float>{300, 400, 300, 400}));
  s.git({250, 450});
  EXPECT_EQ(sayilar(*ust(s).cerceve), (std::vector<float>{250, 400, 300, 450}));
}

// The eraser circle follows the eraser during its gesture and the pointer otherwise; the pen
// preview never shrinks below 2.5 points; nothing shows during other gestures.
TEST(UstKatman, AracDaireleri) {
  Senaryo s;
  s.t.arac = Arac::SILGI;
  s.git({50, 60});
  std::optional<AracDairesi> d = ust(s).arac_dairesi;
  ASSERT_TRUE(d);
  EXPECT_EQ(d->tur, AracDairesi::Tur::SILGI);
  EXPECT_EQ(d->merkez, (Konum{50, 60}));
  EXPECT_EQ(d->yaricap, 12);
  EXPECT_EQ(d->dolgu, 0x30808080u);
  EXPECT_EQ(d->cizgi, 0xFF606060u);
  s.bas({50, 60});
  s.git({70, 80});
  s.t.isaretci = Konum{1, 1};
  EXPECT_EQ(ust(s).arac_dairesi->merkez, (Konum{70, 80}));  // silgi_imleci
  s.birak({70, 80});
  s.t.koyu = true;
  EXPECT_EQ(ust(s).arac_dairesi->cizgi, 0xFFDCDCDCu);

  struct Satir {
    Arac arac;
    float kalinlik, yakinlik;
    std::optional<float> yaricap;
  };
  const Satir tablo[] = {{Arac::KALEM, 2.5f, 1, 2.5f},    {Arac::KALEM, 2, 0.1f, 2.5f},
                         {Arac::FOSFOR, 36, 2, 36},       {Arac::KALEM, 7, 1, 3.5f},
                         {Arac::YAZI, 20, 1, std::nullopt}, {Arac::SEC, 2, 1, std::nullopt}};
  for (const Satir& r : tablo) {
    Senaryo k;
    k.t.arac = r.arac;
    k.t.arac_kalinligi = r.kalinlik;
    k.t.yakinlik = r.yakinlik;
    k.t.arac_rengi = 0x00FF0000;
    k.t.koyu = true;
    k.git({5, 5});
    d = ust(k).arac_dairesi;
    ASSERT_EQ(d.has_value(), r.yaricap.has_value());
    if (!d) continue;
    EXPECT_EQ(d->tur, AracDairesi::Tur::KALEM);
    EXPECT_FLOAT_EQ(d->yaricap, *r.yaricap);
    EXPECT_EQ(d->cizgi, 0x00FF0000u);  // alpha 0 is kept: invisible
    EXPECT_TRUE(d->koyu_murekkep);
  }
  Senaryo k;  // during a pen stroke no preview
  k.bas({5, 5});
  EXPECT_FALSE(ust(k).arac_dairesi);
}

// A cursor 15000 ms old is drawn, one 15001 ms old is not; one up to 50 points outside the
// canvas is drawn; its colour is made opaque; peer-supplied times and positions at the limits
// of their types neither overflow nor draw.
TEST(UstKatman, UzakImlecler) {
  Senaryo s;  // canvas (0, 0) ... (1000, 800)
  s.t.kaydirma = {10, 0};
  const int64_t simdi = 100000;
  const auto imlec = [&](std::string kisi, int64_t zaman, float x, float y, int32_t renk = -1) {
    s.b.imlecler[kisi] = UzakImlec{"ad " + kisi, zaman, renk, x, y, true};
  };
  imlec("a", simdi - 15000, 100, 100, 0x00112233);
  imlec("b", simdi - 15001, 100, 100);
  imlec("c", simdi, -60, 850);      // screen (-50, 850): on the margin
  imlec("d", simdi, -60.5f, 100);   // screen (-50.5, 100): beyond it
  imlec("e", std::numeric_limits<int64_t>::min(), 100, 100);
  imlec("f", std::numeric_limits<int64_t>::max(), 100, 100);
  imlec("g", simdi, std::nanf(""), 100);
  imlec("h", simdi, std::numeric_limits<float>::max(), 100);
  imlec("i", simdi, 20, 30, int32_t(0x807048E8));
  s.b.imlecler["i"].ad = "%s%n{}";

  const std::vector<UzakImlecCizimi> c = ust(s, simdi).imlecler;
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0].ad, "ad a");
  EXPECT_EQ(c[0].renk, 0xFF112233u);
  EXPECT_EQ(c[0].konum, (Konum{110, 100}));
  EXPECT_EQ(c[0].ok[1], (Konum{113.5f, 114}));
  EXPECT_EQ(c[0].ok[3], (Konum{123.3f, 108.4f}));
  EXPECT_EQ(c[0].etiket, (Konum{119.8f, 112.6f}));
  EXPECT_EQ(c[1].ad, "ad c");
  EXPECT_EQ(c[2].ad, "ad f");
  EXPECT_EQ(c[3].ad, "%s%n{}");
  EXPECT_EQ(c[3].renk, 0xFF7048E8u);
  EXPECT_EQ(ust(s, 0).imlecler.size(), 5u);  // a clock at 1970: only e is too old
}

// Dashes of 6 with gaps of 4, clockwise from the top-left corner, continuing round the corners.
TEST(UstKatman, KesikliCerceve) {
  using P = std::pair<Konum, Konum>;
  const std::vector<P> beklenen = {
      {{0, 0}, {6, 0}},     {{10, 0}, {16, 0}},   {{20, 0}, {23, 0}},  // top, the last cut
      {{23, 0}, {23, 3}},   {{23, 7}, {23, 10}},                       // right
      {{23, 10}, {20, 10}}, {{16, 10}, {10, 10}}, {{6, 10}, {0, 10}},  // bottom
      {{0, 6}, {0, 0}},                                                // left
  };
  const std::vector<P> p = kesikli_cerceve_parcalari({0, 0, 23, 10}, {-100, -100, 100, 100});
  ASSERT_EQ(p.size(), beklenen.size());
  for (size_t i = 0; i < p.size(); ++i) {
    EXPECT_NEAR(p[i].first.x, beklenen[i].first.x, 1e-4) << i;
    EXPECT_NEAR(p[i].first.y, beklenen[i].first.y, 1e-4) << i;
    EXPECT_NEAR(p[i].second.x, beklenen[i].second.x, 1e-4) << i;
    EXPECT_NEAR(p[i].second.y, beklenen[i].second.y, 1e-4) << i;
  }
  EXPECT_TRUE(kesikli_cerceve_parcalari({5, 5, 5, 5}, {0, 0, 10, 10}).empty());

  // A huge box: only the dashes over the canvas, all inside it.
  const Kutu alan = {0, 0, 1000, 800};
  for (const Kutu& k : {Kutu{-1e9f, 100, 1e9f, 200}, Kutu{-3e38f, -3e38f, 3e38f, 500}}) {
    const std::vector<P> q = kesikli_cerceve_parcalari(k, alan);
    EXPECT_GT(q.size(), 50u);
    EXPECT_LE(q.size(), 2u * 102u);
    for (const P& d : q) {
      EXPECT_TRUE(kutu_icinde_mi(alan, d.first) && kutu_icinde_mi(alan, d.second));
    }
  }
}
