// Stepping through a note's items one at a time in reading order (Tab and Shift+Tab).
#pragma once

#include <cstddef>
#include <optional>

#include "belge/belge.h"
#include "tuval/tuval.h"

// Rows of this many world units, counted from the world origin by an item's vertical centre.
inline constexpr float OKUMA_SATIRI = 40;

struct SiraKonumu {
  size_t konum = 0;  // 1-based position in reading order
  size_t sayi = 0;   // number of items in reading order
  bool operator==(const SiraKonumu&) const = default;
};

// Makes the next (yon +1) or previous (yon -1) item in reading order the only selected one and
// centres it in the uncovered part of the canvas, zooming out (never in) until it fits with a
// 24-point margin. Reading order: items that are not deleted by (row, left edge), ties in id
// order. From a selection that is not exactly one listed item it starts at the first (+1) or the
// last (-1). None, with the selection emptied, when the note has no items. Marks
// cikti.okuma_sirasiyla, so the editor keeps the position it returns even when it equals the
// one shown before (a note with one item gives 1 / 1 at every step). Does not stamp
// son_gorunum_degisimi, so the cached layer is rendered again at once.
std::optional<SiraKonumu> komsu_oge_sec(Tuval& t, const Belge& b, int yon, TuvalCiktisi& cikti);
