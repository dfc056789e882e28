#include "platform/yazi_dokusu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A small atlas of ImGui's own font: enough to have pixels, quick to bake.
struct KucukAtlas {
  ImFontAtlas atlas;
  KucukAtlas() { atlas.AddFontDefault(); }
};

ImTextureID kimlik(intptr_t n) { return reinterpret_cast<ImTextureID>(n); }

}  // namespace

// The texture gets the atlas's one-byte pixels, and the atlas then keeps neither its alpha nor
// an RGBA copy: the pixels live once, on the graphics side.
TEST(YaziDokusu, AtlasTekBaytlaYuklenirVePikselleriBirakilir) {
  KucukAtlas k;
  unsigned char* alfa = nullptr;
  int g = 0, y = 0;
  k.atlas.GetTexDataAsAlpha8(&alfa, &g, &y);
  const std::vector<unsigned char> beklenen(alfa, alfa + static_cast<size_t>(g) * y);

  std::vector<unsigned char> yuklenen;
  int yg = 0, yy = 0;
  ASSERT_TRUE(yazi_atlasini_yukle(k.atlas, [&](const unsigned char* a, int gen, int yuk) {
    yuklenen.assign(a, a + static_cast<size_t>(gen) * yuk);
    yg = gen;
    yy = yuk;
    return kimlik(7);
  }));
  EXPECT_EQ(yg, g);
  EXPECT_EQ(yy, y);
  EXPECT_EQ(yuklenen, beklenen);
  EXPECT_EQ(k.atlas.TexID, kimlik(7));
  EXPECT_EQ(k.atlas.TexPixelsAlpha8, nullptr);
  EXPECT_EQ(k.atlas.TexPixelsRGBA32, nullptr);
  EXPECT_TRUE(k.atlas.Fonts.Size > 0 && k.atlas.Fonts[0]->FindGlyph('A') != nullptr)
      << "the glyphs' places in the texture stay known";
}

// Where no one-byte texture can be made (an old context), the atlas stays as it was, so the
// backend's own RGBA upload still finds its pixels.
TEST(YaziDokusu, DokuYapilamazsaAtlasOlduguGibiKalir) {
  KucukAtlas k;
  unsigned char* alfa = nullptr;
  int g = 0, y = 0;
  k.atlas.GetTexDataAsAlpha8(&alfa, &g, &y);  // baked, as the backend's upload leaves it
  k.atlas.SetTexID(kimlik(3));
  EXPECT_FALSE(yazi_atlasini_yukle(k.atlas, [](const unsigned char*, int, int) {
    return kimlik(0);
  }));
  EXPECT_EQ(k.atlas.TexID, kimlik(3));
  EXPECT_EQ(k.atlas.TexPixelsAlpha8, alfa);
}
