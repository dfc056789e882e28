// The program's texture side of the canvas layers: OpenGL textures through the platform layer.
// Main thread only, while the window's GL context lives.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "cizici/resim.h"
#include "tuval/katman_dokusu.h"

// The process-wide GL texture side (never destroyed).
DokuAktarimi& gl_doku_aktarimi();

// The pixmap's premultiplied 0xAARRGGBB words as bytes R, G, B, A, the order the platform's
// textures take (cairo's words lie in memory as B, G, R, A on little-endian machines).
void rgba_baytlarina_cevir(const PikselHaritasi& h, std::vector<uint8_t>& hedef);

// The same for the pixels of `bolge` alone, into `hedef` that already holds the whole pixmap's
// bytes (h.genislik * h.yukseklik * 4); the rest of `hedef` is left as it is.
void rgba_bolgesini_cevir(const PikselHaritasi& h, PikselBolgesi bolge,
                          std::vector<uint8_t>& hedef);
