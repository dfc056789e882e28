#include "cizim/kalem_cevresi.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Width at point k from the pressures smoothed over its neighbours; the ends stand in for their
// own missing neighbours.
template <class T>
double genislik(double taban, std::span<const T> p, size_t n, size_t k) {
  const double once = p[(k == 0 ? k : k - 1) * 3 + 2];
  const double simdi = p[k * 3 + 2];
  const double sonra = p[(k + 1 == n ? k : k + 1) * 3 + 2];
  const double s = std::clamp((once + 2 * simdi + sonra) / 4, 0.0, 1.0);
  return (s * 1.1 + 0.3) * taban;
}

// One pass over the points, each edge written once (no zeroing first). The edges keep their
// storage: a fresh outline allocates each edge once with room for exactly n points, a reused
// one allocates nothing unless it was smaller.
template <class T>
bool cevre_doldur(KalemCevresi& c, double taban, std::span<const T> p) {
  if (!(taban > 0) || p.empty() || p.size() % 3 != 0) return false;
  const size_t n = p.size() / 3;
  c.kenar_a.clear();
  c.kenar_b.clear();
  c.kenar_a.reserve(n);
  c.kenar_b.reserve(n);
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
    const double h = genislik(taban, p, n, k) / 2;
    c.kenar_a.push_back({x + nx * h, y + ny * h});
    c.kenar_b.push_back({x - nx * h, y - ny * h});
  }
  c.bas_yaricapi = genislik(taban, p, n, 0) / 2;
  c.son_yaricapi = genislik(taban, p, n, n - 1) / 2;
  return true;
}

template <class T>
std::optional<KalemCevresi> cevre_hesapla(double taban, std::span<const T> p) {
  KalemCevresi c;
  if (!cevre_doldur(c, taban, p)) return std::nullopt;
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

bool kalem_cevresi_doldur(KalemCevresi& hedef, double taban_kalinlik,
                          std::span<const float> noktalar) {
  return cevre_doldur(hedef, taban_kalinlik, noktalar);
}
