// A scripted canvas for the tests: a Tuval and a Belge driven frame by frame with hand-written
// input, on a controlled monotonic clock and a counting random source, so that versions,
// tie-breaks and the live-write throttle can be checked exactly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "belge/belge.h"
#include "tuval/tuval.h"
#include "tuval/tuval_girdisi.h"
#include "tuval/tuval_karesi.h"

// Each call gives the next number as 4 little-endian bytes, so every oge_uygula draws a distinct
// tie-break: 1, 2, 3, ...
struct SayacKaynagi {
  std::shared_ptr<uint32_t> sayac = std::make_shared<uint32_t>(0);
  std::vector<uint8_t> operator()(size_t n) const {
    const uint32_t v = ++*sayac;
    std::vector<uint8_t> b(n, 0);
    for (size_t i = 0; i < n && i < 4; ++i) b[i] = uint8_t(v >> (8 * i));
    return b;
  }
};

inline Oge kalem(std::string kimlik, std::vector<float> noktalar, float kalinlik = 2) {
  return oge_olustur(std::move(kimlik), OgeTuru::Kalem, 0xFF1E1E1E, kalinlik,
                     nokta_listesi_olustur(std::move(noktalar)), "");
}

inline Oge sekil(std::string kimlik, OgeTuru tur, float x0, float y0, float x1, float y1,
                 float kalinlik = 2) {
  return oge_olustur(std::move(kimlik), tur, 0xFF1E1E1E, kalinlik,
                     nokta_listesi_olustur({x0, y0, 1, x1, y1, 1}), "");
}

inline Oge yazi(std::string kimlik, float x, float y, std::string metin = "abc") {
  return oge_olustur(std::move(kimlik), OgeTuru::Yazi, 0xFF1E1E1E, 20,
                     nokta_listesi_olustur({x, y, 1}), std::move(metin));
}

// A canvas of 1000 x 800 points at the screen origin, showing the world 1:1 (the first fit is
// marked done, so screen = world until a test moves the view).
struct Senaryo {
  Tuval t = tuval_olustur(Zemin::CIZGILI, Arac::KALEM);
  Belge b;
  TuvalCiktisi cikti;
  int64_t saat = 1000;  // monotonic ms
  int64_t adim = 16;    // ms between frames
  SayacKaynagi kaynak;
  Kutu alan = {0, 0, 1000, 800};

  Senaryo() {
    t.ilk_sigdirma_yapildi = true;
    t.alan = alan;
  }

  void ekle(const Oge& o) { b.ogeler.insert_or_assign(o.kimlik, o); }
  // An item changed in place, as a merge from the room would change it: the document's change
  // counter moves with it (the canvas relies on that to know when to look at the items again).
  Oge& degistir(const std::string& kimlik) {
    ++b.degisiklik_sayaci;
    return b.ogeler.yazilacak(kimlik);
  }

  TuvalGirdisi girdi(std::vector<TuvalOlayi> olaylar = {}) const {
    TuvalGirdisi g;
    g.alan = alan;
    g.alan_uzerinde = true;
    g.olaylar = std::move(olaylar);
    for (const TuvalOlayi& o : g.olaylar) {
      if (auto* h = std::get_if<IsaretciHareketi>(&o)) g.isaretci = h->konum;
      if (auto* d = std::get_if<DugmeDegisimi>(&o)) g.isaretci = d->konum;
    }
    return g;
  }

  // One frame: the editor resets the out-values, the canvas runs, the clock moves on.
  TuvalKaresi kare(const TuvalGirdisi& g) {
    cikti = TuvalCiktisi{};
    TuvalKaresi k = tuval_karesi_isle(t, b, g, saat, cikti, kaynak);
    saat += adim;
    return k;
  }
  TuvalKaresi kare(std::vector<TuvalOlayi> olaylar = {}) { return kare(girdi(std::move(olaylar))); }

  void bas(Konum q, IsaretciDugmesi d = IsaretciDugmesi::BIRINCIL) {
    kare({DugmeDegisimi{q, d, true}});
  }
  void git(Konum q) { kare({IsaretciHareketi{q}}); }
  void birak(Konum q, IsaretciDugmesi d = IsaretciDugmesi::BIRINCIL) {
    kare({DugmeDegisimi{q, d, false}});
  }
  // Press, moves through every point, release at the last one.
  void surukle(const std::vector<Konum>& yol) {
    bas(yol.front());
    for (size_t i = 1; i < yol.size(); ++i) git(yol[i]);
    birak(yol.back());
  }
};

inline std::vector<float> noktalar(const Oge& o) { return *o.noktalar; }
