// The GPU side of the canvas layers, as a seam: the painting step hands premultiplied pixmaps to
// a DokuAktarimi, which makes or refills textures. The program's one uploads to GL (gl_dokusu.h);
// tests and benchmarks put in one that records the uploads, so no GL context is needed.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "cizici/resim.h"

// One texture as its maker knows it. Shared ownership: the texture is released (through the
// deleter its maker gave the pointer) when the last Tuval or cache holding it goes.
struct KatmanDokusu {
  uint64_t tutamac = 0;    // the maker's handle (a GL texture name); never 0
  uint32_t genislik = 0;   // pixels of the current content
  uint32_t yukseklik = 0;
};

// A rectangle of layer pixels: columns x0 ... x1 - 1, rows y0 ... y1 - 1. Empty when x0 >= x1
// or y0 >= y1.
struct PikselBolgesi {
  uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool bos() const { return x0 >= x1 || y0 >= y1; }
  bool operator==(const PikselBolgesi&) const = default;
};

// The smallest region holding both; an empty one adds nothing.
inline PikselBolgesi bolgeleri_birlestir(PikselBolgesi a, PikselBolgesi b) {
  if (a.bos()) return b;
  if (b.bos()) return a;
  return {a.x0 < b.x0 ? a.x0 : b.x0, a.y0 < b.y0 ? a.y0 : b.y0, a.x1 > b.x1 ? a.x1 : b.x1,
          a.y1 > b.y1 ? a.y1 : b.y1};
}

inline constexpr std::string_view ONBELLEK_DOKUSU = "tuval-onbellek";
inline constexpr std::string_view CANLI_DOKU = "tuval-canli";

struct DokuAktarimi {
  virtual ~DokuAktarimi() = default;
  // The largest width or height a texture may have (GL_MAX_TEXTURE_SIZE).
  virtual uint32_t en_buyuk_boyut() = 0;
  // A new texture named `ad` holding the pixmap; null when the texture side refuses it.
  virtual std::shared_ptr<KatmanDokusu> olustur(std::string_view ad,
                                                const PikselHaritasi& h) = 0;
  // Replaces the content of `d` by the pixmap (its size may change); false, with `d` left as it
  // was, when refused.
  virtual bool degistir(KatmanDokusu& d, const PikselHaritasi& h) = 0;
  // The same when the pixmap has the texture's size and differs from what `d` last received
  // only inside `bolge`, so a texture side may copy that region alone. By default everything.
  virtual bool bolge_degistir(KatmanDokusu& d, const PikselHaritasi& h, PikselBolgesi bolge) {
    (void)bolge;
    return degistir(d, h);
  }
};
