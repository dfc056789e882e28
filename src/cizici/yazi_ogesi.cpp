// Text items: the glyph outlines of the measuring font laid out as the bounds measure them,
// all in one path filled once.
#include <cmath>

#include "cizici/cairo_ic.h"
#include "model/yazi_olcusu.h"

namespace {

constexpr double KONTUR_ESIGI = 0.001;  // canvas units; a larger gap starts a new contour

struct KonturDurumu {
  bool acik = false;
  double x = 0, y = 0;  // end of the previous curve
};

void glifi_ekle(Yol& yol, const YerlesikGlif& g, const std::vector<AnahatEgrisi>& egriler) {
  KonturDurumu d;
  for (const AnahatEgrisi& e : egriler) {
    double x[4], y[4];
    for (int i = 0; i < 4; ++i) {
      x[i] = g.kalem_x + e.x[i] * g.olcek;
      y[i] = g.taban_y - e.y[i] * g.olcek;
    }
    if (!d.acik || std::abs(x[0] - d.x) > KONTUR_ESIGI || std::abs(y[0] - d.y) > KONTUR_ESIGI) {
      if (d.acik) yol_kapat(yol);
      yol_git(yol, x[0], y[0]);
      d.acik = true;
    }
    switch (e.tur) {
      case EgriTuru::Dogru: yol_dogru(yol, x[1], y[1]), d.x = x[1], d.y = y[1]; break;
      case EgriTuru::Ikinci: yol_ikinci(yol, x[1], y[1], x[2], y[2]), d.x = x[2], d.y = y[2]; break;
      case EgriTuru::Ucuncu:
        yol_ucuncu(yol, x[1], y[1], x[2], y[2], x[3], y[3]), d.x = x[3], d.y = y[3];
        break;
    }
  }
  if (d.acik) yol_kapat(yol);
}

}  // namespace

void yazi_ogesi_ciz(cairo_t* cr, const Oge& o, uint32_t murekkep) {
  const YaziTipi* yt = olcum_yazi_tipi();
  if (!yt) return;  // without the measuring font text is measured but not drawn
  const auto& p = *o.noktalar;
  Yol yol;
  for (const YerlesikGlif& g : yazi_yerlestir(*yt, o.yazi, o.kalinlik, p[0], p[1]))
    glifi_ekle(yol, g, glif_anahati(*yt, g.glif));
  if (!yol.sonlu || yol.komutlar.empty()) return;
  cairo_new_path(cr);
  cairo_yol_ekle(cr, yol, DOLGU_ERIMI);
  cairo_renk_ayarla(cr, murekkep);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr);
}
