#include "arayuz/pencere_yardimcisi.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <string>

#include <imgui.h>
#include <imgui_internal.h>

#include "arayuz/arayuz_baglami.h"
#include "arayuz/durum_mesaji.h"
#include "platform/yazi_tipi.h"

namespace {

constexpr float EN_COK_YUKSEKLIK_ORANI = 0.78f;
constexpr float EN_AZ_KAYDIRMA = 64;
constexpr float BASLIK_SONRASI_BOSLUK = 6;

ImGuiID yukseklik_anahtari(std::string_view kimlik) {
  const ImGuiID tohum = ImHashStr("pencere_govdesi_ciz");
  return ImHashData(kimlik.data(), kimlik.size(), tohum);
}

// Height of the scroll area from the content height measured in the last frame.
float alan_yuksekligi(float icerik, float en_cok) {
  if (icerik <= en_cok) return std::max(icerik, 1.0f);
  return std::max(en_cok, EN_AZ_KAYDIRMA);
}

// True when the current popup window is the top of ImGui's popup stack, so no menu or combo
// of the dialog's own is open above it.
bool en_ustteki_acilir_mi(const ImGuiWindow* pencere) {
  const ImGuiContext& g = *ImGui::GetCurrentContext();
  return g.OpenPopupStack.Size > 0 && g.OpenPopupStack.back().Window == pencere;
}

// True when this call opens dialog `kimlik` afresh: it does not follow a call in the previous
// frame. The last frame is kept in the calling window's storage.
bool yeni_acilis_mi(std::string_view kimlik) {
  const ImGuiID tohum = ImHashData(kimlik.data(), kimlik.size(), ImHashStr("modal_pencere_goster"));
  const ImGuiID anahtar = ImHashStr("son_kare", 0, tohum);
  ImGuiStorage* hafiza = ImGui::GetStateStorage();
  const int kare = ImGui::GetFrameCount();
  const bool yeni = hafiza->GetInt(anahtar, INT_MIN) != kare - 1;
  hafiza->SetInt(anahtar, kare);
  return yeni;
}

// ImGui 1.86 keeps one text-edit state (cursor, selection, undo; also behind a drag value typed
// into) for the last text field used and reuses it when a field of the same ID is focused again,
// so a dialog opened a second time would start where the last one stopped: the rename dialog's
// title no longer selected, typing appended. Called when a dialog opens: the state is dropped
// unless its field is still active (a field elsewhere, which keeps its own state).
void metin_durumunu_unut() {
  ImGuiContext& g = *ImGui::GetCurrentContext();
  if (g.InputTextState.ID != 0 && g.InputTextState.ID != g.ActiveId) g.InputTextState.ID = 0;
}

// Where a dialog stands. It opens centred and keeps being centred over its first frames, while
// ImGui fits it to its content (the body's height comes a frame late); from then on its top-left
// stays where it was and new content makes it grow downward, so a button never moves under a
// resting pointer because a list arrived or an error line appeared above it. It moves up only as
// far as needed to stay inside the window, and is centred again when the window is resized.
struct PencereYeri {
  ImGuiStorage* hafiza;
  ImGuiID anahtar;

  ImGuiID alt(const char* ad) const { return ImHashStr(ad, 0, anahtar); }
};

PencereYeri pencere_yeri(std::string_view kimlik) {
  const ImGuiID tohum = ImHashData(kimlik.data(), kimlik.size(), ImHashStr("pencere_yeri"));
  return PencereYeri{ImGui::GetStateStorage(), tohum};
}

void yeri_ayarla(const PencereYeri& y, bool yeni) {
  const ImGuiViewport* ekran = ImGui::GetMainViewport();
  ImGuiStorage& h = *y.hafiza;
  const bool boyut_degisti = h.GetFloat(y.alt("ekran_g"), NAN) != ekran->WorkSize.x ||
                             h.GetFloat(y.alt("ekran_y"), NAN) != ekran->WorkSize.y;
  if (yeni || boyut_degisti) {
    h.SetInt(y.alt("ortalanan"), 0);
    h.SetFloat(y.alt("ekran_g"), ekran->WorkSize.x);
    h.SetFloat(y.alt("ekran_y"), ekran->WorkSize.y);
  }
  if (h.GetInt(y.alt("ortalanan"), 0) < PENCERE_YERLESME_KARESI) {
    ImGui::SetNextWindowPos(ekran->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    return;
  }
  const float x = h.GetFloat(y.alt("x"));
  const float yukseklik = h.GetFloat(y.alt("h"));
  const float alt_sinir = ekran->WorkPos.y + ekran->WorkSize.y - yukseklik;
  const float ust = std::max(ekran->WorkPos.y, std::min(h.GetFloat(y.alt("y")), alt_sinir));
  ImGui::SetNextWindowPos(ImVec2(x, ust), ImGuiCond_Always);
}

// Inside the dialog's window: counts the centred frames and keeps the place and height it got.
void yeri_kaydet(const PencereYeri& y) {
  ImGuiStorage& h = *y.hafiza;
  const int ortalanan = h.GetInt(y.alt("ortalanan"), 0);
  if (ortalanan < PENCERE_YERLESME_KARESI) h.SetInt(y.alt("ortalanan"), ortalanan + 1);
  const ImVec2 konum = ImGui::GetWindowPos();
  h.SetFloat(y.alt("x"), konum.x);
  h.SetFloat(y.alt("y"), konum.y);
  h.SetFloat(y.alt("h"), ImGui::GetWindowHeight());
}

bool kapatma_istegi(const ImGuiWindow* pencere) {
  if (!en_ustteki_acilir_mi(pencere)) return false;
  if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) return true;
  if (!ImGui::IsMouseClicked(ImGuiMouseButton_Left)) return false;
  const ImVec2 sol_ust = pencere->Pos;
  const ImVec2 sag_alt(pencere->Pos.x + pencere->Size.x, pencere->Pos.y + pencere->Size.y);
  return !ImGui::IsMouseHoveringRect(sol_ust, sag_alt, false);
}

}  // namespace

