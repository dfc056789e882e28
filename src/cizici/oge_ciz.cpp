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

// Segments up to which a stroked path goes to cairo whole, whatever the clip.
constexpr size_t AYIKLAMA_ESIGI = 256;

// The segments of an open stroked path (no Kapat) that can reach the clip, each sub-path cut
// where segments were left out. With round caps and joins a stroke paints the union of the discs
// along its path, so a segment lying wholly `erim` device pixels off the clip paints nothing in it,
// and the caps at the cuts lie within discs painted anyway. Absent when the path is short, has a
// close, or everything can show: then it goes as it is.
std::optional<Yol> gorunen_parcalar(cairo_t* cr, const Yol& y, double erim) {
  if (y.komutlar.size() <= AYIKLAMA_ESIGI) return std::nullopt;
  double kx0 = 0, ky0 = 0, kx1 = 0, ky1 = 0;
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_clip_extents(cr, &kx0, &ky0, &kx1, &ky1);
  cairo_restore(cr);
  kx0 -= erim, ky0 -= erim, kx1 += erim, ky1 += erim;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  const auto icinde = [&](const double* p, int n) {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (int i = 0; i < n; ++i) {
      double x = p[2 * i], yy = p[2 * i + 1];
      cairo_matrix_transform_point(&m, &x, &yy);
      x0 = std::fmin(x0, x), x1 = std::fmax(x1, x), y0 = std::fmin(y0, yy), y1 = std::fmax(y1, yy);
    }
    return !(x1 < kx0 || x0 > kx1 || y1 < ky0 || y0 > ky1);
  };
  Yol sonuc;
  bool bagli = false;  // sonuc's current point is this segment's start
  bool eksik = false;
  double p[8] = {0, 0};  // the segment: its start, then its numbers
  const double* s = y.sayilar.data();
  for (YolKomutu k : y.komutlar) {
    const int n = k == YolKomutu::Git || k == YolKomutu::Dogru ? 1 : k == YolKomutu::Egri ? 3 : 0;
    if (k == YolKomutu::Kapat) return std::nullopt;
    std::copy(s, s + 2 * n, p + 2);
    s += 2 * n;
    if (k == YolKomutu::Git) {
      yol_git(sonuc, p[2], p[3]);
      bagli = true;
    } else if (icinde(p, n + 1)) {
      if (!bagli) yol_git(sonuc, p[0], p[1]);
      if (k == YolKomutu::Dogru) yol_dogru(sonuc, p[2], p[3]);
      else yol_ucuncu(sonuc, p[2], p[3], p[4], p[5], p[6], p[7]);
      bagli = true;
    } else {
      bagli = false;
      eksik = true;
    }
    p[0] = p[2 * n], p[1] = p[2 * n + 1];
  }
  if (!eksik) return std::nullopt;
  return sonuc;
}

void yolu_ciz(cairo_t* cr, const Yol& y, double kalinlik) {
  cairo_new_path(cr);
  cairo_oge_cizgisi_ayarla(cr, kalinlik);
  const double erim = cairo_cizgi_erimi(cr);
  const std::optional<Yol> parcalar = gorunen_parcalar(cr, y, erim + DOLGU_ERIMI);
  cairo_yol_ekle(cr, parcalar ? *parcalar : y, erim);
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

void oge_kirpilmis_ciz(CiziciBaglami& b, PikselHaritasi& harita, const Oge& o,
                       const Donusum& gorunum, std::optional<PikselKirpmasi> kirpma) {
  if (!kirpma) {
    oge_ciz(b, harita, o, gorunum);
    return;
  }
  if (o.silindi || o.noktalar->size() < 3) return;
  if (kirpma->x0 >= kirpma->x1 || kirpma->y0 >= kirpma->y1) return;
  CairoHedefi hedef(harita);
  if (!hedef.cr()) return;
  // Whole pixels: cairo clips to them exactly, so the bands of an item add up to the item.
  cairo_rectangle(hedef.cr(), kirpma->x0, kirpma->y0, double(kirpma->x1) - kirpma->x0,
                  double(kirpma->y1) - kirpma->y0);
  cairo_clip(hedef.cr());
  oge_cairo_ciz(b, hedef.cr(), o, gorunum);
}
