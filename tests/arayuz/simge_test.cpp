#include "arayuz/simge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Tur = SimgeSekli::Tur;

// With the rectangle (0,0)-(24,24) screen points are the design points.
std::vector<SimgeSekli> tasarim(Simge s) { return simge_sekilleri(s, {0, 0}, {24, 24}); }

float uzaklik(ImVec2 a, ImVec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

double capraz(ImVec2 o, ImVec2 a, ImVec2 b) {
  return double{a.x - o.x} * (b.y - o.y) - double{a.y - o.y} * (b.x - o.x);
}

// Proper crossing of segments ab and cd (touching ends do not count).
bool kesisir(ImVec2 a, ImVec2 b, ImVec2 c, ImVec2 d) {
  const double d1 = capraz(a, b, c), d2 = capraz(a, b, d), d3 = capraz(c, d, a),
               d4 = capraz(c, d, b);
  return ((d1 > 1e-9 && d2 < -1e-9) || (d1 < -1e-9 && d2 > 1e-9)) &&
         ((d3 > 1e-9 && d4 < -1e-9) || (d3 < -1e-9 && d4 > 1e-9));
}

// True when no two non-neighbouring segments of the polyline cross.
bool kendini_kesmez(const std::vector<ImVec2>& p, bool kapali) {
  const size_t n = p.size(), parca = kapali ? n : n - 1;
  for (size_t i = 0; i < parca; ++i)
    for (size_t j = i + 2; j < parca; ++j) {
      if (kapali && i == 0 && j == n - 1) continue;
      if (kesisir(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
    }
  return true;
}

double isaretli_alan(const std::vector<ImVec2>& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const ImVec2 q = p[i], r = p[(i + 1) % p.size()];
    a += double{q.x} * r.y - double{r.x} * q.y;
  }
  return a / 2;
}

void nokta_esit(ImVec2 a, ImVec2 b, const char* ne) {
  EXPECT_NEAR(a.x, b.x, 1e-4) << ne;
  EXPECT_NEAR(a.y, b.y, 1e-4) << ne;
}

}  // namespace

TEST(Simge, OlcekMerkezVeCizgiKalinligi) {
  struct Durum {
    ImVec2 min, max;
    float u, kalem;
  } durumlar[] = {
      {{0, 0}, {24, 24}, 1, 1.8f},
      {{0, 0}, {48, 48}, 2, 3.6f},
      {{0, 0}, {30, 18}, 0.75f, 1.44f},  // the height decides; the 0.8 floor holds the stroke
      {{100, 50}, {112, 62}, 0.5f, 1.44f},
  };
  for (const Durum& d : durumlar) {
    const ImVec2 c((d.min.x + d.max.x) / 2, (d.min.y + d.max.y) / 2);
    const auto geri = simge_sekilleri(Simge::Geri, d.min, d.max);
    ASSERT_EQ(geri.size(), 2u);
    nokta_esit(geri[0].noktalar[0], {c.x + d.u * 7, c.y}, "(19,12)");
    nokta_esit(geri[1].noktalar[0], {c.x - d.u, c.y - 6 * d.u}, "(11,6)");
    for (int i = 0; i < SIMGE_SAYISI; ++i)
      for (const SimgeSekli& s : simge_sekilleri(static_cast<Simge>(i), d.min, d.max)) {
        const bool dolu = s.tur == Tur::DOLU_DAIRE || s.tur == Tur::DOLU_COKGEN;
        const float beklenen = dolu ? 0 : s.vurgulu ? 2.4f * d.u : d.kalem;
        EXPECT_FLOAT_EQ(s.kalinlik, beklenen) << "simge " << i;
      }
  }
}

TEST(Simge, YuvarlakKoseYaricapiYarimdaSifirdanUzagaYuvarlanir) {
  struct Durum {
    Simge simge;
    ImVec2 max;
    float yaricap;
  } durumlar[] = {
      {Simge::Cogalt, {24, 24}, 2},    {Simge::Dikdortgen, {24, 24}, 2},
      {Simge::Resim, {24, 24}, 3},     // 2.5 away from zero
      {Simge::Cogalt, {48, 48}, 4},    {Simge::Dikdortgen, {48, 48}, 4},
      {Simge::Resim, {48, 48}, 5},     {Simge::Resim, {30, 18}, 2},  // 1.875
      {Simge::Dikdortgen, {30, 18}, 2},  // 1.5 away from zero
      {Simge::Resim, {4800, 4800}, 255},  // 500 kept within 255
  };
  for (const Durum& d : durumlar) {
    const auto sekiller = simge_sekilleri(d.simge, {0, 0}, d.max);
    ASSERT_EQ(sekiller[0].tur, Tur::YUVARLAK_DIKDORTGEN);
    EXPECT_EQ(sekiller[0].yaricap, d.yaricap) << static_cast<int>(d.simge) << " " << d.max.x;
  }
}

TEST(Simge, KalemVeFosforAyniCizimYalnizSeritVurguda) {
  const auto kalem = tasarim(Simge::Kalem), fosfor = tasarim(Simge::Fosfor);
  ASSERT_EQ(kalem.size(), 3u);
  ASSERT_EQ(kalem.size(), fosfor.size());
  for (size_t i = 0; i < kalem.size(); ++i) {
    EXPECT_EQ(kalem[i].tur, fosfor[i].tur);
    EXPECT_EQ(kalem[i].vurgulu, i == 2);
    ASSERT_EQ(kalem[i].noktalar.size(), fosfor[i].noktalar.size());
    for (size_t j = 0; j < kalem[i].noktalar.size(); ++j)
      nokta_esit(kalem[i].noktalar[j], fosfor[i].noktalar[j], "Kalem = Fosfor");
  }
  nokta_esit(kalem[2].noktalar[0], {4, 22.5f}, "colour bar");
  nokta_esit(kalem[2].noktalar[1], {14, 22.5f}, "colour bar");
  for (int i = 0; i < SIMGE_SAYISI; ++i) {
    if (i == static_cast<int>(Simge::Kalem) || i == static_cast<int>(Simge::Fosfor)) continue;
    for (const SimgeSekli& s : tasarim(static_cast<Simge>(i))) EXPECT_FALSE(s.vurgulu) << i;
  }
}

// The geometry as drawn in design units: number of shapes, and the kind, point count and end
// points of one shape.
TEST(Simge, TasarimGeometrisi) {
  struct Durum {
    Simge simge;
    size_t sekil_sayisi;
    size_t hangisi;
    Tur tur;
    size_t nokta_sayisi;
    ImVec2 ilk, son;
    float yaricap;
  } durumlar[] = {
      {Simge::Geri, 2, 1, Tur::CIZGI, 3, {11, 6}, {11, 18}, 0},
      {Simge::Menu, 3, 2, Tur::DOLU_DAIRE, 1, {12, 18}, {12, 18}, 1.8f},
      {Simge::Hatirlatma, 3, 0, Tur::CIZGI, 9, {6, 17}, {18, 17}, 0},
      {Simge::Hatirlatma, 3, 2, Tur::CIZGI, 2, {10, 20}, {14, 20}, 0},
      {Simge::Paylasim, 4, 0, Tur::DAIRE, 1, {9, 8.5f}, {9, 8.5f}, 3.2f},
      {Simge::Paylasim, 4, 3, Tur::CIZGI, 3, {16.5f, 13}, {21, 18}, 0},
      {Simge::AcikTema, 9, 0, Tur::DAIRE, 1, {12, 12}, {12, 12}, 4},
      {Simge::AcikTema, 9, 1, Tur::CIZGI, 2, {19, 12}, {21.5f, 12}, 0},
      {Simge::AcikTema, 9, 3, Tur::CIZGI, 2, {12, 19}, {12, 21.5f}, 0},  // 90 degrees: down
      {Simge::Cogalt, 2, 1, Tur::CIZGI, 5, {5, 16}, {16, 5}, 0},
      {Simge::Sil, 3, 2, Tur::CIZGI, 4, {6, 6}, {18, 6}, 0},
      {Simge::Sec, 1, 0, Tur::DOLU_COKGEN, 4, {6, 3}, {9, 20}, 0},
      {Simge::Kalem, 3, 0, Tur::CIZGI, 6, {4, 20}, {4, 20}, 0},
      {Simge::Silgi, 2, 0, Tur::CIZGI, 6, {9, 20}, {20, 20}, 0},
      {Simge::Cizgi, 1, 0, Tur::CIZGI, 2, {5, 19}, {19, 5}, 0},
      {Simge::Ok, 2, 1, Tur::CIZGI, 3, {11, 5}, {19, 13}, 0},
      {Simge::Elips, 1, 0, Tur::KAPALI_CIZGI, 40, {20.5f, 12},
       {12 + 8.5f * 0.987688f, 12 - 6 * 0.156434f}, 0},
      {Simge::Yazi, 3, 0, Tur::CIZGI, 4, {5, 7}, {19, 7}, 0},
      {Simge::Arti, 2, 1, Tur::CIZGI, 2, {5, 12}, {19, 12}, 0},
      {Simge::Yildiz, 1, 0, Tur::KAPALI_CIZGI, 10, {12, 3.5f},
       {12 - 4 * 0.587785f, 12.5f - 4 * 0.809017f}, 0},
      {Simge::TumunuGoster, 4, 3, Tur::CIZGI, 3, {9, 20}, {4, 15}, 0},
      {Simge::Resim, 3, 0, Tur::YUVARLAK_DIKDORTGEN, 2, {3, 5}, {21, 19}, 3},
      {Simge::Resim, 3, 2, Tur::DOLU_DAIRE, 1, {15.5f, 9}, {15.5f, 9}, 1.6f},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(static_cast<int>(d.simge));
    const auto sekiller = tasarim(d.simge);
    ASSERT_EQ(sekiller.size(), d.sekil_sayisi);
    const SimgeSekli& s = sekiller[d.hangisi];
    EXPECT_EQ(s.tur, d.tur);
    ASSERT_EQ(s.noktalar.size(), d.nokta_sayisi);
    nokta_esit(s.noktalar.front(), d.ilk, "first point");
    nokta_esit(s.noktalar.back(), d.son, "last point");
    EXPECT_NEAR(s.yaricap, d.yaricap, 1e-5);
  }
}

// ImGui 1.86 fills only convex polygons: the pointer is filled as a fan from its first point,
// which is right only when every fan triangle turns the same way (clockwise on screen, as ImGui's
// anti-aliasing fringe expects) and together they make up the polygon's area.
TEST(Simge, SecOkuIlkNoktadanYelpazeyleTamDoldurulur) {
  const std::vector<ImVec2> p = tasarim(Simge::Sec)[0].noktalar;
  double toplam = 0;
  for (size_t i = 2; i < p.size(); ++i) {
    const double ucgen = capraz(p[0], p[i - 1], p[i]) / 2;
    EXPECT_GT(ucgen, 0) << "fan triangle " << i - 1;
    toplam += ucgen;
  }
  EXPECT_NEAR(toplam, 71.25, 1e-4);
  EXPECT_NEAR(isaretli_alan(p), 71.25, 1e-4);
  EXPECT_LT(capraz(p[1], p[2], p[3]), 0) << "the polygon is concave at (12.5, 14.5)";
}

TEST(Simge, GeriAlYarimDaireSagaBakarVeOkUcunaBaglanir) {
  const auto s = tasarim(Simge::GeriAl);
  ASSERT_EQ(s.size(), 3u);
  ASSERT_EQ(s[0].noktalar.size(), 3u);
  nokta_esit(s[0].noktalar[0], {9, 3}, "head");
  nokta_esit(s[0].noktalar[1], {5, 7}, "tip");
  nokta_esit(s[0].noktalar[2], {9, 11}, "head");
  const std::vector<ImVec2>& egri = s[1].noktalar;
  ASSERT_EQ(egri.size(), 18u);
  nokta_esit(egri[0], {5, 7}, "joined to the tip");
  nokta_esit(egri[1], {13, 7}, "top of the half circle");
  nokta_esit(egri[17], {13, 19}, "bottom of the half circle");
  for (size_t i = 1; i < egri.size(); ++i) {
    EXPECT_NEAR(uzaklik(egri[i], {13, 13}), 6, 1e-4);
    EXPECT_GE(egri[i].x, 13 - 1e-4) << "bulges right, away from the arrow head";
  }
  nokta_esit(egri[9], {19, 13}, "rightmost point");
  EXPECT_TRUE(kendini_kesmez(egri, false));
  ASSERT_EQ(s[2].noktalar.size(), 2u);
  nokta_esit(s[2].noktalar[0], {13, 19}, "bottom stroke");
  nokta_esit(s[2].noktalar[1], {8, 19}, "bottom stroke");

  const auto yinele = tasarim(Simge::Yinele);
  ASSERT_EQ(yinele.size(), s.size());
  for (size_t i = 0; i < s.size(); ++i)
    for (size_t j = 0; j < s[i].noktalar.size(); ++j)
      nokta_esit(yinele[i].noktalar[j], {24 - s[i].noktalar[j].x, s[i].noktalar[j].y}, "mirror");
}

TEST(Simge, AyTekKapaliVeKendiniKesmeyenHilal) {
  const auto s = tasarim(Simge::KoyuTema);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].tur, Tur::KAPALI_CIZGI);
  const std::vector<ImVec2>& p = s[0].noktalar;
  ASSERT_EQ(p.size(), 48u);
  const ImVec2 a(12, 12), b(15.5f, 9.5f);
  for (size_t i = 0; i < p.size(); ++i) {
    SCOPED_TRACE(i);
    if (i < 25) {  // the big circle's arc, outside the small circle
      EXPECT_NEAR(uzaklik(p[i], a), 7, 1e-4);
      EXPECT_GE(uzaklik(p[i], b), 5.6 - 1e-3);
    } else {  // the small circle's arc, inside the big circle
      EXPECT_NEAR(uzaklik(p[i], b), 5.6, 1e-4);
      EXPECT_LE(uzaklik(p[i], a), 7 + 1e-3);
    }
  }
  // Both ends of the big arc are where the circles cross.
  EXPECT_NEAR(uzaklik(p[0], b), 5.6, 1e-3);
  EXPECT_NEAR(uzaklik(p[24], b), 5.6, 1e-3);
  EXPECT_TRUE(kendini_kesmez(p, true));
  for (const ImVec2& q : p) EXPECT_LE(q.x, 19.01) << "nothing reaches past the big circle";
}
