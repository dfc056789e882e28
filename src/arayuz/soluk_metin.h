// Weak labels: the grey explanatory lines of the dialogs.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <imgui.h>

// 8-bit premultiplied RGBA.
using OncedenCarpilmisRenk = std::array<uint8_t, 4>;

// Tints `renk` toward `hedef` channel by channel with integer division: alpha 0 halves red,
// green and blue; alpha below 170 gives c / 2 + t / (510 / alpha) and halves alpha; alpha 170 or
// more gives c / 2 + t / 2 and keeps alpha.
OncedenCarpilmisRenk renk_soldur(OncedenCarpilmisRenk renk, OncedenCarpilmisRenk hedef);

OncedenCarpilmisRenk onceden_carp(const ImVec4& duz);
ImVec4 carpimi_coz(OncedenCarpilmisRenk renk);

// A text with the colour it is drawn in.
struct RenkliMetin {
  std::string metin;
  ImVec4 renk;  // straight alpha, as ImGui takes colours
};

// WCAG contrast ratio of two opaque colours (1 to 21); alpha is ignored.
double karsitlik_orani(const ImVec4& a, const ImVec4& b);

// The least contrast a weak text keeps against the window and popup backgrounds.
inline constexpr double SOLUK_EN_AZ_KARSITLIK = 4.5;

// The text in the weak colour of the current ImGui style: the text colour tinted toward the
// window background (the colour faded widgets blend into), then moved back toward the text colour
// as far as needed to read at SOLUK_EN_AZ_KARSITLIK on the window and popup backgrounds.
RenkliMetin soluk_metin_olustur(std::string metin);

// Draws a RenkliMetin as a label that wraps at the right edge of the available space.
void renkli_etiket_ciz(const RenkliMetin& m);
