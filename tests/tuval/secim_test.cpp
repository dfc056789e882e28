// The select tool: picking, marquee, move, scale and rotate with their thresholds and snapping,
// duplicate and delete, and aborts that leave no trace.
#include <gtest/gtest.h>

#include <cmath>

#include "belge/geri_al.h"
#include "model/oge_geometri.h"
#include "tuval/katman.h"
#include "tuval/secim.h"
#include "tuval_test_ortak.h"

namespace {

Senaryo secim_senaryosu() {
  Senaryo s;
  s.t.arac = Arac::SEC;
  return s;
}

// The point at `derece` degrees about c, r units away (y grows downwards).
Konum aciyla(Konum c, float r, double derece) {
  const double a = derece * 3.14159265358979 / 180;
  return {float(c.x + r * std::cos(a)), float(c.y + r * std::sin(a))};
}

std::vector<float> kutu_sayilari(const Kutu& k) { return {k.x0, k.y0, k.x1, k.y1}; }

}  // namespace

TEST(Secim, TiklamaEnUsttekiniSecerBosYerCerceveBaslatir) {
  Senaryo s = secim_senaryosu();
  s.ekle(kalem("aaaaaaaa", {0, 50, 1, 100, 50, 1}));
  s.ekle(kalem("bbbbbbbb", {50, 0, 1, 50, 100, 1}));
  s.bas({50, 50});
  EXPECT_EQ(s.t.secim, std::vector<std::string>{"bbbbbbbb"});  // the greatest id is on top
  EXPECT_EQ(s.cikti.secim_sayisi, 1u);
  EXPECT_TRUE(s.t.tasiniyor);
  ASSERT_TRUE(s.cikti.isaretci);
  EXPECT_TRUE(s.cikti.isaretci->basili);
  s.birak({50, 50});
  EXPECT_TRUE(s.b.geri.empty());  // a click moves nothing

  s.bas({400, 400});  // outside the selection and every item: a marquee, selection emptied
  EXPECT_TRUE(s.t.secim.empty());
  EXPECT_EQ(s.cikti.secim_sayisi, 0u);
  ASSERT_TRUE(s.t.secim_cercevesi);
  EXPECT_EQ(kutu_sayilari(*s.t.secim_cercevesi), (std::vector<float>{400, 400, 400, 400}));
}

// A marquee selects, in id order, only the items wholly inside it; one of 6 points or less
// selects nothing and the selection it replaced stays empty.
TEST(Secim, CerceveYalnizcaTamamenIcindekileriSecer) {
  Senaryo s = secim_senaryosu();
  s.ekle(kalem("cccccccc", {500, 500, 1, 520, 520, 1}));
  s.ekle(kalem("aaaaaaaa", {450, 450, 1}));
  s.ekle(kalem("bbbbbbbb", {590, 500, 1, 650, 500, 1}));  // crosses the right edge
  s.t.secim = {"bbbbbbbb"};
  s.surukle({{400, 600}, {500, 500}, {600, 400}});
  EXPECT_FALSE(s.t.secim_cercevesi);
  EXPECT_EQ(s.t.secim, (std::vector<std::string>{"aaaaaaaa", "cccccccc"}));
  EXPECT_EQ(s.cikti.secim_sayisi, 2u);

  s.surukle({{300, 300}, {306, 300}});
  EXPECT_TRUE(s.t.secim.empty());
  EXPECT_EQ(s.cikti.secim_sayisi, 0u);
  EXPECT_TRUE(s.b.geri.empty());
}

TEST(Secim, CerceveDunyaBirimlerinde) {
  Senaryo s = secim_senaryosu();
  s.t.yakinlik = 2;
  s.t.kaydirma = {10, 20};
  s.bas({110, 220});  // world (50, 100)
  s.git({70, 260});   // world (30, 120)
  ASSERT_TRUE(s.t.secim_cercevesi);
  EXPECT_EQ(kutu_sayilari(*s.t.secim_cercevesi), (std::vector<float>{30, 100, 50, 120}));
}

