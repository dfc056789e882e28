// Paths of strokes, highlighter strokes, lines and arrows (cached per item version), and the
// rounded rectangle.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <utility>

#include "cizici/oge_ciz.h"
#include "cizim/kalem_cevresi.h"
#include "cizim/sayi.h"

namespace {

constexpr double OK_BASI_ACISI = 0.45;  // radians between the shaft and each stroke of the head

// The filled outline of a pressure stroke: along edge A with quadratic curves through the
// midpoints, across to edge B at the end, back along B the same way, closed.
Yol kalem_yolu_olustur(const KalemCevresi& c) {
  const auto& a = c.kenar_a;
  const auto& b = c.kenar_b;
  const size_t n = a.size();
  Yol y;
  y.komutlar.reserve(2 * n + 4);   // a move, 2(n - 2) curves, three lines and the close
  y.sayilar.reserve(12 * n + 8);
  yol_git(y, a[0].x, a[0].y);
  for (size_t i = 1; i + 1 < n; ++i)
    yol_ikinci(y, a[i].x, a[i].y, (a[i].x + a[i + 1].x) / 2, (a[i].y + a[i + 1].y) / 2);
  yol_dogru(y, a[n - 1].x, a[n - 1].y);
  yol_dogru(y, b[n - 1].x, b[n - 1].y);
  for (size_t i = n - 1; i-- > 1;)  // i = n - 2 down to 1
    yol_ikinci(y, b[i].x, b[i].y, (b[i].x + b[i - 1].x) / 2, (b[i].y + b[i - 1].y) / 2);
  yol_dogru(y, b[0].x, b[0].y);
  yol_kapat(y);
  return y;
}

// A Kalem item: the filled pressure outline when some point was pressed below 0.99, else the
// plain trace stroked at the item's width (a mouse stroke).
OnbellekliYol kalem_girdisi_olustur(const Oge& o) {
  const auto& p = *o.noktalar;
  OnbellekliYol g;
  bool basinc_var = false;
  for (size_t i = 2; i < p.size(); i += 3) basinc_var = basinc_var || p[i] < 0.99f;
  if (basinc_var) {
    // One outline per thread, reused: the stroke being drawn is outlined again every frame.
    thread_local KalemCevresi c;
    if (kalem_cevresi_doldur(c, o.kalinlik, std::span<const float>(p))) {
      auto y = kalem_yolu_olustur(c);
      if (y.sonlu) g.yol = std::move(y);
      g.dolgu = true;
      g.bas_ucu = {p[0], p[1], floata_cevir(c.bas_yaricapi)};
      g.son_ucu = {p[p.size() - 3], p[p.size() - 2], floata_cevir(c.son_yaricapi)};
      return g;
    }
  }
  g.yol = iz_yolu_olustur(o);
  return g;
}

// A line, and for an arrow longer than 1 its head: two strokes meeting at the end point.
std::optional<Yol> cizgi_yolu_olustur(const Oge& o) {
  const auto& p = *o.noktalar;
  if (p.size() < 6) return std::nullopt;
  const double x0 = p[0], y0 = p[1], x1 = p[3], y1 = p[4];
  Yol y;
  yol_git(y, x0, y0);
  yol_dogru(y, x1, y1);
  if (o.tur == OgeTuru::Ok && std::hypot(x1 - x0, y1 - y0) > 1) {
    const double t = std::atan2(y1 - y0, x1 - x0);
    const double h = std::max(3.5 * o.kalinlik, 12.0);
    yol_git(y, x1 - h * std::cos(t - OK_BASI_ACISI), y1 - h * std::sin(t - OK_BASI_ACISI));
    yol_dogru(y, x1, y1);
    yol_dogru(y, x1 - h * std::cos(t + OK_BASI_ACISI), y1 - h * std::sin(t + OK_BASI_ACISI));
  }
  if (!y.sonlu) return std::nullopt;
  return y;
}

bool girdi_gecerli(const OnbellekliYol& g, const Oge& o) {
  return o.surum >= 1 && g.surum == o.surum && g.kura == o.kura;
}

OnbellekliYol yol_girdisi_olustur(const Oge& o) {
  OnbellekliYol g;
  switch (o.tur) {
    case OgeTuru::Kalem: g = kalem_girdisi_olustur(o); break;
    case OgeTuru::Fosfor: g.yol = iz_yolu_olustur(o); break;
    case OgeTuru::Cizgi:
    case OgeTuru::Ok: g.yol = cizgi_yolu_olustur(o); break;
    default: break;  // other kinds are built on every draw and have no cached path
  }
  g.surum = o.surum;
  g.kura = o.kura;
  return g;
}

// The bytes an entry of `yollar` holds: its node (key, value and about two links of the map),
// the key's text when it is too long to be kept inside the string, and the path's arrays.
size_t girdi_bayti(const std::string& kimlik, const OnbellekliYol& g) {
  size_t n = sizeof(std::pair<const std::string, OnbellekliYol>) + 2 * sizeof(void*);
  if (kimlik.size() > std::string().capacity()) n += kimlik.size() + 1;
  if (g.yol) {
    n += g.yol->komutlar.capacity() * sizeof(YolKomutu) +
         g.yol->sayilar.capacity() * sizeof(double);
  }
  return n;
}

}  // namespace

