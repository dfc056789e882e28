#include "platform/yazi_tipi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// Latin-1 and Latin Extended-A (Turkish ğ ı İ ş), general punctuation (– … ‹ ›) and the two
// symbols the program draws (★ ☆): the program's own texts. These are baked with horizontal
// oversampling; the rest of each font follows without it, which halves its share of the atlas.
constexpr ImWchar ARALIKLAR[] = {0x0020, 0x017F, 0x2000, 0x206F, 0x2605, 0x2606, 0};

constexpr const char* DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* DEJAVU_MONO = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// One font file as the atlas uses it: its bytes and the zero-terminated pairs of code points its
// Unicode character map covers. Kept for the whole process (ImGui reads both until the atlas is
// built and the tests build several atlases), never destroyed like the other process-wide caches.
struct FontDosyasi {
  std::vector<char> veri;
  std::vector<ImWchar> araliklar;
};

std::vector<std::filesystem::path> font_klasorleri() {
  std::vector<std::filesystem::path> k;
  if (const char* ev = std::getenv("HOME"); ev && *ev) {
    k.emplace_back(std::filesystem::path(ev) / ".local/share/fonts");
    k.emplace_back(std::filesystem::path(ev) / ".fonts");
  }
  k.emplace_back("/usr/local/share/fonts");
  k.emplace_back("/usr/share/fonts/truetype/msttcorefonts");
  k.emplace_back("/usr/share/fonts/truetype");
  return k;
}

// The whole file, or none when it cannot be read.
std::optional<std::vector<char>> dosya_oku(const std::filesystem::path& yol) {
  std::ifstream f(yol, std::ios::binary);
  if (!f) return std::nullopt;
  std::vector<char> v((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (!f.good() && !f.eof()) return std::nullopt;
  if (v.empty()) return std::nullopt;
  return v;
}

}  // namespace

std::vector<ImWchar> font_araliklari(const std::vector<char>& veri) {
  std::vector<ImWchar> a;
  FT_Library kutuphane = nullptr;
  if (FT_Init_FreeType(&kutuphane) != 0) return a;
  FT_Face yuz = nullptr;
  if (FT_New_Memory_Face(kutuphane, reinterpret_cast<const FT_Byte*>(veri.data()),
                         static_cast<FT_Long>(veri.size()), 0, &yuz) == 0) {
    if (FT_Select_Charmap(yuz, FT_ENCODING_UNICODE) == 0) {
      FT_UInt glif = 0;
      // The character map is walked in increasing code point order; neighbours join one pair.
      for (FT_ULong c = FT_Get_First_Char(yuz, &glif); glif != 0;
           c = FT_Get_Next_Char(yuz, c, &glif)) {
        if (c < 0x20 || c > IM_UNICODE_CODEPOINT_MAX) continue;  // 16-bit ImWchar in this build
        const auto k = static_cast<ImWchar>(c);
        if (!a.empty() && a.back() + 1u == c) a.back() = k;
        else a.insert(a.end(), {k, k});
      }
    }
    FT_Done_Face(yuz);
  }
  FT_Done_FreeType(kutuphane);
  if (!a.empty()) a.push_back(0);
  return a;
}

namespace {

// The file at `yol` read once per process, or none when it is unreadable or has no Unicode map.
const FontDosyasi* font_yukle(const std::filesystem::path& yol) {
  static auto* onbellek = new std::map<std::filesystem::path, std::optional<FontDosyasi>>();
  auto [yer, yeni] = onbellek->try_emplace(yol);
  if (yeni) {
    if (auto veri = dosya_oku(yol)) {
      auto araliklar = font_araliklari(*veri);
      if (!araliklar.empty()) yer->second = FontDosyasi{std::move(*veri), std::move(araliklar)};
    }
  }
  return yer->second ? &*yer->second : nullptr;
}

const FontDosyasi* font_bul(const char* ad) {
  for (const auto& klasor : font_klasorleri()) {
    if (const FontDosyasi* f = font_yukle(klasor / ad)) return f;
  }
  return nullptr;
}

// Adds one source of `f` to the atlas. The bytes stay owned by the cache, so the eleven sizes
// share one copy of each file instead of the atlas freeing eleven.
ImFont* kaynak_ekle(ImFontAtlas& atlas, const FontDosyasi& f, float boyut, bool birlestir,
                    const ImWchar* araliklar, int yatay_ornekleme) {
  ImFontConfig ayar;
  ayar.FontDataOwnedByAtlas = false;
  ayar.MergeMode = birlestir;
  ayar.OversampleH = yatay_ornekleme;
  return atlas.AddFontFromMemoryTTF(const_cast<char*>(f.veri.data()),
                                    static_cast<int>(f.veri.size()), boyut, &ayar, araliklar);
}

// The whole face: the program's ranges first, with oversampling, then every other glyph the
// file maps (a merged source skips the code points the font already has).
void font_ekle(ImFontAtlas& atlas, const FontDosyasi& f, float boyut, bool birlestir) {
  kaynak_ekle(atlas, f, boyut, birlestir, ARALIKLAR, 2);
  kaynak_ekle(atlas, f, boyut, true, f.araliklar.data(), 1);
}

}  // namespace

void yazi_tipleri_kur() {
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  const FontDosyasi* segoe = font_bul("segoeui.ttf");
  const FontDosyasi* sembol = font_bul("seguisym.ttf");
  const FontDosyasi* dejavu = font_yukle(DEJAVU);
  const FontDosyasi* mono = font_yukle(DEJAVU_MONO);
  const FontDosyasi* ana = segoe ? segoe : dejavu;
  if (!ana) return;
  // Whole fonts make a tall atlas (DejaVu Sans at every size: 2048 x 3134); a height rounded up
  // to a power of two would waste up to half of it.
  atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
  for (float boyut : YAZI_BOYUTLARI) {
    font_ekle(atlas, *ana, boyut, false);
    if (segoe && dejavu) font_ekle(atlas, *dejavu, boyut, true);
    if (sembol) font_ekle(atlas, *sembol, boyut, true);
  }
  if (mono) {
    for (float boyut : ES_ARALIKLI_BOYUTLAR) kaynak_ekle(atlas, *mono, boyut, false, ARALIKLAR, 2);
  }
}

ImFont* yazi_tipi(float boyut, bool es_aralikli) {
  const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  const int ilk_mono = static_cast<int>(std::size(YAZI_BOYUTLARI));
  ImFont* en_iyi = ImGui::GetFont();
  float en_iyi_fark = INFINITY;
  for (int i = 0; i < atlas.Fonts.Size; ++i) {
    if (atlas.Fonts.Size > ilk_mono && (i >= ilk_mono) != es_aralikli) continue;
    const float fark = std::fabs(atlas.Fonts[i]->FontSize - boyut);
    if (fark < en_iyi_fark) {
      en_iyi_fark = fark;
      en_iyi = atlas.Fonts[i];
    }
  }
  return en_iyi;
}
