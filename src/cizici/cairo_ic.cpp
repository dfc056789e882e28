#include "cizici/cairo_ic.h"

#include <cmath>
#include <numbers>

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

void cairo_yol_ekle(cairo_t* cr, const Yol& y) {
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

void cairo_renk_ayarla(cairo_t* cr, uint32_t argb) {
  cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                        (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

void cairo_daire_doldur(cairo_t* cr, double x, double y, double yaricap) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  const double r = yaricap > 0.01 ? yaricap : 0.01;  // NaN also becomes 0.01
  cairo_new_path(cr);
  cairo_arc(cr, x, y, std::isfinite(r) ? r : 0.01, 0, 2 * std::numbers::pi);
  cairo_fill(cr);
}

void cairo_oge_cizgisi_ayarla(cairo_t* cr, double kalinlik) {
  cairo_set_line_width(cr, std::isfinite(kalinlik) && kalinlik > 0 ? kalinlik : 0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_miter_limit(cr, 4);
  cairo_set_dash(cr, nullptr, 0, 0);
}
