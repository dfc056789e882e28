#include "model/yazi_olcusu.h"

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct OlcuDurumu {
  const char* metin;
  float boyut;
  float genislik, yukseklik;
};

TEST(YaziBoyutu, YaziTipiOlmadanKarakterBasina055) {
  const OlcuDurumu durumlar[] = {
      {"", 20, 10, 25},            // one empty line, at least S / 2 wide
      {"abc", 20, 33, 25},         // 3 * 0.55 * 20
      {"ab\ncd", 20, 22, 50},      // two lines: 2.5 * S
      {"\n", 20, 10, 50},          // two empty lines
      {"a\r\nb", 10, 11, 25},      // the carriage return stays part of its line
      {"\xc3\xa7\xc4\xb1\xc4\x9f", 20, 33, 25},  // "çığ": characters, not bytes
      {"a\nbcdef\nab", 10, 27.5f, 37.5f},       // the widest line counts
      {"\xff" "a", 20, 22, 25},    // an invalid byte counts as one character
  };
  for (const auto& d : durumlar) {
    const YaziBoyutu b = yazi_boyutu_hesapla(d.metin, d.boyut, nullptr);
    EXPECT_FLOAT_EQ(b.genislik, d.genislik) << d.metin;
    EXPECT_FLOAT_EQ(b.yukseklik, d.yukseklik) << d.metin;
  }
}

TEST(Utf8, GecersizDizilerYerineKoymaKarakteri) {
  EXPECT_EQ(utf8_coz("a\xc3\xa7"), U"a\u00e7");
  EXPECT_EQ(utf8_coz("\xf0\x9f\x98\x80"), U"\U0001F600");
  EXPECT_EQ(utf8_coz("\xc0\x80"), U"\uFFFD\uFFFD");        // overlong
  EXPECT_EQ(utf8_coz("\xed\xa0\x80"), U"\uFFFD\uFFFD\uFFFD");  // a surrogate
  EXPECT_EQ(utf8_coz("\xe2\x82"), U"\uFFFD\uFFFD");        // cut short
}

TEST(YaziTipi, BozukVeEksikDosyaYuklenmez) {
  EXPECT_EQ(yazi_tipi_yukle("yok/olmayan.ttf"), nullptr);
  const auto yol = std::filesystem::temp_directory_path() / "velmor_bozuk_yazi_tipi.ttf";
  {
    std::ofstream f(yol, std::ios::binary);
    f << "\x00\x01\x00\x00 bu bir yazi tipi degil";
  }
  EXPECT_EQ(yazi_tipi_yukle(yol.string()), nullptr);
  std::filesystem::remove(yol);
}

// The measuring font found on this machine; DejaVu Sans on Debian (2048 units per em).
const YaziTipi* dejavu() { return olcum_yazi_tipi() && yazi_tipi_em_birimi(*olcum_yazi_tipi()) == 2048
                                     ? olcum_yazi_tipi() : nullptr; }

TEST(YaziTipi, DejaVuOlculeriVeAralik) {
  const YaziTipi* yt = dejavu();
  if (!yt) GTEST_SKIP() << "DejaVu Sans is not the measuring font here";
  EXPECT_EQ(yazi_tipi_yukselisi(*yt), 1901);  // hhea ascender
  const uint32_t a = glif_bul(*yt, U'A'), v = glif_bul(*yt, U'V');
  ASSERT_NE(a, 0u);
  EXPECT_EQ(glif_ilerlemesi(*yt, a), 1401);
  EXPECT_EQ(glif_araligi(*yt, a, v), -131);
  const double k = 20.0 / 2048;
  const YaziBoyutu av = yazi_boyutu_hesapla("AV", 20, yt);
  EXPECT_NEAR(av.genislik, k * (1401 + glif_ilerlemesi(*yt, v) - 131), 1e-4);
  EXPECT_FLOAT_EQ(av.yukseklik, 25);
  // The kerning applies only between neighbours of one line.
  const YaziBoyutu iki_satir = yazi_boyutu_hesapla("A\nV", 20, yt);
  EXPECT_NEAR(iki_satir.genislik, k * std::max(1401.0, glif_ilerlemesi(*yt, v)), 1e-4);
  EXPECT_EQ(glif_bul(*yt, U'\U000F0000'), 0u);  // a private-use character: the missing glyph
}

