#include "cizici/yol_kirp.h"

#include <algorithm>
#include <cmath>

namespace {

struct Nokta {
  double x = 0, y = 0;
};

Nokta ara(Nokta a, Nokta b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

bool icinde(const CihazKutusu& k, Nokta p) {
  return p.x >= k.x0 && p.x <= k.x1 && p.y >= k.y0 && p.y <= k.y1;
}

// The nearest point of the box.
Nokta sinirla(const CihazKutusu& k, Nokta p) {
  return {std::clamp(p.x, k.x0, k.x1), std::clamp(p.y, k.y0, k.y1)};
}

CihazKutusu kutu_bul(std::initializer_list<Nokta> noktalar) {
  CihazKutusu k{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (Nokta p : noktalar) {
    k.x0 = std::min(k.x0, p.x), k.y0 = std::min(k.y0, p.y);
    k.x1 = std::max(k.x1, p.x), k.y1 = std::max(k.y1, p.y);
  }
  return k;
}

bool kesisir(const CihazKutusu& a, const CihazKutusu& b) {
  return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

bool kapsar(const CihazKutusu& dis, const CihazKutusu& ic) {
  return ic.x0 >= dis.x0 && ic.x1 <= dis.x1 && ic.y0 >= dis.y0 && ic.y1 <= dis.y1;
}

struct Kirpici {
  CihazKutusu gorunur, guvenli;
  Yol& cikti;
  Nokta gercek;  // where the original path is (device); the output is at its nearest point
  Nokta alt_yol_basi;

  void git(Nokta p) {
    gercek = alt_yol_basi = p;
    const Nokta s = sinirla(guvenli, p);
    yol_git(cikti, s.x, s.y);
  }

  // The segment to b mapped point by point onto the safe box: the map is affine between the
  // places where the segment crosses the lines of the box's sides, so the image is the polyline
  // through those places, each brought onto the box.
  void dogru(Nokta b) {
    const Nokta a = gercek;
    gercek = b;
    if (icinde(guvenli, a) && icinde(guvenli, b)) {
      yol_dogru(cikti, b.x, b.y);
      return;
    }
    double t[4];
    int n = 0;
    auto kes = [&](double u0, double u1, double sinir) {
      if ((u0 < sinir) == (u1 < sinir)) return;
      const double tt = (sinir - u0) / (u1 - u0);
      if (tt > 0 && tt < 1) t[n++] = tt;
    };
    kes(a.x, b.x, guvenli.x0), kes(a.x, b.x, guvenli.x1);
    kes(a.y, b.y, guvenli.y0), kes(a.y, b.y, guvenli.y1);
    for (int i = 1; i < n; ++i)  // at most four: insertion sort
      for (int j = i; j > 0 && t[j] < t[j - 1]; --j) std::swap(t[j], t[j - 1]);
    for (int i = 0; i < n; ++i) {
      const Nokta p = sinirla(guvenli, {a.x + t[i] * (b.x - a.x), a.y + t[i] * (b.y - a.y)});
      yol_dogru(cikti, p.x, p.y);
    }
    const Nokta s = sinirla(guvenli, b);
    yol_dogru(cikti, s.x, s.y);
  }

  // A curve within the safe box goes through unchanged; one that cannot reach the visible box
  // is its chord (the region between them lies where the curve's hull is, outside); any other
  // is halved until one of those holds.
  void egri(Nokta p0, Nokta p1, Nokta p2, Nokta p3, int derinlik) {
    const CihazKutusu k = kutu_bul({p0, p1, p2, p3});
    if (kapsar(guvenli, k)) {
      yol_ucuncu(cikti, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
      gercek = p3;
      return;
    }
    if (!kesisir(k, gorunur) || derinlik >= YOL_EN_DERIN_BOLME) {
      dogru(p3);
      return;
    }
    const Nokta a = ara(p0, p1), b = ara(p1, p2), c = ara(p2, p3);
    const Nokta ab = ara(a, b), bc = ara(b, c), m = ara(ab, bc);
    egri(p0, a, ab, m, derinlik + 1);
    egri(m, bc, c, p3, derinlik + 1);
  }

  void kapat() {
    dogru(alt_yol_basi);
    yol_kapat(cikti);
  }
};

}  // namespace

YolKirpimi yolu_kirp(const Yol& yol, const Donusum& d, const CihazKutusu& gorunur, Yol& cikti) {
  const CihazKutusu guvenli{gorunur.x0 - YOL_GUVENLI_PAY, gorunur.y0 - YOL_GUVENLI_PAY,
                            gorunur.x1 + YOL_GUVENLI_PAY, gorunur.y1 + YOL_GUVENLI_PAY};
  auto nokta = [&](size_t i) {
    const DonusmusNokta p = donusum_uygula(d, yol.sayilar[2 * i], yol.sayilar[2 * i + 1]);
    return Nokta{p.x, p.y};
  };
  // First the box of every point (control points included, so it holds the curves too); most
  // paths end here, without a copy.
  const size_t adet = yol.sayilar.size() / 2;
  CihazKutusu k{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (size_t i = 0; i < adet; ++i) {
    const Nokta p = nokta(i);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return YolKirpimi::BOS;
    k.x0 = std::min(k.x0, p.x), k.y0 = std::min(k.y0, p.y);
    k.x1 = std::max(k.x1, p.x), k.y1 = std::max(k.y1, p.y);
  }
  if (adet == 0 || !kesisir(k, gorunur)) return YolKirpimi::BOS;
  if (kapsar(guvenli, k)) return YolKirpimi::AYNEN;
  Kirpici kirpici{gorunur, guvenli, cikti, {}, {}};
  size_t i = 0;
  for (YolKomutu komut : yol.komutlar) {
    switch (komut) {
      case YolKomutu::Git: kirpici.git(nokta(i)), i += 1; break;
      case YolKomutu::Dogru: kirpici.dogru(nokta(i)), i += 1; break;
      case YolKomutu::Egri:
        kirpici.egri(kirpici.gercek, nokta(i), nokta(i + 1), nokta(i + 2), 0), i += 3;
        break;
      case YolKomutu::Kapat: kirpici.kapat(); break;
    }
  }
  return YolKirpimi::KIRPILDI;
}
