#include "cizim/kalem_cevresi.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Width at every point from the pressures smoothed over their neighbours; the ends stand in for
// their own missing neighbours.
template <class T>
std::vector<double> genislikleri_hesapla(double taban, std::span<const T> p, size_t n) {
  std::vector<double> w(n);
  for (size_t k = 0; k < n; ++k) {
    const double once = p[(k == 0 ? k : k - 1) * 3 + 2];
    const double simdi = p[k * 3 + 2];
    const double sonra = p[(k + 1 == n ? k : k + 1) * 3 + 2];
    const double s = std::clamp((once + 2 * simdi + sonra) / 4, 0.0, 1.0);
    w[k] = (s * 1.1 + 0.3) * taban;
  }
  return w;
}

template <class T>
std::optional<KalemCevresi> cevre_hesapla(double taban, std::span<const T> p) {
  if (!(taban > 0) || p.empty() || p.size() % 3 != 0) return std::nullopt;
  const size_t n = p.size() / 3;
  const std::vector<double> w = genislikleri_hesapla(taban, p, n);
  KalemCevresi c;
  c.kenar_a.resize(n);
  c.kenar_b.resize(n);
  double nx = 0, ny = -1;  // normal before the first point
  for (size_t k = 0; k < n; ++k) {
    const size_t i = (k == 0 ? k : k - 1) * 3;
    const size_t j = (k + 1 == n ? k : k + 1) * 3;
    const double dx = double(p[j]) - double(p[i]);
    const double dy = double(p[j + 1]) - double(p[i + 1]);
    const double l = std::hypot(dx, dy);
    if (l > 0.0001) {  // else the previous normal stays
      nx = -dy / l;
      ny = dx / l;
    }
    const double x = p[k * 3];
    const double y = p[k * 3 + 1];
    const double h = w[k] / 2;
    c.kenar_a[k] = {x + nx * h, y + ny * h};
    c.kenar_b[k] = {x - nx * h, y - ny * h};
  }
  c.bas_yaricapi = w.front() / 2;
  c.son_yaricapi = w.back() / 2;
  return c;
}

}  // namespace

std::optional<KalemCevresi> kalem_cevresi_hesapla(double taban_kalinlik,
                                                  std::span<const double> noktalar) {
  return cevre_hesapla(taban_kalinlik, noktalar);
}

std::optional<KalemCevresi> kalem_cevresi_hesapla(double taban_kalinlik,
                                                  std::span<const float> noktalar) {
  return cevre_hesapla(taban_kalinlik, noktalar);
}
