#include "arayuz/simge.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "cizim/sayi.h"

namespace {

using Tur = SimgeSekli::Tur;
constexpr double PI = std::numbers::pi;

// A point of the 24 x 24 design grid.
struct D {
  float x = 0, y = 0;
};

D yay_noktasi(D merkez, double r, double aci) {
  return {floata_cevir(merkez.x + r * std::cos(aci)), floata_cevir(merkez.y + r * std::sin(aci))};
}

// n points (n >= 2) on the circle from angle a0 to a1, both included; angles turn clockwise on
// screen because y points down.
std::vector<D> yay(D merkez, double r, double a0, double a1, int n) {
  std::vector<D> p;
  for (int i = 0; i < n; ++i) p.push_back(yay_noktasi(merkez, r, a0 + (a1 - a0) * i / (n - 1)));
  return p;
}

// Collects the shapes of one icon, mapping design units to screen points.
struct Cizim {
  ImVec2 merkez;
  float u = 1;
  float kalem = 1.8f;  // outline width, points
  bool ayna = false;   // x becomes 24 - x (Yinele is GeriAl mirrored)
  std::vector<SimgeSekli> sekiller;

  ImVec2 yerlestir(D p) const {
    const float x = ayna ? 24 - p.x : p.x;
    return {merkez.x + u * (x - 12), merkez.y + u * (p.y - 12)};
  }
  std::vector<ImVec2> yerlestir(const std::vector<D>& p) const {
    std::vector<ImVec2> s;
    for (D d : p) s.push_back(yerlestir(d));
    return s;
  }
  void ekle(Tur tur, std::vector<ImVec2> noktalar, float yaricap, float kalinlik) {
    sekiller.push_back({tur, std::move(noktalar), yaricap, kalinlik, false});
  }
  void cizgi(const std::vector<D>& p, bool kapali = false) {
    ekle(kapali ? Tur::KAPALI_CIZGI : Tur::CIZGI, yerlestir(p), 0, kalem);
  }
  void daire(D c, float r) { ekle(Tur::DAIRE, {yerlestir(c)}, r * u, kalem); }
  void disk(D c, float r) { ekle(Tur::DOLU_DAIRE, {yerlestir(c)}, r * u, 0); }
  void cokgen(const std::vector<D>& p) { ekle(Tur::DOLU_COKGEN, yerlestir(p), 0, 0); }
  // Corner radius k x u rounded half away from zero, kept within 0 ... 255.
  void yuvarlak_dikdortgen(D a, D b, float k) {
    const int r = std::clamp(tamsayiya_cevir<int>(std::round(double{k} * u)), 0, 255);
    ekle(Tur::YUVARLAK_DIKDORTGEN, {yerlestir(a), yerlestir(b)}, static_cast<float>(r), kalem);
  }
};

// Undo: the arrow head at the top left; from its tip (5,7) the stroke runs right to (13,7),
// turns down along the half circle of radius 6 about (13,13) bulging right, and comes back left
// along the bottom to (8,19).
void geri_al_ciz(Cizim& c) {
  c.cizgi({{9, 3}, {5, 7}, {9, 11}});
  std::vector<D> egri{{5, 7}};
  for (D d : yay({13, 13}, 6, -PI / 2, PI / 2, 17)) egri.push_back(d);
  c.cizgi(egri);
  c.cizgi({{13, 19}, {8, 19}});
}

// Moon: the crescent left of the circle of radius 7 about (12,12) once the circle of radius 5.6
// about (15.5,9.5) is taken away. One closed outline: the big circle's arc outside the small one
// (25 points, from one crossing point to the other), then the small circle's arc inside the big
// one back towards the first crossing (23 inner points, so no point repeats).
void ay_ciz(Cizim& c) {
  const D a{12, 12}, b{15.5f, 9.5f};
  const double ra = 7, rb = 5.6;
  const double dx = b.x - a.x, dy = b.y - a.y, d = std::hypot(dx, dy);
  const double yon = std::atan2(dy, dx);                      // from a towards b
  const double ic = (ra * ra - rb * rb + d * d) / (2 * d);    // a to the chord, along yon
  const double alfa = std::acos(ic / ra);                     // half the chord's angle seen from a
  const double beta = std::acos((d - ic) / rb);               // the same seen from b
  std::vector<D> p = yay(a, ra, yon + alfa, yon + 2 * PI - alfa, 25);
  const std::vector<D> ic_yay = yay(b, rb, yon + PI + beta, yon + PI - beta, 25);
  p.insert(p.end(), ic_yay.begin() + 1, ic_yay.end() - 1);
  c.cizgi(p, true);
}

void gunes_ciz(Cizim& c) {
  c.daire({12, 12}, 4);
  for (int k = 0; k < 8; ++k) {
    const double aci = k * PI / 4;
    c.cizgi({yay_noktasi({12, 12}, 7, aci), yay_noktasi({12, 12}, 9.5, aci)});
  }
}

void kalem_ciz(Cizim& c) {
  c.cizgi({{4, 20}, {5, 15.5f}, {16, 4.5f}, {19.5f, 8}, {8.5f, 19}, {4, 20}});
  c.cizgi({{14, 6.5f}, {17.5f, 10}});
  c.cizgi({{4, 22.5f}, {14, 22.5f}});
  c.sekiller.back().kalinlik = 2.4f * c.u;  // the colour bar has no 0.8 floor
  c.sekiller.back().vurgulu = true;
}

void yildiz_ciz(Cizim& c) {
  std::vector<D> p;
  for (int j = 0; j < 10; ++j)
    p.push_back(yay_noktasi({12, 12.5f}, j % 2 ? 4 : 9, (-90 + 36 * j) * PI / 180));
  c.cizgi(p, true);
}

// The screen's own icons, Geri ... Sil.
void genel_simge_ciz(Cizim& c, Simge s) {
  switch (s) {
    case Simge::Geri:
      c.cizgi({{19, 12}, {5, 12}});
      c.cizgi({{11, 6}, {5, 12}, {11, 18}});
      break;
    case Simge::Menu:
      for (float y : {6.f, 12.f, 18.f}) c.disk({12, y}, 1.8f);
      break;
    case Simge::Hatirlatma:
      c.cizgi({{6, 17}, {6, 11}, {7, 7.5f}, {9.5f, 5.2f}, {12, 4.6f}, {14.5f, 5.2f}, {17, 7.5f},
               {18, 11}, {18, 17}});
      c.cizgi({{4.5f, 17}, {19.5f, 17}});
      c.cizgi({{10, 20}, {14, 20}});
      break;
    case Simge::Paylasim:
      c.daire({9, 8.5f}, 3.2f);
      c.cizgi({{3, 19}, {4, 15.5f}, {6.5f, 13.8f}, {11.5f, 13.8f}, {14, 15.5f}, {15, 19}});
      c.daire({16.5f, 8}, 2.6f);
      c.cizgi({{16.5f, 13}, {19, 14.2f}, {21, 18}});
      break;
    case Simge::KoyuTema: ay_ciz(c); break;
    case Simge::AcikTema: gunes_ciz(c); break;
    case Simge::GeriAl: geri_al_ciz(c); break;
    case Simge::Yinele:
      c.ayna = true;
      geri_al_ciz(c);
      break;
    case Simge::Cogalt:
      c.yuvarlak_dikdortgen({8, 8}, {20, 20}, 2);
      c.cizgi({{5, 16}, {4, 16}, {4, 4}, {16, 4}, {16, 5}});
      break;
    case Simge::Sil:
      c.cizgi({{4, 6}, {20, 6}});
      c.cizgi({{9, 6}, {9, 3.5f}, {15, 3.5f}, {15, 6}});
      c.cizgi({{6, 6}, {7, 20}, {17, 20}, {18, 6}});
      break;
    default: break;
  }
}

// The tools' icons, Sec ... Yazi, and the rest.
void arac_simgesi_ciz(Cizim& c, Simge s) {
  switch (s) {
    // Concave at (12.5,14.5); every fan triangle from (6,3) lies inside it (see simge_ciz).
    case Simge::Sec: c.cokgen({{6, 3}, {18, 14}, {12.5f, 14.5f}, {9, 20}}); break;
    case Simge::Kalem:
    case Simge::Fosfor: kalem_ciz(c); break;
    case Simge::Silgi:
      c.cizgi({{9, 20}, {4, 15}, {14, 5}, {20, 11}, {11, 20}, {20, 20}});
      c.cizgi({{9, 10}, {15, 16}});
      break;
    case Simge::Cizgi: c.cizgi({{5, 19}, {19, 5}}); break;
    case Simge::Ok:
      c.cizgi({{5, 19}, {19, 5}});
      c.cizgi({{11, 5}, {19, 5}, {19, 13}});
      break;
    case Simge::Dikdortgen: c.yuvarlak_dikdortgen({4, 6}, {20, 18}, 2); break;
    case Simge::Elips: {
      std::vector<D> p;
      for (int i = 0; i < 40; ++i) {
        const double a = 2 * PI * i / 40;
        p.push_back({floata_cevir(12 + 8.5 * std::cos(a)), floata_cevir(12 + 6 * std::sin(a))});
      }
      c.cizgi(p, true);
      break;
    }
    case Simge::Yazi:
      c.cizgi({{5, 7}, {5, 5}, {19, 5}, {19, 7}});
      c.cizgi({{12, 5}, {12, 19}});
      c.cizgi({{9, 19}, {15, 19}});
      break;
    case Simge::Arti:
      c.cizgi({{12, 5}, {12, 19}});
      c.cizgi({{5, 12}, {19, 12}});
      break;
    case Simge::Yildiz: yildiz_ciz(c); break;
    case Simge::TumunuGoster:
      c.cizgi({{4, 9}, {4, 4}, {9, 4}});
      c.cizgi({{15, 4}, {20, 4}, {20, 9}});
      c.cizgi({{20, 15}, {20, 20}, {15, 20}});
      c.cizgi({{9, 20}, {4, 20}, {4, 15}});
      break;
    case Simge::Resim:
      c.yuvarlak_dikdortgen({3, 5}, {21, 19}, 2.5f);
      c.cizgi({{5, 17}, {10, 11}, {13.5f, 15}, {15.5f, 13}, {19, 17}});
      c.disk({15.5f, 9}, 1.6f);
      break;
    default: break;
  }
}

}  // namespace

