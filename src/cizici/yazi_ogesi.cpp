// Text items: the glyph outlines of the measuring font laid out as the bounds measure them,
// all in one path filled once.
#include <cmath>
#include <unordered_map>

#include "cizici/cairo_ic.h"
#include "model/yazi_olcusu.h"

namespace {

constexpr double KONTUR_ESIGI = 0.001;  // canvas units; a larger gap starts a new contour

struct KonturDurumu {
  bool acik = false;
  double x = 0, y = 0;  // end of the previous curve
};

// The box of the region that can be painted, in canvas units (the clip's, through the transform).
struct GorunurKutu {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A glyph's outline read once per drawing, with the box of its control points in font units
// (y upwards): a curve lies within the box of its control points, a glyph's fill within the box
// of its curves.
struct GlifAnahati {
  std::vector<AnahatEgrisi> egriler;
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
};

GlifAnahati glif_anahati_oku(const YaziTipi& yt, uint32_t glif) {
  GlifAnahati a{glif_anahati(yt, glif)};
  for (const AnahatEgrisi& e : a.egriler) {
    const int n = e.tur == EgriTuru::Dogru ? 2 : e.tur == EgriTuru::Ikinci ? 3 : 4;
    for (int i = 0; i < n; ++i) {
      a.x0 = std::fmin(a.x0, e.x[i]), a.x1 = std::fmax(a.x1, e.x[i]);
      a.y0 = std::fmin(a.y0, e.y[i]), a.y1 = std::fmax(a.y1, e.y[i]);
    }
  }
  return a;
}

// Whether any of the glyph placed at `g` can land in the box.
bool glif_gorunur_mu(const GorunurKutu& k, const YerlesikGlif& g, const GlifAnahati& a) {
  if (a.egriler.empty()) return false;
  const double xa = g.kalem_x + a.x0 * g.olcek, xb = g.kalem_x + a.x1 * g.olcek;
  const double ya = g.taban_y - a.y1 * g.olcek, yb = g.taban_y - a.y0 * g.olcek;
  return !(std::fmax(xa, xb) < k.x0 || std::fmin(xa, xb) > k.x1 || std::fmax(ya, yb) < k.y0 ||
           std::fmin(ya, yb) > k.y1);
}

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
  // Glyphs that cannot reach the clip are left out: a long line of large glyphs mostly beyond
  // the target (or beyond the band being drawn) then costs only what shows.
  GorunurKutu k;
  cairo_clip_extents(cr, &k.x0, &k.y0, &k.x1, &k.y1);
  Yol yol;
  std::unordered_map<uint32_t, GlifAnahati> anahatlar;
  for (const YerlesikGlif& g : yazi_yerlestir(*yt, o.yazi, o.kalinlik, p[0], p[1])) {
    auto [it, yeni] = anahatlar.try_emplace(g.glif);
    if (yeni) it->second = glif_anahati_oku(*yt, g.glif);
    if (glif_gorunur_mu(k, g, it->second)) glifi_ekle(yol, g, it->second.egriler);
  }
  if (!yol.sonlu || yol.komutlar.empty()) return;
  cairo_new_path(cr);
  cairo_yol_ekle(cr, yol, DOLGU_ERIMI);
  cairo_renk_ayarla(cr, murekkep);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr);
}
