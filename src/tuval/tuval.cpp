#include "tuval/tuval.h"

#include <limits>

#include "arayuz/arayuz_baglami.h"
#include "cizici/resim_cozucu.h"

Tuval tuval_olustur(Zemin zemin, Arac arac) {
  constexpr float sonsuz = std::numeric_limits<float>::infinity();
  Tuval t;
  t.alan = {sonsuz, sonsuz, -sonsuz, -sonsuz};
  t.zemin = zemin;
  t.arac = arac;
  // Pictures are decoded off the window's thread; each one done asks for a frame, which takes it
  // and draws the cached layer again (onbellek_katmanini_ciz).
  t.cizici.cozucu = resim_cozucusu_olustur(ekrani_yenile);
  return t;
}
