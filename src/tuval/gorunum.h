// The view of the canvas: zoom about a point and fitting the view to the note's items.
#pragma once

#include "belge/belge.h"
#include "tuval/tuval.h"

inline constexpr float YAKINLIK_EN_AZ = 0.1f;
inline constexpr float YAKINLIK_EN_COK = 10;

// Zooms by `carpan` about the screen point `merkez`, the new zoom clamped to 0.1 ... 10, so that
// the world point under `merkez` stays there. Does not stamp son_gorunum_degisimi: callers that
// move the view by input stamp it themselves.
void gorunum_yakinlastir(Tuval& t, Konum merkez, float carpan);

// Fits the view to the items that are not deleted and hold a point. iki_eksen: the whole content
// centred in the uncovered part, zoom 0.1 ... 2. Otherwise the width only, zoom 0.35 ... 1, with
// the content's start at a fixed margin. No content: zoom 1, origin at (64, ust_bosluk + 16).
// Does not stamp son_gorunum_degisimi.
void gorunum_sigdir(Tuval& t, const Belge& b, bool iki_eksen);
