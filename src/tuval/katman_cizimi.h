// Painting the two layers into their pixmaps and textures: the cached layer of committed items
// (full, incremental or kept, as onbellek_plani_yap decides) and the live layer of what a gesture
// is changing. Headless: the renderer and the texture side come in as KatmanAraclari, so tests
// and benchmarks count renderer calls and record uploads without a GL context.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "belge/belge.h"
#include "cizici/donusum.h"
#include "cizici/oge_ciz.h"
#include "tuval/katman.h"
#include "tuval/katman_dokusu.h"
#include "tuval/tuval.h"

// Draws an item through a view transform, within a rectangle of the pixmap (absent: all of it).
using OgeCizici = std::function<void(CiziciBaglami&, PikselHaritasi&, const Oge&, const Donusum&,
                                     std::optional<PikselKirpmasi>)>;

// Monotonic microseconds: the clock of the frame budget below.
int64_t katman_saati_us();

// How long the program's renders of the cached layer may draw in one frame, in microseconds: a
// large note's first picture then takes several frames and the window keeps answering (a frame
// of a 60 Hz display lasts about 16,700).
inline constexpr int64_t ONBELLEK_KARE_BUTCESI_US = 10'000;

// Within a frame budget, an item of more points than this (characters for a text) is drawn in
// bands of pixel rows, as many per frame as the budget allows, so that one item never holds the
// window however costly it is to draw: the first band is sized by this weight, each next one by
// the time the last took.
inline constexpr size_t PARCALI_CIZIM_ESIGI = 2000;

struct KatmanAraclari {
  DokuAktarimi& doku;
  OgeCizici ciz = oge_kirpilmis_ciz;  // the item renderer
  // Time a render of the cached layer may take in one frame, in microseconds of `saat_us`;
  // something (an item, or a band of one) is always drawn. Absent: the whole render in the
  // frame that decides it.
  std::optional<int64_t> kare_butcesi_us = std::nullopt;
  std::function<int64_t()> saat_us = katman_saati_us;
};

// The view transform of both layers, world units to layer pixels:
// x * yakinlik * r + kaydirma.x * r, likewise for y, so pixel (0, 0) is alan's top-left corner.
Donusum katman_donusumu(const Tuval& t, float piksel_orani);

// The largest layer side: the texture side's maximum, and never more than a pixmap can hold.
uint32_t katman_en_buyuk_kenari(DokuAktarimi& d);

// The cached layer of this frame (`simdi`: monotonic ms). A full render draws into a new pixmap
// and fills the existing texture or makes "tuval-onbellek"; an incremental one draws the new
// items into the pixmap in place and uploads it, naming the region they cover. Gives what was
// done: AYNEN also when a full render could not be had (too large, no memory, the texture
// refused), and then the old cache, texture and record stay as they were. An incremental upload
// the texture side refuses drops the cache, so the next frame renders it afresh. A kept picture
// whose items were compared records the document's stamp, so later frames need no comparison.
// A full render that runs out of the frame budget stays in t.hazirlanan and gives AYNEN: later
// frames that decide on a full render of the same view go on with it, and it replaces the cache
// (TAM) in the frame it ends; a frame deciding anything else drops it. Until then the old cache,
// if any, is what shows. An incremental render that runs out of it shows what it drew so far and
// leaves the rest to the next frames (the cache's `yarim` and `eksikler`).
// onbellek_suruyor_mu says whether either goes on.
OnbellekKarari onbellek_katmanini_ciz(Tuval& t, const Belge& b, float piksel_orani, int64_t simdi,
                                      KatmanAraclari& a);

// The live layer of this frame: the items of canli_katman_ogeleri_al drawn with a fresh renderer
// context into the cleared pixmap, uploaded into canli_doku (made as "tuval-canli" the first
// time). Only what the last frame drew is cleared, and the upload names the region that changed
// (the last frame's items and this frame's), so a short stroke costs little on a large canvas.
// False, drawing and uploading nothing, when there are no such items or the layer would be too
// large; then nothing is to be shown and the texture stays for later frames.
bool canli_katmani_ciz(Tuval& t, const Belge& b, float piksel_orani, KatmanAraclari& a);

// Whether a render of the cached layer was left unfinished for the next frames.
inline bool onbellek_suruyor_mu(const Tuval& t) {
  return t.hazirlanan.has_value() || (t.onbellek && t.onbellek->yarim.has_value());
}
