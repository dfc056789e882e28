// Dark-theme ink: an HSL lightness inversion of dark colours, computed once per colour.
#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "cizici/oge_ciz.h"
#include "cizim/sayi.h"

namespace {

struct KoyuRenkOnbellegi {
  std::mutex kilit;
  std::unordered_map<uint32_t, uint32_t> renkler;
};

// KOYU_RENK_ONBELLEGI: made on first use and never destroyed, since detached threads may still
// draw while the process ends.
KoyuRenkOnbellegi& koyu_renk_onbellegi() {
  static auto* o = new KoyuRenkOnbellegi;
  return *o;
}

uint32_t kanal_yuvarla(double v) {
  return static_cast<uint32_t>(std::clamp(tamsayiya_cevir<int32_t>(std::round(v * 255.0)), 0, 255));
}

uint32_t koyu_rengi_hesapla(uint32_t a) {
  const double r = ((a >> 16) & 0xFF) / 255.0, g = ((a >> 8) & 0xFF) / 255.0;
  const double b = (a & 0xFF) / 255.0;
  const double en_buyuk = std::max({r, g, b}), en_kucuk = std::min({r, g, b});
  const double l = (en_buyuk + en_kucuk) / 2;
  if (l >= 0.5) return a;
  double ton = 0, doygunluk = 0;
  if (en_buyuk != en_kucuk) {
    const double ch = en_buyuk - en_kucuk;
    double h;
    if (en_buyuk == r) h = std::fmod((g - b) / ch, 6.0);
    else if (en_buyuk == g) h = (b - r) / ch + 2;
    else h = (r - g) / ch + 4;
    ton = 60 * h + 360;
    doygunluk = ch / (1 - std::abs(2 * l - 1));
  }
  const double l2 = 1 - l;
  const double ch2 = (1 - std::abs(2 * l2 - 1)) * doygunluk;
  const double h = std::fmod(ton, 360.0) / 60;
  const double x = ch2 * (1 - std::abs(std::fmod(h, 2.0) - 1));
  double k[3];
  switch (tamsayiya_cevir<int>(std::floor(h))) {
    case 0: k[0] = ch2, k[1] = x, k[2] = 0; break;
    case 1: k[0] = x, k[1] = ch2, k[2] = 0; break;
    case 2: k[0] = 0, k[1] = ch2, k[2] = x; break;
    case 3: k[0] = 0, k[1] = x, k[2] = ch2; break;
    case 4: k[0] = x, k[1] = 0, k[2] = ch2; break;
    default: k[0] = ch2, k[1] = 0, k[2] = x; break;
  }
  const double m = l2 - ch2 / 2;
  return (a & 0xFF000000u) | kanal_yuvarla(k[0] + m) << 16 | kanal_yuvarla(k[1] + m) << 8 |
         kanal_yuvarla(k[2] + m);
}

}  // namespace

uint32_t koyu_tema_rengi_bul(uint32_t argb) {
  auto& o = koyu_renk_onbellegi();
  {
    std::lock_guard kilit(o.kilit);
    if (auto it = o.renkler.find(argb); it != o.renkler.end()) return it->second;
  }
  // Computed without the lock: two threads may compute the same colour; both store one value.
  const uint32_t sonuc = koyu_rengi_hesapla(argb);
  std::lock_guard kilit(o.kilit);
  o.renkler[argb] = sonuc;
  return sonuc;
}
