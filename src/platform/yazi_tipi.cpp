#include "platform/yazi_tipi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// Latin-1 and Latin Extended-A (Turkish ğ ı İ ş), general punctuation (– … ‹ ›) and the two
// symbols the program draws (★ ☆). Zero-terminated pairs, alive as long as the atlas.
constexpr ImWchar ARALIKLAR[] = {0x0020, 0x017F, 0x2000, 0x206F, 0x2605, 0x2606, 0};

constexpr const char* DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* DEJAVU_MONO = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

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

std::optional<std::vector<char>> font_bul(const char* ad) {
  for (const auto& klasor : font_klasorleri()) {
    if (auto v = dosya_oku(klasor / ad)) return v;
  }
  return std::nullopt;
}

// ImGui takes ownership of font data it is given; hand it a malloc'ed copy for each use.
void ekle(ImFontAtlas& atlas, const std::vector<char>& veri, float boyut, bool birlestir) {
  void* kopya = IM_ALLOC(veri.size());
  std::copy(veri.begin(), veri.end(), static_cast<char*>(kopya));
  ImFontConfig ayar;
  ayar.MergeMode = birlestir;
  ayar.OversampleH = 2;
  ImFont* f = atlas.AddFontFromMemoryTTF(kopya, static_cast<int>(veri.size()), boyut, &ayar,
                                         ARALIKLAR);
  if (!f && !birlestir) IM_FREE(kopya);
}

}  // namespace

void yazi_tipleri_kur() {
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  const auto segoe = font_bul("segoeui.ttf");
  const auto sembol = font_bul("seguisym.ttf");
  const auto dejavu = dosya_oku(DEJAVU);
  const auto mono = dosya_oku(DEJAVU_MONO);
  const auto& ana = segoe ? segoe : dejavu;
  if (!ana) return;
  for (float boyut : YAZI_BOYUTLARI) {
    ekle(atlas, *ana, boyut, false);
    if (segoe && dejavu) ekle(atlas, *dejavu, boyut, true);
    if (sembol) ekle(atlas, *sembol, boyut, true);
  }
  if (mono) {
    for (float boyut : ES_ARALIKLI_BOYUTLAR) ekle(atlas, *mono, boyut, false);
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