std::vector<SimgeSekli> simge_sekilleri(Simge simge, ImVec2 min, ImVec2 max) {
  Cizim c;
  c.merkez = ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2);
  c.u = std::min(max.x - min.x, max.y - min.y) / 24;
  c.kalem = 1.8f * std::max(c.u, 0.8f);
  if (simge < Simge::Sec) genel_simge_ciz(c, simge);
  else arac_simgesi_ciz(c, simge);
  return std::move(c.sekiller);
}

void simge_ciz(ImDrawList& cizici, ImVec2 min, ImVec2 max, Simge simge, ImU32 renk, ImU32 vurgu) {
  for (const SimgeSekli& s : simge_sekilleri(simge, min, max)) {
    const ImU32 r = s.vurgulu ? vurgu : renk;
    const ImVec2* p = s.noktalar.data();
    const int n = static_cast<int>(s.noktalar.size());
    switch (s.tur) {
      case Tur::CIZGI: cizici.AddPolyline(p, n, r, ImDrawFlags_None, s.kalinlik); break;
      case Tur::KAPALI_CIZGI: cizici.AddPolyline(p, n, r, ImDrawFlags_Closed, s.kalinlik); break;
      case Tur::DAIRE: cember_ciz(cizici, p[0], s.yaricap, r, s.kalinlik); break;
      case Tur::DOLU_DAIRE: cizici.AddCircleFilled(p[0], s.yaricap, r, 0); break;
      case Tur::YUVARLAK_DIKDORTGEN:
        cizici.AddRect(ImVec2(p[0].x - 0.5f, p[0].y - 0.5f), ImVec2(p[1].x + 0.5f, p[1].y + 0.5f),
                       r, s.yaricap, ImDrawFlags_None, s.kalinlik);
        break;
      // ImGui 1.86 has no concave fill, but AddConvexPolyFilled fans its triangles out from the
      // first point and anti-aliases only the outer edges from per-vertex normals, which holds
      // for any simple polygon whose fan from the first point stays inside it, as Sec's does.
      case Tur::DOLU_COKGEN: cizici.AddConvexPolyFilled(p, n, r); break;
    }
  }
}

void cember_ciz(ImDrawList& cizici, ImVec2 merkez, float yaricap, ImU32 renk, float kalinlik) {
  cizici.AddCircle(merkez, yaricap + 0.5f, renk, 0, kalinlik);
}