std::optional<Yol> iz_yolu_olustur(const Oge& o) {
  const auto& p = *o.noktalar;
  const size_t n = p.size() / 3;
  if (n == 0) return std::nullopt;
  Yol y;
  y.komutlar.reserve(n + 1);
  y.sayilar.reserve(6 * n + 4);
  yol_git(y, p[0], p[1]);
  if (n == 1) {
    yol_dogru(y, p[0], p[1]);
  } else if (n == 2) {
    yol_dogru(y, p[3], p[4]);
  } else {
    for (size_t i = 1; i + 1 < n; ++i) {
      const double x = p[3 * i], yy = p[3 * i + 1];
      const double sx = p[3 * i + 3], sy = p[3 * i + 4];
      yol_ikinci(y, x, yy, (x + sx) / 2, (yy + sy) / 2);
    }
    yol_dogru(y, p[3 * n - 3], p[3 * n - 2]);
  }
  if (!y.sonlu) return std::nullopt;
  return y;
}

const OnbellekliYol& oge_yolu_al(CiziciBaglami& b, const Oge& o) {
  if (auto it = b.yollar.find(o.kimlik); it != b.yollar.end()) {
    if (girdi_gecerli(it->second, o)) return it->second;
    b.yol_bayti -= girdi_bayti(it->first, it->second);
    b.yollar.erase(it);
  }
  OnbellekliYol g = yol_girdisi_olustur(o);
  const size_t bayt = girdi_bayti(o.kimlik, g);
  // Dropping them all rather than the least recently drawn: a view showing more than the budget
  // holds draws its items in the same order every time, so each would be dropped before its
  // next draw anyway, and the map would be walked for nothing.
  if (b.yol_bayti + bayt > b.yol_butcesi) {
    b.yollar.clear();
    b.yol_bayti = 0;
  }
  b.yol_bayti += bayt;
  return b.yollar.emplace(o.kimlik, std::move(g)).first->second;
}

namespace {
constexpr double K = 0.5522848;  // cubic control distance of a quarter circle, per radius
}  // namespace

Yol elips_yolu_olustur(double l, double t, double r, double b) {
  const double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
  const double kx = K * rx, ky = K * ry;
  Yol y;
  y.komutlar.reserve(6);
  y.sayilar.reserve(26);
  yol_git(y, cx + rx, cy);
  yol_ucuncu(y, cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
  yol_ucuncu(y, cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
  yol_ucuncu(y, cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
  yol_ucuncu(y, cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
  yol_kapat(y);
  return y;
}

Yol dikdortgen_yolu_olustur(double l, double t, double r, double b) {
  const double p = std::min(std::min(r - l, b - t) * 0.25, 8.0);
  if (!(p > 0.01)) return kutu_yolu_olustur(l, t, r, b);
  Yol y;
  const double kp = K * p;
  yol_git(y, l + p, t);
  yol_dogru(y, r - p, t);
  yol_ucuncu(y, r - p + kp, t, r, t + p - kp, r, t + p);
  yol_dogru(y, r, b - p);
  yol_ucuncu(y, r, b - p + kp, r - p + kp, b, r - p, b);
  yol_dogru(y, l + p, b);
  yol_ucuncu(y, l + p - kp, b, l, b - p + kp, l, b - p);
  yol_dogru(y, l, t + p);
  yol_ucuncu(y, l, t + p - kp, l + p - kp, t, l + p, t);
  yol_kapat(y);
  return y;
}
