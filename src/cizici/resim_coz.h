// Picture decoding: PNG, JPEG, WebP, GIF (first frame) and BMP/DIB to straight RGBA, the format
// told by the first bytes of the data and never by a file name.
//
// Pictures come from note files, from peers of a shared room, from files and from the clipboard,
// so none is trusted: the width and height are read from the header first, and a picture wider
// or taller than the limit is refused before any pixel buffer is allocated.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "cizici/resim.h"
#include "model/sonuc.h"

enum class ResimBicimi : uint8_t { Bilinmiyor, Png, Jpeg, Webp, Gif, Bmp };

// Why a picture could not be decoded. Taninmadi, BaslikOkunamadi and CokBuyuk are failures of
// opening the decoder (what the user sees as an unrecognised format); Acilamadi is a failure
// while the pixels are decoded (a truncated or damaged body).
enum class ResimHatasi : uint8_t { Taninmadi, BaslikOkunamadi, CokBuyuk, Acilamadi };

// The longest side accepted from outside. The program's own pictures are at most 1600 pixels.
inline constexpr uint32_t RESIM_EN_BUYUK_KENAR = 8192;

ResimBicimi resim_bicimi_bul(std::span<const uint8_t> veri);

// Decodes to RGBA with 8 bits per channel. A picture of width or height 0, or one with a side
// above en_buyuk_kenar, is refused.
Sonuc<RgbaResim, ResimHatasi> resim_coz(std::span<const uint8_t> veri,
                                         uint32_t en_buyuk_kenar = RESIM_EN_BUYUK_KENAR);
Sonuc<RgbaResim, ResimHatasi> resim_coz(std::string_view veri,
                                         uint32_t en_buyuk_kenar = RESIM_EN_BUYUK_KENAR);

// A device-independent bitmap without the "BM" file header (the clipboard's bitmap format):
// an info header of 40, 52, 56, 108 or 124 bytes, then masks and palette, then the pixels.
Sonuc<RgbaResim, ResimHatasi> dib_coz(std::span<const uint8_t> veri,
                                       uint32_t en_buyuk_kenar = RESIM_EN_BUYUK_KENAR);
