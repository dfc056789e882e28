// The pen stroke the benchmarks of opening and first showing a large note are made of: 100
// points with fractional coordinates, as a pen gives them, 97 strokes to a row, rows 7.91 units
// apart (the view fitted to the note's width shows about 10,000 of them).
#pragma once

#include <cstdio>
#include <vector>

#include "model/oge.h"

inline Oge uzun_cizgi(int i) {
  std::vector<float> p;
  for (int j = 0; j < 100; ++j) {
    p.push_back(100.0f + float(i % 97) * 3.37f + float(j) * 1.13f);
    p.push_back(50.0f + float(i / 97) * 7.91f + float(j % 13) * 0.71f);
    p.push_back(0.25f + float(j % 7) * 0.11f);
  }
  char kimlik[20];
  std::snprintf(kimlik, sizeof kimlik, "u%015d", i);
  return oge_olustur(kimlik, OgeTuru::Kalem, 0xFF1E1E1E, 2.5f, nokta_listesi_olustur(p), "");
}
