#include "cizici/yol_sadelestir.h"

namespace {

// The dropped segments' last end point, drawn to when the sub-path would otherwise end short.
struct Bekleyen {
  bool var = false;
  double x = 0, y = 0;
};

void bekleyeni_yaz(Yol& s, Bekleyen& b) {
  if (b.var) yol_dogru(s, b.x, b.y);
  b.var = false;
}

}  // namespace

Yol yol_sadelestir(const Yol& y, double tolerans) {
  if (!(tolerans > 0)) return y;
  const double t2 = tolerans * tolerans;
  Yol s;
  s.komutlar.reserve(y.komutlar.size());
  s.sayilar.reserve(y.sayilar.size());
  const auto yakin = [&](const double* p, int nokta) {
    for (int i = 0; i < nokta; ++i) {
      const double dx = p[2 * i] - s.son_x, dy = p[2 * i + 1] - s.son_y;
      if (!(dx * dx + dy * dy <= t2)) return false;
    }
    return true;
  };
  Bekleyen b;
  const double* p = y.sayilar.data();
  for (YolKomutu k : y.komutlar) {
    const int nokta = k == YolKomutu::Egri ? 3 : k == YolKomutu::Kapat ? 0 : 1;
    if (k == YolKomutu::Git || k == YolKomutu::Kapat) bekleyeni_yaz(s, b);
    if (k == YolKomutu::Git) yol_git(s, p[0], p[1]);
    if (k == YolKomutu::Kapat) yol_kapat(s);
    if (k == YolKomutu::Dogru || k == YolKomutu::Egri) {
      if (yakin(p, nokta)) {
        b = {true, p[2 * nokta - 2], p[2 * nokta - 1]};
      } else {
        b.var = false;
        if (k == YolKomutu::Dogru) yol_dogru(s, p[0], p[1]);
        else yol_ucuncu(s, p[0], p[1], p[2], p[3], p[4], p[5]);
      }
    }
    p += 2 * nokta;
  }
  bekleyeni_yaz(s, b);
  s.sonlu = s.sonlu && y.sonlu;
  return s;
}
