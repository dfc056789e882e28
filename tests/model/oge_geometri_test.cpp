#include "model/oge_geometri.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr float PI = std::numbers::pi_v<float>;

Oge oge(OgeTuru tur, float kalinlik, std::vector<float> p, float aci = 0, std::string yazi = {}) {
  Oge o = oge_olustur("abcdefgh", tur, 0xFF000000, kalinlik, nokta_listesi_olustur(std::move(p)),
                      std::move(yazi));
  o.aci = aci;
  return o;
}

struct IsabetDurumu {
  const char* ad;
  Oge o;
  float x, y, tolerans;
  bool isabet;
};

TEST(OgeIsabet, ElIleHesaplanmisDurumlar) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Oge kare = oge(OgeTuru::Dikdortgen, 2, {0, 0, 1, 10, 10, 1});
  const Oge resim = oge(OgeTuru::Resim, 2, {0, 0, 1, 10, 10, 1});
  const Oge donuk = oge(OgeTuru::Dikdortgen, 2, {0, 0, 1, 10, 4, 1}, PI / 2);
  const Oge kalem = oge(OgeTuru::Kalem, 2, {0, 0, 1, 10, 0, 1});
  const Oge elips = oge(OgeTuru::Elips, 2, {0, 0, 1, 20, 10, 1});
  Oge silik = kalem;
  silik.silindi = true;
  const IsabetDurumu durumlar[] = {
      {"dikdortgenin ici isabet degil", kare, 5, 5, 1, false},
      {"dikdortgenin kenari r icinde", kare, 5, 1.5f, 1, true},
      {"kenardan tam r uzakta", kare, 5, -2, 1, true},
      {"genisletilmis kutunun disi", kare, 5, -2.1f, 1, false},
      {"resmin ici isabet", resim, 5, 5, 1, true},
      {"resim kutusu toleransla", resim, 10.9f, 5, 1, true},
      {"resim kutusunun disi", resim, 11.1f, 5, 1, false},
      {"donmus dikdortgen yerel (9,2)", donuk, 5, 6, 0.5f, true},
      {"donmus dikdortgen yerel (7,2)", donuk, 5, 4, 0.5f, false},
      {"kalem negatif toleransla hic", kalem, 5, 0, -1, false},
      {"kalem NaN toleransla hic", kalem, 5, 0, nan, false},
      {"resim negatif toleransla icten", resim, 5, 5, -1, true},
      {"resim negatif tolerans kenari", resim, 0.5f, 5, -1, false},
      {"kalem cizgisi uzerinde", kalem, 5, 0.9f, 0.1f, true},
      {"kalem cizgisinden uzak", kalem, 5, 1.2f, 0.1f, false},
      {"silinmis oge", silik, 5, 0, 1, false},
      {"tek nokta kalem", oge(OgeTuru::Kalem, 2, {3, 3, 1}), 3, 4.5f, 0.5f, true},
      {"tek nokta cizgi isabet almaz", oge(OgeTuru::Cizgi, 2, {3, 3, 1}), 3, 3, 1, false},
      {"ok govdesi", oge(OgeTuru::Ok, 2, {0, 0, 1, 10, 0, 1}), 5, 0, 0, true},
      {"elipsin sag ucu", elips, 20, 5, 0, true},
      {"elipsin ust ucu yakini", elips, 10, 0.5f, 0, true},
      {"elipsin merkezi", elips, 10, 5, 0, false},
      {"yazi kutusunun ici", oge(OgeTuru::Yazi, 20, {0, 0, 1}), 5, 20, 0, true},
      {"noktasiz oge", oge(OgeTuru::Resim, 2, {}), 0, 0, 5, false},
  };
  for (const auto& d : durumlar) {
    EXPECT_EQ(oge_isabet_denetle(d.o, d.x, d.y, d.tolerans), d.isabet) << d.ad;
  }
}

