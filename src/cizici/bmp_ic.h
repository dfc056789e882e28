// Shared by the two halves of the BMP/DIB reader (bmp_coz.cpp: headers and uncompressed rows;
// bmp_rle.cpp: run-length bodies). Internal to cizici.
#pragma once

#include <cstdint>
#include <span>

#include "cizici/cozucu_ic.h"

// A colour table: `adet` entries of `adim` bytes each (4, or 3 in an OS/2 1.x bitmap), every
// entry starting with B, G, R. `girdiler` holds all of them.
struct BmpPaleti {
  std::span<const uint8_t> girdiler;
  uint32_t adet = 0;
  uint32_t adim = 4;
};

// Writes entry i as an opaque RGBA pixel; false when i is past the end of the table.
inline bool palet_rengi_yaz(const BmpPaleti& p, uint32_t i, uint8_t* hedef) {
  if (i >= p.adet) return false;
  const uint8_t* g = p.girdiler.data() + size_t{p.adim} * i;
  hedef[0] = g[2], hedef[1] = g[1], hedef[2] = g[0], hedef[3] = 255;
  return true;
}

// Decodes a bottom-up BI_RLE8 (bit 8) or BI_RLE4 (bit 4) body of a w x h picture whose size the
// caller has already checked. Pixels no code sets stay transparent; pixels of a run past the end
// of its row are dropped. Acilamadi when a delta leaves the picture, a drawn pixel names a colour
// past the table, or the body ends before the last row is done and no end-of-bitmap code came.
CozumSonucu rle_coz(std::span<const uint8_t> govde, uint32_t w, uint32_t h, uint16_t bit,
                    const BmpPaleti& palet);
