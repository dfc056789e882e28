#include "pencereler/dugme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include <imgui.h>
#include <imgui_internal.h>

#include "arayuz/dugmeler.h"
#include "arayuz/pencere_yardimcisi.h"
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

// What the screen shows at `p` from the fills of the draw data, painted in order over `zemin`
// (the colour the window is cleared with), up to the first glyph vertex of colour `yazi_rengi`:
// the background that text is read against. A fill's colour is taken at `p` within its triangle.
ImVec4 yazinin_arkasi(ImVec2 p, ImVec4 zemin, ImU32 yazi_rengi) {
  const ImDrawData* veri = ImGui::GetDrawData();
  const ImVec2 beyaz = ImGui::GetIO().Fonts->TexUvWhitePixel;
  ImVec4 renk = zemin;
  for (int l = 0; l < veri->CmdListsCount; ++l) {
    const ImDrawList& d = *veri->CmdLists[l];
    for (const ImDrawCmd& k : d.CmdBuffer) {
      if (k.UserCallback || p.x < k.ClipRect.x || p.y < k.ClipRect.y || p.x >= k.ClipRect.z ||
          p.y >= k.ClipRect.w)
        continue;
      for (unsigned i = 0; i + 2 < k.ElemCount; i += 3) {
        const ImDrawVert* v[3];
        for (int j = 0; j < 3; ++j) v[j] = &d.VtxBuffer[k.VtxOffset + d.IdxBuffer[k.IdxOffset + i + j]];
        const bool dolgu = v[0]->uv.x == beyaz.x && v[0]->uv.y == beyaz.y;
        if (!dolgu && v[0]->col == yazi_rengi) return renk;
        if (!dolgu) continue;
        // Barycentric weights of `p`; outside when one is negative.
        const ImVec2 a = v[0]->pos, b = v[1]->pos, c = v[2]->pos;
        const float alan = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (alan == 0) continue;
        const float wb = ((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y)) / alan;
        const float wc = ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / alan;
        const float wa = 1 - wb - wc;
        if (wa < 0 || wb < 0 || wc < 0) continue;
        const ImVec4 ca = ImGui::ColorConvertU32ToFloat4(v[0]->col);
        const ImVec4 cb = ImGui::ColorConvertU32ToFloat4(v[1]->col);
        const ImVec4 cc = ImGui::ColorConvertU32ToFloat4(v[2]->col);
        renk = ustune(ImVec4(wa * ca.x + wb * cb.x + wc * cc.x, wa * ca.y + wb * cb.y + wc * cc.y,
                             wa * ca.z + wb * cb.z + wc * cc.z, wa * ca.w + wb * cb.w + wc * cc.w),
                      renk);
      }
    }
  }
  ADD_FAILURE() << "no glyph of the text's colour was drawn";
  return renk;
}

// The first glyph of colour `yazi_rengi` in the draw data: its quad's centre.
std::optional<ImVec2> ilk_harf(ImU32 yazi_rengi) {
  const ImDrawData* veri = ImGui::GetDrawData();
  const ImVec2 beyaz = ImGui::GetIO().Fonts->TexUvWhitePixel;
  for (int l = 0; l < veri->CmdListsCount; ++l) {
    const ImDrawList& d = *veri->CmdLists[l];
    for (int i = 0; i + 3 < d.VtxBuffer.Size; ++i) {
      const ImDrawVert& v = d.VtxBuffer[i];
      if (v.col != yazi_rengi || (v.uv.x == beyaz.x && v.uv.y == beyaz.y)) continue;
      const ImVec2 karsi = d.VtxBuffer[i + 2].pos;  // glyph quads are corners 0..3
      return ImVec2((v.pos.x + karsi.x) / 2, (v.pos.y + karsi.y) / 2);
    }
  }
  return std::nullopt;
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

// An error line in a dialog, as the program draws it: the dialog opened from a screen's drawing,
// over its dimmed backdrop once that has faded in, the line in the dialog's body. The red is read
// against what is painted behind it there (a see-through dialog or a backdrop over it would
// show), in both themes.
TEST(HataKirmizisi, DiyalogdaArkasindakineGoreOkunur) {
  for (bool koyu : {true, false}) {
    SCOPED_TRACE(koyu ? "dark" : "light");
    SayacBaglami ui;
    ImGuiSurucu s;
    gorunum_renklerini_kur(koyu);
    const ImVec4 kirmizi = SIL_KIRMIZISI;
    const auto ciz = [&] {
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
      ImGui::Begin("ana", nullptr, ImGuiWindowFlags_NoDecoration);
      ImGui::TextUnformatted("Notlar");
      ImGui::BeginChild("liste", ImVec2(0, 0), true);
      modal_pencere_goster(ui, "hata", "Anahtarlık", 360,
                           [] { renkli_etiket_ciz({"Şifre yanlış", SIL_KIRMIZISI}); });
      ImGui::EndChild();
      ImGui::End();
    };
    for (int kare = 0; kare < 60; ++kare) s.kare(ciz);  // a second: the backdrop is in
    const ImU32 yazi = ImGui::ColorConvertFloat4ToU32(kirmizi);
    const std::optional<ImVec2> harf = ilk_harf(yazi);
    ASSERT_TRUE(harf);
    const ImVec4 arka =
        yazinin_arkasi(*harf, ImGui::GetStyle().Colors[ImGuiCol_WindowBg], yazi);
    EXPECT_GE(karsitlik_orani(ImGui::ColorConvertU32ToFloat4(yazi), arka), 4.5)
        << "behind it: " << arka.x << " " << arka.y << " " << arka.z;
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
