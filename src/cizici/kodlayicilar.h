// Picture encoders and the resampler: baseline JPEG with a quality, PNG of a pixmap, and
// triangle-filter resizing of an RGBA picture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "cizici/resim.h"

// A baseline JFIF JPEG of 8-bit RGB pixels (3 bytes per pixel, rows without gaps) at quality
// 1..100 (libjpeg's scaling of the standard quantisation tables; values outside are clamped).
// Nothing when the sizes are 0, the buffer is short, or the encoder fails.
std::optional<std::string> jpeg_kodla(std::span<const uint8_t> rgb, uint32_t genislik,
                                      uint32_t yukseklik, int kalite);

// PNG of a pixmap with 8-bit RGBA pixels and straight alpha (libpng; unfiltered rows, zlib's
// fastest level), compressed in one pass. Nothing when the pixmap is empty or not valid, or libpng fails.
std::optional<std::string> png_kodla(const PikselHaritasi& harita);

// The PNG of the pixmap written to `yol`, the PNG export of a note: written beside it and then
// renamed over it (disa_aktarim_dosyasi_yaz), so a failed write leaves a file that was there whole. The error's text when the encoding ("PNG kodlanamadı") or the write
// fails; nothing on success.
std::optional<std::string> png_dosyasi_yaz(const PikselHaritasi& harita,
                                           const std::filesystem::path& yol);

// The picture resized to (genislik, yukseklik) with a triangle (linear) filter, rows and columns
// separately, alpha-weighted so transparent pixels do not darken their neighbours. Nothing for
// an empty source or target size, or a short buffer.
std::optional<RgbaResim> resim_yeniden_ornekle(const RgbaResim& kaynak, uint32_t genislik,
                                               uint32_t yukseklik);
