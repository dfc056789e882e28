#include "belge/geri_al.h"

#include <gtest/gtest.h>

#include "belge_test_ortak.h"

namespace {

float uc_x(const Oge& o) { return (*o.noktalar)[3]; }

}  // namespace

TEST(GeriAl, BosKuyruklarlaHicbirSeyDegismez) {
  Belge b;
  oge_uygula(b, kalem_ogesi("aaaaaaaa"));
  EXPECT_FALSE(belge_geri_al(b));
  EXPECT_FALSE(belge_yinele(b));
  EXPECT_EQ(b.degisiklik_sayaci, 0u);
  EXPECT_EQ(b.ogeler.at("aaaaaaaa").surum, 1);
}

TEST(GeriAl, YeniCizgiMezarOlurYinelemeYeniSurumlaGeriGetirir) {
  Belge b;
  eylem_uygula(b, {{std::nullopt, kalem_ogesi("aaaaaaaa", 10)}});
  b.kirli.clear();  // as if it had been sent

  ASSERT_TRUE(belge_geri_al(b));
  const Oge& mezar = b.ogeler.at("aaaaaaaa");
  EXPECT_TRUE(mezar.silindi);
  EXPECT_TRUE(mezar.noktalar->empty());
  EXPECT_EQ(mezar.surum, 2);
  EXPECT_EQ(b.kirli.count("aaaaaaaa"), 1u);  // the tombstone goes to the room too
  EXPECT_EQ(b.degisiklik_sayaci, 2u);
  EXPECT_TRUE(b.geri.empty());
  ASSERT_EQ(b.ileri.size(), 1u);

  ASSERT_TRUE(belge_yinele(b));
  const Oge& geri_gelen = b.ogeler.at("aaaaaaaa");
  EXPECT_FALSE(geri_gelen.silindi);
  EXPECT_EQ(uc_x(geri_gelen), 10);
  EXPECT_EQ(geri_gelen.surum, 3);
  EXPECT_EQ(b.degisiklik_sayaci, 3u);
  EXPECT_EQ(b.geri.size(), 1u);
  EXPECT_TRUE(b.ileri.empty());
}

// Three items moved in one action come back in one step; the action itself is moved between the
// queues unchanged (its copies keep the versions they were recorded with).
TEST(GeriAl, UcOgeninTasinmasiTekAdimdaGeriAlinir) {
  Belge b;
  const char* kimlikler[] = {"aaaaaaaa", "bbbbbbbb", "cccccccc"};
  std::vector<OgeDegisimi> yeni, tasima;
  for (const char* k : kimlikler) yeni.push_back({std::nullopt, kalem_ogesi(k, 1)});
  eylem_uygula(b, yeni);
  for (const char* k : kimlikler) tasima.push_back({b.ogeler.at(k), kalem_ogesi(k, 50)});
  eylem_uygula(b, tasima);
  const int32_t kayitli_surum = b.geri.back().degisimler[0].sonraki.surum;

  ASSERT_TRUE(belge_geri_al(b));
  for (const char* k : kimlikler) {
    EXPECT_EQ(uc_x(b.ogeler.at(k)), 1) << k;
    EXPECT_EQ(b.ogeler.at(k).surum, 3) << k;
  }
  EXPECT_EQ(b.ileri.back().degisimler[0].sonraki.surum, kayitli_surum);
  ASSERT_TRUE(belge_yinele(b));
  for (const char* k : kimlikler) EXPECT_EQ(uc_x(b.ogeler.at(k)), 50) << k;
}

// Pairs are undone from the last to the first and redone from the first to the last: with two
// pairs on one item only that order ends at the right state.
TEST(GeriAl, CiftlerinSirasi) {
  Belge b;
  eylem_uygula(b, {{std::nullopt, kalem_ogesi("aaaaaaaa", 1)}});
  const Oge a1 = b.ogeler.at("aaaaaaaa");
  const Oge a2 = kalem_ogesi("aaaaaaaa", 2);
  eylem_uygula(b, {{a1, a2}, {a2, kalem_ogesi("aaaaaaaa", 3)}});

  ASSERT_TRUE(belge_geri_al(b));
  EXPECT_EQ(uc_x(b.ogeler.at("aaaaaaaa")), 1);
  ASSERT_TRUE(belge_yinele(b));
  EXPECT_EQ(uc_x(b.ogeler.at("aaaaaaaa")), 3);
}

TEST(GeriAl, YeniEylemYinelemeKuyrugunuBosaltir) {
  Belge b;
  eylem_uygula(b, {{std::nullopt, kalem_ogesi("aaaaaaaa")}});
  ASSERT_TRUE(belge_geri_al(b));
  eylem_uygula(b, {{std::nullopt, kalem_ogesi("bbbbbbbb")}});
  EXPECT_TRUE(b.ileri.empty());
  EXPECT_FALSE(belge_yinele(b));
  EXPECT_TRUE(b.ogeler.at("aaaaaaaa").silindi);
}

// A peer changes the item after our action; our undo is a newer version and wins on both sides.
TEST(GeriAl, GeriAlmaAkraninDegisikliginiEzer) {
  Belge biz, akran;
  eylem_uygula(biz, {{std::nullopt, kalem_ogesi("aaaaaaaa", 1)}});
  eylem_uygula(biz, {{biz.ogeler.at("aaaaaaaa"), kalem_ogesi("aaaaaaaa", 2)}});
  gelen_ogeler_birlestir(akran, kirli_ogeler_bosalt(biz));

  oge_uygula(akran, kalem_ogesi("aaaaaaaa", 99));
  gelen_ogeler_birlestir(biz, kirli_ogeler_bosalt(akran));
  ASSERT_EQ(uc_x(biz.ogeler.at("aaaaaaaa")), 99);

  ASSERT_TRUE(belge_geri_al(biz));
  EXPECT_EQ(uc_x(biz.ogeler.at("aaaaaaaa")), 1);
  gelen_ogeler_birlestir(akran, kirli_ogeler_bosalt(biz));
  EXPECT_EQ(uc_x(akran.ogeler.at("aaaaaaaa")), 1);
  EXPECT_EQ(akran.ogeler.at("aaaaaaaa").surum, biz.ogeler.at("aaaaaaaa").surum);
}
