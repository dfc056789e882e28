// Resampling through stb_image_resize; this file holds its one implementation.
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image_resize.h>
#pragma GCC diagnostic pop

#include <climits>

#include "cizici/kodlayicilar.h"

std::optional<RgbaResim> resim_yeniden_ornekle(const RgbaResim& kaynak, uint32_t genislik,
                                               uint32_t yukseklik) {
  const size_t adet = static_cast<size_t>(kaynak.genislik) * kaynak.yukseklik;
  if (adet == 0 || kaynak.pikseller.size() / 4 < adet || genislik == 0 || yukseklik == 0)
    return std::nullopt;
  // stb_image_resize takes int sizes and strides.
  constexpr uint32_t sinir = INT_MAX / 4;
  if (kaynak.genislik > sinir || kaynak.yukseklik > sinir || genislik > sinir || yukseklik > sinir)
    return std::nullopt;
  RgbaResim hedef;
  hedef.genislik = genislik;
  hedef.yukseklik = yukseklik;
  hedef.pikseller.resize(static_cast<size_t>(genislik) * yukseklik * 4);
  const int tamam = stbir_resize_uint8_generic(
      kaynak.pikseller.data(), static_cast<int>(kaynak.genislik),
      static_cast<int>(kaynak.yukseklik), static_cast<int>(kaynak.genislik * 4),
      hedef.pikseller.data(), static_cast<int>(genislik),
      static_cast<int>(yukseklik), static_cast<int>(genislik * 4), 4, 3, 0, STBIR_EDGE_CLAMP,
      STBIR_FILTER_TRIANGLE, STBIR_COLORSPACE_LINEAR, nullptr);
  if (!tamam) return std::nullopt;
  return hedef;
}
