// The geometry of one item: its cached bounds, the hit test and the three transforms of the
// selection tools (turn, scale, change of shape kind). Everything is in canvas units and returns
// new items; the given item is never changed (apart from filling its bounds cache).
#pragma once

#include <utility>
#include <vector>

#include "model/oge.h"

struct EksenNoktasi {
  float x = 0;
  float y = 0;
};

// The pivot about which kinds Dikdortgen and above turn by their aci: the first point for a Yazi
// item or one with fewer than 6 numbers, else the midpoint of the first two points. (0, 0) for an
// item without points.
EksenNoktasi eksen_noktasi(const Oge& o);

// The item's bounds, computed (sinirlar_hesapla) on the first call for that item object and taken
// from o.sinirlar afterwards. Safe when several threads ask for the same item at once: one
// computes, the others wait for it.
Sinirlar sinirlar_al(const Oge& o);

// Whether the canvas point (px, py) touches the item with tolerance `tolerans`. Deleted items and
// items without a point are never hit. Strokes, lines, arrows and shape outlines are hit within
// tolerans + kalinlik / 2 of their drawn path (never with a negative or NaN tolerance); the inside
// of a rectangle or ellipse is not a hit; a text or picture box is hit anywhere inside it
// widened by the tolerance. Turned kinds are tested in their own frame.
bool oge_isabet_denetle(const Oge& o, float px, float py, float tolerans);

// The angle a normalised to (-pi, pi] in single precision as the item reader does; a magnitude
// below 0.0001 becomes 0.
float aci_normallestir(float a);

// The item turned by `aci` radians about (cx, cy), bounds reset. Kinds Dikdortgen and above move
// their points with their pivot and add the angle to aci; the others turn every point. Pressures
// stay. An item with fewer than 3 numbers comes back as a plain copy with its bounds reset.
Oge oge_dondur(const Oge& o, float cx, float cy, float aci);

// The item scaled about (ax, ay) by (sx, sy), bounds reset. A Yazi item moves only its first
// point and scales its font size by min(|sx|, |sy|), clamped to 4..400 (a Yazi without a point
// comes back unchanged apart from its bounds); the others scale every point and keep pressure,
// width and angle.
Oge oge_olcekle(const Oge& o, float ax, float ay, float sx, float sy);

// Converts the items of the kinds Cizgi, Ok, Dikdortgen and Elips to `hedef` (one of those four),
// in order; others and those already of that kind are skipped. Converting to Cizgi or Ok moves a
// non-zero angle into the points (turned about the pivot) so the line stays where it was drawn.
// Each result is (before, after) for one action of the note document.
std::vector<std::pair<Oge, Oge>> sekil_turu_donustur(const std::vector<Oge>& ogeler,
                                                     OgeTuru hedef);
