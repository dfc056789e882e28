// Points and rectangles of the canvas, in single precision as the canvas keeps them. The same
// types serve world units and screen points; the name of the field says which.
#pragma once

#include <cmath>

#include "model/oge.h"  // Kutu: (min x, min y, max x, max y)

struct Konum {
  float x = 0;
  float y = 0;
};

inline Konum operator+(Konum a, Konum b) { return {a.x + b.x, a.y + b.y}; }
inline Konum operator-(Konum a, Konum b) { return {a.x - b.x, a.y - b.y}; }
inline Konum operator*(Konum a, float k) { return {a.x * k, a.y * k}; }
inline Konum operator/(Konum a, float k) { return {a.x / k, a.y / k}; }
inline bool operator==(Konum a, Konum b) { return a.x == b.x && a.y == b.y; }

// Length of a vector, computed in double so that near points do not lose their distance.
inline double uzunluk(Konum v) { return std::hypot(double(v.x), double(v.y)); }

inline Konum kutu_min(const Kutu& k) { return {k.x0, k.y0}; }
inline Konum kutu_max(const Kutu& k) { return {k.x1, k.y1}; }
inline float kutu_genisligi(const Kutu& k) { return k.x1 - k.x0; }
inline float kutu_yuksekligi(const Kutu& k) { return k.y1 - k.y0; }

// Edges included; a NaN coordinate is never inside.
inline bool kutu_icinde_mi(const Kutu& k, Konum p) {
  return p.x >= k.x0 && p.x <= k.x1 && p.y >= k.y0 && p.y <= k.y1;
}

// The union of two boxes; fmin and fmax never let a NaN replace a number.
inline Kutu kutu_birlestir(const Kutu& a, const Kutu& b) {
  return {std::fmin(a.x0, b.x0), std::fmin(a.y0, b.y0), std::fmax(a.x1, b.x1),
          std::fmax(a.y1, b.y1)};
}
