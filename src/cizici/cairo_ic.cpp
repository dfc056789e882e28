/*
 * Lets cairo draw on pixmap pixels and read from them, and checks a transform before cairo gets
 * it. Every path is clipped against the visible box, grown by how far the paint reaches, so huge
 * coordinates stay cheap; cairo_cizgi_erimi gives that reach for strokes. Also sets colour, circle
 * fills and the item stroke style.
 */
#include "cizici/cairo_ic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cizici/yol_kirp.h"

// A pixmap that fails piksel_haritasi_gecerli leaves both pointers null; if the context fails, cr_
// is null but yuzey_ stays for the destructor to free.
CairoHedefi::CairoHedefi(PikselHaritasi& h) {
  if (!piksel_haritasi_gecerli(h)) return;
  yuzey_ = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(h.pikseller.data()), CAIRO_FORMAT_ARGB32,
      static_cast<int>(h.genislik), static_cast<int>(h.yukseklik),
      static_cast<int>(h.genislik * 4));
  cr_ = cairo_create(yuzey_);
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(cr_);
    cr_ = nullptr;
  }
}

// The context goes first, then the flush makes sure pending drawing has reached the pixmap's
// pixels before the surface is destroyed.
CairoHedefi::~CairoHedefi() {
  if (cr_) cairo_destroy(cr_);
  if (yuzey_) {
    cairo_surface_flush(yuzey_);
    cairo_surface_destroy(yuzey_);
  }
}

cairo_surface_t* cairo_kaynak_yuzeyi(const PikselHaritasi& h) {
  if (!piksel_haritasi_gecerli(h)) return nullptr;
  // cairo only reads a source surface.
  auto* veri = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(h.pikseller.data()));
  cairo_surface_t* y = cairo_image_surface_create_for_data(
      veri, CAIRO_FORMAT_ARGB32, static_cast<int>(h.genislik), static_cast<int>(h.yukseklik),
      static_cast<int>(h.genislik * 4));
  if (cairo_surface_status(y) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(y);
    return nullptr;
  }
  return y;
}

// Finiteness and invertibility are tested on copies before cairo_set_matrix, so a refused matrix
// leaves the current one in place.
bool cairo_donusum_ayarla(cairo_t* cr, const Donusum& d) {
  cairo_matrix_t m;
  cairo_matrix_init(&m, d.xx, d.yx, d.xy, d.yy, d.x0, d.y0);
  for (double v : {d.xx, d.yx, d.xy, d.yy, d.x0, d.y0})
    if (!std::isfinite(v)) return false;
  cairo_matrix_t ters = m;
  if (cairo_matrix_invert(&ters) != CAIRO_STATUS_SUCCESS) return false;
  cairo_set_matrix(cr, &m);
  return true;
}

namespace {

void yolu_aynen_ekle(cairo_t* cr, const Yol& y) {
  const double* s = y.sayilar.data();
  for (YolKomutu k : y.komutlar) {
    switch (k) {
      case YolKomutu::Git: cairo_move_to(cr, s[0], s[1]), s += 2; break;
      case YolKomutu::Dogru: cairo_line_to(cr, s[0], s[1]), s += 2; break;
      case YolKomutu::Egri: cairo_curve_to(cr, s[0], s[1], s[2], s[3], s[4], s[5]), s += 6; break;
      case YolKomutu::Kapat: cairo_close_path(cr); break;
    }
  }
}

// The clip's extents in device pixels, grown by `pay`.
CihazKutusu gorunur_kutu(cairo_t* cr, double pay) {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  cairo_save(cr);
  // Under the identity matrix the clip extents come in device pixels; save and restore bring the
  // user matrix back.
  cairo_identity_matrix(cr);
  cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
  cairo_restore(cr);
  return {x0 - pay, y0 - pay, x1 + pay, y1 + pay};
}

constexpr double EN_BUYUK_ERIM = 1 << 20;  // keeps the safe box inside cairo's fixed point

}  // namespace

void cairo_yol_ekle(cairo_t* cr, const Yol& y, double erim) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  const Donusum d{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
  // A negative reach becomes 0, and a non-finite or larger one becomes 2^20. For example, erim 5
  // grows the clip box by 5 pixels on each side.
  const double pay = std::isfinite(erim) ? std::clamp(erim, 0.0, EN_BUYUK_ERIM) : EN_BUYUK_ERIM;
  Yol cihaz;
  switch (yolu_kirp(y, d, gorunur_kutu(cr, pay), cihaz)) {
    case YolKirpimi::BOS: return;
    case YolKirpimi::AYNEN: yolu_aynen_ekle(cr, y); return;
    // The clipped path is already in device coordinates, so it is added under the identity matrix.
    case YolKirpimi::KIRPILDI:
      // cairo keeps the path in device space, so the matrix can change before the paint.
      cairo_save(cr);
      cairo_identity_matrix(cr);
      yolu_aynen_ekle(cr, cihaz);
      cairo_restore(cr);
      return;
  }
}

double cairo_cizgi_erimi(cairo_t* cr) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  // The matrix's Frobenius norm bounds how much it can stretch a length.
  const double olcek = std::sqrt(m.xx * m.xx + m.yx * m.yx + m.xy * m.xy + m.yy * m.yy);
  // A width of 4 at that scale gives 2 × 2.83 = 5.66; with round joins and caps the result is 7.66
  // after DOLGU_ERIMI is added.
  double erim = cairo_get_line_width(cr) / 2 * olcek;
  // A miter limit below 1 counts as 1, so it never shrinks the reach.
  if (cairo_get_line_join(cr) == CAIRO_LINE_JOIN_MITER) erim *= std::max(cairo_get_miter_limit(cr), 1.0);
  if (cairo_get_line_cap(cr) == CAIRO_LINE_CAP_SQUARE) erim *= std::numbers::sqrt2;
  return std::isfinite(erim) ? std::min(erim + DOLGU_ERIMI, EN_BUYUK_ERIM) : EN_BUYUK_ERIM;
}

void cairo_renk_ayarla(cairo_t* cr, uint32_t argb) {
  // Alpha sits in the top byte, then R, G, B; 0x80FF0000 is red at alpha 128/255.
  cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                        (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

void cairo_daire_doldur(cairo_t* cr, double x, double y, double yaricap) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  double r = yaricap > 0.01 ? yaricap : 0.01;  // NaN also becomes 0.01
  if (!std::isfinite(r)) r = 0.01;
  // Dropping any earlier path keeps the fill to this circle alone.
  cairo_new_path(cr);
  cairo_yol_ekle(cr, elips_yolu_olustur(x - r, y - r, x + r, y + r), DOLGU_ERIMI);
  cairo_fill(cr);
}

void cairo_oge_cizgisi_ayarla(cairo_t* cr, double kalinlik) {
  // A non-finite or non-positive width becomes 0.
  cairo_set_line_width(cr, std::isfinite(kalinlik) && kalinlik > 0 ? kalinlik : 0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_miter_limit(cr, 4);
  cairo_set_dash(cr, nullptr, 0, 0);
}