TEST(YaziTipi, DejaVuYerlesimi) {
  const YaziTipi* yt = dejavu();
  if (!yt) GTEST_SKIP() << "DejaVu Sans is not the measuring font here";
  const double k = 20.0 / 2048;
  const auto g = yazi_yerlestir(*yt, "AV\nA", 20, 10, 5);
  ASSERT_EQ(g.size(), 3u);
  EXPECT_DOUBLE_EQ(g[0].kalem_x, 10);
  EXPECT_DOUBLE_EQ(g[0].taban_y, 5 + 1901 * k);
  EXPECT_DOUBLE_EQ(g[0].olcek, k);
  EXPECT_NEAR(g[1].kalem_x, 10 + k * (1401 - 131), 1e-9);
  EXPECT_DOUBLE_EQ(g[1].taban_y, g[0].taban_y);
  EXPECT_DOUBLE_EQ(g[2].kalem_x, 10);
  EXPECT_DOUBLE_EQ(g[2].taban_y, g[0].taban_y + 25);
}

TEST(YaziTipi, AnahatKapaliVeBitisik) {
  const YaziTipi* yt = olcum_yazi_tipi();
  if (!yt) GTEST_SKIP() << "no measuring font here";
  EXPECT_TRUE(glif_anahati(*yt, glif_bul(*yt, U' ')).empty());
  const auto o = glif_anahati(*yt, glif_bul(*yt, U'o'));
  ASSERT_FALSE(o.empty());
  bool egri_var = false;
  float bas_x = o[0].x[0], bas_y = o[0].y[0];
  int kapanan = 0;
  for (size_t i = 0; i < o.size(); ++i) {
    const int son = o[i].tur == EgriTuru::Dogru ? 1 : o[i].tur == EgriTuru::Ikinci ? 2 : 3;
    egri_var |= son > 1;
    const float ex = o[i].x[son], ey = o[i].y[son];
    if (ex == bas_x && ey == bas_y) {  // a contour closed: the next curve starts a new one
      ++kapanan;
      if (i + 1 < o.size()) bas_x = o[i + 1].x[0], bas_y = o[i + 1].y[0];
    } else {
      ASSERT_LT(i + 1, o.size()) << "the last contour is not closed";
      EXPECT_EQ(o[i + 1].x[0], ex);
      EXPECT_EQ(o[i + 1].y[0], ey);
    }
  }
  EXPECT_TRUE(egri_var);
  EXPECT_EQ(kapanan, 2);  // 'o': outer and inner contour
}

TEST(YaziTipi, IsParcaciklariAyniYaziTipiniPaylasir) {
  const std::string metin = "Çığ düştü İstanbul'a\nAVATAR";
  const YaziBoyutu beklenen = yazi_boyutu_hesapla(metin, 17);
  std::vector<std::thread> isler;
  std::vector<YaziBoyutu> sonuclar(4);
  std::vector<const YaziTipi*> tipler(4);
  for (size_t i = 0; i < sonuclar.size(); ++i) {
    isler.emplace_back([&, i] {
      tipler[i] = olcum_yazi_tipi();
      for (int j = 0; j < 50; ++j) sonuclar[i] = yazi_boyutu_hesapla(metin, 17);
    });
  }
  for (auto& t : isler) t.join();
  for (size_t i = 0; i < sonuclar.size(); ++i) {
    EXPECT_EQ(tipler[i], olcum_yazi_tipi());
    EXPECT_EQ(sonuclar[i].genislik, beklenen.genislik);
    EXPECT_EQ(sonuclar[i].yukseklik, beklenen.yukseklik);
  }
}

}  // namespace
