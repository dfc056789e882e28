#include "pencereler/dugme.h"

#include <cfloat>

#include <imgui_internal.h>
#include "arayuz/dugmeler.h"
#include "arayuz/metin_girisi.h"
#include "arayuz/soluk_metin.h"
#include "model/metin.h"

namespace {

void iz_birak(const char* ad, bool secili) {
  if (!DUGME_IZLERI) return;  // production draws without the test record
  const bool etkin = (GImGui->LastItemData.InFlags & ImGuiItemFlags_Disabled) == 0;
  dugme_izi_ekle(
      {ad, std::nullopt, ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), etkin, secili});
}

// Cuts ImGui's own edit buffer as well as the bound text: while a field is active ImGui 1.86
// shows its internal buffer and would put a longer text back at the next key press.
int sinira_kes(ImGuiInputTextCallbackData* veri) {
  const size_t en_cok = *static_cast<const size_t*>(veri->UserData);
  const std::string_view metin(veri->Buf, static_cast<size_t>(veri->BufTextLen));
  const size_t kalan = ilk_karakterler(metin, en_cok).size();
  if (kalan < metin.size()) {
    veri->DeleteChars(static_cast<int>(kalan), static_cast<int>(metin.size() - kalan));
  }
  return 0;
}

}  // namespace

bool yazi_dugmesi(const char* etiket, std::optional<ImVec4> renk) {
  if (renk) ImGui::PushStyleColor(ImGuiCol_Text, *renk);
  const bool tik = ImGui::Button(etiket);
  if (DUGME_RENK_IZLERI) {
    DUGME_RENK_IZLERI->push_back({etiket, ImGui::GetStyleColorVec4(ImGuiCol_Text),
                                  ImGui::GetStyleColorVec4(ImGuiCol_Button),
                                  ImGui::GetStyleColorVec4(ImGuiCol_ButtonHovered)});
  }
  if (renk) ImGui::PopStyleColor();
  iz_birak(etiket, false);
  return tik;
}

bool tehlikeli_dugme(const char* etiket) {
  const TehlikeliDugmeRenkleri& r = TEHLIKELI_DUGME;
  ImGui::PushStyleColor(ImGuiCol_Button, r.zemin);
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, r.uzerinde);
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, r.basili);
  const bool tik = yazi_dugmesi(etiket, r.yazi);
  ImGui::PopStyleColor(3);
  return tik;
}

bool secim_etiketi(const char* etiket, bool secili) {
  const ImVec2 boyut(ImGui::CalcTextSize(etiket, nullptr, true).x, 0);
  // A label inside a dialog or menu chooses a value; it never closes the popup around it.
  const bool tik = ImGui::Selectable(etiket, secili, ImGuiSelectableFlags_DontClosePopups, boyut);
  iz_birak(etiket, secili);
  return tik;
}

bool onay_kutusu(const char* etiket, bool& deger) {
  const bool tik = ImGui::Checkbox(etiket, &deger);
  iz_birak(etiket, deger);
  return tik;
}

bool metin_alani(const char* kimlik, std::string& metin, size_t en_cok, const char* ipucu,
                 float genislik) {
  ImGui::SetNextItemWidth(genislik);
  MetinGirisi giris;
  giris.kimlik = kimlik;
  giris.ipucu = ipucu;
  giris.bayrak = en_cok ? ImGuiInputTextFlags_CallbackEdit : 0;
  giris.geri_cagri = en_cok ? sinira_kes : nullptr;
  giris.kullanici_verisi = &en_cok;
  bool degisti = metin_girisi(giris, metin);
  iz_birak(kimlik, false);
  if (en_cok) {
    const size_t kalan = ilk_karakterler(metin, en_cok).size();
    if (kalan < metin.size()) {
      metin.resize(kalan);
      degisti = true;
    }
  }
  return degisti;
}

ImVec4 okunur_hata_kirmizisi() {
  const ImGuiStyle& stil = ImGui::GetStyle();
  const ImVec4 yazi = stil.Colors[ImGuiCol_Text];
  const ImVec4 k = HATA_KIRMIZISI;
  ImVec4 renk = k;
  // In steps of 1/64 of the way to the text colour, so the red changes no more than it must.
  for (int adim = 1; adim <= 64; ++adim) {
    if (karsitlik_orani(renk, stil.Colors[ImGuiCol_WindowBg]) >= SOLUK_EN_AZ_KARSITLIK &&
        karsitlik_orani(renk, stil.Colors[ImGuiCol_PopupBg]) >= SOLUK_EN_AZ_KARSITLIK)
      break;
    const float t = adim / 64.0f;
    renk = ImVec4(k.x + (yazi.x - k.x) * t, k.y + (yazi.y - k.y) * t, k.z + (yazi.z - k.z) * t, 1);
  }
  return renk;
}
