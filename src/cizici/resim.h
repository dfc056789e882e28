// Picture buffers of the renderer and the codecs.
//
// RgbaResim is what the decoders produce and picture fitting takes: straight (not premultiplied)
// alpha, bytes R, G, B, A per pixel, rows without gaps. PikselHaritasi is what the renderer draws
// into: one 32-bit word per pixel holding premultiplied 0xAARRGGBB, which is cairo's ARGB32
// layout, so a pixmap is handed to cairo without copying. On little-endian machines its bytes
// run B, G, R, A (upload to a texture as BGRA).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct RgbaResim {
  uint32_t genislik = 0;
  uint32_t yukseklik = 0;
  std::vector<uint8_t> pikseller;  // genislik * yukseklik * 4 bytes
};

struct PikselHaritasi {
  uint32_t genislik = 0;
  uint32_t yukseklik = 0;
  std::vector<uint32_t> pikseller;  // genislik * yukseklik words, premultiplied 0xAARRGGBB
};

// The largest side cairo 1.16 can hold in an image surface. A pixmap with a longer side cannot
// be drawn into; drawing into it does nothing.
inline constexpr uint32_t PIKSEL_HARITASI_EN_BUYUK_KENAR = 32767;

// Whether cairo can draw into or read the pixmap: no side 0 or above the limit, and a buffer
// holding every pixel.
bool piksel_haritasi_gecerli(const PikselHaritasi& h);

// A transparent (all zero) pixmap, or nothing when a side is 0 or longer than
// PIKSEL_HARITASI_EN_BUYUK_KENAR, or when the memory cannot be had.
std::optional<PikselHaritasi> piksel_haritasi_olustur(uint32_t genislik, uint32_t yukseklik);

// Premultiplies every pixel whose alpha is below 255: each colour channel becomes
// channel * alpha / 255, truncated. Nothing for an empty picture or one whose buffer is short.
std::optional<PikselHaritasi> rgba_resmini_carp(const RgbaResim& resim);

// The pixel at (x, y); 0 outside the pixmap. For tests and probes.
uint32_t piksel_al(const PikselHaritasi& harita, uint32_t x, uint32_t y);
