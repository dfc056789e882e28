// What the cached layer of committed items was rendered from. The layer decision compares it with
// the canvas and the document each frame to reuse, extend or re-render the picture.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cizici/resim.h"
#include "tuval/katman_dokusu.h"
#include "tuval/konum.h"

struct SurumKura {
  int32_t surum = 0;
  int32_t kura = 0;
  bool operator==(const SurumKura&) const = default;
};

// The picture itself: piksel_haritasi, shown through the texture "tuval-onbellek". The decision
// and bookkeeping (katman.h) read only the plain fields below them.
struct TuvalOnbellegi {
  std::shared_ptr<KatmanDokusu> doku;  // the picture's texture; null only before the first upload
  PikselHaritasi piksel_haritasi;      // genislik x yukseklik, premultiplied, transparent where empty
  std::vector<std::string> canli_kimlikler;  // sorted ids left off at the last full render
  std::optional<std::string> son_cizilen;    // greatest id drawn or accounted for
  std::map<std::string, SurumKura> cizilenler;  // every item the picture reflects, tombstones too
  uint32_t genislik = 0;   // pixels
  uint32_t yukseklik = 0;
  float yakinlik = 1;      // view it was rendered with
  Konum kaydirma;
  float piksel_orani = 1;  // physical pixels per screen point
  bool koyu = false;
};
