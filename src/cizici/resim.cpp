#include "cizici/resim.h"

#include <new>

std::optional<PikselHaritasi> piksel_haritasi_olustur(uint32_t genislik, uint32_t yukseklik) {
  if (genislik == 0 || yukseklik == 0) return std::nullopt;
  if (genislik > PIKSEL_HARITASI_EN_BUYUK_KENAR || yukseklik > PIKSEL_HARITASI_EN_BUYUK_KENAR)
    return std::nullopt;
  PikselHaritasi h;
  h.genislik = genislik;
  h.yukseklik = yukseklik;
  try {
    h.pikseller.assign(static_cast<size_t>(genislik) * yukseklik, 0u);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  return h;
}

bool piksel_haritasi_gecerli(const PikselHaritasi& h) {
  return h.genislik > 0 && h.yukseklik > 0 && h.genislik <= PIKSEL_HARITASI_EN_BUYUK_KENAR &&
         h.yukseklik <= PIKSEL_HARITASI_EN_BUYUK_KENAR &&
         h.pikseller.size() >= static_cast<size_t>(h.genislik) * h.yukseklik;
}

std::optional<PikselHaritasi> rgba_resmini_carp(const RgbaResim& resim) {
  const size_t adet = static_cast<size_t>(resim.genislik) * resim.yukseklik;
  if (adet == 0 || resim.pikseller.size() / 4 < adet) return std::nullopt;
  auto h = piksel_haritasi_olustur(resim.genislik, resim.yukseklik);
  if (!h) return std::nullopt;
  const uint8_t* p = resim.pikseller.data();
  for (size_t i = 0; i < adet; ++i, p += 4) {
    uint32_t r = p[0], g = p[1], b = p[2];
    const uint32_t a = p[3];
    if (a < 255) {
      r = r * a / 255;
      g = g * a / 255;
      b = b * a / 255;
    }
    h->pikseller[i] = (a << 24) | (r << 16) | (g << 8) | b;
  }
  return h;
}

uint32_t piksel_al(const PikselHaritasi& harita, uint32_t x, uint32_t y) {
  if (x >= harita.genislik || y >= harita.yukseklik) return 0;
  return harita.pikseller[static_cast<size_t>(y) * harita.genislik + x];
}
