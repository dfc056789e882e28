// The renderer's entry points and the drawing of each kind of item.
#include <algorithm>
#include <cmath>

#include "cizici/cairo_ic.h"
#include "cizim/kalem_cevresi.h"
#include "model/oge_geometri.h"

namespace {

constexpr double FOSFOR_ALFASI = 0.4;

uint32_t murekkep_bul(const CiziciBaglami& b, const Oge& o) {
  return b.koyu ? koyu_tema_rengi_bul(o.renk) : o.renk;
}

void yolu_ciz(cairo_t* cr, const Yol& y, double kalinlik) {
  cairo_new_path(cr);
  cairo_oge_cizgisi_ayarla(cr, kalinlik);
  cairo_yol_ekle(cr, y, cairo_cizgi_erimi(cr));
  cairo_stroke(cr);
}

// A single pen point is a dot of the pen's width at its pressure.
double kalem_noktasi_yaricapi(const Oge& o) {
  const auto& p = *o.noktalar;
  if (p[2] < 0.99f) {
    if (auto c = kalem_cevresi_hesapla(o.kalinlik, std::span<const float>(p.data(), 3)))
      return c->bas_yaricapi;
  }
  return o.kalinlik / 2.0;
}

void kalem_ciz(CiziciBaglami& b, cairo_t* cr, const Oge& o) {
  const auto& p = *o.noktalar;
  cairo_renk_ayarla(cr, murekkep_bul(b, o));
  if (p.size() < 6) {
    cairo_daire_doldur(cr, p[0], p[1], kalem_noktasi_yaricapi(o));
    return;
  }
  const OnbellekliYol& g = oge_yolu_al(b, o);
  if (!g.yol) return;
  if (!g.dolgu) {
    yolu_ciz(cr, *g.yol, o.kalinlik);
    return;
  }
  cairo_new_path(cr);
  cairo_yol_ekle(cr, *g.yol, DOLGU_ERIMI);
  cairo_fill(cr);
  cairo_daire_doldur(cr, g.bas_ucu.x, g.bas_ucu.y, g.bas_ucu.yaricap);
  cairo_daire_doldur(cr, g.son_ucu.x, g.son_ucu.y, g.son_ucu.yaricap);
}

// Highlighter: the item's RGB at a fixed alpha in both themes. The whole trace is one stroke,
// so where it crosses itself it is not darker.
void fosfor_ciz(CiziciBaglami& b, cairo_t* cr, const Oge& o) {
  const auto& p = *o.noktalar;
  cairo_set_source_rgba(cr, ((o.renk >> 16) & 0xFF) / 255.0, ((o.renk >> 8) & 0xFF) / 255.0,
                        (o.renk & 0xFF) / 255.0, FOSFOR_ALFASI);
  if (p.size() < 6) {
    cairo_daire_doldur(cr, p[0], p[1], o.kalinlik / 2.0);
    return;
  }
  const OnbellekliYol& g = oge_yolu_al(b, o);
  if (g.yol) yolu_ciz(cr, *g.yol, o.kalinlik);
}

void cizgi_ciz(CiziciBaglami& b, cairo_t* cr, const Oge& o) {
  if (o.noktalar->size() < 6) return;
  const OnbellekliYol& g = oge_yolu_al(b, o);
  if (!g.yol) return;
  cairo_renk_ayarla(cr, murekkep_bul(b, o));
  yolu_ciz(cr, *g.yol, o.kalinlik);
}

void dikdortgen_ciz(const CiziciBaglami& b, cairo_t* cr, const Oge& o, const OgeKutusu& k) {
  const Yol y = dikdortgen_yolu_olustur(k.l, k.t, k.r, k.b);
  if (!y.sonlu) return;
  cairo_renk_ayarla(cr, murekkep_bul(b, o));
  yolu_ciz(cr, y, o.kalinlik);
}

// The inscribed ellipse as four cubic quarter arcs: a path like any other, so its cost does not
// grow with its size on the target.
void elips_ciz(const CiziciBaglami& b, cairo_t* cr, const Oge& o, const OgeKutusu& k) {
  const Yol y = elips_yolu_olustur(k.l, k.t, k.r, k.b);
  if (!y.sonlu) return;
  cairo_renk_ayarla(cr, murekkep_bul(b, o));
  yolu_ciz(cr, y, o.kalinlik);
}

}  // namespace

OgeKutusu oge_kutusu_al(const Oge& o) {
  const auto& p = *o.noktalar;
  const double l = std::min(p[0], p[3]), t = std::min(p[1], p[4]);
  return {l, t, std::max<double>(std::max(p[0], p[3]), l + 0.01),
          std::max<double>(std::max(p[1], p[4]), t + 0.01)};
}

void oge_sekli_cairo_ciz(CiziciBaglami& b, cairo_t* cr, const Oge& o) {
  const size_t n = o.noktalar->size();
  switch (o.tur) {
    case OgeTuru::Kalem: kalem_ciz(b, cr, o); break;
    case OgeTuru::Fosfor: fosfor_ciz(b, cr, o); break;
    case OgeTuru::Cizgi:
    case OgeTuru::Ok: cizgi_ciz(b, cr, o); break;
    case OgeTuru::Dikdortgen: if (n >= 6) dikdortgen_ciz(b, cr, o, oge_kutusu_al(o)); break;
    case OgeTuru::Elips: if (n >= 6) elips_ciz(b, cr, o, oge_kutusu_al(o)); break;
    case OgeTuru::Yazi: yazi_ogesi_ciz(cr, o, murekkep_bul(b, o)); break;
    case OgeTuru::Resim: if (n >= 6) resim_ogesi_ciz(b, cr, o); break;
  }
}

void oge_sekli_ciz(CiziciBaglami& b, PikselHaritasi& harita, const Oge& o, const Donusum& d) {
  if (o.noktalar->size() < 3) return;
  CairoHedefi hedef(harita);
  if (!hedef.cr()) return;
  cairo_save(hedef.cr());
  if (cairo_donusum_ayarla(hedef.cr(), d)) oge_sekli_cairo_ciz(b, hedef.cr(), o);
  cairo_restore(hedef.cr());
}

// The transform of step 2: view * translate(c) * rotate(aci) * translate(-c) for the kinds that
// turn by their angle (a NaN angle is not 0 and gives a transform nothing is drawn through).
Donusum oge_donusumu_bul(const Oge& o, const Donusum& gorunum) {
  if (!tur_aci_tasir(o.tur) || o.aci == 0) return gorunum;
  const EksenNoktasi c = eksen_noktasi(o);
  return donusum_birlestir(
      gorunum, donusum_birlestir(oteleme(c.x, c.y),
                                 donusum_birlestir(dondurme(o.aci), oteleme(-c.x, -c.y))));
}

void oge_cairo_ciz(CiziciBaglami& b, cairo_t* cr, const Oge& o, const Donusum& gorunum) {
  if (o.silindi || o.noktalar->size() < 3) return;
  cairo_save(cr);
  if (cairo_donusum_ayarla(cr, oge_donusumu_bul(o, gorunum))) oge_sekli_cairo_ciz(b, cr, o);
  cairo_restore(cr);
}

void oge_ciz(CiziciBaglami& b, PikselHaritasi& harita, const Oge& o, const Donusum& gorunum) {
  if (o.silindi || o.noktalar->size() < 3) return;
  CairoHedefi hedef(harita);
  if (hedef.cr()) oge_cairo_ciz(b, hedef.cr(), o, gorunum);
}
