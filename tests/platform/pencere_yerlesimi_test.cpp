#include <gtest/gtest.h>

#include "platform/pencere.h"

// The window's starting size over a table of screens: the described 1200 x 820 (minimum
// 640 x 480) where it fits with its frame, else what the usable area leaves, centred in it, the
// minimum never larger than the size.
TEST(PencereYerlesimi, KullanilabilirAlanaSigar) {
  PencereTanimi t;
  t.genislik = 1200;
  t.yukseklik = 820;
  t.en_az_genislik = 640;
  t.en_az_yukseklik = 480;
  struct Durum {
    const char* ad;
    std::optional<EkranAlani> alan;
    PencereCercevesi cerceve;
    PencereYerlesimi beklenen;
  };
  const Durum durumlar[] = {
      {"unknown screen", std::nullopt, {}, {1200, 820, 640, 480, true, 0, 0}},
      {"1920x1080 with a panel", EkranAlani{0, 0, 1920, 1050}, {24, 1, 1, 1},
       {1200, 820, 640, 480, true, 0, 0}},
      {"just fits", EkranAlani{0, 0, 1202, 845}, {24, 1, 1, 1}, {1200, 820, 640, 480, true, 0, 0}},
      {"800x600", EkranAlani{0, 0, 800, 600}, {}, {800, 600, 640, 480, false, 0, 0}},
      {"800x600 framed", EkranAlani{0, 0, 800, 600}, {22, 2, 2, 2},
       {796, 576, 640, 480, false, 2, 22}},
      {"1024x768 with a panel", EkranAlani{0, 0, 1024, 740}, {22, 1, 1, 1},
       {1022, 717, 640, 480, false, 1, 22}},
      {"too narrow only", EkranAlani{100, 50, 1100, 1000}, {},
       {1100, 820, 640, 480, false, 100, 140}},
      {"second screen", EkranAlani{1920, 0, 1024, 768}, {}, {1024, 768, 640, 480, false, 1920, 0}},
      {"smaller than the minimum", EkranAlani{0, 0, 600, 400}, {20, 0, 0, 0},
       {600, 380, 600, 380, false, 0, 20}},
  };
  for (const Durum& d : durumlar) {
    const PencereYerlesimi y = pencere_yerlesimi_sec(t, d.alan, d.cerceve);
    const PencereYerlesimi& b = d.beklenen;
    EXPECT_EQ(y.genislik, b.genislik) << d.ad;
    EXPECT_EQ(y.yukseklik, b.yukseklik) << d.ad;
    EXPECT_EQ(y.en_az_genislik, b.en_az_genislik) << d.ad;
    EXPECT_EQ(y.en_az_yukseklik, b.en_az_yukseklik) << d.ad;
    EXPECT_EQ(y.tanimdaki_gibi, b.tanimdaki_gibi) << d.ad;
    if (!b.tanimdaki_gibi) {
      EXPECT_EQ(y.x, b.x) << d.ad;
      EXPECT_EQ(y.y, b.y) << d.ad;
    }
  }
}
