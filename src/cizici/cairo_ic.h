// cairo glue shared by the renderer's files. Internal to cizici: no header outside this folder
// includes cairo.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "cizici/donusum.h"
#include "cizici/oge_ciz.h"

// A cairo context drawing straight into a pixmap's own pixels. Empty (cr null) when cairo cannot
// hold the pixmap.
class CairoHedefi {
 public:
  explicit CairoHedefi(PikselHaritasi& h);
  CairoHedefi(const CairoHedefi&) = delete;
  CairoHedefi& operator=(const CairoHedefi&) = delete;
  ~CairoHedefi();
  cairo_t* cr() const { return cr_; }

 private:
  cairo_surface_t* yuzey_ = nullptr;
  cairo_t* cr_ = nullptr;
};

// A surface reading a pixmap's pixels, for painting a picture; null when cairo cannot hold it.
// The caller destroys it.
cairo_surface_t* cairo_kaynak_yuzeyi(const PikselHaritasi& h);

// Sets the transform; false (and nothing set) for one that cannot be inverted or is not finite,
// which would put cairo into a permanent error state.
bool cairo_donusum_ayarla(cairo_t* cr, const Donusum& d);

// Adds a path given in the current user space to cr's path, its cost bounded whatever its
// coordinates (yolu_kirp against the clip): unchanged when it lies near the target, nothing when
// it cannot reach it, else brought onto a box around the target in device space. `erim`: device
// pixels the paint reaches beyond the path (cairo_cizgi_erimi for a stroke, DOLGU_ERIMI for a
// fill). Every path of the renderer reaches cairo through here.
void cairo_yol_ekle(cairo_t* cr, const Yol& y, double erim);
inline constexpr double DOLGU_ERIMI = 2;  // anti-aliasing reaches a pixel; one more to spare
// How far the current stroke settings reach beyond the path, in device pixels: half the width
// through the transform, times the miter limit for miter joins, at most 2^20.
double cairo_cizgi_erimi(cairo_t* cr);

void cairo_renk_ayarla(cairo_t* cr, uint32_t argb);
// A filled circle as four cubic arcs; the radius is never below 0.01. Nothing at a non-finite
// centre.
void cairo_daire_doldur(cairo_t* cr, double x, double y, double yaricap);
// The item stroke: width in canvas units, round caps and joins, miter limit 4, no dash.
void cairo_oge_cizgisi_ayarla(cairo_t* cr, double kalinlik);

// The box of a rectangle, ellipse or picture item: spanned by its first two points (the item
// has at least 6 numbers), at least 0.01 on each side; canvas units, before the item's turn.
struct OgeKutusu {
  double l = 0, t = 0, r = 0, b = 0;
};
OgeKutusu oge_kutusu_al(const Oge& o);

// oge_sekli_ciz on a context whose transform is already set.
void oge_sekli_cairo_ciz(CiziciBaglami& b, cairo_t* cr, const Oge& o);

// oge_ciz on an open context, for callers that draw many items into one pixmap. The context's
// state is saved and restored around the item; a context left in an error state (cairo never
// leaves one) must be replaced by the caller.
void oge_cairo_ciz(CiziciBaglami& b, cairo_t* cr, const Oge& o, const Donusum& gorunum);

// Kinds drawn in their own files.
void resim_ogesi_ciz(CiziciBaglami& b, cairo_t* cr, const Oge& o);
void yazi_ogesi_ciz(cairo_t* cr, const Oge& o, uint32_t murekkep);
