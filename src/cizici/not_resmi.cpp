// Note to picture: content box, pixel size, paper and its pattern, then every item.
#include "cizici/not_resmi.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <new>
#include <utility>
#include <vector>

#include "cizici/cairo_ic.h"
#include "cizici/is_paylasimi.h"
#include "cizici/oge_ciz.h"
#include "cizim/sayi.h"
#include "model/oge_geometri.h"

namespace {

constexpr double DESEN_ARALIGI = 32;        // canvas units between paper lines
constexpr double KENAR_CIZGISI_X = -48;     // canvas x of the margin line of lined paper
constexpr double DESEN_KALINLIGI = 1.5;     // pixels
constexpr double SERIT_PAYI = 2;            // pixels around an item's box for anti-aliasing
// Rows of a band of a large picture, about: an export 1,600 rows high gets 8 bands. An item
// that crosses a band's edge is stroked once per band, which costs more with smaller bands.
constexpr uint32_t SERIT_SATIRI = 192;

struct NotOlcegi {
  uint32_t genislik = 0, yukseklik = 0;
  double s = 1;         // pixels per canvas unit
  double tx = 0, ty = 0;  // pixel position of the canvas origin
};

bool cizilir(const Oge& o) { return !o.silindi && o.noktalar->size() >= 3; }

std::optional<Kutu> icerik_kutusu(std::span<const Oge> ogeler) {
  std::optional<Kutu> k;
  for (const Oge& o : ogeler) {
    if (!cizilir(o)) continue;
    const Kutu d = sinirlar_al(o).dis_kutu;
    if (!k) k = d;
    k->x0 = std::min(k->x0, d.x0), k->y0 = std::min(k->y0, d.y0);
    k->x1 = std::max(k->x1, d.x1), k->y1 = std::max(k->y1, d.y1);
  }
  return k;
}

uint32_t piksel_boyu(double v) {
  const uint32_t n = tamsayiya_cevir<uint32_t>(v);  // negative: 0; beyond the range: the largest
  return n == 0 ? 1 : n;
}

std::optional<NotOlcegi> olcek_bul(const Kutu& kutu, uint32_t hedef,
                                   std::optional<SabitBoyut> sabit) {
  const double x0 = kutu.x0 - NOT_RESMI_KENAR_PAYI, y0 = kutu.y0 - NOT_RESMI_KENAR_PAYI;
  const double vx = (kutu.x1 + NOT_RESMI_KENAR_PAYI) - x0;
  const double vy = (kutu.y1 + NOT_RESMI_KENAR_PAYI) - y0;
  const double ax = std::max(vx, 1.0), ay = std::max(vy, 1.0);
  NotOlcegi o;
  if (sabit) {
    o.genislik = sabit->genislik, o.yukseklik = sabit->yukseklik;
  } else {
    const double s0 = std::min({hedef / ax, hedef / ay, NOT_RESMI_EN_BUYUK_OLCEK});
    o.genislik = piksel_boyu(vx * s0), o.yukseklik = piksel_boyu(vy * s0);
  }
  if (o.genislik == 0 || o.yukseklik == 0 || o.genislik > NOT_RESMI_EN_GENIS) return std::nullopt;
  o.s = std::min({o.genislik / ax, o.yukseklik / ay, NOT_RESMI_EN_BUYUK_OLCEK});
  o.tx = (o.genislik - vx * o.s) / 2 - x0 * o.s;
  o.ty = (o.yukseklik - vy * o.s) / 2 - y0 * o.s;
  return o;
}

// Position of the first line at or after pixel 0 for lines every `l` pixels through `baslangic`.
double ilk_cizgi(double baslangic, double l) { return std::fmod(std::fmod(baslangic, l) + l, l); }

void cizgi_ciz(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
}

void desen_cizgileri(cairo_t* cr, Zemin z, const NotOlcegi& o, double l, bool koyu) {
  const double w = o.genislik, h = o.yukseklik;
  cairo_set_line_width(cr, DESEN_KALINLIGI);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_new_path(cr);
  const double ilk_y = ilk_cizgi(o.ty, l), ilk_x = ilk_cizgi(o.tx, l);
  for (int k = 0; ilk_y + k * l < h; ++k) cizgi_ciz(cr, 0, ilk_y + k * l, w, ilk_y + k * l);
  if (z == Zemin::KARELI)
    for (int k = 0; ilk_x + k * l < w; ++k) cizgi_ciz(cr, ilk_x + k * l, 0, ilk_x + k * l, h);
  cairo_renk_ayarla(cr, koyu ? 0xFF333840 : 0xFFD5DFEA);
  cairo_stroke(cr);
  const double kenar = o.tx + KENAR_CIZGISI_X * o.s;
  if (z == Zemin::CIZGILI && kenar >= 0 && kenar <= w) {
    cizgi_ciz(cr, kenar, 0, kenar, h);
    cairo_renk_ayarla(cr, koyu ? 0xFF5A3336 : 0xFFF1B5B5);
    cairo_stroke(cr);
  }
}

void desen_noktalari(cairo_t* cr, const NotOlcegi& o, double l, bool koyu) {
  if (l < 12) return;
  const double r = std::clamp(2.5 * o.s, 2.0, 4.0) / 2;
  cairo_new_path(cr);
  const double ilk_y = ilk_cizgi(o.ty, l), ilk_x = ilk_cizgi(o.tx, l);
  for (int j = 0; ilk_y + j * l < o.yukseklik; ++j)
    for (int i = 0; ilk_x + i * l < o.genislik; ++i) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, ilk_x + i * l, ilk_y + j * l, r, 0, 2 * std::numbers::pi);
    }
  cairo_renk_ayarla(cr, koyu ? 0xFF484E58 : 0xFFB8C4D1);
  cairo_fill(cr);
}

