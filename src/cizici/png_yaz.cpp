// PNG encoding through cairo's writer, which takes premultiplied ARGB32 and writes straight
// RGBA (un-premultiplying each pixel).
#include <cairo.h>

#include "cizici/kodlayicilar.h"

namespace {

cairo_status_t ekle(void* hedef, const unsigned char* veri, unsigned int boy) {
  static_cast<std::string*>(hedef)->append(reinterpret_cast<const char*>(veri), boy);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::optional<std::string> png_kodla(const PikselHaritasi& harita) {
  if (!piksel_haritasi_gecerli(harita)) return std::nullopt;
  // cairo only reads the pixels of a source surface it writes out.
  auto* veri = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(harita.pikseller.data()));
  cairo_surface_t* yuzey = cairo_image_surface_create_for_data(
      veri, CAIRO_FORMAT_ARGB32, static_cast<int>(harita.genislik),
      static_cast<int>(harita.yukseklik), static_cast<int>(harita.genislik * 4));
  std::string png;
  const cairo_status_t durum = cairo_surface_write_to_png_stream(yuzey, ekle, &png);
  cairo_surface_destroy(yuzey);
  if (durum != CAIRO_STATUS_SUCCESS) return std::nullopt;
  return png;
}
