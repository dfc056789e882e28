// What the cached layer of committed items was rendered from. The layer decision compares it with
// the canvas and the document each frame to reuse, extend or re-render the picture.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "belge/belge.h"
#include "cizici/resim.h"
#include "tuval/katman_dokusu.h"
#include "tuval/konum.h"

struct SurumKura {
  int32_t surum = 0;
  int32_t kura = 0;
  bool operator==(const SurumKura&) const = default;
};

// The document as the cached picture last accounted for it: the same object with the same change
// counter and item count. Every change of an item moves degisiklik_sayaci, so while the document
// still matches, no item changed since and the decision needs no walk over the items.
struct BelgeDamgasi {
  const Belge* belge = nullptr;  // compared, never followed
  uint64_t degisiklik_sayaci = 0;
  size_t oge_sayisi = 0;  // also catches a document replaced without moving its counter
  // The items' writes so far: while the same document still logs every write since (see
  // IzlenenKap::yazilanlar), the decision looks only at the items written.
  uint64_t yazim_sayisi = 0;
  bool operator==(const BelgeDamgasi&) const = default;
};

inline BelgeDamgasi belge_damgasi_al(const Belge& b) {
  return {&b, b.degisiklik_sayaci, b.ogeler.size(), b.ogeler.yazim_sayisi()};
}

// An item drawn into a picture only down to a row so far: a costly item is drawn a band of rows
// at a time, over frames, so that no frame waits for all of it.
struct YarimOge {
  std::string kimlik;
  SurumKura surum_kura;  // the version being drawn; another version starts the picture again
  uint32_t satir = 0;    // the first pixel row not drawn yet
  uint32_t bant = 1;     // rows the next band takes, fitted to the time the last one took
  bool operator==(const YarimOge&) const = default;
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
  // When present: the document as it was when every item of it was either in cizilenler with its
  // current version or among `eksikler`. Absent: the next decision compares the items one by one.
  std::optional<BelgeDamgasi> damga;
  std::vector<std::string> eksikler;  // sorted ids of that document that may be missing from the
                                      // picture: left off for a gesture, or changed by the canvas
                                      // since (the live item written or committed)
  // A picture item drawn as its box while it was being decoded is decoded now: render again.
  bool resim_geldi = false;
  // The item drawn only in part; its id and every id above it that is to be drawn are not in
  // cizilenler yet (and among `eksikler`), and son_cizilen names it.
  std::optional<YarimOge> yarim;
};

// A full render of the cached layer spread over several frames: the new picture and record so
// far, and where the walk over the items (in id order) stands. The old cache, if any, stays shown
// until this one is complete. Items changed behind the walk after it passed them are found by the
// next decision, as any change is: the record holds the versions that were drawn.
struct HazirlananOnbellek {
  // View, pixel size, ratio, theme and gesture ids fixed at the start; piksel_haritasi and
  // cizilenler hold what the walk has drawn and recorded so far.
  TuvalOnbellegi yeni;
  std::optional<std::string> son_gecilen;  // greatest id walked; absent: the walk has not begun
  Konum gorunur0, gorunur1;  // the visible world rectangle at the start, world units
  BelgeDamgasi baslangic;    // the document when the walk began
};
