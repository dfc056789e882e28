#define IMGUI_DEFINE_MATH_OPERATORS
#include "arayuz/dugmeler.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cfloat>
#include <cstdio>

#include <imgui_internal.h>

#include "arayuz/durum_mesaji.h"
#include "arayuz/pencere_yardimcisi.h"
#include "arayuz/soluk_metin.h"
#include "cizici/oge_ciz.h"
#include "platform/yazi_tipi.h"

// [BOLUM] Colours and style roles

ImU32 renk_imgui(uint32_t argb) {
  const uint32_t a = argb >> 24;
  if (a == 0) return 0;
  return IM_COL32((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, a);
}

bool gorunum_koyu_mu() {
  const ImVec4 z = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
  return 0.2126f * z.x + 0.7152f * z.y + 0.0722f * z.z < 0.5f;
}

ImVec4 baglanti_rengi() {
  return gorunum_koyu_mu() ? ImVec4(0.36f, 0.65f, 1.0f, 1)    // #5CA6FF
                           : ImVec4(0.04f, 0.37f, 0.69f, 1);  // #0A5EB0
}

StilRolleri stil_rolleri() {
  const ImGuiStyle& s = ImGui::GetStyle();
  const bool koyu = gorunum_koyu_mu();
  StilRolleri r;
  r.secim_zemini = koyu ? IM_COL32(0, 92, 128, 255) : IM_COL32(144, 209, 255, 255);
  r.secim_cizgisi = koyu ? IM_COL32(192, 222, 255, 255) : IM_COL32(0, 83, 125, 255);
  r.etkin_yazi = koyu ? IM_COL32_WHITE : IM_COL32_BLACK;
  r.uzerinde_zemin = koyu ? IM_COL32(70, 70, 70, 255) : IM_COL32(220, 220, 220, 255);
  // Colours straight from the style: GetColorU32 would also apply the style's (disabled) alpha.
  r.yazi = ImGui::ColorConvertFloat4ToU32(s.Colors[ImGuiCol_Text]);
  r.soluk_yazi = ImGui::ColorConvertFloat4ToU32(soluk_metin_olustur("").renk);
  r.zemin = ImGui::ColorConvertFloat4ToU32(s.Colors[ImGuiCol_WindowBg]);
  r.ayirici = ImGui::ColorConvertFloat4ToU32(s.Colors[ImGuiCol_Separator]);
  return r;
}

// [BOLUM] Theme preference

namespace {
std::atomic<Tema> TEMA_TERCIHI{Tema::SISTEM};
}

void tema_tercihi_ayarla(Tema tema) { TEMA_TERCIHI.store(tema); }
Tema tema_tercihi() { return TEMA_TERCIHI.load(); }

void gorunum_renklerini_kur(bool koyu) {
  if (koyu) ImGui::StyleColorsDark();
  else ImGui::StyleColorsLight();
  ImGuiStyle& s = ImGui::GetStyle();
  // ImGui's stock windows and popups are slightly see-through (94 % in the dark style), which
  // shows the note under a dialog and card titles through a menu. Child areas stay transparent:
  // they show their window's background.
  s.Colors[ImGuiCol_WindowBg].w = 1;
  s.Colors[ImGuiCol_PopupBg].w = 1;
  s.Colors[ImGuiCol_ModalWindowDimBg] = ImVec4(0, 0, 0, PENCERE_KARARTMA_ALFASI);
  // A field's frame: a 1-point border of at least 3:1 against the window background. The light
  // style fills fields white on a near-white window, so without it a field reads as plain text.
  s.FrameBorderSize = 1;
  s.Colors[ImGuiCol_Border] =
      koyu ? ImVec4(0.43f, 0.43f, 0.50f, 1) : ImVec4(0.52f, 0.52f, 0.52f, 1);
}

void tema_tercihini_uygula(bool sistem_koyu) {
  const Tema t = tema_tercihi();
  gorunum_renklerini_kur(t == Tema::KOYU || (t == Tema::SISTEM && sistem_koyu));
}

// [BOLUM] Buttons

namespace {

// True inside an ImGui::BeginDisabled scope. The program's buttons paint with colours of their
// own, which ImGui's disabled alpha does not reach: they take the scope as their disabled state.
bool kapsam_devre_disi() {
  return (ImGui::GetCurrentContext()->CurrentItemFlags & ImGuiItemFlags_Disabled) != 0;
}

// Takes a space of `boyut` at the cursor and runs the button behaviour on it: clicks only when
// `etkin`, hovering either way. False when the space is clipped away (nothing to draw).
bool alan_ayir(ImGuiID id, ImVec2 boyut, bool etkin, DugmeYaniti& y) {
  ImGuiWindow* w = ImGui::GetCurrentWindow();
  if (w->SkipItems) return false;
  y.min = w->DC.CursorPos;
  y.max = y.min + boyut;
  const ImRect kutu(y.min, y.max);
  ImGui::ItemSize(boyut);
  if (!ImGui::ItemAdd(kutu, id)) return false;
  if (etkin) {
    bool basili = false;
    y.tiklandi = ImGui::ButtonBehavior(kutu, id, &y.uzerinde, &basili);
  } else {
    // A button that turns disabled while it is held lets go, or it would keep the pointer.
    if (ImGui::GetActiveID() == id) ImGui::ClearActiveID();
    y.uzerinde = ImGui::ItemHoverable(kutu, id);
  }
  return true;
}

ImVec2 orta(const DugmeYaniti& y) { return (y.min + y.max) * 0.5f; }

}  // namespace

DugmeYaniti simge_dugmesi_goster(Simge simge, bool secili, std::string_view ipucu,
                                 std::optional<ImU32> vurgu, bool etkin) {
  etkin = etkin && !kapsam_devre_disi();
  ImGuiWindow* w = ImGui::GetCurrentWindow();
  ImGui::PushID(static_cast<int>(simge));
  const ImGuiID id = w->GetID(ipucu.data(), ipucu.data() + ipucu.size());
  ImGui::PopID();
  DugmeYaniti y;
  if (!alan_ayir(id, ImVec2(SIMGE_DUGMESI_BOYUTU, SIMGE_DUGMESI_BOYUTU), etkin, y)) return y;

  const StilRolleri r = stil_rolleri();
  ImDrawList& d = *ImGui::GetWindowDrawList();
  ImU32 simge_rengi = etkin ? r.yazi : r.soluk_yazi;
  if (secili) {
    d.AddRectFilled(y.min, y.max, r.secim_zemini, 10);
    simge_rengi = etkin ? r.etkin_yazi : r.soluk_yazi;
  } else if (y.uzerinde && etkin) {
    d.AddRectFilled(y.min, y.max, r.uzerinde_zemin, 10);
  }
  simge_ciz(d, y.min + ImVec2(6, 6), y.max - ImVec2(6, 6), simge, simge_rengi,
            vurgu.value_or(simge_rengi));
  ipucu_goster(y.uzerinde, ipucu);
  dugme_izi_ekle({std::string(ipucu), simge, y.min, y.max, etkin, secili});
  return y;
}

std::string_view arac_ipucu(Arac arac) {
  static constexpr std::array<std::string_view, 9> IPUCLARI{
      "Seç (V)", "Kalem (P)", "Fosforlu kalem (H)", "Silgi (E)", "Çizgi (L)",
      "Ok (A)",  "Dikdörtgen (R)", "Elips (O)", "Yazı (T)"};
  return IPUCLARI[std::min<size_t>(static_cast<size_t>(arac), IPUCLARI.size() - 1)];
}

DugmeYaniti arac_dugmesi_goster(Arac arac, bool secili, uint32_t kalem_rengi,
                                uint32_t fosfor_rengi) {
  std::optional<ImU32> vurgu;
  if (arac == Arac::KALEM) vurgu = renk_imgui(kalem_rengi);
  if (arac == Arac::FOSFOR) vurgu = renk_imgui(fosfor_rengi);
  const auto simge = static_cast<Simge>(static_cast<int>(Simge::Sec) + static_cast<int>(arac));
  return simge_dugmesi_goster(simge, secili, arac_ipucu(arac), vurgu, true);
}

DugmeYaniti renk_dugmesi_goster(uint32_t renk, bool secili, bool koyu) {
  ImGui::PushID("renk");
  const ImGuiID id = ImGui::GetCurrentWindow()->GetID(static_cast<int>(renk));
  ImGui::PopID();
  DugmeYaniti y;
  const bool etkin = !kapsam_devre_disi();
  if (!alan_ayir(id, ImVec2(RENK_DUGMESI_BOYUTU, RENK_DUGMESI_BOYUTU), etkin, y)) return y;

  // GetColorU32 fades a colour by the style's alpha, as a disabled scope asks.
  ImDrawList& d = *ImGui::GetWindowDrawList();
  const ImVec2 c = orta(y);
  d.AddCircleFilled(c, secili ? 12 : 10,
                    ImGui::GetColorU32(renk_imgui(koyu ? koyu_tema_rengi_bul(renk) : renk)));
  if (secili) cember_ciz(d, c, 13.5f, ImGui::GetColorU32(stil_rolleri().secim_cizgisi), 2.5f);
  else cember_ciz(d, c, 10, ImGui::GetColorU32(IM_COL32(0, 0, 0, 0x33)), 1);
  char ad[16];
  std::snprintf(ad, sizeof ad, "renk %08x", renk);
  dugme_izi_ekle({ad, std::nullopt, y.min, y.max, etkin, secili});
  return y;
}

DugmeYaniti kalinlik_dugmesi_goster(uint32_t adim, bool secili, Arac arac) {
  adim = std::min<uint32_t>(adim, 3);
  ImGui::PushID("kalinlik");
  const ImGuiID id = ImGui::GetCurrentWindow()->GetID(static_cast<int>(adim));
  ImGui::PopID();
  DugmeYaniti y;
  const bool etkin = !kapsam_devre_disi();
  if (!alan_ayir(id, ImVec2(RENK_DUGMESI_BOYUTU, RENK_DUGMESI_BOYUTU), etkin, y)) return y;

  const StilRolleri r = stil_rolleri();
  ImDrawList& d = *ImGui::GetWindowDrawList();
  if (secili) d.AddRectFilled(y.min, y.max, r.secim_zemini, 8);
  else if (y.uzerinde && etkin) d.AddRectFilled(y.min, y.max, r.uzerinde_zemin, 8);
  const ImVec2 c = orta(y);
  const ImU32 isaret = etkin ? r.yazi : r.soluk_yazi;
  if (arac == Arac::YAZI) {
    const float boyut = 4.0f * static_cast<float>(adim) + 10;
    ImFont* yazi_tipi_ = yazi_tipi(boyut);
    const ImVec2 olcu = yazi_tipi_->CalcTextSizeA(boyut, FLT_MAX, 0, "A");
    d.AddText(yazi_tipi_, boyut, c - olcu * 0.5f, isaret, "A");
  } else {
    d.AddCircleFilled(c, (3.0f * static_cast<float>(adim) + 4) / 2, isaret);
  }
  dugme_izi_ekle({"kalınlık " + std::to_string(adim), std::nullopt, y.min, y.max, etkin, secili});
  return y;
}

void tema_dugmesi_goster(ArayuzBaglami& ui, Depo& depo, Tema& tema) {
  const bool koyu = gorunum_koyu_mu();
  const Simge simge = koyu ? Simge::AcikTema : Simge::KoyuTema;
  const DugmeYaniti y =
      simge_dugmesi_goster(simge, false, koyu ? "Açık tema" : "Koyu tema", std::nullopt, true);
  if (!y.tiklandi) return;
  kaydedilemedi_goster(ayar_yaz(depo, "tema", koyu ? "ACIK" : "KOYU"));
  tema = koyu ? Tema::ACIK : Tema::KOYU;
  tema_tercihi_ayarla(tema);
  ui.yenile();
}

void ipucu_goster(bool uzerinde, std::string_view metin) {
  if (!uzerinde || metin.empty()) return;
  ImGui::BeginTooltip();
  ImGui::TextUnformatted(metin.data(), metin.data() + metin.size());
  ImGui::EndTooltip();
}

// [BOLUM] Popups below a button

bool dugme_menusu_basla(const char* kimlik, const DugmeYaniti& dugme) {
  if (dugme.tiklandi) ImGui::OpenPopup(kimlik);
  const ImGuiID id = ImGui::GetID(kimlik);
  if (!ImGui::IsPopupOpen(id, ImGuiPopupFlags_None)) return false;

  // Placed as ImGui 1.86 places a combo's list: below the button, else above it, whichever
  // fits on screen; the popup's size is known from its previous frame (its first one is hidden).
  const ImRect kutu(dugme.min, dugme.max);
  char ad[24];
  ImFormatString(ad, sizeof ad, "##Popup_%08x", id);
  ImGuiWindow* pencere = ImGui::FindWindowByName(ad);
  ImVec2 konum = kutu.GetBL();
  if (pencere && pencere->WasActive) {
    pencere->AutoPosLastDirection = ImGuiDir_Down;
    konum = ImGui::FindBestWindowPosForPopupEx(
        kutu.GetBL(), ImGui::CalcWindowNextAutoFitSize(pencere), &pencere->AutoPosLastDirection,
        ImGui::GetPopupAllowedExtentRect(pencere), kutu, ImGuiPopupPositionPolicy_ComboBox);
  }
  ImGui::SetNextWindowPos(konum);
  ImGui::SetNextWindowSizeConstraints(ImVec2(kutu.GetWidth(), 0), ImVec2(FLT_MAX, FLT_MAX));
  if (!ImGui::BeginPopup(kimlik)) return false;
  if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) ImGui::CloseCurrentPopup();
  return true;
}

// [BOLUM] Test record

void dugme_izi_ekle(DugmeIzi iz) {
  if (DUGME_IZLERI) DUGME_IZLERI->push_back(std::move(iz));
}
