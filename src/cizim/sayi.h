// Checked numeric conversions. A plain cast of an out-of-range float is undefined behaviour in
// C++, so every conversion of a stored, received or computed float to an integer goes through
// tamsayiya_cevir, and every double that becomes a 32-bit float through floata_cevir.
#pragma once

#include <cmath>
#include <concepts>
#include <limits>

// NaN gives 0; values beyond T's range saturate; others are truncated toward zero.
template <std::integral T>
constexpr T tamsayiya_cevir(double d) noexcept {
  if (std::isnan(d)) return 0;
  constexpr double alt = static_cast<double>(std::numeric_limits<T>::min());
  // max + 1 is a power of two and exact in double, unlike max itself for 64-bit types.
  constexpr double ust_sinir = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
  if (d <= alt) return std::numeric_limits<T>::min();
  if (d >= ust_sinir) return std::numeric_limits<T>::max();
  return static_cast<T>(d);
}

// Round-to-nearest double -> float; values too large for a float become +-infinity (as IEEE
// conversion would) instead of undefined behaviour. NaN stays NaN.
constexpr float floata_cevir(double d) noexcept {
  constexpr double tasma = 0x1.ffffffp127;  // FLT_MAX + half an ulp: rounds up to infinity
  if (d >= tasma) return std::numeric_limits<float>::infinity();
  if (d <= -tasma) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}
