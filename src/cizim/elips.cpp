#include "cizim/elips.h"

#include <cmath>
#include <numbers>

std::array<Nokta, ELIPS_NOKTA_SAYISI> elips_noktalari_uret(double x0, double y0, double x1,
                                                           double y1) {
  const double cx = (x0 + x1) / 2;
  const double cy = (y0 + y1) / 2;
  const double rx = std::abs(x1 - x0) / 2;
  const double ry = std::abs(y1 - y0) / 2;
  std::array<Nokta, ELIPS_NOKTA_SAYISI> sonuc;
  for (size_t i = 0; i < ELIPS_NOKTA_SAYISI; ++i) {
    const double teta = std::numbers::pi * double(2 * i) / double(ELIPS_NOKTA_SAYISI);
    sonuc[i] = {cx + rx * std::cos(teta), cy + ry * std::sin(teta)};
  }
  return sonuc;
}
