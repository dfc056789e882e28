// Small helpers shared by the document tests.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "belge/belge.h"
#include "destek/gecici_klasor.h"


// A pen stroke from (0, 0) to (x, x) with the given width.
inline Oge kalem_ogesi(std::string kimlik, float x = 10, float kalinlik = 2) {
  return oge_olustur(std::move(kimlik), OgeTuru::Kalem, 0xFF1E1E1E, kalinlik,
                     nokta_listesi_olustur({0, 0, 1, x, x, 1}), "");
}

// A byte source that always gives the same bytes.
inline RastgeleKaynak sabit_kaynak(std::vector<uint8_t> bayt) {
  return [bayt](size_t) { return bayt; };
}
