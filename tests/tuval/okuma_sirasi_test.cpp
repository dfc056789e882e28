// Tab through the items in reading order.
#include "tuval/okuma_sirasi.h"

#include <gtest/gtest.h>

#include "tuval_test_ortak.h"

namespace {

// A picture item (no pad): its bounds are exactly the box.
Oge kutu_ogesi(std::string kimlik, float x0, float y0, float x1, float y1) {
  return sekil(std::move(kimlik), OgeTuru::Resim, x0, y0, x1, y1);
}

std::vector<std::string> sira(Senaryo& s) {
  std::vector<std::string> kimlikler;
  s.t.secim.clear();
  for (size_t i = 1;; ++i) {
    const std::optional<SiraKonumu> k = komsu_oge_sec(s.t, s.b, +1, s.cikti);
    EXPECT_EQ(k->konum, i);
    kimlikler.push_back(s.t.secim.at(0));
    if (k->konum == k->sayi) return kimlikler;
  }
}

}  // namespace

// Rows of 40 world units by the vertical centre, floored (so -0.1 and 0.1 are rows -1 and 0),
// left to right within a row whatever the heights; equal keys keep the id order.
TEST(OkumaSirasi, SatirlarVeSoldanSaga) {
  Senaryo s;
  s.ekle(kutu_ogesi("aaaaaaaa", 500, 39.8f, 510, 40));    // centre 39.9: row 0
  s.ekle(kutu_ogesi("bbbbbbbb", 0, 39.9f, 10, 40.1f));    // centre 40: row 1
  s.ekle(kutu_ogesi("cccccccc", 300, -0.2f, 310, 0));     // centre -0.1: row -1
  s.ekle(kutu_ogesi("dddddddd", 200, 0, 210, 0.2f));      // centre 0.1: row 0
  s.ekle(kutu_ogesi("eeeeeeee", 100, -300, 150, 379));    // tall, centre 39.5: row 0
  s.ekle(kutu_ogesi("ffffffff", 100, 20, 140, 30));       // same key as eeeeeeee's left edge
  s.ekle(kutu_ogesi("gggggggg", 0, 0, 1, 1));
  s.b.ogeler.yazilacak("gggggggg").silindi = true;  // tombstones are not visited
  EXPECT_EQ(sira(s), (std::vector<std::string>{"cccccccc", "eeeeeeee", "ffffffff", "dddddddd",
                                               "aaaaaaaa", "bbbbbbbb"}));
}

TEST(OkumaSirasi, DolanmaVeBaslangic) {
  Senaryo s;
  s.ekle(kutu_ogesi("aaaaaaaa", 0, 0, 10, 10));
  s.ekle(kutu_ogesi("bbbbbbbb", 20, 0, 30, 10));
  s.ekle(kutu_ogesi("cccccccc", 40, 0, 50, 10));
  s.t.secim = {"aaaaaaaa", "cccccccc"};  // several selected: start at either end
  EXPECT_EQ(komsu_oge_sec(s.t, s.b, +1, s.cikti), (SiraKonumu{1, 3}));
  EXPECT_EQ(s.t.secim, std::vector<std::string>{"aaaaaaaa"});
  EXPECT_EQ(s.cikti.secim_sayisi, 1u);
  EXPECT_EQ(komsu_oge_sec(s.t, s.b, -1, s.cikti), (SiraKonumu{3, 3}));  // from the first, back
  EXPECT_EQ(komsu_oge_sec(s.t, s.b, +1, s.cikti), (SiraKonumu{1, 3}));  // from the last, on
  s.t.secim = {"aaaaaaaa", "bbbbbbbb"};
  EXPECT_EQ(komsu_oge_sec(s.t, s.b, -1, s.cikti), (SiraKonumu{3, 3}));
  s.t.secim = {"zzzzzzzz"};  // an id not in the list counts as no selection
  EXPECT_EQ(komsu_oge_sec(s.t, s.b, +1, s.cikti), (SiraKonumu{1, 3}));

  Senaryo tek;
  tek.ekle(kutu_ogesi("aaaaaaaa", 0, 0, 10, 10));
  EXPECT_EQ(komsu_oge_sec(tek.t, tek.b, +1, tek.cikti), (SiraKonumu{1, 1}));
  EXPECT_EQ(komsu_oge_sec(tek.t, tek.b, -1, tek.cikti), (SiraKonumu{1, 1}));
  EXPECT_EQ(tek.t.secim, std::vector<std::string>{"aaaaaaaa"});

  Senaryo bos;
  bos.t.secim = {"aaaaaaaa"};
  EXPECT_FALSE(komsu_oge_sec(bos.t, bos.b, +1, bos.cikti));
  EXPECT_TRUE(bos.t.secim.empty());
  EXPECT_EQ(bos.cikti.secim_sayisi, 0u);
}

// The item is centred in the uncovered part; the view zooms out just enough for a large item
// and never zooms in for a small one.
TEST(OkumaSirasi, GorunumeGetirir) {
  Senaryo s;  // canvas 1000 x 800, toolbar band 150 at the bottom: uncovered 1000 x 650
  s.t.alt_bosluk = 150;
  s.t.yakinlik = 2;
  s.ekle(kutu_ogesi("aaaaaaaa", 0, 0, 100, 100));
  komsu_oge_sec(s.t, s.b, +1, s.cikti);
  EXPECT_FLOAT_EQ(s.t.yakinlik, 2);
  EXPECT_EQ(s.t.kaydirma, (Konum{400, 225}));

  s.ekle(kutu_ogesi("bbbbbbbb", 0, 1000, 1904, 1100));  // E = (1000 - 48) / 1904 = 0.5
  komsu_oge_sec(s.t, s.b, +1, s.cikti);
  EXPECT_FLOAT_EQ(s.t.yakinlik, 0.5f);
  EXPECT_EQ(s.t.kaydirma, (Konum{500 - 476, 325 - 525}));
  EXPECT_FALSE(s.t.son_gorunum_degisimi);

  s.t.yakinlik = 0.2f;
  s.ekle(kutu_ogesi("cccccccc", 0, 2000, 1e6f, 2100));  // never below 0.1
  komsu_oge_sec(s.t, s.b, +1, s.cikti);
  EXPECT_FLOAT_EQ(s.t.yakinlik, 0.1f);
}
