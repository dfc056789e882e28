// WebP through libwebp's one-shot decoder into a buffer of our own.
#include <webp/decode.h>

#include "cizici/cozucu_ic.h"

namespace {

// A lossy (VP8) key frame codes the prediction modes of every 16 x 16 macroblock with fixed
// probabilities that cost at least about 3 bits per macroblock together; we ask one bit, so a
// byte of data gives at most 8 macroblocks. Lossless (VP8L) data has no such floor: a prefix
// code of a single symbol takes no bits, and 34 bytes make a genuine 8192 x 8192 flat picture.
constexpr uint64_t VP8_BLOK_PER_BAYT = 8;

bool webp_verisi_yeterli(const WebPBitstreamFeatures& f, size_t bayt) {
  if (f.format != 1) return true;  // 1: lossy; lossless or mixed have no floor
  const uint64_t bloklar = (uint64_t(f.width) + 15) / 16 * ((uint64_t(f.height) + 15) / 16);
  return bloklar <= uint64_t{bayt} * VP8_BLOK_PER_BAYT;
}

}  // namespace

CozumSonucu webp_coz(std::span<const uint8_t> veri, uint32_t en_buyuk_kenar) {
  WebPBitstreamFeatures f;
  if (WebPGetFeatures(veri.data(), veri.size(), &f) != VP8_STATUS_OK)
    return Hata{ResimHatasi::BaslikOkunamadi};
  const int genislik = f.width, yukseklik = f.height;
  if (genislik <= 0 || yukseklik <= 0) return Hata{ResimHatasi::BaslikOkunamadi};
  if (auto h = boyut_denetle(static_cast<uint32_t>(genislik), static_cast<uint32_t>(yukseklik),
                             en_buyuk_kenar))
    return Hata{*h};
  // libwebp's simple decoder refuses animation; known from the header, before any buffer.
  if (f.has_animation || !webp_verisi_yeterli(f, veri.size())) return Hata{ResimHatasi::Acilamadi};
  RgbaResim sonuc;
  sonuc.genislik = static_cast<uint32_t>(genislik);
  sonuc.yukseklik = static_cast<uint32_t>(yukseklik);
  const size_t satir = static_cast<size_t>(sonuc.genislik) * 4;
  sonuc.pikseller.resize(satir * sonuc.yukseklik);
  if (!WebPDecodeRGBAInto(veri.data(), veri.size(), sonuc.pikseller.data(),
                          sonuc.pikseller.size(), static_cast<int>(satir)))
    return Hata{ResimHatasi::Acilamadi};
  return sonuc;
}