TEST(AciNormallestir, OkuyucununKurallari) {
  EXPECT_NEAR(aci_normallestir(4), 4 - 2 * PI, 1e-6f);
  EXPECT_EQ(aci_normallestir(-PI), PI);
  EXPECT_EQ(aci_normallestir(PI), PI);
  EXPECT_EQ(aci_normallestir(0.00005f), 0);
  EXPECT_EQ(aci_normallestir(std::numeric_limits<float>::infinity()), 0);
  EXPECT_NEAR(aci_normallestir(-7), -7 + 2 * PI, 1e-6f);
}

TEST(OgeDondur, NoktalarlaDonenTurler) {
  const Oge k = oge(OgeTuru::Kalem, 2, {10, 0, 0.5f, 3, 4, 0.25f});
  sinirlar_al(k);
  const Oge d = oge_dondur(k, 0, 0, PI / 2);
  const auto& p = *d.noktalar;
  EXPECT_NEAR(p[0], 0, 1e-5f);
  EXPECT_NEAR(p[1], 10, 1e-5f);
  EXPECT_EQ(p[2], 0.5f);  // pressure stays
  EXPECT_NEAR(p[3], -4, 1e-5f);
  EXPECT_NEAR(p[4], 3, 1e-5f);
  EXPECT_EQ(p[5], 0.25f);
  EXPECT_FALSE(d.sinirlar);
  EXPECT_EQ(d.aci, 0);
  // A full turn leaves the points where they were, up to float rounding.
  const Oge tam = oge_dondur(k, 3, 4, 2 * PI);
  for (size_t i = 0; i < 6; ++i) EXPECT_NEAR((*tam.noktalar)[i], (*k.noktalar)[i], 1e-5f);
}

TEST(OgeDondur, AciTasiyanTurlerEksenleriyleTasinir) {
  const Oge r = oge(OgeTuru::Dikdortgen, 2, {0, 0, 1, 10, 4, 1}, 3);
  // Pivot (5, 2) turned by pi/2 about the origin lands on (-2, 5): every point moves by (-7, 3).
  const Oge d = oge_dondur(r, 0, 0, PI / 2);
  const std::vector<float> beklenen = {-7, 3, 1, 3, 7, 1};
  for (size_t i = 0; i < 6; ++i) EXPECT_NEAR((*d.noktalar)[i], beklenen[i], 1e-5f) << i;
  EXPECT_NEAR(d.aci, 3 + PI / 2 - 2 * PI, 1e-6f);  // normalised into (-pi, pi]
  const Oge tam = oge_dondur(oge(OgeTuru::Elips, 2, {0, 0, 1, 10, 4, 1}, 0.5f), 1, 1, 2 * PI);
  EXPECT_EQ(tam.aci, 0.5f);
}

TEST(OgeDondur, NoktasizOgeKopyaOlarakDoner) {
  Oge o = oge(OgeTuru::Kalem, 2, {});
  o.silindi = true;
  sinirlar_al(o);
  const Oge d = oge_dondur(o, 1, 1, 1);
  EXPECT_FALSE(d.sinirlar);
  EXPECT_TRUE(d.silindi);
  EXPECT_TRUE(d.noktalar->empty());
}

TEST(OgeOlcekle, YaziKucukCarpanlaVeSinirlanir) {
  struct Durum {
    float sx, sy, boyut;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Durum d : {Durum{3, 0.5f, 5}, Durum{100, 100, 400}, Durum{0.1f, 0.1f, 4},
                        Durum{-2, 3, 20}, Durum{1.5f, nan, 15}}) {
    const Oge y = oge_olcekle(oge(OgeTuru::Yazi, 10, {10, 10, 1}), 0, 0, d.sx, d.sy);
    EXPECT_FLOAT_EQ(y.kalinlik, d.boyut) << d.sx << " " << d.sy;
  }
  const Oge y = oge_olcekle(oge(OgeTuru::Yazi, 10, {10, 10, 1}), 2, 4, 3, 0.5f);
  EXPECT_FLOAT_EQ((*y.noktalar)[0], 6);  // (10 - 2) * 0.5 + 2
  EXPECT_FLOAT_EQ((*y.noktalar)[1], 7);  // (10 - 4) * 0.5 + 4
  EXPECT_FALSE(y.sinirlar);
}

