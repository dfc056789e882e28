// Note to picture: content box, pixel size, paper and its pattern, then every item.
#include "cizici/not_resmi.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <system_error>
#include <thread>

#include "cizici/cairo_ic.h"
#include "cizici/oge_ciz.h"
#include "cizim/sayi.h"
#include "model/oge_geometri.h"

namespace {

constexpr double DESEN_ARALIGI = 32;        // canvas units between paper lines
constexpr double KENAR_CIZGISI_X = -48;     // canvas x of the margin line of lined paper
constexpr double DESEN_KALINLIGI = 1.5;     // pixels
constexpr double SERIT_PAYI = 2;            // pixels around an item's box for anti-aliasing
constexpr uint32_t SERIT_EN_AZ_SATIR = 256;  // rows of a band, at least
constexpr unsigned SERIT_EN_COK = 4;         // bands (threads) of one picture, at most

struct NotOlcegi {
  uint32_t genislik = 0, yukseklik = 0;
  double s = 1;         // pixels per canvas unit
  double tx = 0, ty = 0;  // pixel position of the canvas origin
};

std::optional<Kutu> icerik_kutusu(std::span<const Oge> ogeler) {
  std::optional<Kutu> k;
  for (const Oge& o : ogeler) {
    if (o.silindi || o.noktalar->size() < 3) continue;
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

// Whether an item drawn through `d` (scale and offset only) may paint a row of y0 ... y1: its
// outer bounds in pixels, widened for anti-aliasing and, for text, by its size (a glyph may
// reach beyond the measured box). Bounds that are not finite or not ordered never rule it out.
bool satirlara_degebilir(const Oge& o, const Donusum& d, double y0, double y1) {
  const Kutu k = sinirlar_al(o).dis_kutu;
  const double pay = SERIT_PAYI + (o.tur == OgeTuru::Yazi ? double(o.kalinlik) * d.yy : 0);
  const double a = d.yy * k.y0 + d.y0 - pay, b = d.yy * k.y1 + d.y0 + pay;
  if (!(std::isfinite(a) && std::isfinite(b) && a <= b)) return true;
  return b >= y0 && a <= y1;
}

// Every item (of those that may reach the pixmap's rows, when `ayikla`) through one fresh
// renderer context and one cairo context. A cairo context that an item left in an error state is
// replaced, so that the items after it are still drawn.
void ogeleri_ciz(PikselHaritasi& harita, std::span<const Oge> ogeler, const Donusum& d, bool koyu,
                 bool ayikla) {
  CiziciBaglami baglam;
  baglam.koyu = koyu;
  std::optional<CairoHedefi> hedef;
  for (const Oge& oge : ogeler) {
    if (ayikla && !satirlara_degebilir(oge, d, 0, harita.yukseklik)) continue;
    if (!hedef || cairo_status(hedef->cr()) != CAIRO_STATUS_SUCCESS) hedef.emplace(harita);
    if (!hedef->cr()) return;
    oge_cairo_ciz(baglam, hedef->cr(), oge, d);
    // Every item is drawn once here, so its path or picture is never asked for again: dropping
    // it keeps the peak memory at one item's instead of the whole note's.
    baglam.yollar.clear();
    baglam.resimler.clear();
    baglam.resim_bayti = 0;
  }
}

// One band of rows of a large picture: a pixmap of its own holding those rows (the paper already
// painted), drawn through the picture's transform moved up by the band's first row.
struct Serit {
  uint32_t y0 = 0;
  PikselHaritasi harita;
};

Serit serit_ayir(const PikselHaritasi& h, uint32_t y0, uint32_t y1) {
  Serit s{y0, {h.genislik, y1 - y0, {}}};
  const auto bas = h.pikseller.begin() + ptrdiff_t(size_t(y0) * h.genislik);
  s.harita.pikseller.assign(bas, bas + ptrdiff_t(size_t(y1 - y0) * h.genislik));
  return s;
}

void serit_ciz(Serit& s, std::span<const Oge> ogeler, Donusum d, bool koyu) {
  d.y0 -= s.y0;
  ogeleri_ciz(s.harita, ogeler, d, koyu, true);
}

// How many bands a picture of this height is drawn in, one thread each: one for small pictures
// (thumbnails), else up to SERIT_EN_COK as the machine has cores.
unsigned serit_sayisi_bul(uint32_t yukseklik) {
  if (yukseklik < 2 * SERIT_EN_AZ_SATIR) return 1;
  const unsigned cekirdek = std::max(1u, std::thread::hardware_concurrency());
  return std::min({cekirdek, SERIT_EN_COK, yukseklik / SERIT_EN_AZ_SATIR});
}

// The items drawn over the painted paper. A large picture (the PNG export) is cut into bands of
// rows drawn side by side on threads of their own, each item in every band it may reach; a band
// whose thread cannot be started is drawn on this one. Each band has its own renderer context, as
// thumbnail jobs have, so only the shared, locked parts of the renderer are used across them.
void ogeleri_seritlerle_ciz(PikselHaritasi& h, std::span<const Oge> ogeler, const Donusum& d,
                            bool koyu) {
  const unsigned n = serit_sayisi_bul(h.yukseklik);
  if (n <= 1) {
    ogeleri_ciz(h, ogeler, d, koyu, false);
    return;
  }
  std::vector<Serit> seritler;
  for (unsigned i = 0; i < n; ++i) {
    seritler.push_back(serit_ayir(h, uint32_t(uint64_t(h.yukseklik) * i / n),
                                  uint32_t(uint64_t(h.yukseklik) * (i + 1) / n)));
  }
  std::vector<std::thread> isler;
  for (unsigned i = 1; i < n; ++i) {
    try {
      isler.emplace_back(serit_ciz, std::ref(seritler[i]), ogeler, d, koyu);
    } catch (const std::system_error&) {
      serit_ciz(seritler[i], ogeler, d, koyu);
    }
  }
  serit_ciz(seritler[0], ogeler, d, koyu);
  for (std::thread& is : isler) is.join();
  for (const Serit& s : seritler) {
    std::copy(s.harita.pikseller.begin(), s.harita.pikseller.end(),
              h.pikseller.begin() + ptrdiff_t(size_t(s.y0) * h.genislik));
  }
}

}  // namespace

std::optional<PikselHaritasi> ogeler_resme_ciz(std::span<const Oge> ogeler, Zemin zemin,
                                               uint32_t hedef_boyut,
                                               std::optional<SabitBoyut> sabit_boyut, bool koyu) {
  const auto kutu = icerik_kutusu(ogeler);
  if (!kutu) return std::nullopt;
  const auto o = olcek_bul(*kutu, hedef_boyut, sabit_boyut);
  if (!o) return std::nullopt;
  auto harita = piksel_haritasi_olustur(o->genislik, o->yukseklik);
  if (!harita) return std::nullopt;
  std::fill(harita->pikseller.begin(), harita->pikseller.end(), koyu ? 0xFF1E1F22u : 0xFFFFFDF7u);
  zemin_deseni_ciz(*harita, zemin, *o, koyu);
  ogeleri_seritlerle_ciz(*harita, ogeler, Donusum{o->s, 0, 0, o->s, o->tx, o->ty}, koyu);
  return harita;
}

std::optional<PikselHaritasi> disa_aktarim_resmi_ciz(std::span<const Oge> ogeler, Zemin zemin) {
  return ogeler_resme_ciz(ogeler, zemin, PNG_DISA_AKTARIM_BOYUTU, std::nullopt, false);
}
