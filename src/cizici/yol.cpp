#include "cizici/yol.h"

#include <cmath>
#include <initializer_list>

namespace {

void sayilari_ekle(Yol& y, std::initializer_list<double> s) {
  for (double v : s) {
    if (!std::isfinite(v)) y.sonlu = false;
    y.sayilar.push_back(v);
  }
}

}  // namespace

void yol_git(Yol& y, double x, double yy) {
  y.komutlar.push_back(YolKomutu::Git);
  sayilari_ekle(y, {x, yy});
  y.son_x = y.alt_yol_x = x;
  y.son_y = y.alt_yol_y = yy;
}

void yol_dogru(Yol& y, double x, double yy) {
  y.komutlar.push_back(YolKomutu::Dogru);
  sayilari_ekle(y, {x, yy});
  y.son_x = x;
  y.son_y = yy;
}

void yol_ikinci(Yol& y, double kx, double ky, double x, double yy) {
  // The cubic with controls two thirds of the way from each end point to the quadratic's
  // control traces the same curve.
  const double x0 = y.son_x, y0 = y.son_y;
  yol_ucuncu(y, x0 + 2.0 / 3.0 * (kx - x0), y0 + 2.0 / 3.0 * (ky - y0),
             x + 2.0 / 3.0 * (kx - x), yy + 2.0 / 3.0 * (ky - yy), x, yy);
}

void yol_ucuncu(Yol& y, double x1, double y1, double x2, double y2, double x3, double y3) {
  y.komutlar.push_back(YolKomutu::Egri);
  sayilari_ekle(y, {x1, y1, x2, y2, x3, y3});
  y.son_x = x3;
  y.son_y = y3;
}

void yol_kapat(Yol& y) {
  y.komutlar.push_back(YolKomutu::Kapat);
  y.son_x = y.alt_yol_x;
  y.son_y = y.alt_yol_y;
}

Yol kutu_yolu_olustur(double l, double t, double r, double b) {
  Yol y;
  yol_git(y, l, t);
  yol_dogru(y, r, t);
  yol_dogru(y, r, b);
  yol_dogru(y, l, b);
  yol_kapat(y);
  return y;
}
