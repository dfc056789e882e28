// One frame of the canvas logic: everything tuval_goster does except painting. The caller holds
// the document's lock for the whole call, so the frame sees one consistent document.
#pragma once

#include <cstdint>
#include <optional>

#include "belge/belge.h"
#include "tuval/tuval.h"
#include "tuval/tuval_girdisi.h"

inline constexpr int64_t GORUNUM_YERLESME_MS = 200;   // a view change younger than this ...
inline constexpr int64_t YENIDEN_CIZIM_GECIKMESI_MS = 160;  // ... asks for a repaint this late

struct TuvalKaresi {
  // Ask the toolkit for a repaint this many ms later, so the layers settle after a pan or zoom
  // even without further input.
  std::optional<int64_t> yeniden_cizim_ms;
};

// In order: stores the canvas rectangle; fits the view once, on the first frame wider than 10
// points; drops selected ids whose items are gone or deleted; then, with input open, takes the
// pointer, a two-finger gesture (which aborts a running tool gesture and swallows the frame's
// events) or else the wheel pan or zoom, and the frame's events in order. A gesture that will see
// no release (input closed, or its button known to be up without a release) then ends: panning
// stops and a tool gesture keeps what it did so far (hareket_yarida_bitir). `simdi` is the
// monotonic clock in ms (tuval_saati_ms); `kaynak` feeds the random tie-breaks.
TuvalKaresi tuval_karesi_isle(Tuval& t, Belge& b, const TuvalGirdisi& g, int64_t simdi,
                              TuvalCiktisi& cikti,
                              const RastgeleKaynak& kaynak = rastgele_bayt_uret);

// A gesture the canvas will see no release of ends now, so that nothing (autosave, Escape, a tool
// change, the next press, leaving the note) waits on it: panning stops (at `simdi`), a tool
// gesture keeps what it did so far (hareket_yarida_bitir). Nothing when no gesture runs.
void kesilen_hareketi_bitir(Tuval& t, Belge& b, int64_t simdi, TuvalCiktisi& cikti,
                            const RastgeleKaynak& kaynak = rastgele_bayt_uret);

// The view is moving: panning runs, or the last pan or zoom is less than 150 ms old. The cached
// layer is then shown stretched instead of being rendered again.
bool gorunum_hareketli_mi(const Tuval& t, int64_t simdi);
