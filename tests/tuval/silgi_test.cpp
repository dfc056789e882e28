// The eraser: sampling between pointer positions, one action for the whole gesture, and an abort
// that leaves the document untouched.
#include <gtest/gtest.h>

#include "belge/geri_al.h"
#include "tuval/katman.h"
#include "tuval/silgi.h"
#include "tuval_test_ortak.h"

namespace {

// A tiny dot at `along` world units along the unit direction d from the origin, `yan` units to
// its left.
Oge nokta_ogesi(std::string kimlik, Konum d, float along, float yan) {
  const Konum p = d * along + Konum{-d.y, d.x} * yan;
  return kalem(std::move(kimlik), {p.x, p.y, 1}, 0.002f);
}

}  // namespace

// At zoom 2 the radius is 6 world units; a jump of 50 units is sampled at 50 * i / 11 (n = 11),
// so a dot 5.9 units off the path is reached at a sample and missed between two samples.
TEST(Silgi, HizliHareketAraliksizOrneklenir) {
  Senaryo s;
  s.t.arac = Arac::SILGI;
  s.t.yakinlik = 2;
  const Konum d = {0.6f, 0.8f};
  s.ekle(nokta_ogesi("aaaaaaaa", d, 50.0f * 5 / 11, 5.9f));    // at the 5th sample
  s.ekle(nokta_ogesi("bbbbbbbb", d, 50.0f * 5.5f / 11, 5.9f));  // between the 5th and 6th
  s.ekle(nokta_ogesi("cccccccc", d, 25, 0));                    // on the path
  s.bas({0, 0});
  EXPECT_TRUE(s.t.silinenler.empty());
  s.git({60, 80});  // world (30, 40)
  EXPECT_EQ(s.t.silinenler.count("aaaaaaaa"), 1u);
  EXPECT_EQ(s.t.silinenler.count("bbbbbbbb"), 0u);
  EXPECT_EQ(s.t.silinenler.count("cccccccc"), 1u);
  EXPECT_EQ(s.t.son_silgi_konumu, (Konum{30, 40}));
  EXPECT_EQ(s.t.silgi_imleci, (Konum{60, 80}));
  // Nothing changes in the document until the release; the erased ids leave the cached layer.
  EXPECT_EQ(s.b.degisiklik_sayaci, 0u);
  EXPECT_EQ(canli_katman_kimlikleri_al(s.t), (std::vector<std::string>{"aaaaaaaa", "cccccccc"}));
}

// Several items erased in one drag are one action; undo brings them all back.
TEST(Silgi, TekEylemVeGeriAlma) {
  Senaryo s;
  s.t.arac = Arac::SILGI;
  s.ekle(kalem("aaaaaaaa", {100, 0, 1, 100, 200, 1}));
  s.ekle(sekil("bbbbbbbb", OgeTuru::Dikdortgen, 190, 50, 250, 150));
  s.ekle(kalem("cccccccc", {300, 90, 1, 310, 110, 1}));
  s.ekle(kalem("dddddddd", {200, 300, 1}));  // not touched
  s.ekle(kalem("eeeeeeee", {150, 100, 1}));
  s.b.ogeler.yazilacak("eeeeeeee").silindi = true;  // tombstones are never erased again
  s.surukle({{50, 100}, {400, 100}});

  ASSERT_EQ(s.b.geri.size(), 1u);
  const Eylem& e = s.b.geri.back();
  ASSERT_EQ(e.degisimler.size(), 3u);
  const char* beklenen[] = {"aaaaaaaa", "bbbbbbbb", "cccccccc"};
  for (size_t i = 0; i < 3; ++i) {
    const Oge& o = s.b.ogeler.at(beklenen[i]);
    EXPECT_EQ(e.degisimler[i].sonraki.kimlik, beklenen[i]);  // in id order
    EXPECT_TRUE(o.silindi);
    EXPECT_EQ(o.surum, 2);
    EXPECT_EQ(s.b.kirli.count(beklenen[i]), 1u);
  }
  EXPECT_FALSE(s.b.ogeler.at("dddddddd").silindi);
  EXPECT_EQ(s.b.degisiklik_sayaci, 1u);
  EXPECT_TRUE(s.t.silinenler.empty());
  EXPECT_FALSE(s.t.silgi_imleci);

  belge_geri_al(s.b, s.kaynak);
  for (const char* k : beklenen) {
    EXPECT_FALSE(s.b.ogeler.at(k).silindi);
    EXPECT_EQ(s.b.ogeler.at(k).surum, 3);
  }
  EXPECT_EQ(noktalar(s.b.ogeler.at("aaaaaaaa")), (std::vector<float>{100, 0, 1, 100, 200, 1}));
}

// A right click in the middle of erasing, or a pinch, brings everything back untouched.
TEST(Silgi, IptalBelgeyeDokunmaz) {
  for (bool iki_parmak : {false, true}) {
    Senaryo s;
    s.t.arac = Arac::SILGI;
    s.ekle(kalem("aaaaaaaa", {100, 0, 1, 100, 200, 1}));
    s.b.kirli.clear();
    s.bas({50, 100});
    s.git({150, 100});
    ASSERT_EQ(s.t.silinenler.size(), 1u);
    if (iki_parmak) {
      TuvalGirdisi g = s.girdi();
      g.iki_parmak = IkiParmakJesti{{0, 0}, 1, {0, 0}};
      s.kare(g);
    } else {
      s.bas({150, 100}, IsaretciDugmesi::IKINCIL);
    }
    s.birak({150, 100});
    EXPECT_TRUE(s.t.silinenler.empty());
    EXPECT_FALSE(s.t.silgi_imleci);
    EXPECT_TRUE(canli_katman_kimlikleri_al(s.t).empty());
    const Oge& o = s.b.ogeler.at("aaaaaaaa");
    EXPECT_FALSE(o.silindi);
    EXPECT_EQ(o.surum, 1);
    EXPECT_TRUE(s.b.kirli.empty());
    EXPECT_TRUE(s.b.geri.empty());
    EXPECT_EQ(s.b.degisiklik_sayaci, 0u);
  }
}

// A click without movement erases what lies under the single circle; nothing hit, no action.
TEST(Silgi, TiklamaVeBosVurus) {
  Senaryo s;
  s.t.arac = Arac::SILGI;
  s.ekle(kalem("aaaaaaaa", {100, 100, 1}));
  s.surukle({{113.5f, 100}});  // reach: 12 points plus half the width 2
  EXPECT_TRUE(s.b.geri.empty());
  EXPECT_FALSE(s.b.ogeler.at("aaaaaaaa").silindi);
  s.surukle({{113, 100}});
  EXPECT_TRUE(s.b.ogeler.at("aaaaaaaa").silindi);
}
