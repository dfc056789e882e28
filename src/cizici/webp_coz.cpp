// WebP through libwebp's one-shot decoder into a buffer of our own.
#include <webp/decode.h>

#include "cizici/cozucu_ic.h"

CozumSonucu webp_coz(std::span<const uint8_t> veri, uint32_t en_buyuk_kenar) {
  int genislik = 0, yukseklik = 0;
  if (!WebPGetInfo(veri.data(), veri.size(), &genislik, &yukseklik))
    return Hata{ResimHatasi::BaslikOkunamadi};
  if (genislik <= 0 || yukseklik <= 0) return Hata{ResimHatasi::BaslikOkunamadi};
  if (auto h = boyut_denetle(static_cast<uint32_t>(genislik), static_cast<uint32_t>(yukseklik),
                             en_buyuk_kenar))
    return Hata{*h};
  RgbaResim sonuc;
  sonuc.genislik = static_cast<uint32_t>(genislik);
  sonuc.yukseklik = static_cast<uint32_t>(yukseklik);
  const size_t satir = static_cast<size_t>(sonuc.genislik) * 4;
  sonuc.pikseller.resize(satir * sonuc.yukseklik);
  // Animated files pass the header check but are refused here (libwebp's simple decoder does
  // not do animation).
  if (!WebPDecodeRGBAInto(veri.data(), veri.size(), sonuc.pikseller.data(),
                          sonuc.pikseller.size(), static_cast<int>(satir)))
    return Hata{ResimHatasi::Acilamadi};
  return sonuc;
}
