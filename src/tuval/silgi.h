// The eraser gesture. Items it touches are collected as copies in Tuval::silinenler and only
// left off the layers while the gesture runs; the release tombstones them all as one undoable
// action, and an abort leaves the document untouched.
#pragma once

#include <map>
#include <string>

#include "belge/belge.h"
#include "tuval/tuval.h"

inline constexpr float SILGI_YARICAPI = 12;  // screen points

// One eraser step to world point w. Between the previous sample and w, circles are placed at
// most 0.7 radius apart so that a fast stroke leaves no gaps.
void silgi_ilerlet(Tuval& t, const Belge& b, Konum w);

// Adds to `silinenler` (id -> copy) every item, in id order, that is not deleted, not yet
// collected and touched by the circle of radius r (world units) about c.
void silgi_isabetleri_topla(const Belge& b, float r, Konum c,
                            std::map<std::string, Oge>& silinenler);

// The release: the collected items become tombstones in one action (none when nothing was hit).
void silgi_bitir(Tuval& t, Belge& b, const RastgeleKaynak& kaynak = rastgele_bayt_uret);
