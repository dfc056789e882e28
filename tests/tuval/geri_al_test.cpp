// Undo and redo from the canvas: the selection empties and every re-applied state is a new
// version that wins over older ones elsewhere.
#include "tuval/geri_al.h"

#include <gtest/gtest.h>

#include "tuval_test_ortak.h"

TEST(TuvalGeriAl, BosKuyrukSecimiYineBosaltir) {
  Senaryo s;
  s.ekle(kalem("aaaaaaaa", {0, 0, 1}));
  s.t.secim = {"aaaaaaaa"};
  eylem_geri_al(s.t, s.b, s.cikti, s.kaynak);
  EXPECT_TRUE(s.t.secim.empty());
  EXPECT_EQ(s.cikti.secim_sayisi, 0u);
  EXPECT_EQ(s.b.degisiklik_sayaci, 0u);
  s.t.secim = {"aaaaaaaa"};
  s.cikti = {};
  eylem_yinele(s.t, s.b, s.cikti, s.kaynak);
  EXPECT_TRUE(s.t.secim.empty());
  EXPECT_EQ(s.cikti.secim_sayisi, 0u);
  EXPECT_EQ(s.b.ogeler.at("aaaaaaaa").surum, 1);
}

// A drawn stroke: undo leaves a tombstone of a newer version, dirty for the room; redo brings it
// back under the same id as a newer version still; a new action after an undo ends redo.
TEST(TuvalGeriAl, CizgiGeriAlinirVeYinelenir) {
  Senaryo s;
  s.surukle({{10, 10}, {50, 10}});
  const std::string kimlik = s.b.ogeler.begin()->first;
  s.t.secim = {kimlik};
  s.b.kirli.clear();

  eylem_geri_al(s.t, s.b, s.cikti, s.kaynak);
  EXPECT_TRUE(s.t.secim.empty());
  const Oge& mezar = s.b.ogeler.at(kimlik);
  EXPECT_TRUE(mezar.silindi);
  EXPECT_EQ(mezar.surum, 2);
  EXPECT_EQ(mezar.kura, 2);
  EXPECT_EQ(s.b.kirli.count(kimlik), 1u);
  EXPECT_EQ(s.b.degisiklik_sayaci, 2u);

  eylem_yinele(s.t, s.b, s.cikti, s.kaynak);
  const Oge& geri = s.b.ogeler.at(kimlik);
  EXPECT_FALSE(geri.silindi);
  EXPECT_EQ(geri.surum, 3);
  EXPECT_EQ(noktalar(geri), (std::vector<float>{10, 10, 1, 50, 10, 1}));

  eylem_geri_al(s.t, s.b, s.cikti, s.kaynak);
  s.surukle({{10, 100}, {50, 100}});  // a new action
  EXPECT_TRUE(s.b.ileri.empty());
  const uint64_t sayac = s.b.degisiklik_sayaci;
  eylem_yinele(s.t, s.b, s.cikti, s.kaynak);
  EXPECT_EQ(s.b.degisiklik_sayaci, sayac);
  EXPECT_TRUE(s.b.ogeler.at(kimlik).silindi);
}

// A peer moved our item after our move; our undo is a newer version, so it wins on the peer's
// document too once merged.
TEST(TuvalGeriAl, GeriAlmaEszinEskiSurumunuYener) {
  Senaryo s;
  s.t.arac = Arac::SEC;
  s.ekle(sekil("aaaaaaaa", OgeTuru::Cizgi, 100, 100, 200, 100));
  s.surukle({{150, 100}, {150, 200}});  // our move: version 2
  Belge es;
  es.ogeler.emplace("aaaaaaaa", s.b.ogeler.at("aaaaaaaa"));
  Oge es_degisimi = sekil("aaaaaaaa", OgeTuru::Cizgi, 0, 0, 10, 0);
  const Oge es_surumu = oge_uygula(es, es_degisimi, s.kaynak);  // the peer's edit: version 3
  gelen_ogeler_birlestir(s.b, {es_surumu});
  ASSERT_EQ(noktalar(s.b.ogeler.at("aaaaaaaa"))[0], 0);

  eylem_geri_al(s.t, s.b, s.cikti, s.kaynak);  // our before-state, as version 4
  const Oge bizim = s.b.ogeler.at("aaaaaaaa");
  EXPECT_EQ(bizim.surum, 4);
  EXPECT_EQ(noktalar(bizim), (std::vector<float>{100, 100, 1, 200, 100, 1}));
  gelen_ogeler_birlestir(es, {bizim});
  EXPECT_EQ(noktalar(es.ogeler.at("aaaaaaaa")), noktalar(bizim));
}
