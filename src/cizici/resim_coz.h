// Picture decoding: PNG, JPEG, WebP, GIF (first frame) and BMP/DIB to straight RGBA, the format
// told by the first bytes of the data and never by a file name.
//
// Pictures come from note files, from peers of a shared room, from files and from the clipboard,
// so none is trusted: the width and height are read from the header first, and a picture whose
// pixels would pass the limit is refused before any pixel buffer is allocated.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string_view>

#include "cizici/resim.h"
#include "model/sonuc.h"

enum class ResimBicimi : uint8_t { Bilinmiyor, Png, Jpeg, Webp, Gif, Bmp };

// Why a picture could not be decoded. Taninmadi, BaslikOkunamadi and CokBuyuk are failures of
// opening the decoder (what the user sees as an unrecognised format); Acilamadi is a failure
// while the pixels are decoded (a truncated or damaged body, or one that asks for more work than
// a picture of its size may: see JPEG_EN_COK_TARAMA). Vazgecildi: the caller gave up on the
// picture while it was decoded; it says nothing about the picture.
enum class ResimHatasi : uint8_t { Taninmadi, BaslikOkunamadi, CokBuyuk, Acilamadi, Vazgecildi };

// Set (from any thread) when nobody waits for a decoding any more: the decoder stops at its next
// check, between scans and rows of a JPEG, between rows of a GIF frame, and before the pixels
// of the other formats (whose work is bounded by their size alone).
using VazgecmeIsareti = std::atomic<bool>;

// The codecs' memory limit for one picture: the bytes of its decoded RGBA pixels, 4 a pixel
// (134,217,728 pixels, such as 16384 x 8192). No side is limited by itself: a panorama as wide as
// its format allows is taken when its pixels fit. The program's own pictures are at most 1600
// pixels on a side.
inline constexpr uint64_t RESIM_EN_COK_BAYT = uint64_t{512} << 20;

ResimBicimi resim_bicimi_bul(std::span<const uint8_t> veri);

// A progressive JPEG may repeat its scans without end, each one a pass over the coefficients of
// the components it codes (an 8192 x 8192 picture of 13,980 scans in 210 KB takes more than ten
// minutes of CPU). Successive approximation codes each coefficient at most 14 times when its
// scans keep their order (first with Ah = 0, then each bit once), so those codings are bounded by
// the format and not counted: an encoder may split the bands and bits as it likes. Counted are
// the codings out of that order (a scan repeated, a bit refined again), one coefficient in each
// block of the component, and the walk over the blocks that every scan makes, JPEG_BLOK_ZIYARETI
// coefficients a block (a DC scan or an AC scan of one coefficient still visits every block;
// arithmetic coding has no run of empty blocks to skip them). A JPEG is refused (Acilamadi) once
// it has more scans than JPEG_EN_COK_TARAMA, or once what is counted exceeds JPEG_EN_COK_GECIS
// passes over all its coefficients, plus JPEG_KATSAYI_PAYI coefficients so that small pictures
// are held to the scan count alone. That admits 80 scans over each component (a script with a
// scan for every coefficient, the most an encoder writes, has 64), or a few repeats. A block
// visit costs up to about 40 ns and a coding about 2 ns, so the bound, with the codings in order,
// is a few seconds of decoding for the largest picture.
inline constexpr int JPEG_EN_COK_TARAMA = 500;
inline constexpr uint64_t JPEG_EN_COK_GECIS = 10;
inline constexpr uint64_t JPEG_BLOK_ZIYARETI = 8;
inline constexpr uint64_t JPEG_KATSAYI_PAYI = uint64_t{1} << 22;

// Decodes to RGBA with 8 bits per channel. A picture of width or height 0, or one whose RGBA
// pixels would take more than en_cok_bayt bytes, is refused. `vazgecildi`, when given, is polled
// while decoding.
Sonuc<RgbaResim, ResimHatasi> resim_coz(std::span<const uint8_t> veri,
                                         uint64_t en_cok_bayt = RESIM_EN_COK_BAYT,
                                         const VazgecmeIsareti* vazgecildi = nullptr);
Sonuc<RgbaResim, ResimHatasi> resim_coz(std::string_view veri,
                                         uint64_t en_cok_bayt = RESIM_EN_COK_BAYT,
                                         const VazgecmeIsareti* vazgecildi = nullptr);

// A device-independent bitmap without the "BM" file header (the clipboard's bitmap format):
// an OS/2 core header of 12 bytes or an info header of 40, 52, 56, 108 or 124 bytes, then masks
// and palette, then the pixels, uncompressed or run-length coded (RLE8, RLE4).
Sonuc<RgbaResim, ResimHatasi> dib_coz(std::span<const uint8_t> veri,
                                       uint64_t en_cok_bayt = RESIM_EN_COK_BAYT);