// A move of more than 2 screen points is one action; 2 or less is a click, which on an already
// selected single text item opens it.
TEST(Secim, TasimaEsikVeYaziAcma) {
  Senaryo s = secim_senaryosu();
  s.ekle(sekil("aaaaaaaa", OgeTuru::Dikdortgen, 100, 100, 200, 200));
  s.surukle({{150, 100}, {160, 130}});
  ASSERT_EQ(s.b.geri.size(), 1u);
  EXPECT_EQ(noktalar(s.b.ogeler.at("aaaaaaaa")), (std::vector<float>{110, 130, 1, 210, 230, 1}));
  EXPECT_EQ(s.b.ogeler.at("aaaaaaaa").surum, 2);
  ASSERT_TRUE(s.b.geri.back().degisimler[0].onceki);
  EXPECT_EQ(noktalar(*s.b.geri.back().degisimler[0].onceki),
            (std::vector<float>{100, 100, 1, 200, 200, 1}));
  EXPECT_EQ(s.t.secim, std::vector<std::string>{"aaaaaaaa"});

  s.surukle({{160, 130}, {162, 130}});  // exactly 2 points: nothing
  EXPECT_EQ(s.b.geri.size(), 1u);
  s.t.yakinlik = 2;  // 1.2 world units at zoom 2 are 2.4 points: moved
  s.surukle({{270, 300}, {272.4f, 300}});
  EXPECT_EQ(s.b.geri.size(), 2u);

  Senaryo y = secim_senaryosu();
  y.ekle(yazi("bbbbbbbb", 300, 300, "abcdefgh"));
  y.surukle({{305, 305}});  // the first click selects
  EXPECT_EQ(y.cikti.yazi_istegi, YaziIstegi::Yok);
  const Kutu k = sinirlar_al(y.b.ogeler.at("bbbbbbbb")).dis_kutu;
  const Konum orta = {(k.x0 + k.x1) / 2, (k.y0 + k.y1) / 2};  // away from every handle
  y.surukle({orta, orta + Konum{1, 1}});  // the second opens it
  EXPECT_EQ(y.cikti.yazi_istegi, YaziIstegi::Duzenle);
  ASSERT_TRUE(y.cikti.yazi_ogesi);
  EXPECT_EQ(y.cikti.yazi_ogesi->kimlik, "bbbbbbbb");
  EXPECT_EQ(y.cikti.yazi_konumu, (Konum{300, 300}));
  EXPECT_FALSE(y.t.duzenlenecek_yazi);
  EXPECT_TRUE(y.b.geri.empty());
  y.surukle({orta, orta + Konum{14, 0}});  // dragged: moved, not opened
  EXPECT_EQ(y.cikti.yazi_istegi, YaziIstegi::Yok);
  EXPECT_EQ(y.b.geri.size(), 1u);
}

// A dot's bounds are (98.5, 98.5, 101.5, 101.5); its handle box 6 points more on each side.
// A press exactly as near a corner as an edge midpoint scales; a midpoint wins only when
// strictly nearer; beyond every handle and the move area the press starts a marquee.
TEST(Secim, TutamacOnceligi) {
  enum Beklenen { OLCEK, DONME, CERCEVE };
  struct Satir {
    Konum q;
    Beklenen b;
    Konum tutulan, capa;
  };
  const Satir tablo[] = {
      {{96.25f, 92.5f}, OLCEK, {98.5f, 98.5f}, {101.5f, 101.5f}},  // 3.75 from both
      {{96.3f, 92.5f}, DONME, {}, {}},                             // nearer the top midpoint
      {{107.5f, 107.5f}, OLCEK, {101.5f, 101.5f}, {98.5f, 98.5f}},
      {{107.5f, 92.5f}, OLCEK, {101.5f, 98.5f}, {98.5f, 101.5f}},
      {{121, 100}, DONME, {}, {}},  // 13.5 from the right midpoint
      {{122, 100}, CERCEVE, {}, {}},
  };
  for (const Satir& r : tablo) {
    Senaryo s = secim_senaryosu();
    s.ekle(kalem("aaaaaaaa", {100, 100, 1}));
    s.t.secim = {"aaaaaaaa"};
    s.bas(r.q);
    EXPECT_EQ(s.t.olcekleniyor, r.b == OLCEK) << r.q.x << "," << r.q.y;
    EXPECT_EQ(s.t.donduruluyor, r.b == DONME) << r.q.x << "," << r.q.y;
    EXPECT_EQ(s.t.secim_cercevesi.has_value(), r.b == CERCEVE) << r.q.x << "," << r.q.y;
    if (r.b == OLCEK) {
      EXPECT_EQ(s.t.tutulan_kose, r.tutulan);
      EXPECT_EQ(s.t.olcek_capasi, r.capa);
    }
    if (r.b == DONME) {
      EXPECT_EQ(s.t.donme_merkezi, (Konum{100, 100}));
    }
  }
}

