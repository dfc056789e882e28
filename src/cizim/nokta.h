// A point of the drawing geometry. The geometry computes in double precision; callers widen the
// single-precision canvas coordinates of an item before handing them over.
#pragma once

struct Nokta {
  double x = 0;
  double y = 0;
};
