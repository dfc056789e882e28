// The 48-point polygon of an ellipse, shared by the ellipse hit test and anything that needs the
// ellipse as a polygon.
#pragma once

#include <array>
#include <cstddef>

#include "cizim/nokta.h"

inline constexpr size_t ELIPS_NOKTA_SAYISI = 48;

// The ellipse inscribed in the box with the corners (x0, y0) and (x1, y1), given in any corner
// order. Point i lies at the angle 2*pi*i/48 (steps of 7.5 degrees): point 0 is the right-most
// point and the points run towards increasing y first (clockwise on a y-down screen). A box of
// zero size gives 48 copies of its centre.
std::array<Nokta, ELIPS_NOKTA_SAYISI> elips_noktalari_uret(double x0, double y0, double x1,
                                                           double y1);
