#include "platform/yazi_tipi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr const char* DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<char> dosya(const char* yol) {
  std::ifstream f(yol, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Needs DejaVu Sans (Debian fonts-dejavu-core), the font every installation of the program has.
// Baking whole fonts takes most of a second, so the suite shares one context and atlas.
class YaziTipi : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::filesystem::exists(DEJAVU)) return;
    baglam = ImGui::CreateContext();
    yazi_tipleri_kur();
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pikseller, &genislik, &yukseklik);
  }
  static void TearDownTestSuite() {
    if (baglam) ImGui::DestroyContext(baglam);
    baglam = nullptr;
  }
  void SetUp() override {
    if (!baglam) GTEST_SKIP() << "DejaVu Sans yok (fonts-dejavu-core)";
    ImGui::SetCurrentContext(baglam);
  }
  static inline ImGuiContext* baglam = nullptr;
  static inline unsigned char* pikseller = nullptr;
  static inline int genislik = 0, yukseklik = 0;
};

}  // namespace

TEST_F(YaziTipi, HerBoyutTurkceVeSembollerleBirKezPisirilir) {
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  ASSERT_GE(atlas.Fonts.Size, static_cast<int>(std::size(YAZI_BOYUTLARI)));
  EXPECT_FLOAT_EQ(atlas.Fonts[0]->FontSize, YAZI_BOYUTLARI[0]) << "the body size is the default";
  // ğ İ ı ş … ☆ ★
  for (ImWchar c : {0x11F, 0x130, 0x131, 0x15F, 0x2026, 0x2606, 0x2605}) {
    EXPECT_NE(atlas.Fonts[0]->FindGlyphNoFallback(c), nullptr) << std::hex << c;
  }
  EXPECT_FLOAT_EQ(yazi_tipi(16)->FontSize, 16);
  EXPECT_FLOAT_EQ(yazi_tipi(17.2f)->FontSize, 18);
  EXPECT_FLOAT_EQ(yazi_tipi(18, true)->FontSize, 18);
  EXPECT_NE(yazi_tipi(18, true), yazi_tipi(18, false));
}

// Names and titles in other scripts: every code point DejaVu Sans maps is in every proportional
// size, not only Latin (Greek, Cyrillic, Azerbaijani ə, Romanian ș, Armenian, Georgian, Hebrew).
TEST_F(YaziTipi, FontunHerGlifiHerBoyuttaVar) {
  const std::vector<ImWchar> araliklar = font_araliklari(dosya(DEJAVU));
  ASSERT_GT(araliklar.size(), 100u);
  ASSERT_EQ(araliklar.back(), 0);
  size_t sayi = 0;
  for (float boyut : YAZI_BOYUTLARI) {
    const ImFont* f = yazi_tipi(boyut);
    ASSERT_FLOAT_EQ(f->FontSize, boyut);
    for (size_t i = 0; araliklar[i] != 0; i += 2) {
      for (unsigned c = araliklar[i]; c <= araliklar[i + 1]; ++c) {
        ++sayi;
        ASSERT_NE(f->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr)
            << "U+" << std::hex << c << " at " << boyut;
      }
    }
    for (ImWchar c : {0x3B1, 0x416, 0x259, 0x219, 0x531, 0x10D0, 0x5D0}) {
      EXPECT_NE(f->FindGlyphNoFallback(c), nullptr) << std::hex << c;
    }
  }
  EXPECT_GT(sayi, 5000u * std::size(YAZI_BOYUTLARI));
  // A sane texture for every OpenGL 3 driver the program runs on.
  EXPECT_LE(genislik, 4096);
  EXPECT_LE(yukseklik, 4096);
}

// A script no installed font covers (Han here) shows the replacement character, which DejaVu has.
TEST_F(YaziTipi, KapsanmayanYaziYerineKoymaIsaretiyleCizilir) {
  const ImFont* f = yazi_tipi(12.5f);
  ASSERT_NE(f->FindGlyphNoFallback(0xFFFD), nullptr);
  EXPECT_EQ(f->FallbackChar, 0xFFFD);
  EXPECT_EQ(f->FindGlyphNoFallback(0x4E2D), nullptr);
  EXPECT_EQ(f->FindGlyph(0x4E2D), f->FindGlyphNoFallback(0xFFFD));
}

TEST(FontAraliklari, FontOlmayanVeriBosVerir) {
  EXPECT_TRUE(font_araliklari({}).empty());
  EXPECT_TRUE(font_araliklari({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}).empty());
}
