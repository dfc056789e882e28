// Picture items: the decoded picture, cached per picture text (here per item id, and for the
// whole process in resim_onbellegi.h), stretched over the item's box, and a hairline frame
// around it.
#include <algorithm>
#include <cmath>

#include "cizici/cairo_ic.h"
#include "cizici/resim_cozucu.h"

namespace {

size_t resim_bayti(const OnbellekliResim& g) {
  return g.resim ? g.resim->pikseller.size() * sizeof(uint32_t) : 0;
}

// Drops the least recently drawn pictures other than `tutulan` until the rest fit the budget.
// Gives the latest son_kullanim among those dropped, 0 when none was.
uint64_t butceye_indir(CiziciBaglami& b, const std::string& tutulan) {
  uint64_t en_son = 0;
  while (b.resim_bayti > b.resim_butcesi) {
    auto eski = b.resimler.end();
    for (auto it = b.resimler.begin(); it != b.resimler.end(); ++it)
      if (it->first != tutulan && resim_bayti(it->second) > 0 &&
          (eski == b.resimler.end() || it->second.son_kullanim < eski->second.son_kullanim))
        eski = it;
    if (eski == b.resimler.end()) break;  // only the picture being drawn is left
    en_son = std::max(en_son, eski->second.son_kullanim);
    b.resim_bayti -= resim_bayti(eski->second);
    b.resimler.erase(eski);
  }
  return en_son;
}

bool ayni_gorsel(const GorselVeri& a, const GorselVeri& b) {
  return a && b && (a == b || *a == *b);
}

// The entry is reused for the same shared text or an equal one (also while its decoding waits),
// decoded anew otherwise: by the context's decoder when it has one, leaving the entry without
// pixels until then, so the old picture never shows for a new text.
const OnbellekliResim& resim_girdisi_al(CiziciBaglami& b, const Oge& o) {
  auto [it, yeni] = b.resimler.try_emplace(o.kimlik);
  OnbellekliResim& g = it->second;
  g.son_kullanim = ++b.saat;
  if (!yeni && ayni_gorsel(g.gorsel, o.gorsel)) return g;
  b.resim_bayti -= resim_bayti(g);
  g.gorsel = o.gorsel;
  g.resim.reset();  // the old pixels go before the new ones are had
  g.bekliyor = b.cozucu && resim_cozumu_iste(*b.cozucu, o.kimlik, o.gorsel);
  if (g.bekliyor) return g;
  g.resim = gorsel_coz(o.gorsel);
  b.resim_bayti += resim_bayti(g);
  butceye_indir(b, o.kimlik);
  return g;
}

// The picture's pixel (u, v) lands on (l + u * width / pw, t + v * height / ph): it fills the
// box exactly, aspect ratio not kept. Edge pixels are padded outwards so that bilinear sampling
// does not fade the picture's border into transparency.
void resmi_boya(cairo_t* cr, cairo_surface_t* yuzey, const PikselHaritasi& r, const OgeKutusu& k) {
  cairo_save(cr);
  cairo_translate(cr, k.l, k.t);
  cairo_scale(cr, (k.r - k.l) / r.genislik, (k.b - k.t) / r.yukseklik);
  cairo_set_source_surface(cr, yuzey, 0, 0);
  cairo_pattern_t* desen = cairo_get_source(cr);
  cairo_pattern_set_filter(desen, CAIRO_FILTER_BILINEAR);
  cairo_pattern_set_extend(desen, CAIRO_EXTEND_PAD);
  cairo_new_path(cr);
  cairo_yol_ekle(cr, kutu_yolu_olustur(0, 0, r.genislik, r.yukseklik), DOLGU_ERIMI);
  cairo_fill(cr);
  cairo_restore(cr);
}

// cairo 1.16 has no hairline stroke (cairo_set_hairline came with 1.18): the path is built in
// the item's space and stroked with the identity transform at width 1, one device pixel at
// any zoom.
void kil_cizgisi_ayarla(cairo_t* cr) {
  cairo_identity_matrix(cr);
  cairo_set_line_width(cr, 1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
}

void kil_cizgisi_cerceve(cairo_t* cr, const OgeKutusu& k) {
  cairo_save(cr);
  kil_cizgisi_ayarla(cr);
  const double erim = cairo_cizgi_erimi(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_yol_ekle(cr, kutu_yolu_olustur(k.l, k.t, k.r, k.b), erim);
  cairo_save(cr);
  kil_cizgisi_ayarla(cr);
  cairo_set_source_rgba(cr, 128 / 255.0, 128 / 255.0, 128 / 255.0, 64 / 255.0);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace

bool resim_cozumlerini_al(CiziciBaglami& b) {
  if (!b.cozucu) return false;
  bool yeniden_ciz = false;
  for (ResimIsi& is : biten_resimleri_al(*b.cozucu)) {
    auto it = b.resimler.find(is.kimlik);
    // Gone from the cache, or its item holds another text now (undo, a peer's change): stale.
    if (it == b.resimler.end() || !it->second.bekliyor ||
        !ayni_gorsel(it->second.gorsel, is.gorsel))
      continue;
    OnbellekliResim& g = it->second;
    g.bekliyor = false;
    g.resim = std::move(is.resim);
    b.resim_bayti += resim_bayti(g);
    if (butceye_indir(b, is.kimlik) <= b.tur_basi) yeniden_ciz = true;
  }
  return yeniden_ciz;
}

void resim_ogesi_ciz(CiziciBaglami& b, cairo_t* cr, const Oge& o) {
  const OgeKutusu k = oge_kutusu_al(o);
  if (!std::isfinite(k.l) || !std::isfinite(k.t) || !std::isfinite(k.r) || !std::isfinite(k.b))
    return;
  const OnbellekliResim& g = resim_girdisi_al(b, o);
  cairo_surface_t* yuzey = g.resim ? cairo_kaynak_yuzeyi(*g.resim) : nullptr;
  if (yuzey) {
    resmi_boya(cr, yuzey, *g.resim, k);
    cairo_surface_destroy(yuzey);
  } else {
    cairo_new_path(cr);
    cairo_set_source_rgb(cr, 0xE6 / 255.0, 0xE9 / 255.0, 0xEE / 255.0);
    cairo_yol_ekle(cr, kutu_yolu_olustur(k.l, k.t, k.r, k.b), DOLGU_ERIMI);
    cairo_fill(cr);
  }
  kil_cizgisi_cerceve(cr, k);
}
