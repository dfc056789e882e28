#include "uygulama/katilma_penceresi.h"

#include <cfloat>

#include <imgui.h>
#include <imgui_internal.h>

#include "arayuz/dugmeler.h"
#include "hesap/sunucu.h"
#include "model/metin.h"
#include "pencereler/dugme.h"

namespace {

// Lets ImGui grow the bound std::string as the text gets longer (the field has no length limit).
int boyutu_izle(ImGuiInputTextCallbackData* veri) {
  if (veri->EventFlag == ImGuiInputTextFlags_CallbackResize) {
    auto* metin = static_cast<std::string*>(veri->UserData);
    metin->resize(static_cast<size_t>(veri->BufTextLen));
    veri->Buf = metin->data();
  }
  return 0;
}

// A multi-line field three text rows high across the available width, with a hint while it is
// empty. ImGui 1.86 gives hints to single-line fields only, so it goes through InputTextEx.
void baglanti_alani(std::string& baglanti) {
  static const std::string ipucu = std::string(SUNUCU_ADRESI) + "/#…";
  const ImGuiStyle& stil = ImGui::GetStyle();
  const ImVec2 boyut(-FLT_MIN, ImGui::GetTextLineHeight() * 3 + stil.FramePadding.y * 2);
  ImGui::InputTextEx("##baglanti", ipucu.c_str(), baglanti.data(),
                     static_cast<int>(baglanti.capacity()) + 1, boyut,
                     ImGuiInputTextFlags{ImGuiInputTextFlags_Multiline} | ImGuiInputTextFlags_CallbackResize,
                     boyutu_izle, &baglanti);
  if (DUGME_IZLERI) {
    dugme_izi_ekle({"##baglanti", std::nullopt, ImGui::GetItemRectMin(), ImGui::GetItemRectMax()});
  }
}

}  // namespace

KatilmaCozumu katilma_metni_coz(std::string_view baglanti) {
  KatilmaCozumu c;
  c.anahtar = oda_baglantisi_bul(baglanti);
  c.taninmadi = !c.anahtar && !bosluk_kirp(baglanti).empty();
  return c;
}

std::optional<OdaAnahtari> katilma_icerigi_ciz(ArayuzBaglami&, std::string& baglanti) {
  ImGui::TextUnformatted("Arkadaşınızın gönderdiği bağlantıyı yapıştırın (Ctrl+V).");
  baglanti_alani(baglanti);
  KatilmaCozumu c = katilma_metni_coz(baglanti);
  if (c.taninmadi) {
    ImGui::PushStyleColor(ImGuiCol_Text, SIL_KIRMIZISI);
    ImGui::TextUnformatted(TANINMADI_METNI);
    ImGui::PopStyleColor();
  }
  return std::move(c.anahtar);
}

void katilma_dugmeleri_ciz(const std::optional<OdaAnahtari>& anahtar, Komutlar& komutlar,
                           bool& acik) {
  ImGui::BeginDisabled(!anahtar);
  if (yazi_dugmesi("Katıl") && anahtar) {
    komutlar.push_back(komut::OdayaKatil{*anahtar});
    acik = false;
  }
  ImGui::EndDisabled();
  ImGui::SameLine();
  if (yazi_dugmesi("Vazgeç")) acik = false;
}
