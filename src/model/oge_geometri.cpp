#include "model/oge_geometri.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <span>

#include "cizim/elips.h"
#include "cizim/yakinlik.h"
#include "model/sinirlar.h"

EksenNoktasi eksen_noktasi(const Oge& o) {
  const std::vector<float>& p = *o.noktalar;
  if (p.size() < 3) return {};
  if (o.tur == OgeTuru::Yazi || p.size() < 6) return {p[0], p[1]};
  return {(p[0] + p[3]) / 2, (p[1] + p[4]) / 2};
}

namespace {

// Bounds are filled under a lock chosen by the item's address: the cache is a plain optional
// inside the item, and two threads reading one item must not both write it. Never destroyed,
// like every process-wide object (detached workers may outlive main).
std::mutex& sinir_kilidi(const Oge& o) {
  static auto* const kilitler = new std::array<std::mutex, 64>;
  return (*kilitler)[(reinterpret_cast<uintptr_t>(&o) >> 4) % kilitler->size()];
}

}  // namespace

Sinirlar sinirlar_al(const Oge& o) {
  std::lock_guard kilit(sinir_kilidi(o));
  if (!o.sinirlar) o.sinirlar = sinirlar_hesapla(o);
  return *o.sinirlar;
}

namespace {

bool kutuda_mi(const Kutu& k, double x, double y, double t) {
  return x >= k.x0 - t && x <= k.x1 + t && y >= k.y0 - t && y <= k.y1 + t;
}

// The stroke kinds and shape outlines: hit within r of the drawn path.
bool cizgiye_yakin_mi(const Oge& o, double x, double y, double r) {
  const std::vector<float>& p = *o.noktalar;
  const bool iki_nokta = p.size() >= 6;
  switch (o.tur) {
    case OgeTuru::Kalem:
    case OgeTuru::Fosfor: return cizgi_yakinlik_denetle(std::span<const float>(p), x, y, r);
    case OgeTuru::Cizgi:
    case OgeTuru::Ok: return iki_nokta && nokta_uzakligi_hesapla(x, y, p[0], p[1], p[3], p[4]) <= r;
    case OgeTuru::Dikdortgen: {
      if (!iki_nokta) return false;
      const double l = std::min(p[0], p[3]), t = std::min(p[1], p[4]);
      const double sa = std::max(p[0], p[3]), al = std::max(p[1], p[4]);
      const Nokta kose[4] = {{l, t}, {sa, t}, {sa, al}, {l, al}};
      return cokgen_yakinlik_denetle(kose, x, y, r);
    }
    case OgeTuru::Elips:
      return iki_nokta && cokgen_yakinlik_denetle(elips_noktalari_uret(p[0], p[1], p[3], p[4]), x,
                                                  y, r);
    default: return false;
  }
}

}  // namespace

bool oge_isabet_denetle(const Oge& o, float px, float py, float tolerans) {
  const std::vector<float>& p = *o.noktalar;
  if (o.silindi || p.size() < 3) return false;
  const Sinirlar s = sinirlar_al(o);
  const double t = tolerans;
  double x = px, y = py;
  if (!kutuda_mi(s.dis_kutu, x, y, t)) return false;
  if (tur_aci_tasir(o.tur) && o.aci != 0) {
    // Into the item's own frame: turned by -aci about its pivot.
    const EksenNoktasi c = eksen_noktasi(o);
    const double cs = std::cos(double(o.aci)), sn = std::sin(double(o.aci));
    const double dx = x - c.x, dy = y - c.y;
    x = c.x + dx * cs + dy * sn;
    y = c.y - dx * sn + dy * cs;
    if (!kutuda_mi(s.yerel_kutu, x, y, t)) return false;
  }
  if (o.tur == OgeTuru::Yazi || o.tur == OgeTuru::Resim) return kutuda_mi(s.yerel_kutu, x, y, t);
  if (p.size() % 3 != 0 || !(o.kalinlik > 0) || !(tolerans >= 0)) return false;
  return cizgiye_yakin_mi(o, x, y, t + double(o.kalinlik) / 2);
}