// The paper pattern in pixmap pixels, fixed to the canvas origin like the canvas's own paper.
void zemin_deseni_ciz(PikselHaritasi& h, Zemin z, const NotOlcegi& o, bool koyu) {
  const double l = DESEN_ARALIGI * o.s;
  if (z == Zemin::DUZ || !(l >= 7)) return;
  CairoHedefi hedef(h);
  if (!hedef.cr()) return;
  if (z == Zemin::NOKTALI) desen_noktalari(hedef.cr(), o, l, koyu);
  else desen_cizgileri(hedef.cr(), z, o, l, koyu);
}

// Rows y0 ... y1 (pixels) that an item drawn through `d` (scale and offset only) may paint: its
// outer bounds in pixels, widened for anti-aliasing and, for text, by its size (a glyph may reach
// beyond the measured box). Nothing when its bounds are not finite or not ordered: such an item
// is never ruled out.
std::optional<std::pair<double, double>> boyanabilir_satirlar(const Oge& o, const Donusum& d) {
  const Kutu k = sinirlar_al(o).dis_kutu;
  const double pay = SERIT_PAYI + (o.tur == OgeTuru::Yazi ? double(o.kalinlik) * d.yy : 0);
  const double a = d.yy * k.y0 + d.y0 - pay, b = d.yy * k.y1 + d.y0 + pay;
  if (!(std::isfinite(a) && std::isfinite(b) && a <= b)) return std::nullopt;
  return std::pair{a, b};
}

// A band of rows of the picture and the items (indices into the note's list, in drawing order)
// that may paint one of its rows.
struct Serit {
  uint32_t y0 = 0, y1 = 0;
  std::vector<uint32_t> ogeler;
};

// A cairo context drawing into the pixmap in place, clipped to the band's rows (whole pixels,
// so cairo clips the spans it paints and works only on what reaches those rows).
void serit_hedefi_ac(std::optional<CairoHedefi>& hedef, PikselHaritasi& h, const Serit& s) {
  hedef.emplace(h);
  if (!hedef->cr()) return;
  cairo_rectangle(hedef->cr(), 0, s.y0, h.genislik, s.y1 - s.y0);
  cairo_clip(hedef->cr());
}

// The band's items through one fresh renderer context and one cairo context. A cairo context
// that an item left in an error state is replaced, so that the items after it are still drawn.
void serit_ciz(PikselHaritasi& h, const Serit& s, std::span<const Oge> ogeler, const Donusum& d,
               bool koyu) {
  CiziciBaglami baglam;
  baglam.koyu = koyu;
  std::optional<CairoHedefi> hedef;
  for (uint32_t i : s.ogeler) {
    if (!hedef || cairo_status(hedef->cr()) != CAIRO_STATUS_SUCCESS) serit_hedefi_ac(hedef, h, s);
    if (!hedef->cr()) return;
    oge_cairo_ciz(baglam, hedef->cr(), ogeler[i], d);
    // Every item is drawn once here, so its path or picture is never asked for again: dropping
    // it keeps the peak memory at one item's instead of the whole note's.
    baglam.yollar.clear();
    baglam.yol_bayti = 0;
    baglam.resimler.clear();
    baglam.resim_bayti = 0;
  }
}

// The band holding pixel row `satir` (clamped to the picture): first guessed from the bands'
// even spacing, then moved to the one whose rows contain it.
uint32_t serit_bul(const std::vector<Serit>& seritler, uint32_t yukseklik, double satir) {
  const double r = std::clamp(satir, 0.0, double(yukseklik - 1));
  const uint32_t n = uint32_t(seritler.size());
  uint32_t k = std::min(n - 1, uint32_t(r * n / yukseklik));
  while (k > 0 && seritler[k].y0 > r) --k;
  while (k + 1 < n && seritler[k].y1 <= r) ++k;
  return k;
}