// Rotating by 44 degrees shows and applies 45; 40 stays 40; a turn snapped back to 0 is not
// recorded. While rotating the bounds grow around the turned items.
TEST(Secim, DondurmeMiknatisi) {
  struct Satir {
    double derece;
    std::optional<float> uygulanan;
  };
  const Satir tablo[] = {{44, 0.7853982f}, {40, 0.6981317f}, {-44, -0.7853982f}, {2, std::nullopt}};
  for (const Satir& r : tablo) {
    Senaryo s = secim_senaryosu();
    s.ekle(sekil("aaaaaaaa", OgeTuru::Dikdortgen, 100, 100, 300, 200));  // bounds 99..301, 99..201
    s.t.secim = {"aaaaaaaa"};
    const Konum c = {200, 150};
    s.bas({200, 93});  // the top rotate handle: the pointer starts at -90 degrees about c
    ASSERT_TRUE(s.t.donduruluyor);
    s.git(aciyla(c, 57, -90 + r.derece));
    EXPECT_NEAR(s.t.donme_acisi, r.uygulanan.value_or(0), 1e-5) << r.derece;
    if (r.uygulanan) {
      const Kutu B = *secim_siniri_hesapla(s.t, s.b);
      EXPECT_LT(B.y0, 99);
      EXPECT_GT(B.y1, 201);
    }
    s.birak(aciyla(c, 57, -90 + r.derece));
    EXPECT_FALSE(s.t.donduruluyor);
    EXPECT_EQ(s.t.donme_acisi, 0);
    if (r.uygulanan) {
      ASSERT_EQ(s.b.geri.size(), 1u) << r.derece;
      EXPECT_NEAR(s.b.ogeler.at("aaaaaaaa").aci, *r.uygulanan, 1e-5);
    } else {
      EXPECT_TRUE(s.b.geri.empty()) << r.derece;
    }
  }
}

// Scale factors per axis from the anchor (0, 0) and the grabbed corner (10, 10): mirrored by a
// negative factor but never below 0.05 in magnitude; text and pictures scale uniformly by the
// larger magnitude; an axis spanning less than 0.01 keeps factor 1.
TEST(Secim, OlcekCarpanlari) {
  struct Satir {
    OgeTuru tur;
    float x1;  // the item spans (0, 0) to (x1, 10), width 0: its bounds are exactly that
    Konum isaretci;
    Konum olcek;
  };
  const Satir tablo[] = {
      {OgeTuru::Dikdortgen, 10, {-0.2f, 5}, {-0.05f, 0.5f}},
      {OgeTuru::Dikdortgen, 10, {0, 0}, {0.05f, 0.05f}},
      {OgeTuru::Dikdortgen, 10, {20, 30}, {2, 3}},
      {OgeTuru::Resim, 10, {-0.2f, 5}, {0.5f, 0.5f}},
      {OgeTuru::Dikdortgen, 0, {30, 5}, {1, 0.5f}},
  };
  for (const Satir& r : tablo) {
    Senaryo s = secim_senaryosu();
    Oge o = sekil("aaaaaaaa", r.tur, 0, 0, r.x1, 10, 0);
    s.ekle(o);
    s.t.secim = {"aaaaaaaa"};
    s.bas({r.x1 + 6, 16});  // the bottom-right corner of the handle box
    ASSERT_TRUE(s.t.olcekleniyor);
    s.git(r.isaretci);
    EXPECT_FLOAT_EQ(s.t.olcek.x, r.olcek.x);
    EXPECT_FLOAT_EQ(s.t.olcek.y, r.olcek.y);
    s.birak(r.isaretci);
    EXPECT_EQ(s.t.olcek, (Konum{1, 1}));
    ASSERT_EQ(s.b.geri.size(), 1u);
    const std::vector<float> p = noktalar(s.b.ogeler.at("aaaaaaaa"));
    EXPECT_FLOAT_EQ(p[3], r.x1 * r.olcek.x);
    EXPECT_FLOAT_EQ(p[4], 10 * r.olcek.y);
  }
  // A scale within 0.01 of 1 on both axes is not recorded.
  Senaryo s = secim_senaryosu();
  s.ekle(sekil("aaaaaaaa", OgeTuru::Dikdortgen, 0, 0, 10, 10, 0));
  s.t.secim = {"aaaaaaaa"};
  s.surukle({{16, 16}, {10.05f, 9.95f}});
  EXPECT_TRUE(s.b.geri.empty());
}

