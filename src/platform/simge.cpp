#include "platform/simge.h"

#include <cstring>

#include <stb_image.h>

std::optional<DuzResim> simge_coz() {
  const auto png = simge_png();
  int g = 0, y = 0, kanal = 0;
  stbi_uc* piksel = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &g, &y,
                                          &kanal, 4);
  if (!piksel) return std::nullopt;
  std::optional<DuzResim> sonuc;
  if (g == SIMGE_BOYUTU && y == SIMGE_BOYUTU) {
    sonuc = DuzResim{g, y, std::vector<uint8_t>(piksel, piksel + static_cast<size_t>(g) * y * 4)};
  }
  stbi_image_free(piksel);
  return sonuc;
}
