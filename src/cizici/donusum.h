// Affine maps from canvas units to pixmap pixels, in cairo's matrix layout:
// x' = xx * x + xy * y + x0, y' = yx * x + yy * y + y0.
#pragma once

#include <cmath>

struct Donusum {
  double xx = 1, yx = 0, xy = 0, yy = 1, x0 = 0, y0 = 0;
};

// The map that applies `ic` first and then `dis`.
constexpr Donusum donusum_birlestir(const Donusum& dis, const Donusum& ic) {
  return {dis.xx * ic.xx + dis.xy * ic.yx, dis.yx * ic.xx + dis.yy * ic.yx,
          dis.xx * ic.xy + dis.xy * ic.yy, dis.yx * ic.xy + dis.yy * ic.yy,
          dis.xx * ic.x0 + dis.xy * ic.y0 + dis.x0, dis.yx * ic.x0 + dis.yy * ic.y0 + dis.y0};
}

constexpr Donusum oteleme(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
constexpr Donusum olcekleme(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
// Turns by `aci` radians: (x, y) -> (x cos - y sin, x sin + y cos), clockwise on a y-down screen.
inline Donusum dondurme(double aci) {
  const double c = std::cos(aci), s = std::sin(aci);
  return {c, s, -s, c, 0, 0};
}

struct DonusmusNokta {
  double x = 0, y = 0;
};
constexpr DonusmusNokta donusum_uygula(const Donusum& d, double x, double y) {
  return {d.xx * x + d.xy * y + d.x0, d.yx * x + d.yy * y + d.y0};
}
