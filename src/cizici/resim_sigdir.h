// Picture fitting: a picture from a file or the clipboard turned into the JPEG text a picture
// item carries, bounded in pixels (1600 on the longer side at most) and in bytes (190000).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "cizici/resim.h"
#include "model/sonuc.h"

struct SigdirilmisResim {
  std::string gorsel;      // the JPEG bytes in padded standard base64
  uint32_t genislik = 0;   // size of the JPEG in pixels
  uint32_t yukseklik = 0;
};

inline constexpr uint32_t SIGDIRMA_ILK_KENAR = 1600;
inline constexpr uint32_t SIGDIRMA_SON_KENAR = 267;  // the side is shrunk again only from here up
inline constexpr size_t SIGDIRMA_EN_COK_BAYT = 190000;
inline constexpr int SIGDIRMA_KALITELERI[] = {85, 75, 65, 55};

// Encodes RGB pixels (3 bytes each) at a JPEG quality; nothing on failure.
using JpegKodlayici = std::function<std::optional<std::string>(
    std::span<const uint8_t> rgb, uint32_t genislik, uint32_t yukseklik, int kalite)>;

// Longest sides 1600, 1200, 900, ... (three quarters each time) while the JPEG at qualities
// 85, 75, 65 and 55 stays above 190000 bytes; each try resamples the input anew (triangle
// filter) and flattens it onto white. Errors: "Resim boş" for a side of 0 (or a buffer
// shorter than the size says), "Resim sığdırılamadı" when even the side 213 at quality 55 is
// too large.
// Pure; runs on a worker thread.
Sonuc<SigdirilmisResim> resim_sigdir(const RgbaResim& resim);

// The same with the encoder given: the seam through which tests drive the size loop.
Sonuc<SigdirilmisResim> resim_sigdir(const RgbaResim& resim, const JpegKodlayici& kodlayici);

// The size of one try with longest side `kenar`: scale min(1, kenar / longer side) in single
// precision, each side rounded half away from zero, at least 1.
struct ResimBoyutu {
  uint32_t genislik = 0;
  uint32_t yukseklik = 0;
};
ResimBoyutu sigdirma_boyutu_hesapla(uint32_t genislik, uint32_t yukseklik, uint32_t kenar);

// A pixel of straight RGBA flattened onto white: each channel c with alpha a becomes
// (a * c + (255 - a) * 255) / 255, truncated.
constexpr uint8_t beyaza_duzlestir(uint8_t c, uint8_t a) {
  return static_cast<uint8_t>((a * c + (255 - a) * 255) / 255);
}
