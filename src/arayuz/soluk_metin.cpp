#include "arayuz/soluk_metin.h"

#include <algorithm>
#include <cmath>

#include "cizim/sayi.h"

namespace {

uint8_t kanal_bayti(float f) {
  const double d = std::round(std::clamp(static_cast<double>(f), 0.0, 1.0) * 255.0);
  return tamsayiya_cevir<uint8_t>(d);
}

}  // namespace

OncedenCarpilmisRenk renk_soldur(OncedenCarpilmisRenk r, OncedenCarpilmisRenk t) {
  const uint8_t a = r[3];
  if (a == 0) return {static_cast<uint8_t>(r[0] / 2), static_cast<uint8_t>(r[1] / 2),
                      static_cast<uint8_t>(r[2] / 2), 0};
  OncedenCarpilmisRenk s = r;
  const int bolen = a < 170 ? 510 / a : 2;
  for (size_t i = 0; i < 3; ++i) s[i] = static_cast<uint8_t>(r[i] / 2 + t[i] / bolen);
  if (a < 170) s[3] = static_cast<uint8_t>(a / 2);
  return s;
}

OncedenCarpilmisRenk onceden_carp(const ImVec4& d) {
  const float a = std::clamp(d.w, 0.0f, 1.0f);
  return {kanal_bayti(d.x * a), kanal_bayti(d.y * a), kanal_bayti(d.z * a), kanal_bayti(a)};
}

ImVec4 carpimi_coz(OncedenCarpilmisRenk r) {
  if (r[3] == 0) return ImVec4(0, 0, 0, 0);
  const float a = r[3] / 255.0f;
  auto kanal = [&](uint8_t c) { return std::min(1.0f, c / 255.0f / a); };
  return ImVec4(kanal(r[0]), kanal(r[1]), kanal(r[2]), a);
}

double karsitlik_orani(const ImVec4& a, const ImVec4& b) {
  auto parlaklik = [](const ImVec4& r) {
    auto kanal = [](float c) {
      const double d = std::clamp(static_cast<double>(c), 0.0, 1.0);
      return d <= 0.04045 ? d / 12.92 : std::pow((d + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * kanal(r.x) + 0.7152 * kanal(r.y) + 0.0722 * kanal(r.z);
  };
  const double la = parlaklik(a);
  const double lb = parlaklik(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

RenkliMetin soluk_metin_olustur(std::string metin) {
  const ImGuiStyle& stil = ImGui::GetStyle();
  const ImVec4 yazi = stil.Colors[ImGuiCol_Text];
  ImVec4 renk = carpimi_coz(renk_soldur(onceden_carp(yazi),
                                        onceden_carp(stil.Colors[ImGuiCol_WindowBg])));
  // Half-way grey reads at about 3.9:1 on the light style's window: it goes toward the text
  // colour in steps of 1/32 of the way until both backgrounds give the least contrast.
  const ImVec4 yeni = renk;
  for (int adim = 1; adim <= 32; ++adim) {
    const bool yeter = karsitlik_orani(renk, stil.Colors[ImGuiCol_WindowBg]) >=
                           SOLUK_EN_AZ_KARSITLIK &&
                       karsitlik_orani(renk, stil.Colors[ImGuiCol_PopupBg]) >=
                           SOLUK_EN_AZ_KARSITLIK;
    if (yeter) break;
    const float t = adim / 32.0f;
    renk = ImVec4(yeni.x + (yazi.x - yeni.x) * t, yeni.y + (yazi.y - yeni.y) * t,
                  yeni.z + (yazi.z - yeni.z) * t, yeni.w + (yazi.w - yeni.w) * t);
  }
  return RenkliMetin{std::move(metin), renk};
}

void renkli_etiket_ciz(const RenkliMetin& m) {
  ImGui::PushStyleColor(ImGuiCol_Text, m.renk);
  ImGui::PushTextWrapPos(0.0f);
  ImGui::TextUnformatted(m.metin.c_str());
  ImGui::PopTextWrapPos();
  ImGui::PopStyleColor();
}
