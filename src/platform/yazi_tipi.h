// Interface fonts for Dear ImGui 1.86, which has no font families and no dynamic sizes: every
// text size used is baked once into the atlas, each with every glyph its font files have.
#pragma once

#include <vector>

#include <imgui.h>

// Bakes the sizes of YAZI_BOYUTLARI. The proportional face is segoeui.ttf when one of the usual
// font folders has it, else DejaVu Sans; DejaVu Sans is merged in for glyphs the first face lacks
// and seguisym.ttf, when present, for symbols. Each file is used whole: every code point of its
// Unicode map (up to U+FFFF, ImGui's 16-bit ImWchar). Text no font covers shows U+FFFD when a
// font has it, else ImGui's fallback character. Fonts that cannot be read are skipped without a
// message; with none at all ImGui's own font remains. Call before the renderer builds the atlas.
void yazi_tipleri_kur();

// Point sizes baked for proportional text; the first is the body size and ImGui's default font.
inline constexpr float YAZI_BOYUTLARI[] = {12.5f, 9, 10, 11.5f, 12, 14, 15, 16, 18, 20, 22};
inline constexpr float ES_ARALIKLI_BOYUTLAR[] = {12, 18};

// The baked font closest to `boyut` (ImGui's default font when nothing was baked, as in tests).
ImFont* yazi_tipi(float boyut, bool es_aralikli = false);

// The code points from U+0020 to U+FFFF that the font file's Unicode map covers (face 0), as
// ImGui glyph ranges: inclusive pairs ending with 0. Empty when the bytes are no font with a
// Unicode map.
std::vector<ImWchar> font_araliklari(const std::vector<char>& veri);
