// Per-format decoders behind resim_coz. Each reads the header, checks the size against the
// limit with boyut_denetle, and only then allocates and decodes. Internal to cizici.
#pragma once

#include <cstdint>
#include <span>

#include "cizici/resim_coz.h"

using CozumSonucu = Sonuc<RgbaResim, ResimHatasi>;

// Nothing when the size is acceptable: both sides above 0, and the RGBA pixels within
// en_cok_bayt. Else the error to report.
inline std::optional<ResimHatasi> boyut_denetle(uint64_t genislik, uint64_t yukseklik,
                                                uint64_t en_cok_bayt) {
  if (genislik == 0 || yukseklik == 0) return ResimHatasi::BaslikOkunamadi;
  if (genislik > en_cok_bayt / 4 / yukseklik) return ResimHatasi::CokBuyuk;  // no overflow
  return std::nullopt;
}

inline bool vazgecildi_mi(const VazgecmeIsareti* v) {
  return v && v->load(std::memory_order_relaxed);
}

CozumSonucu png_coz(std::span<const uint8_t> veri, uint64_t en_cok_bayt);
// A PNG whose header png_coz has read and checked, w x h, decoded by libpng's full reader to what
// the simplified API gives for 8-bit RGBA. For 16-bit interlaced pictures, which the simplified
// API of libpng 1.6.39 as Debian 12 patches it reads wrongly.
CozumSonucu png_tam_okuyucuyla_coz(std::span<const uint8_t> veri, uint32_t w, uint32_t h);
CozumSonucu jpeg_coz(std::span<const uint8_t> veri, uint64_t en_cok_bayt,
                     const VazgecmeIsareti* vazgecildi = nullptr);
CozumSonucu webp_coz(std::span<const uint8_t> veri, uint64_t en_cok_bayt);
CozumSonucu gif_coz(std::span<const uint8_t> veri, uint64_t en_cok_bayt,
                    const VazgecmeIsareti* vazgecildi = nullptr);
CozumSonucu bmp_coz(std::span<const uint8_t> veri, uint64_t en_cok_bayt);