TEST(Secim, CogaltVeSil) {
  Senaryo s = secim_senaryosu();
  Oge resim = sekil("aaaaaaaa", OgeTuru::Resim, 0, 0, 40, 30);
  resim.gorsel = gorsel_veri_olustur("/9j/resim");
  resim.aci = 0.5f;
  s.ekle(resim);
  s.ekle(kalem("bbbbbbbb", {5, 5, 0.5f, 9, 9, 1}));
  s.ekle(kalem("cccccccc", {100, 100, 1}));
  s.t.secim = {"bbbbbbbb", "aaaaaaaa"};
  secim_cogalt(s.t, s.b, s.cikti, s.kaynak);

  ASSERT_EQ(s.t.secim.size(), 2u);
  EXPECT_EQ(s.cikti.secim_sayisi, 2u);
  ASSERT_EQ(s.b.geri.size(), 1u);
  EXPECT_EQ(s.b.geri.back().degisimler.size(), 2u);
  const Oge& k1 = s.b.ogeler.at(s.t.secim[0]);  // copies in the order of the selection
  const Oge& k2 = s.b.ogeler.at(s.t.secim[1]);
  EXPECT_EQ(noktalar(k1), (std::vector<float>{25, 25, 0.5f, 29, 29, 1}));
  EXPECT_EQ(k2.tur, OgeTuru::Resim);
  EXPECT_EQ(noktalar(k2), (std::vector<float>{20, 20, 1, 60, 50, 1}));
  EXPECT_EQ(k2.aci, 0.5f);
  EXPECT_EQ(k2.gorsel, resim.gorsel);  // the same picture data, shared
  EXPECT_EQ(k2.surum, 1);
  EXPECT_EQ(s.b.ogeler.size(), 5u);

  belge_geri_al(s.b, s.kaynak);  // undo removes both copies
  EXPECT_TRUE(s.b.ogeler.at(k1.kimlik).silindi);
  EXPECT_TRUE(s.b.ogeler.at(k2.kimlik).silindi);

  s.t.secim = {"cccccccc", "aaaaaaaa"};
  secim_sil(s.t, s.b, s.cikti, s.kaynak);
  EXPECT_TRUE(s.t.secim.empty());
  EXPECT_EQ(s.cikti.secim_sayisi, 0u);
  ASSERT_EQ(s.b.geri.size(), 1u);
  EXPECT_EQ(s.b.geri.back().degisimler.size(), 2u);
  EXPECT_TRUE(s.b.ogeler.at("cccccccc").silindi);
  EXPECT_TRUE(s.b.ogeler.at("aaaaaaaa").silindi);
  EXPECT_FALSE(s.b.ogeler.at("bbbbbbbb").silindi);

  // With an empty selection neither records an action.
  const uint64_t sayac = s.b.degisiklik_sayaci;
  secim_sil(s.t, s.b, s.cikti, s.kaynak);
  secim_cogalt(s.t, s.b, s.cikti, s.kaynak);
  EXPECT_EQ(s.b.degisiklik_sayaci, sayac);
  EXPECT_EQ(s.b.geri.size(), 1u);
  EXPECT_EQ(s.cikti.secim_sayisi, 0u);
}

// While a transform runs only the live layer shows the selection, transformed; an abort (right
// click) or an emptied selection (the editor's Escape) leaves the items as they were.
TEST(Secim, DonusumIptaliIzBirakmaz) {
  for (int yol = 0; yol < 3; ++yol) {
    Senaryo s = secim_senaryosu();
    s.ekle(sekil("aaaaaaaa", OgeTuru::Dikdortgen, 100, 100, 200, 200));
    s.b.kirli.clear();
    s.bas({150, 100});
    s.git({250, 300});
    EXPECT_EQ(canli_katman_kimlikleri_al(s.t), std::vector<std::string>{"aaaaaaaa"});
    const std::vector<Oge> canli = canli_katman_ogeleri_al(s.t, s.b);
    ASSERT_EQ(canli.size(), 1u);
    EXPECT_EQ(noktalar(canli[0]), (std::vector<float>{200, 300, 1, 300, 400, 1}));
    EXPECT_EQ(canli[0].surum, 0);
    const Kutu B = *secim_siniri_hesapla(s.t, s.b);
    EXPECT_EQ(kutu_sayilari(B), (std::vector<float>{199, 299, 301, 401}));

    if (yol == 0) s.bas({250, 300}, IsaretciDugmesi::IKINCIL);
    if (yol == 1) s.t.secim.clear();  // Escape in the editor
    if (yol == 2) {
      TuvalGirdisi g = s.girdi();
      g.iki_parmak = IkiParmakJesti{{0, 0}, 1, {0, 0}};
      s.kare(g);
    }
    s.birak({250, 300});
    EXPECT_FALSE(s.t.tasiniyor);
    EXPECT_TRUE(s.b.geri.empty()) << yol;
    EXPECT_TRUE(s.b.kirli.empty()) << yol;
    EXPECT_EQ(s.b.ogeler.at("aaaaaaaa").surum, 1);
    EXPECT_EQ(noktalar(s.b.ogeler.at("aaaaaaaa")), (std::vector<float>{100, 100, 1, 200, 200, 1}));
    EXPECT_TRUE(canli_katman_kimlikleri_al(s.t).empty());
  }
}
