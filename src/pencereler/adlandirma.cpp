#include "pencereler/adlandirma.h"

#include <imgui.h>

#include "model/metin.h"
#include "pencereler/dugme.h"

namespace {

bool giris_tusuna_basildi() {
  return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) ||
         ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false);
}

}  // namespace

AdlandirmaDurumu adlandirma_baslat(const NotKaydi& kayit) {
  return AdlandirmaDurumu{kayit.kimlik, kayit.baslik, kayit.baslik, false};
}

std::string yeni_ad_belirle(const AdlandirmaDurumu& durum) {
  const std::string_view kirpik = bosluk_kirp(durum.ad);
  return kirpik.empty() ? durum.eski_ad : std::string(kirpik);
}

void ad_girisi_ciz(AdlandirmaDurumu& durum, AdlandirmaCevabi& cevap) {
  // The focus request takes effect on the field submitted next; later clicks elsewhere stay.
  if (!durum.odak_istendi) {
    ImGui::SetKeyboardFocusHere();
    durum.odak_istendi = true;
  }
  metin_alani("##ad", durum.ad, AD_EN_COK_KARAKTER_NOT);
  // Enter in a single-line field makes ImGui 1.86 give up the field's focus in the same frame.
  const bool enter = ImGui::IsItemDeactivated() && giris_tusuna_basildi();

  if (yazi_dugmesi("Kaydet") || enter) {
    cevap = AdlandirmaCevabi{PencereSonucu::KARAR, yeni_ad_belirle(durum)};
  }
  ImGui::SameLine();
  if (yazi_dugmesi("Vazgeç")) cevap = AdlandirmaCevabi{PencereSonucu::IPTAL, {}};
}

AdlandirmaCevabi adlandirma_penceresi_goster(ArayuzBaglami& ui, AdlandirmaDurumu& durum) {
  AdlandirmaCevabi cevap;
  const bool kapat = modal_pencere_goster(ui, "ad", "Not adı", 360,
                                          [&] { ad_girisi_ciz(durum, cevap); });
  if (cevap.sonuc == PencereSonucu::ACIK && kapat) cevap.sonuc = PencereSonucu::IPTAL;
  return cevap;
}
