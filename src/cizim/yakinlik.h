// Distance from a point to a segment and the two nearness tests built on it (an open polyline and
// a closed polygon). Pure functions of their arguments; callable from any thread.
#pragma once

#include <span>

#include "cizim/nokta.h"

// Distance from (px, py) to the segment from (ax, ay) to (bx, by); a segment of zero length is
// measured as the point a, and a point beyond an end is measured to that end.
double nokta_uzakligi_hesapla(double px, double py, double ax, double ay, double bx, double by);

// Whether (px, py) lies within `yaricap` (distance <= yaricap) of the polyline through a flat
// list of (x, y, pressure) triples; pressures are ignored. No triple: false; one triple: the
// distance to that point. Segments are tested in order and the first hit ends the test. A list
// whose length is not a multiple of 3 uses its whole triples only.
bool cizgi_yakinlik_denetle(std::span<const double> noktalar, double px, double py,
                            double yaricap);
// The same over an item's own single-precision list, each value widened to double as it is read
// (no copy is made).
bool cizgi_yakinlik_denetle(std::span<const float> noktalar, double px, double py,
                            double yaricap);

// Whether (px, py) lies within `yaricap` of any edge i -> (i + 1) mod m of the closed polygon,
// the closing edge from the last point to the first included. An empty polygon gives false.
bool cokgen_yakinlik_denetle(std::span<const Nokta> cokgen, double px, double py, double yaricap);