bool modal_pencere_goster(ArayuzBaglami& ui, std::string_view kimlik, std::string_view baslik,
                          float genislik, const std::function<void()>& icerik) {
  const std::string ad(kimlik);
  if (!ImGui::IsPopupOpen(ad.c_str())) ImGui::OpenPopup(ad.c_str());
  // Every opening starts fresh: no field keeps an earlier opening's edit state, and the body is
  // scrolled to the top.
  const bool yeni = yeni_acilis_mi(kimlik);
  if (yeni) metin_durumunu_unut();
  const PencereYeri yer = pencere_yeri(kimlik);
  yeri_ayarla(yer, yeni);
  const float dis_genislik = genislik + 2 * ImGui::GetStyle().WindowPadding.x;
  ImGui::SetNextWindowSizeConstraints(ImVec2(dis_genislik, 0), ImVec2(dis_genislik, FLT_MAX));
  constexpr ImGuiWindowFlags bayraklar =
      ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
      ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings;
  bool kapat = false;
  if (ImGui::BeginPopupModal(ad.c_str(), nullptr, bayraklar)) {
    pencere_govdesi_ciz(ui, genislik, baslik, kimlik, [&] {
      if (yeni) ImGui::SetScrollY(0);
      icerik();
    });
    kapat = kapatma_istegi(ImGui::GetCurrentWindow());
    yeri_kaydet(yer);
    // The toast is drawn after the dialogs: it keeps clear of this one.
    const ImGuiWindow* w = ImGui::GetCurrentWindow();
    durum_mesaji_penceresi_ekle(durum_mesaji(), w->Pos.y, w->Pos.y + w->Size.y);
    ImGui::EndPopup();
  }
  return kapat;
}

bool pencere_gosteriliyor_mu() {
  // ImGui 1.86 keeps a modal on its popup stack after its owner stops drawing it; only one drawn
  // in the last frame counts.
  const ImGuiContext& g = *ImGui::GetCurrentContext();
  for (const ImGuiPopupData& p : g.OpenPopupStack) {
    const ImGuiWindow* w = p.Window;
    if (w && (w->Flags & ImGuiWindowFlags_Modal) && (w->WasActive || w->Active)) return true;
  }
  return false;
}

void pencere_govdesi_ciz(ArayuzBaglami& ui, float genislik, std::string_view baslik,
                         std::string_view kimlik, const std::function<void()>& icerik) {
  ImGui::PushFont(yazi_tipi(PENCERE_BASLIK_BOYUTU));
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + genislik);
  ImGui::TextUnformatted(baslik.data(), baslik.data() + baslik.size());
  ImGui::PopTextWrapPos();
  ImGui::PopFont();
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() + BASLIK_SONRASI_BOSLUK);

  ImGuiStorage* hafiza = ImGui::GetStateStorage();
  const ImGuiID anahtar = yukseklik_anahtari(kimlik);
  const float olculen = hafiza->GetFloat(anahtar, NAN);
  const float en_cok = EN_COK_YUKSEKLIK_ORANI * ImGui::GetMainViewport()->WorkSize.y;
  const float yukseklik = alan_yuksekligi(std::isnan(olculen) ? 0 : olculen, en_cok);
  ImGui::BeginChild("##govde", ImVec2(genislik, yukseklik), false);
  icerik();
  const ImGuiWindow* alan = ImGui::GetCurrentWindow();
  const float h = alan->DC.CursorMaxPos.y - alan->DC.CursorStartPos.y;
  ImGui::EndChild();
  if (std::isnan(olculen) || olculen != h) {
    hafiza->SetFloat(anahtar, h);
    ui.yenile();
  }
}
