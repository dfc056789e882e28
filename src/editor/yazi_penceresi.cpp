#include "editor/yazi_penceresi.h"

#include <cfloat>

#include <imgui.h>
#include <imgui_stdlib.h>

#include "arayuz/soluk_metin.h"
#include "model/metin.h"

namespace {

// Keeps ImGui's own edit buffer (the one the field shows while it is active) within the limit,
// so a paste beyond it is cut where the user sees it too.
int sinira_kes(ImGuiInputTextCallbackData* veri) {
  std::string_view metin(veri->Buf, static_cast<size_t>(veri->BufTextLen));
  std::string_view ilk = ilk_karakterler(metin, YAZI_EN_COK_KARAKTER);
  if (ilk.size() < metin.size()) {
    const int bas = static_cast<int>(ilk.size());
    veri->DeleteChars(bas, veri->BufTextLen - bas);
  }
  return 0;
}

ImU32 renk_cevir(uint32_t argb) {
  return IM_COL32((argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff, argb >> 24);
}

}  // namespace

void yazi_penceresi_icerigi_goster(ArayuzBaglami&, YaziPenceresi& p, YaziKarari& karar) {
  const float yukseklik =
      ImGui::GetTextLineHeight() * 4 + ImGui::GetStyle().FramePadding.y * 2;
  ImGui::InputTextMultiline("##yazi", &p.metin, ImVec2(-FLT_MIN, yukseklik),
                            ImGuiInputTextFlags_CallbackEdit, sinira_kes);
  std::string_view ilk = ilk_karakterler(p.metin, YAZI_EN_COK_KARAKTER);
  if (ilk.size() < p.metin.size()) p.metin.resize(ilk.size());
  // The dialog's scroll area takes its height from the previous frame, so in the window's first
  // frame the field may be clipped away; a focus request for it would be lost (ImGui 1.86), so
  // it is made in the first frame that shows the field.
  if (!p.odak_istendi && ImGui::IsItemVisible()) {
    ImGui::SetKeyboardFocusHere(-1);
    p.odak_istendi = true;
  }
  renkli_etiket_ciz(soluk_metin_olustur("Ctrl+Enter: tamam"));
  const ImGuiIO& io = ImGui::GetIO();
  const bool ctrl_enter = io.KeyCtrl && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter));
  yazi_penceresi_dugmeleri_goster(ctrl_enter, karar, p.metin, p.oge.has_value());
}

void yazi_penceresi_dugmeleri_goster(bool ctrl_enter, YaziKarari& karar, const std::string& metin,
                                     bool var_olan_oge) {
  if (ImGui::Button("Tamam") || ctrl_enter) karar = YaziKarari{PencereSonucu::KARAR, metin};
  if (var_olan_oge) {
    ImGui::SameLine();
    ImGui::PushStyleColor(ImGuiCol_Text, renk_cevir(SIL_RENGI));
    const bool sil = ImGui::Button("Sil");
    ImGui::PopStyleColor();
    if (sil) karar = YaziKarari{PencereSonucu::KARAR, {}};
  }
  ImGui::SameLine();
  if (ImGui::Button("Vazgeç")) karar = YaziKarari{PencereSonucu::IPTAL, {}};
}
