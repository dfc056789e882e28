#include "arayuz/durum_mesaji.h"

#include <algorithm>
#include <utility>

#include <imgui.h>

#include "arayuz/arayuz_baglami.h"

namespace {

constexpr float DURUM_ALT_BOSLUGU = 150;  // points from the window's bottom edge
constexpr float DURUM_KENAR_PAYI = 12;
constexpr float DURUM_EN_GENIS = 460;
constexpr float ENGEL_ARALIGI = 8;  // points between the toast and a control below it

std::chrono::nanoseconds gecen_sure(MonotonAn an, MonotonAn simdi) {
  return std::max(simdi - an, std::chrono::steady_clock::duration::zero());
}

}  // namespace

DurumMesaji& durum_mesaji() {
  static DurumMesaji& m = *new DurumMesaji;
  return m;
}

void durum_goster(std::string metin) {
  const MonotonAn an = std::chrono::steady_clock::now();
  {
    auto& m = durum_mesaji();
    std::lock_guard kilit(m.kilit);
    m.deger = DurumKaydi{std::move(metin), an};
  }
  ekrani_yenile();
}

void durum_metni_goster(std::string_view metin) { durum_goster(std::string(metin)); }

void kaydedilemedi_goster(const std::error_code& hata) {
  if (hata) durum_goster("Kaydedilemedi: " + hata.message());
}

std::optional<GosterilenDurum> durum_mesaji_oku(DurumMesaji& m, MonotonAn simdi) {
  std::optional<DurumKaydi> kopya;
  {
    std::lock_guard kilit(m.kilit);
    kopya = m.deger;
  }
  if (!kopya) return std::nullopt;
  const auto gecen = gecen_sure(kopya->an, simdi);
  if (gecen < DURUM_SURESI) return GosterilenDurum{std::move(kopya->metin), kopya->an};
  std::lock_guard kilit(m.kilit);
  if (m.deger && m.deger->an == kopya->an) m.deger.reset();
  return std::nullopt;
}

void durum_etiketi_ciz(std::string_view metin) {
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + DURUM_EN_GENIS);
  ImGui::TextUnformatted(metin.data(), metin.data() + metin.size());
  ImGui::PopTextWrapPos();
}

void durum_mesaji_engeli_ekle(DurumMesaji& m, float ust_kenar) {
  m.engel_ustu = std::min(m.engel_ustu.value_or(ust_kenar), ust_kenar);
}

void durum_mesaji_penceresi_ekle(DurumMesaji& m, float ust, float alt) {
  m.pencere_dikey = std::pair(ust, alt);
}

namespace {

// The toast's bottom edge moved off a dialog spanning `pencere`, for a toast `yukseklik` high.
float pencereden_kacir(float alt, float yukseklik, std::pair<float, float> pencere,
                       const ImGuiViewport& ekran) {
  const auto [p_ust, p_alt] = pencere;
  if (alt <= p_ust || alt - yukseklik >= p_alt) return alt;  // clear of it already
  const float ekran_ust = ekran.WorkPos.y;
  const float ekran_alt = ekran.WorkPos.y + ekran.WorkSize.y;
  if (p_alt + ENGEL_ARALIGI + yukseklik <= ekran_alt - ENGEL_ARALIGI)
    return p_alt + ENGEL_ARALIGI + yukseklik;
  if (p_ust - ENGEL_ARALIGI - yukseklik >= ekran_ust + ENGEL_ARALIGI) return p_ust - ENGEL_ARALIGI;
  return alt;
}

}  // namespace

void durum_mesaji_ciz(ArayuzBaglami& ui, DurumMesaji& m, MonotonAn simdi, MonotonAn (*saat)()) {
  const std::optional<float> engel = std::exchange(m.engel_ustu, std::nullopt);
  const auto pencere = std::exchange(m.pencere_dikey, std::nullopt);
  const auto durum = durum_mesaji_oku(m, simdi);
  if (!durum) return;
  const ImGuiViewport* ekran = ImGui::GetMainViewport();
  float alt = ekran->WorkPos.y + ekran->WorkSize.y - DURUM_ALT_BOSLUGU;
  // Never higher than the usual distance from the top, so the toast stays on the screen.
  if (engel) {
    alt = std::max(std::min(alt, *engel - ENGEL_ARALIGI), ekran->WorkPos.y + DURUM_ALT_BOSLUGU);
  }
  if (pencere) {
    const float yukseklik =
        ImGui::CalcTextSize(durum->metin.data(), durum->metin.data() + durum->metin.size(), false,
                            DURUM_EN_GENIS)
            .y +
        2 * DURUM_KENAR_PAYI;
    alt = pencereden_kacir(alt, yukseklik, *pencere, *ekran);
  }
  const ImVec2 konum(ekran->WorkPos.x + ekran->WorkSize.x * 0.5f, alt);
  ImGui::SetNextWindowPos(konum, ImGuiCond_Always, ImVec2(0.5f, 1.0f));
  const ImGuiStyle& stil = ImGui::GetStyle();
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(DURUM_KENAR_PAYI, DURUM_KENAR_PAYI));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, stil.PopupRounding);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, stil.PopupBorderSize);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, stil.Colors[ImGuiCol_PopupBg]);
  constexpr ImGuiWindowFlags bayraklar =
      ImGuiWindowFlags_Tooltip | ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
      ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
      ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
  if (ImGui::Begin("##durum_mesaji", nullptr, bayraklar)) durum_etiketi_ciz(durum->metin);
  ImGui::End();
  ImGui::PopStyleColor();
  ImGui::PopStyleVar(3);
  const auto gecen =
      std::min<std::chrono::nanoseconds>(gecen_sure(durum->an, saat()), DURUM_SURESI);
  ui.yenile_sonra(std::chrono::ceil<std::chrono::milliseconds>(DURUM_SURESI - gecen));
}