// The picture's rows cut into bands of about SERIT_SATIRI rows (one band for a small picture,
// such as a thumbnail), each holding the items that may reach it; an item whose rows cannot be
// told goes into every band. Items that are deleted or have no point draw nothing and are left
// out.
std::vector<Serit> seritlere_bol(uint32_t yukseklik, std::span<const Oge> ogeler,
                                 const Donusum& d) {
  const uint32_t n = std::max(1u, yukseklik / SERIT_SATIRI);
  std::vector<Serit> seritler(n);
  for (uint32_t k = 0; k < n; ++k) {
    seritler[k].y0 = uint32_t(uint64_t(yukseklik) * k / n);
    seritler[k].y1 = uint32_t(uint64_t(yukseklik) * (k + 1) / n);
  }
  for (uint32_t i = 0; i < ogeler.size(); ++i) {
    const Oge& o = ogeler[i];
    if (!cizilir(o)) continue;
    uint32_t ilk = 0, son = n - 1;
    if (const auto satirlar = n > 1 ? boyanabilir_satirlar(o, d) : std::nullopt) {
      if (satirlar->second < 0 || satirlar->first >= yukseklik) continue;
      ilk = serit_bul(seritler, yukseklik, satirlar->first);
      son = serit_bul(seritler, yukseklik, satirlar->second);
    }
    for (uint32_t k = ilk; k <= son; ++k) seritler[k].ogeler.push_back(i);
  }
  return seritler;
}

// The items drawn over the painted paper. A large picture (the PNG export) is cut into bands of
// rows that threads take in turn and draw in place (no copy of the rows), each item in every band
// it may reach. Each band has its own renderer context, as thumbnail jobs have, so only the
// shared, locked parts of the renderer are used across them.
void ogeleri_seritlerle_ciz(PikselHaritasi& h, std::span<const Oge> ogeler, const Donusum& d,
                            bool koyu) {
  const std::vector<Serit> seritler = seritlere_bol(h.yukseklik, ogeler, d);
  parcalari_paylas(seritler.size(), is_parcacigi_sayisi(), [&](size_t i, unsigned) {
    serit_ciz(h, seritler[i], ogeler, d, koyu);
  });
}

// A pixmap of one opaque colour, its memory advised as huge pages before the fill first touches
// it (an export's pixmap is tens of megabytes).
std::optional<PikselHaritasi> kagit_olustur(uint32_t genislik, uint32_t yukseklik, uint32_t renk) {
  if (genislik == 0 || yukseklik == 0 || genislik > PIKSEL_HARITASI_EN_BUYUK_KENAR ||
      yukseklik > PIKSEL_HARITASI_EN_BUYUK_KENAR)
    return std::nullopt;
  PikselHaritasi h{genislik, yukseklik, {}};
  const size_t adet = size_t(genislik) * yukseklik;
  try {
    h.pikseller.reserve(adet);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  buyuk_sayfa_iste(h.pikseller.data(), adet * sizeof(uint32_t));
  h.pikseller.assign(adet, renk);
  return h;
}

}  // namespace

std::optional<PikselHaritasi> ogeler_resme_ciz(std::span<const Oge> ogeler, Zemin zemin,
                                               uint32_t hedef_boyut,
                                               std::optional<SabitBoyut> sabit_boyut, bool koyu) {
  const auto kutu = icerik_kutusu(ogeler);
  if (!kutu) return std::nullopt;
  const auto o = olcek_bul(*kutu, hedef_boyut, sabit_boyut);
  if (!o) return std::nullopt;
  auto harita = kagit_olustur(o->genislik, o->yukseklik, koyu ? 0xFF1E1F22u : 0xFFFFFDF7u);
  if (!harita) return std::nullopt;
  zemin_deseni_ciz(*harita, zemin, *o, koyu);
  ogeleri_seritlerle_ciz(*harita, ogeler, Donusum{o->s, 0, 0, o->s, o->tx, o->ty}, koyu);
  return harita;
}

bool cizilecek_oge_var(std::span<const Oge> ogeler) {
  return std::any_of(ogeler.begin(), ogeler.end(), cizilir);
}

std::optional<PikselHaritasi> disa_aktarim_resmi_ciz(std::span<const Oge> ogeler, Zemin zemin) {
  return ogeler_resme_ciz(ogeler, zemin, PNG_DISA_AKTARIM_BOYUTU, std::nullopt, false);
}
