// The paper under the canvas as plain geometry in screen points: the fill and the pattern of
// lined, squared or dotted paper, fixed to the world so that it moves with pan and zoom.
#pragma once

#include <cstdint>
#include <vector>

#include "tuval/tuval.h"

inline constexpr float ZEMIN_ARALIGI = 32;  // world units between pattern lines
inline constexpr float KENAR_CIZGISI_X = -48;  // world x of the margin line of lined paper

struct ZeminCizgisi {
  Konum bas;
  Konum son;
  uint32_t renk = 0;  // 0xAARRGGBB, straight alpha
};

struct ZeminDeseni {
  uint32_t dolgu = 0;                 // paper colour filling alan
  std::vector<ZeminCizgisi> cizgiler;  // 1 point wide
  std::vector<Konum> noktalar;        // dot centres
  float nokta_yaricapi = 0;
  uint32_t nokta_rengi = 0;
};

// The paper of the canvas for its current view, theme and zemin. Spacing 32 * yakinlik points;
// no pattern below 7 points, no dots below 12.
ZeminDeseni zemin_deseni_hesapla(const Tuval& t);
