// A texture side for tests: records every upload with a copy of its pixels, hands out handles
// 1, 2, 3, ... and counts the textures released, so the layers are checked without GL.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cizici/oge_ciz.h"
#include "cizici/resim.h"
#include "tuval/katman_cizimi.h"
#include "tuval/katman_dokusu.h"

struct DokuYuklemesi {
  std::string ad;         // the texture's name
  uint64_t tutamac = 0;
  bool yeni = false;      // made (olustur) rather than refilled (degistir)
  PikselHaritasi resim;   // what was uploaded
};

struct DokuKaydi final : DokuAktarimi {
  uint32_t en_buyuk = 16384;
  bool reddet = false;  // refuse every upload
  std::vector<DokuYuklemesi> yuklemeler;
  std::shared_ptr<int> birakilan = std::make_shared<int>(0);  // textures released
  uint64_t sonraki = 1;
  std::vector<std::string> adlar = {""};  // by handle

  uint32_t en_buyuk_boyut() override { return en_buyuk; }

  std::shared_ptr<KatmanDokusu> olustur(std::string_view ad, const PikselHaritasi& h) override {
    if (reddet) return nullptr;
    const uint64_t k = sonraki++;
    adlar.emplace_back(ad);
    yuklemeler.push_back({std::string(ad), k, true, h});
    std::shared_ptr<int> sayac = birakilan;
    return {new KatmanDokusu{k, h.genislik, h.yukseklik}, [sayac](KatmanDokusu* d) {
              ++*sayac;
              delete d;
            }};
  }

  bool degistir(KatmanDokusu& d, const PikselHaritasi& h) override {
    if (reddet) return false;
    yuklemeler.push_back({adlar.at(d.tutamac), d.tutamac, false, h});
    d.genislik = h.genislik;
    d.yukseklik = h.yukseklik;
    return true;
  }
};

// The real renderer, recording the id of every item it is asked to draw.
struct SayanCizici {
  std::shared_ptr<std::vector<std::string>> cizilenler =
      std::make_shared<std::vector<std::string>>();
  OgeCizici cizici() const {
    return [c = cizilenler](CiziciBaglami& b, PikselHaritasi& h, const Oge& o, const Donusum& d,
                            std::optional<PikselKirpmasi> k) {
      c->push_back(o.kimlik);
      oge_kirpilmis_ciz(b, h, o, d, k);
    };
  }
};

// Alpha of the pixel (x, y): ink was drawn there when it is well above 0.
inline uint32_t alfa(const PikselHaritasi& h, uint32_t x, uint32_t y) {
  return piksel_al(h, x, y) >> 24;
}
