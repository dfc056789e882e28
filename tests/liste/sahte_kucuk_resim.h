// A thumbnail environment for tests: jobs are recorded instead of run (the test stores their
// results), and textures are numbered instead of made on a GPU.
#pragma once

#include <memory>
#include <vector>

#include "liste/kucuk_resim.h"

struct SahteKucukResimler {
  struct Is {
    NotKaydi kayit;
    bool koyu = false;
    YuvaTutamagi<KucukResimSonucu> yuva;
  };
  std::vector<Is> isler;            // every started job, in start order
  std::vector<unsigned> silinenler;  // released textures
  unsigned son_doku = 0;

  void bagla(KucukResimler& k) {
    k.ortam.is_baslat = [this](NotKaydi kayit, std::shared_ptr<Depo>, bool koyu,
                               YuvaTutamagi<KucukResimSonucu> yuva) {
      isler.push_back({std::move(kayit), koyu, std::move(yuva)});
    };
    k.ortam.doku_yap = [this](std::span<const uint8_t>) {
      return std::optional<Doku>(Doku{++son_doku, 400, 300});
    };
    k.ortam.doku_birak = [this](Doku& d) {
      silinenler.push_back(d.gl_adi);
      d = Doku{};
    };
  }
  // Finishes job `i` with a picture (or none).
  void bitir(size_t i, bool resim = true) {
    KucukResimSonucu s;
    if (resim) s.rgba = std::vector<uint8_t>(400 * 300 * 4, 0xFF);
    sonucu_koy(isler.at(i).yuva, std::move(s));
  }
};
