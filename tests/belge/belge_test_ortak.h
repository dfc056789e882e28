// Small helpers shared by the document tests.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "belge/belge.h"

// A fresh folder under the system's temporary folder, removed with everything in it.
struct GeciciKlasor {
  std::filesystem::path yol;
  GeciciKlasor() {
    std::string sablon = (std::filesystem::temp_directory_path() / "velmor-belge-XXXXXX").string();
    yol = ::mkdtemp(sablon.data());
  }
  ~GeciciKlasor() { std::filesystem::remove_all(yol); }
};

// A pen stroke from (0, 0) to (x, x) with the given width.
inline Oge kalem_ogesi(std::string kimlik, float x = 10, float kalinlik = 2) {
  return oge_olustur(std::move(kimlik), OgeTuru::Kalem, 0xFF1E1E1E, kalinlik,
                     nokta_listesi_olustur({0, 0, 1, x, x, 1}), "");
}

// A byte source that always gives the same bytes.
inline RastgeleKaynak sabit_kaynak(std::vector<uint8_t> bayt) {
  return [bayt](size_t) { return bayt; };
}
