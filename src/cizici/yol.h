// Vector paths of the renderer, kept in our own form so that they can be cached per item and
// checked in tests without a rasteriser. Segments are moves, lines, cubic curves and closes;
// a quadratic curve is stored as the cubic that traces it exactly (cairo 1.16 has no quadratic
// segments).
#pragma once

#include <cstdint>
#include <vector>


enum class YolKomutu : uint8_t { Git, Dogru, Egri, Kapat };

struct Yol {
  std::vector<YolKomutu> komutlar;
  std::vector<double> sayilar;  // Git and Dogru: x, y; Egri: x1, y1, x2, y2, x3, y3; Kapat: none
  double son_x = 0, son_y = 0;  // current point, where the next segment starts
  double alt_yol_x = 0, alt_yol_y = 0;  // start of the open sub-path, where Kapat returns
  bool sonlu = true;  // false once a non-finite coordinate was added: such a path is not drawn
};

void yol_git(Yol& y, double x, double yy);
void yol_dogru(Yol& y, double x, double yy);
// Quadratic curve from the current point with control (kx, ky) ending at (x, yy).
void yol_ikinci(Yol& y, double kx, double ky, double x, double yy);
void yol_ucuncu(Yol& y, double x1, double y1, double x2, double y2, double x3, double y3);
void yol_kapat(Yol& y);

// The closed rectangle (l, t) - (r, b), clockwise on a y-down screen from the top-left corner.
Yol kutu_yolu_olustur(double l, double t, double r, double b);
