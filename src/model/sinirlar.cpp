#include "model/sinirlar.h"

#include <algorithm>
#include <cmath>

#include "cizim/sayi.h"
#include "model/oge_geometri.h"
#include "model/yazi_olcusu.h"

float sinir_payi_hesapla(OgeTuru tur, float kalinlik) {
  switch (tur) {
    case OgeTuru::Kalem: return 0.75f * kalinlik;
    case OgeTuru::Ok: return std::max(3.5f * kalinlik, 12.0f);  // the arrow head, see the renderer
    case OgeTuru::Resim: return 0;
    default: return 0.5f * kalinlik;
  }
}

namespace {

Kutu noktalarin_kutusu(const std::vector<float>& p) {
  Kutu k{p[0], p[1], p[0], p[1]};
  for (size_t i = 3; i + 2 < p.size(); i += 3) {
    k.x0 = std::min(k.x0, p[i]);
    k.y0 = std::min(k.y0, p[i + 1]);
    k.x1 = std::max(k.x1, p[i]);
    k.y1 = std::max(k.y1, p[i + 1]);
  }
  return k;
}

// The box around the four corners of k turned by aci about c (double precision, stored as floats).
Kutu dondurulmus_kutu(const Kutu& k, double aci, EksenNoktasi c) {
  const double cs = std::cos(aci);
  const double sn = std::sin(aci);
  const double xs[2] = {k.x0, k.x1};
  const double ys[2] = {k.y0, k.y1};
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (double x : xs) {
    for (double y : ys) {
      const double dx = x - c.x;
      const double dy = y - c.y;
      const double tx = c.x + cs * dx - sn * dy;
      const double ty = c.y + sn * dx + cs * dy;
      // fmin/fmax would drop a NaN corner; a NaN angle must give a NaN box, never a finite one.
      x0 = std::isnan(tx) || tx < x0 ? tx : x0;
      y0 = std::isnan(ty) || ty < y0 ? ty : y0;
      x1 = std::isnan(tx) || tx > x1 ? tx : x1;
      y1 = std::isnan(ty) || ty > y1 ? ty : y1;
    }
  }
  return {floata_cevir(x0), floata_cevir(y0), floata_cevir(x1), floata_cevir(y1)};
}

}  // namespace

Sinirlar sinirlar_hesapla(const Oge& o) {
  const std::vector<float>& p = *o.noktalar;
  if (p.size() < 3) return {};
  Kutu yerel;
  if (o.tur == OgeTuru::Yazi) {
    const YaziBoyutu b = yazi_boyutu_hesapla(o.yazi, o.kalinlik);
    yerel = {p[0], p[1], p[0] + b.genislik, p[1] + b.yukseklik};
  } else {
    yerel = noktalarin_kutusu(p);
    const float pay = sinir_payi_hesapla(o.tur, o.kalinlik);
    yerel = {yerel.x0 - pay, yerel.y0 - pay, yerel.x1 + pay, yerel.y1 + pay};
  }
  if (!tur_aci_tasir(o.tur) || o.aci == 0) return {yerel, yerel};
  return {dondurulmus_kutu(yerel, o.aci, eksen_noktasi(o)), yerel};
}
