#include "liste/ust_cubuk.h"

#include <imgui.h>

#include "pencereler/dugme.h"
#include "pencereler/hesap_paneli.h"
#include "platform/yazi_tipi.h"

namespace {

// The top of an item `yukseklik` high centred in the window's content area.
float ortali_y(float yukseklik) {
  const float ust = ImGui::GetWindowContentRegionMin().y;
  const float alan = ImGui::GetWindowContentRegionMax().y - ust;
  return ust + (alan - yukseklik) / 2;
}

}  // namespace

void ust_cubuk_ciz(ArayuzBaglami& ui, Depo& depo, Komutlar& komutlar, Tema& tema) {
  ust_cubuk_icerigi_ciz(ui, depo, komutlar, tema);
}

void ust_cubuk_icerigi_ciz(ArayuzBaglami& ui, Depo& depo, Komutlar& komutlar, Tema& tema) {
  const float sol = ImGui::GetWindowContentRegionMin().x + 8;
  ImGui::PushFont(yazi_tipi(20));
  ImGui::SetCursorPos(ImVec2(sol, ortali_y(ImGui::GetTextLineHeight())));
  ImGui::TextUnformatted("Velmor");  // ImGui's text colour is its strongest one
  ImGui::PopFont();
  ana_menu_ciz(ui, depo, komutlar, tema);
}

void ana_menu_ciz(ArayuzBaglami& ui, Depo& depo, Komutlar& komutlar, Tema& tema) {
  // ImGui lays rows out left to right only: the group is placed from measured widths.
  const float bosluk = ImGui::GetStyle().ItemSpacing.x;
  const float katil_genisligi =
      ImGui::CalcTextSize("Odaya katıl").x + 2 * ImGui::GetStyle().FramePadding.x;
  const float sag = ImGui::GetWindowContentRegionMax().x;
  const float menu_x = sag - SIMGE_DUGMESI_BOYUTU;
  const float katil_x = menu_x - bosluk - katil_genisligi;
  const float tema_x = katil_x - bosluk - SIMGE_DUGMESI_BOYUTU;

  ImGui::SetCursorPos(ImVec2(menu_x, ortali_y(SIMGE_DUGMESI_BOYUTU)));
  const DugmeYaniti menu = simge_dugmesi_goster(Simge::Menu, false, "", std::nullopt, true);
  if (dugme_menusu_basla("ana_menu", menu)) {
    ImGui::Dummy(ImVec2(ANA_MENU_EN_AZ_GENISLIK - 2 * ImGui::GetStyle().WindowPadding.x, 0));
    ana_menu_icerigi_ciz(depo, komutlar);
    ImGui::EndPopup();
  }

  ImGui::SetCursorPos(ImVec2(katil_x, ortali_y(ImGui::GetFrameHeight())));
  if (yazi_dugmesi("Odaya katıl")) komutlar.push_back(komut::KatilmaPenceresi{""});

  ImGui::SetCursorPos(ImVec2(tema_x, ortali_y(SIMGE_DUGMESI_BOYUTU)));
  tema_dugmesi_goster(ui, depo, tema);
}

void ana_menu_icerigi_ciz(Depo& depo, Komutlar& komutlar) {
  if (const auto eposta = ayar_metni_oku(depo, "hesap_eposta")) {
    if (yazi_dugmesi(eposta->c_str())) ImGui::CloseCurrentPopup();
  } else {
    // The settings' sign-in line: the menu stays open on "Google ile oturum aç", so it shows that
    // the sign-in waits for the browser, with its cancel, as the settings window does.
    giris_satiri_ciz(komutlar);
  }
  if (yazi_dugmesi("Ayarlar")) {
    komutlar.push_back(komut::AyarlarPenceresi{});
    ImGui::CloseCurrentPopup();
  }
}
