#include "editor/yazi_penceresi.h"

#include <cfloat>

#include <imgui.h>
#include <imgui_internal.h>
#include "arayuz/metin_girisi.h"
#include "arayuz/soluk_metin.h"
#include "model/metin.h"
#include "pencereler/dugme.h"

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

// Characters typed while the window shows but before the field has the keyboard focus would be
// lost: ImGui 1.86 hands the frame's characters only to an active field, and the field that a
// focus request activates drops the characters of that very frame. Until the field has been
// active at the start of a frame they are taken out of ImGui's queue and kept, then put back in
// front of that frame's characters.
void erken_yazilanlari_tut(YaziPenceresi& p, ImGuiID alan) {
  if (p.odak_alindi) return;
  ImGuiIO& io = ImGui::GetIO();
  if (ImGui::GetActiveID() != alan) {
    ImVector<ImWchar>& kuyruk = io.InputQueueCharacters;
    if (kuyruk.empty()) return;
    std::string utf8(static_cast<size_t>(kuyruk.Size) * 4 + 1, '\0');  // with the terminator
    const int n = ImTextStrToUtf8(utf8.data(), static_cast<int>(utf8.size()), kuyruk.Data,
                                  kuyruk.Data + kuyruk.Size);
    p.erken_yazilan.append(utf8.data(), static_cast<size_t>(n));
    kuyruk.resize(0);
    return;
  }
  p.odak_alindi = true;
  if (p.erken_yazilan.empty()) return;
  ImVector<ImWchar> simdiki;
  simdiki.swap(io.InputQueueCharacters);
  io.AddInputCharactersUTF8(p.erken_yazilan.c_str());
  for (ImWchar c : simdiki) io.InputQueueCharacters.push_back(c);
  p.erken_yazilan.clear();
}

}  // namespace

void yazi_penceresi_icerigi_goster(ArayuzBaglami&, YaziPenceresi& p, YaziKarari& karar) {
  const float yukseklik =
      ImGui::GetTextLineHeight() * 4 + ImGui::GetStyle().FramePadding.y * 2;
  erken_yazilanlari_tut(p, ImGui::GetID("##yazi"));
  MetinGirisi giris;
  giris.kimlik = "##yazi";
  giris.boyut = ImVec2(-FLT_MIN, yukseklik);
  giris.bayrak =
      ImGuiInputTextFlags{ImGuiInputTextFlags_Multiline} | ImGuiInputTextFlags_CallbackEdit;
  giris.geri_cagri = sinira_kes;
  metin_girisi(giris, p.metin);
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
    const bool sil = tehlikeli_dugme("Sil");
    if (sil) karar = YaziKarari{PencereSonucu::KARAR, {}};
  }
  ImGui::SameLine();
  if (ImGui::Button("Vazgeç")) karar = YaziKarari{PencereSonucu::IPTAL, {}};
}