float aci_normallestir(float a) {
  constexpr float pi = 3.1415927f;
  constexpr float iki_pi = 6.2831855f;
  if (!std::isfinite(a)) return 0;
  a = std::fmod(a, iki_pi);
  if (a > pi) {
    a -= iki_pi;
  } else if (a <= -pi) {
    a += iki_pi;
  }
  return std::abs(a) < 0.0001f ? 0.0f : a;
}

namespace {

Oge noktalari_yenile(const Oge& o, std::vector<float> p) {
  return oge_noktalari_degistir(o, nokta_listesi_olustur(std::move(p)));
}

Oge sinirsiz_kopya(const Oge& o) {
  Oge c = oge_kopyala(o);
  c.sinirlar.reset();
  return c;
}

}  // namespace

Oge oge_dondur(const Oge& o, float cx, float cy, float aci) {
  std::vector<float> p = *o.noktalar;
  if (p.size() < 3) return sinirsiz_kopya(o);
  const float sn = std::sin(aci), cs = std::cos(aci);
  if (tur_aci_tasir(o.tur)) {
    const EksenNoktasi e = eksen_noktasi(o);
    const float dx = e.x - cx, dy = e.y - cy;
    const float kx = cx + cs * dx - sn * dy - e.x;
    const float ky = cy + sn * dx + cs * dy - e.y;
    for (size_t i = 0; i + 1 < p.size(); i += 3) {
      p[i] += kx;
      p[i + 1] += ky;
    }
    Oge d = noktalari_yenile(o, std::move(p));
    d.aci = aci_normallestir(o.aci + aci);
    return d;
  }
  for (size_t i = 0; i + 1 < p.size(); i += 3) {
    const float dx = p[i] - cx, dy = p[i + 1] - cy;
    p[i] = cx + cs * dx - sn * dy;
    p[i + 1] = cy + sn * dx + cs * dy;
  }
  return noktalari_yenile(o, std::move(p));
}

Oge oge_olcekle(const Oge& o, float ax, float ay, float sx, float sy) {
  std::vector<float> p = *o.noktalar;
  if (o.tur == OgeTuru::Yazi) {
    if (p.size() < 3) return sinirsiz_kopya(o);
    const float g = std::fmin(std::abs(sx), std::abs(sy));  // fmin keeps |sx| when |sy| is NaN
    p[0] = (p[0] - ax) * g + ax;
    p[1] = (p[1] - ay) * g + ay;
    Oge d = noktalari_yenile(o, std::move(p));
    d.kalinlik = std::clamp(o.kalinlik * g, 4.0f, 400.0f);
    return d;
  }
  for (size_t i = 0; i + 1 < p.size(); i += 3) {
    p[i] = (p[i] - ax) * sx + ax;
    p[i + 1] = (p[i + 1] - ay) * sy + ay;
  }
  return noktalari_yenile(o, std::move(p));
}

namespace {

bool sekil_mi(OgeTuru t) {
  return t == OgeTuru::Cizgi || t == OgeTuru::Ok || t == OgeTuru::Dikdortgen ||
         t == OgeTuru::Elips;
}

}  // namespace

std::vector<std::pair<Oge, Oge>> sekil_turu_donustur(const std::vector<Oge>& ogeler,
                                                     OgeTuru hedef) {
  std::vector<std::pair<Oge, Oge>> degisimler;
  // Any other target would make items no reader accepts (a picture without data) or drop an angle.
  if (!sekil_mi(hedef)) return degisimler;
  for (const Oge& o : ogeler) {
    if (!sekil_mi(o.tur) || o.tur == hedef) continue;
    Oge c = sinirsiz_kopya(o);
    c.tur = hedef;
    if (!tur_aci_tasir(hedef) && o.aci != 0) {
      const EksenNoktasi e = eksen_noktasi(o);
      c.aci = 0;
      c = oge_dondur(c, e.x, e.y, o.aci);
    }
    degisimler.emplace_back(oge_kopyala(o), std::move(c));
  }
  return degisimler;
}
