#include "platform/yazi_tipi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

// Needs DejaVu Sans (Debian fonts-dejavu-core), the font every installation of the program has.
TEST(YaziTipi, HerBoyutTurkceVeSembollerleBirKezPisirilir) {
  if (!std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) {
    GTEST_SKIP() << "DejaVu Sans yok (fonts-dejavu-core)";
  }
  ImGui::CreateContext();
  yazi_tipleri_kur();
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  unsigned char* pikseller = nullptr;
  int g = 0, y = 0;
  atlas.GetTexDataAsRGBA32(&pikseller, &g, &y);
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
  ImGui::DestroyContext();
}
