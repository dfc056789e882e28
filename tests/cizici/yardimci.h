// Helpers shared by the renderer's tests: items, pixel probes and small picture fixtures made
// with the codec libraries themselves.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cizici/resim.h"
#include "model/oge.h"

inline Oge oge_yap(OgeTuru tur, std::vector<float> p, float kalinlik = 2,
                   uint32_t renk = 0xFF000000, std::string kimlik = "oge00001") {
  return oge_olustur(std::move(kimlik), tur, renk, kalinlik, nokta_listesi_olustur(std::move(p)),
                     {});
}

// Each channel of two 0xAARRGGBB values within `pay`.
inline ::testing::AssertionResult renk_yakin(uint32_t gercek, uint32_t beklenen, int pay = 2) {
  for (int kayma = 0; kayma < 32; kayma += 8) {
    const int a = static_cast<int>((gercek >> kayma) & 0xFF);
    const int b = static_cast<int>((beklenen >> kayma) & 0xFF);
    if (std::abs(a - b) > pay) {
      char metin[64];
      std::snprintf(metin, sizeof metin, "0x%08X != 0x%08X (pay %d)", gercek, beklenen, pay);
      return ::testing::AssertionFailure() << metin;
    }
  }
  return ::testing::AssertionSuccess();
}

// A straight-alpha RGBA picture from 0xAARRGGBB values, row by row. Written through a pointer
// into the sized vector: a push_back per byte was most of some fitting tests' time in the
// unoptimised asan tree (their pictures have millions of pixels).
inline RgbaResim rgba_yap(uint32_t genislik, uint32_t yukseklik,
                          const std::vector<uint32_t>& argb) {
  RgbaResim r{genislik, yukseklik, std::vector<uint8_t>(argb.size() * 4)};
  uint8_t* p = r.pikseller.data();
  for (uint32_t c : argb) {
    p[0] = static_cast<uint8_t>(c >> 16);
    p[1] = static_cast<uint8_t>(c >> 8);
    p[2] = static_cast<uint8_t>(c);
    p[3] = static_cast<uint8_t>(c >> 24);
    p += 4;
  }
  return r;
}

// The pixel (x, y) of a decoded picture as 0xAARRGGBB.
inline uint32_t rgba_piksel(const RgbaResim& r, uint32_t x, uint32_t y) {
  const uint8_t* p = &r.pikseller[(static_cast<size_t>(y) * r.genislik + x) * 4];
  return static_cast<uint32_t>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2];
}
