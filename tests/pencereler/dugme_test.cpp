#include "pencereler/dugme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include <imgui.h>
#include <imgui_internal.h>

#include "arayuz/dugmeler.h"
#include "arayuz/sahte_baglam.h"
#include "arayuz/soluk_metin.h"

namespace {

// WCAG 2 relative luminance and contrast ratio of opaque colours.
float kanal(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float parlaklik(ImVec4 c) {
  return 0.2126f * kanal(c.x) + 0.7152f * kanal(c.y) + 0.0722f * kanal(c.z);
}
float kontrast(ImVec4 a, ImVec4 b) {
  const float la = parlaklik(a), lb = parlaklik(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
// `ust` painted over the opaque `alt`.
ImVec4 ustune(ImVec4 ust, ImVec4 alt) {
  const float a = ust.w;
  return ImVec4(ust.x * a + alt.x * (1 - a), ust.y * a + alt.y * (1 - a),
                ust.z * a + alt.z * (1 - a), 1);
}

// The fill and the text colour a button of `ciz` is painted with, as drawn into the window's
// draw list: ImGui paints a frame first (its first vertex is the fill), then the glyphs, which
// are the vertices whose texture position is not the atlas's white pixel.
struct Boya {
  ImVec4 zemin, yazi;
};
Boya dugme_boyasi(ImGuiSurucu& s, ImVec2 fare, const std::function<void()>& ciz) {
  Boya b{};
  s.fare(fare, false);
  for (int kare = 0; kare < 3; ++kare) {  // hovering is known from the previous frame
    s.kare([&] {
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(ImVec2(300, 200));
      ImGui::Begin("dugme", nullptr, ImGuiWindowFlags_NoDecoration);
      ImDrawList& d = *ImGui::GetWindowDrawList();
      const int ilk = d.VtxBuffer.Size;
      ciz();
      const ImVec2 beyaz = ImGui::GetIO().Fonts->TexUvWhitePixel;
      b.zemin = ImGui::ColorConvertU32ToFloat4(d.VtxBuffer[ilk].col);
      for (int i = ilk; i < d.VtxBuffer.Size; ++i) {
        const ImDrawVert& v = d.VtxBuffer[i];
        if (v.uv.x != beyaz.x || v.uv.y != beyaz.y) b.yazi = ImGui::ColorConvertU32ToFloat4(v.col);
      }
      ImGui::End();
    });
  }
  return b;
}

}  // namespace

// "Sil" and "Kaldır" are readable in both themes, also under the pointer: at least 4.5:1 between
// the text and the fill as painted over the window background.
TEST(TehlikeliDugme, YaziZemineGoreOkunur) {
  for (bool koyu : {true, false}) {
    ImGuiSurucu s;
    gorunum_renklerini_kur(koyu);
    const ImVec4 pencere = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    for (ImVec2 fare : {ImVec2(250, 150), ImVec2(20, 15)}) {  // away, then over the button
      const Boya b = dugme_boyasi(s, fare, [] { tehlikeli_dugme("Sil"); });
      const float oran = kontrast(ustune(b.yazi, pencere), ustune(b.zemin, pencere));
      EXPECT_GE(oran, 4.5f) << (koyu ? "dark" : "light") << " pointer at " << fare.x;
      EXPECT_GT(b.zemin.x, 2 * b.zemin.z) << "the fill stays red";
    }
  }
}

// Error lines read at 4.5:1 at least on the window and on a popup in both themes, and stay red.
TEST(HataKirmizisi, IkiTemadaOkunur) {
  for (bool koyu : {true, false}) {
    ImGuiSurucu s;
    gorunum_renklerini_kur(koyu);
    const ImGuiStyle& stil = ImGui::GetStyle();
    const ImVec4 kirmizi = SIL_KIRMIZISI;
    EXPECT_GE(karsitlik_orani(kirmizi, stil.Colors[ImGuiCol_WindowBg]), 4.5) << koyu;
    EXPECT_GE(karsitlik_orani(kirmizi, stil.Colors[ImGuiCol_PopupBg]), 4.5) << koyu;
    EXPECT_GT(kirmizi.x, 2 * kirmizi.y) << koyu;
    EXPECT_FLOAT_EQ(kirmizi.y, kirmizi.z) << koyu;
  }
}

// What the destructive buttons replaced: red text on ImGui's own button, for the record.
TEST(TehlikeliDugme, KirmiziYaziMaviDugmedeOkunmuyordu) {
  for (bool koyu : {true, false}) {
    ImGuiSurucu s;
    gorunum_renklerini_kur(koyu);
    const ImVec4 pencere = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    const Boya b = dugme_boyasi(s, ImVec2(250, 150), [] { yazi_dugmesi("Sil", HATA_KIRMIZISI); });
    EXPECT_LT(kontrast(ustune(b.yazi, pencere), ustune(b.zemin, pencere)), 3.0f);
  }
}

// A disabled button looks disabled in both themes, also under the pointer: ImGui fades its label
// and fill by the style's disabled alpha, so against an enabled button at rest its label stands
// out from its fill less and its fill sinks toward the window, each by a tenth at least.
TEST(YaziDugmesi, DevreDisiSolukGorunur) {
  const std::function<void()> dugmeler[] = {[] { yazi_dugmesi("Vazgeç"); },
                                            [] { tehlikeli_dugme("Sil"); }};
  for (bool koyu : {true, false}) {
    ImGuiSurucu s;
    gorunum_renklerini_kur(koyu);
    const ImVec4 pencere = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    // Label-to-fill and fill-to-window contrast with the pointer at `fare`.
    auto oranlar = [&](ImVec2 fare, const std::function<void()>& ciz) {
      const Boya b = dugme_boyasi(s, fare, ciz);
      const ImVec4 zemin = ustune(b.zemin, pencere);
      return std::pair{kontrast(ustune(b.yazi, zemin), zemin), kontrast(zemin, pencere)};
    };
    for (size_t i = 0; i < std::size(dugmeler); ++i) {
      SCOPED_TRACE(testing::Message() << (koyu ? "dark " : "light ") << i);
      const auto [etkin_yazi, etkin_zemin] = oranlar(ImVec2(250, 150), dugmeler[i]);
      for (ImVec2 fare : {ImVec2(250, 150), ImVec2(20, 15)}) {  // away, then over the button
        const auto [kapali_yazi, kapali_zemin] = oranlar(fare, [&] {
          ImGui::BeginDisabled();
          dugmeler[i]();
          ImGui::EndDisabled();
        });
        EXPECT_LT(kapali_yazi, 0.9f * etkin_yazi) << "pointer at " << fare.x;
        EXPECT_LT(kapali_zemin, 0.9f * etkin_zemin) << "pointer at " << fare.x;
      }
    }
  }
}
