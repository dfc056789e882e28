#include "tuval/zemin_deseni.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t KAGIT_ACIK = 0xFFFFFDF7, KAGIT_KOYU = 0xFF1E1F22;
constexpr uint32_t CIZGI_ACIK = 0xFFD5DFEA, CIZGI_KOYU = 0xFF333840;
constexpr uint32_t KENAR_ACIK = 0xFFF1B5B5, KENAR_KOYU = 0xFF5A3336;
constexpr uint32_t NOKTA_ACIK = 0xFFB8C4D1, NOKTA_KOYU = 0xFF484E58;
constexpr float DESEN_EN_AZ = 7;   // points of spacing below which no pattern is drawn
constexpr float NOKTA_EN_AZ = 12;  // points of spacing below which no dots are drawn

// The first pattern offset inside the canvas: pan modulo spacing, made non-negative.
float desen_kaymasi(float kaydirma, float s) { return std::fmod(std::fmod(kaydirma, s) + s, s); }

void yatay_cizgiler(const Kutu& a, float oy, float s, uint32_t renk, ZeminDeseni& d) {
  const float h = kutu_yuksekligi(a);
  for (int k = 0; oy + k * s < h; ++k) {
    const float y = a.y0 + oy + k * s;
    d.cizgiler.push_back({{a.x0, y}, {a.x1, y}, renk});
  }
}

void dikey_cizgiler(const Kutu& a, float ox, float s, uint32_t renk, ZeminDeseni& d) {
  const float w = kutu_genisligi(a);
  for (int k = 0; ox + k * s < w; ++k) {
    const float x = a.x0 + ox + k * s;
    d.cizgiler.push_back({{x, a.y0}, {x, a.y1}, renk});
  }
}

void noktalar(const Tuval& t, Konum o, float s, ZeminDeseni& d) {
  const Kutu& a = t.alan;
  d.nokta_yaricapi = std::clamp(2.5f * t.yakinlik, 2.0f, 4.0f) / 2;
  d.nokta_rengi = t.koyu ? NOKTA_KOYU : NOKTA_ACIK;
  for (int j = 0; o.y + j * s < kutu_yuksekligi(a); ++j) {
    for (int i = 0; o.x + i * s < kutu_genisligi(a); ++i) {
      d.noktalar.push_back({a.x0 + o.x + i * s, a.y0 + o.y + j * s});
    }
  }
}

}  // namespace

ZeminDeseni zemin_deseni_hesapla(const Tuval& t) {
  ZeminDeseni d;
  d.dolgu = t.koyu ? KAGIT_KOYU : KAGIT_ACIK;
  const float s = ZEMIN_ARALIGI * t.yakinlik;
  if (t.zemin == Zemin::DUZ || !(s >= DESEN_EN_AZ)) return d;
  const Kutu& a = t.alan;
  const Konum o = {desen_kaymasi(t.kaydirma.x, s), desen_kaymasi(t.kaydirma.y, s)};
  const uint32_t renk = t.koyu ? CIZGI_KOYU : CIZGI_ACIK;
  switch (t.zemin) {
    case Zemin::CIZGILI: {
      yatay_cizgiler(a, o.y, s, renk, d);
      const float m = t.kaydirma.x + KENAR_CIZGISI_X * t.yakinlik;
      if (m >= 0 && m <= kutu_genisligi(a)) {
        const uint32_t kenar = t.koyu ? KENAR_KOYU : KENAR_ACIK;
        d.cizgiler.push_back({{a.x0 + m, a.y0}, {a.x0 + m, a.y1}, kenar});
      }
      break;
    }
    case Zemin::KARELI:
      yatay_cizgiler(a, o.y, s, renk, d);
      dikey_cizgiler(a, o.x, s, renk, d);
      break;
    case Zemin::NOKTALI:
      if (s >= NOKTA_EN_AZ) noktalar(t, o, s, d);
      break;
    case Zemin::DUZ: break;
  }
  return d;
}