TEST(OgeOlcekle, DigerTurlerHerNoktayiOlcekler) {
  const Oge c = oge_olcekle(oge(OgeTuru::Cizgi, 3, {1, 2, 0.5f, 4, 6, 1}), 0, 0, -1, 1);
  const std::vector<float> ayna = {-1, 2, 0.5f, -4, 6, 1};
  EXPECT_EQ(*c.noktalar, ayna);
  EXPECT_EQ(c.kalinlik, 3);
  const Oge r = oge_olcekle(oge(OgeTuru::Resim, 3, {0, 0, 1, 10, 10, 1}, 0.4f), 10, 10, 2, 0.5f);
  const std::vector<float> olcekli = {-10, 5, 1, 10, 10, 1};
  EXPECT_EQ(*r.noktalar, olcekli);
  EXPECT_EQ(r.aci, 0.4f);
}

TEST(SekilTuruDonustur, AciCizgideNoktalaraGecerSekildeKalir) {
  const Oge r = oge(OgeTuru::Dikdortgen, 2, {0, 0, 1, 10, 4, 1}, 0.5f);
  const std::vector<Oge> ogeler = {r, oge(OgeTuru::Kalem, 2, {0, 0, 1}),
                                   oge(OgeTuru::Cizgi, 2, {0, 0, 1, 1, 1, 1})};
  const auto cizgiye = sekil_turu_donustur(ogeler, OgeTuru::Cizgi);
  ASSERT_EQ(cizgiye.size(), 1u);  // the pen stroke and the line itself are skipped
  EXPECT_EQ(cizgiye[0].first.tur, OgeTuru::Dikdortgen);
  const Oge& c = cizgiye[0].second;
  EXPECT_EQ(c.tur, OgeTuru::Cizgi);
  EXPECT_EQ(c.aci, 0);
  EXPECT_FALSE(c.sinirlar);
  // The corners (0,0) and (10,4) turned by 0.5 about the pivot (5,2).
  const double cs = std::cos(0.5), sn = std::sin(0.5);
  for (int i = 0; i < 2; ++i) {
    const double x = i * 10 - 5, y = i * 4 - 2;
    EXPECT_NEAR((*c.noktalar)[i * 3], 5 + cs * x - sn * y, 1e-5);
    EXPECT_NEAR((*c.noktalar)[i * 3 + 1], 2 + sn * x + cs * y, 1e-5);
  }

  const auto elipse = sekil_turu_donustur(ogeler, OgeTuru::Elips);
  ASSERT_EQ(elipse.size(), 2u);
  EXPECT_EQ(elipse[0].second.tur, OgeTuru::Elips);
  EXPECT_EQ(elipse[0].second.aci, 0.5f);
  EXPECT_EQ(*elipse[0].second.noktalar, *r.noktalar);
  EXPECT_EQ(elipse[1].first.tur, OgeTuru::Cizgi);
  EXPECT_EQ(elipse[1].second.tur, OgeTuru::Elips);
}

TEST(SekilTuruDonustur, SekilOlmayanHedefHicbirSeyVermez) {
  const std::vector<Oge> ogeler = {oge(OgeTuru::Dikdortgen, 2, {0, 0, 1, 10, 4, 1})};
  EXPECT_TRUE(sekil_turu_donustur(ogeler, OgeTuru::Resim).empty());
  EXPECT_TRUE(sekil_turu_donustur(ogeler, OgeTuru::Kalem).empty());
}

TEST(EksenNoktasi, TureVeNoktaSayisinaGore) {
  EXPECT_EQ(eksen_noktasi(oge(OgeTuru::Resim, 1, {0, 0, 1, 10, 4, 1})).x, 5);
  EXPECT_EQ(eksen_noktasi(oge(OgeTuru::Resim, 1, {0, 0, 1, 10, 4, 1})).y, 2);
  EXPECT_EQ(eksen_noktasi(oge(OgeTuru::Yazi, 1, {3, 7, 1, 10, 4, 1})).x, 3);
  EXPECT_EQ(eksen_noktasi(oge(OgeTuru::Dikdortgen, 1, {3, 7, 1})).y, 7);
}

}  // namespace
