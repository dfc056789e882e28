#include "tuval/tuval.h"

#include <limits>

Tuval tuval_olustur(Zemin zemin, Arac arac) {
  constexpr float sonsuz = std::numeric_limits<float>::infinity();
  Tuval t;
  t.alan = {sonsuz, sonsuz, -sonsuz, -sonsuz};
  t.zemin = zemin;
  t.arac = arac;
  return t;
}
