#include "cizim/yakinlik.h"

#include <cmath>
#include <cstddef>

double nokta_uzakligi_hesapla(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax;
  const double dy = by - ay;
  const double l2 = dx * dx + dy * dy;
  if (l2 == 0) return std::hypot(px - ax, py - ay);
  double t = ((px - ax) * dx + (py - ay) * dy) / l2;
  if (t < 0) t = 0;
  if (t > 1) t = 1;
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

namespace {

// Shared by the double and float lists: a float is widened exactly, so both give the same answer.
template <class T>
bool cizgi_yakin(std::span<const T> p, double px, double py, double yaricap) {
  const size_t n = p.size() / 3;
  if (n == 0) return false;
  if (n == 1) return std::hypot(px - double(p[0]), py - double(p[1])) <= yaricap;
  for (size_t i = 0; i + 1 < n; ++i) {
    const size_t a = i * 3;
    const size_t b = a + 3;
    if (nokta_uzakligi_hesapla(px, py, p[a], p[a + 1], p[b], p[b + 1]) <= yaricap) return true;
  }
  return false;
}

}  // namespace

bool cizgi_yakinlik_denetle(std::span<const double> noktalar, double px, double py,
                            double yaricap) {
  return cizgi_yakin(noktalar, px, py, yaricap);
}

bool cizgi_yakinlik_denetle(std::span<const float> noktalar, double px, double py,
                            double yaricap) {
  return cizgi_yakin(noktalar, px, py, yaricap);
}

bool cokgen_yakinlik_denetle(std::span<const Nokta> cokgen, double px, double py, double yaricap) {
  const size_t m = cokgen.size();
  for (size_t i = 0; i < m; ++i) {
    const Nokta& a = cokgen[i];
    const Nokta& b = cokgen[(i + 1) % m];
    if (nokta_uzakligi_hesapla(px, py, a.x, a.y, b.x, b.y) <= yaricap) return true;
  }
  return false;
}
