// The outline of a pressure-sensitive pen stroke: both edges of the stroke, one entry per input
// point, and the radii of the round caps at its ends. Pure; callable from any thread.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "cizim/nokta.h"

struct KalemCevresi {
  std::vector<Nokta> kenar_a;  // per point: the point moved by half its width along the normal
  std::vector<Nokta> kenar_b;  // per point: the point moved by half its width against the normal
  double bas_yaricapi = 0;     // half the width at the first point (start cap radius)
  double son_yaricapi = 0;     // half the width at the last point (end cap radius)
};

// Outline of the stroke through a flat list of (x, y, pressure) triples with base width
// `taban_kalinlik` (canvas units). The pressure is smoothed over the neighbours (1/4, 1/2, 1/4,
// the ends standing in for their missing neighbours) and clamped to [0, 1]; the width at a point
// is (1.1 * pressure + 0.3) * base, so a stroke runs from 0.3 to 1.4 times the base width. The
// normal comes from the central difference of the neighbours; where they coincide the previous
// point's normal is kept, (0, -1) before the first point.
// Absent unless the base width is > 0 (NaN fails), the list is not empty and its length is a
// multiple of 3. Allocates the two edges once each, with exactly n entries, and nothing else.
std::optional<KalemCevresi> kalem_cevresi_hesapla(double taban_kalinlik,
                                                  std::span<const double> noktalar);
// The same over an item's own single-precision list, each value widened to double as it is read
// (no copy is made); the result is identical to widening the list first.
std::optional<KalemCevresi> kalem_cevresi_hesapla(double taban_kalinlik,
                                                  std::span<const float> noktalar);

// The same outline written into `hedef`, reusing the storage of its edges: a caller that builds
// outlines often (the stroke being drawn, every frame) keeps one and allocates nothing once it
// has held the longest stroke. Large fresh buffers are costly beyond their size: glibc hands
// freed memory above its trim threshold (128 KiB by default) back to the kernel, so an outline
// of some thousands of points made anew each time faults its pages in again on every call.
// False, with `hedef` left as it was, where kalem_cevresi_hesapla gives none.
bool kalem_cevresi_doldur(KalemCevresi& hedef, double taban_kalinlik,
                          std::span<const float> noktalar);
