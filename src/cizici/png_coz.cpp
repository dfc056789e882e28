// PNG through libpng's simplified API, which handles every colour type, bit depth, palette and
// transparency chunk and converts to 8-bit RGBA.
#include <png.h>

#include <cstring>

#include "cizici/cozucu_ic.h"

CozumSonucu png_coz(std::span<const uint8_t> veri, uint32_t en_buyuk_kenar) {
  png_image resim;
  std::memset(&resim, 0, sizeof resim);
  resim.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&resim, veri.data(), veri.size()))
    return Hata{ResimHatasi::BaslikOkunamadi};
  if (auto h = boyut_denetle(resim.width, resim.height, en_buyuk_kenar)) {
    png_image_free(&resim);
    return Hata{*h};
  }
  resim.format = PNG_FORMAT_RGBA;
  RgbaResim sonuc;
  sonuc.genislik = resim.width;
  sonuc.yukseklik = resim.height;
  try {
    sonuc.pikseller.resize(static_cast<size_t>(resim.width) * resim.height * 4);
  } catch (...) {
    png_image_free(&resim);
    throw;
  }
  if (!png_image_finish_read(&resim, nullptr, sonuc.pikseller.data(), 0, nullptr)) {
    png_image_free(&resim);
    return Hata{ResimHatasi::Acilamadi};
  }
  return sonuc;
}
