// PNG encoding with libpng's simplified writer: always 8-bit RGBA with straight alpha. cairo's
// own PNG writer would drop the alpha channel of an opaque picture (an RGB file).
#include <png.h>

#include "cizici/kodlayicilar.h"

namespace {

// One premultiplied 0xAARRGGBB word as straight R, G, B, A bytes (rounded).
void duz_alfaya_cevir(uint32_t p, uint8_t* hedef) {
  const uint32_t a = p >> 24;
  const auto kanal = [a](uint32_t c) -> uint8_t {
    if (a == 0) return 0;
    const uint32_t duz = (c * 255 + a / 2) / a;
    return static_cast<uint8_t>(duz > 255 ? 255 : duz);
  };
  hedef[0] = kanal((p >> 16) & 0xFF);
  hedef[1] = kanal((p >> 8) & 0xFF);
  hedef[2] = kanal(p & 0xFF);
  hedef[3] = static_cast<uint8_t>(a);
}

}  // namespace

std::optional<std::string> png_kodla(const PikselHaritasi& harita) {
  if (!piksel_haritasi_gecerli(harita)) return std::nullopt;
  std::vector<uint8_t> rgba(harita.pikseller.size() * 4);
  for (size_t i = 0; i < harita.pikseller.size(); ++i) {
    duz_alfaya_cevir(harita.pikseller[i], &rgba[i * 4]);
  }
  png_image resim{};
  resim.version = PNG_IMAGE_VERSION;
  resim.width = harita.genislik;
  resim.height = harita.yukseklik;
  resim.format = PNG_FORMAT_RGBA;
  png_alloc_size_t boy = 0;
  // First call measures, second writes.
  if (!png_image_write_to_memory(&resim, nullptr, &boy, 0, rgba.data(), 0, nullptr)) {
    png_image_free(&resim);
    return std::nullopt;
  }
  std::string png(boy, '\0');
  const bool tamam = png_image_write_to_memory(&resim, png.data(), &boy, 0, rgba.data(), 0,
                                               nullptr) != 0;
  png_image_free(&resim);
  if (!tamam) return std::nullopt;
  png.resize(boy);
  return png;
}
