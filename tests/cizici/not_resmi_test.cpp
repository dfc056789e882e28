// Note to picture: sizing, centring, paper colour and pattern, and when there is no picture.
#include "cizici/not_resmi.h"

#include <gtest/gtest.h>

#include <string>
#include <string>
#include <thread>

#include "cizici/oge_ciz.h"
#include "yardimci.h"

namespace {

constexpr uint32_t ACIK_KAGIT = 0xFFFFFDF7, KOYU_KAGIT = 0xFF1E1F22, GRI_KUTU = 0xFFE6E9EE;

// A picture item whose text is no picture: a grey box exactly over its two corners (no pad).
Oge gri_kutu(float x0, float y0, float x1, float y1, std::string kimlik = "kutu0001") {
  Oge o = oge_yap(OgeTuru::Resim, {x0, y0, 1, x1, y1, 1}, 2, 0xFF000000, std::move(kimlik));
  o.gorsel = gorsel_veri_olustur("yok");
  return o;
}

TEST(NotResmi, IcerikVeKenarPayinaGoreBoyut) {
  const struct {
    const char* ad;
    Oge oge;
    uint32_t w, h;
  } tablo[] = {
      // A pen dot of width 2 is padded by 1.5: 51 x 51 after the margin, 2.5 times, truncated.
      {"kalem noktasi", oge_yap(OgeTuru::Kalem, {0, 0, 1}, 2), 127, 127},
      {"fosfor noktasi", oge_yap(OgeTuru::Fosfor, {0, 0, 1}, 2), 125, 125},
      {"genis", gri_kutu(0, 0, 4752, 52), 2400, 50},  // 4800 x 100 at 0.5
  };
  for (const auto& s : tablo) {
    auto r = ogeler_resme_ciz(std::span(&s.oge, 1), Zemin::DUZ, 2400, std::nullopt, false);
    ASSERT_TRUE(r) << s.ad;
    EXPECT_EQ(r->genislik, s.w) << s.ad;
    EXPECT_EQ(r->yukseklik, s.h) << s.ad;
  }
  const Oge nokta = oge_yap(OgeTuru::Kalem, {0, 0, 1}, 2);
  auto r = ogeler_resme_ciz(std::span(&nokta, 1), Zemin::DUZ, 2400, std::nullopt, false);
  EXPECT_EQ(piksel_al(*r, 63, 63), 0xFF000000u);  // the dot in the middle
  EXPECT_EQ(piksel_al(*r, 0, 0), ACIK_KAGIT);
  EXPECT_EQ(piksel_al(*r, 63, 50), ACIK_KAGIT);
}

TEST(NotResmi, KucukResimOrtalanir) {
  // 100 x 100 with the margin into 400 x 300: scale 2.5, 75 pixels of paper left and right,
  // 25 above and below; the box itself starts 24 canvas units (60 pixels) further in.
  const Oge kutu = gri_kutu(0, 0, 52, 52);
  for (bool koyu : {false, true}) {
    auto r = ogeler_resme_ciz(std::span(&kutu, 1), Zemin::DUZ, 400, SabitBoyut{400, 300}, koyu);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->genislik, 400u);
    ASSERT_EQ(r->yukseklik, 300u);
    const uint32_t kagit = koyu ? KOYU_KAGIT : ACIK_KAGIT;
    EXPECT_EQ(piksel_al(*r, 0, 0), kagit);
    EXPECT_EQ(piksel_al(*r, 133, 150), kagit);
    EXPECT_EQ(piksel_al(*r, 137, 150), GRI_KUTU);
    EXPECT_EQ(piksel_al(*r, 263, 150), GRI_KUTU);
    EXPECT_EQ(piksel_al(*r, 266, 150), kagit);
    EXPECT_EQ(piksel_al(*r, 200, 83), kagit);
    EXPECT_EQ(piksel_al(*r, 200, 87), GRI_KUTU);
    EXPECT_EQ(piksel_al(*r, 200, 213), GRI_KUTU);
    EXPECT_EQ(piksel_al(*r, 200, 216), kagit);
  }
}

TEST(NotResmi, CizilecekOgeYoksaResimYok) {
  Oge silinmis = oge_yap(OgeTuru::Kalem, {0, 0, 1, 10, 10, 1});
  silinmis.silindi = true;
  const std::vector<Oge> yalniz_silinmis = {silinmis};
  EXPECT_FALSE(ogeler_resme_ciz(yalniz_silinmis, Zemin::CIZGILI, 2400, std::nullopt, false));
  EXPECT_FALSE(ogeler_resme_ciz({}, Zemin::CIZGILI, 2400, std::nullopt, false));
  const Oge kutu = gri_kutu(0, 0, 52, 52);
  for (SabitBoyut b : {SabitBoyut{0, 300}, SabitBoyut{400, 0}, SabitBoyut{536870912, 1},
                       SabitBoyut{40000, 10}})  // the last is more than cairo can hold
    EXPECT_FALSE(ogeler_resme_ciz(std::span(&kutu, 1), Zemin::DUZ, 400, b, false)) << b.genislik;
  // A target of 0 truncates both sides to 0, which are raised to 1.
  auto en_az = ogeler_resme_ciz(std::span(&kutu, 1), Zemin::DUZ, 0, std::nullopt, false);
  ASSERT_TRUE(en_az);
  EXPECT_EQ(en_az->genislik, 1u);
  EXPECT_EQ(en_az->yukseklik, 1u);
}

// Two tiny boxes spanning (-60.5, -0.5) .. (-8.5, 51.5): 100 x 100 canvas units with the
// margin. At scale 1 the canvas origin falls on pixel (84.5, 24.5), so pattern lines 1.5 wide
// cover whole pixel rows and columns; the margin line at x = -48 lies between the boxes.
std::vector<Oge> desen_icerigi() {
  return {gri_kutu(-60.5f, -0.5f, -59.5f, 0.5f, "kutu0001"),
          gri_kutu(-9.5f, 50.5f, -8.5f, 51.5f, "kutu0002")};
}

TEST(NotResmi, KagitDeseniTuvaleHizali) {
  const auto ogeler = desen_icerigi();
  const SabitBoyut boyut{100, 100};
  for (bool koyu : {false, true}) {
    const uint32_t cizgi = koyu ? 0xFF333840 : 0xFFD5DFEA, kagit = koyu ? KOYU_KAGIT : ACIK_KAGIT;
    auto cizgili = ogeler_resme_ciz(ogeler, Zemin::CIZGILI, 400, boyut, koyu);
    ASSERT_TRUE(cizgili);
    // Rows at y = 24.5 + 32k; the margin line at x = 84.5 - 48 = 36.5.
    EXPECT_EQ(piksel_al(*cizgili, 5, 24), cizgi);
    EXPECT_EQ(piksel_al(*cizgili, 5, 56), cizgi);
    EXPECT_EQ(piksel_al(*cizgili, 5, 40), kagit);
    EXPECT_EQ(piksel_al(*cizgili, 36, 10), koyu ? 0xFF5A3336 : 0xFFF1B5B5);
    EXPECT_EQ(piksel_al(*cizgili, 20, 10), kagit);  // no vertical lines on lined paper
    auto kareli = ogeler_resme_ciz(ogeler, Zemin::KARELI, 400, boyut, koyu);
    EXPECT_EQ(piksel_al(*kareli, 20, 10), cizgi);  // columns at x = 84.5 - 64 = 20.5
    EXPECT_EQ(piksel_al(*kareli, 36, 10), kagit);  // and no margin line
    auto noktali = ogeler_resme_ciz(ogeler, Zemin::NOKTALI, 400, boyut, koyu);
    EXPECT_EQ(piksel_al(*noktali, 20, 24), koyu ? 0xFF484E58 : 0xFFB8C4D1);
    EXPECT_EQ(piksel_al(*noktali, 5, 24), kagit);
  }
}

TEST(NotResmi, DesenAralikKucukkenCizilmez) {
  // Content of 100 x 100 with the margin; the target sets the scale.
  const auto ogeler = desen_icerigi();
  auto ciz = [&](Zemin z, uint32_t hedef) {
    return ogeler_resme_ciz(ogeler, z, hedef, std::nullopt, false)->pikseller;
  };
  // Scale 0.2: spacing 6.4 pixels, no pattern at all.
  EXPECT_EQ(ciz(Zemin::CIZGILI, 20), ciz(Zemin::DUZ, 20));
  EXPECT_EQ(ciz(Zemin::KARELI, 20), ciz(Zemin::DUZ, 20));
  // Scale 0.3: spacing 9.6, lines but no dots.
  EXPECT_NE(ciz(Zemin::CIZGILI, 30), ciz(Zemin::DUZ, 30));
  EXPECT_EQ(ciz(Zemin::NOKTALI, 30), ciz(Zemin::DUZ, 30));
  EXPECT_NE(ciz(Zemin::NOKTALI, 40), ciz(Zemin::DUZ, 40));  // spacing 12.8: dots
}

// Thumbnail jobs render on their own threads while the UI thread exports: same items, same
// pixels (the shared font, dark-ink cache and item bounds are the only shared state).
TEST(NotResmi, IsParcaciklarindaAyniResim) {
  std::vector<Oge> ogeler = desen_icerigi();
  Oge yazi = oge_yap(OgeTuru::Yazi, {-50, 10, 1}, 12, 0xFF2E7D32, "yazi0001");
  yazi.yazi = "Çığ";
  ogeler.push_back(yazi);
  ogeler.push_back(oge_yap(OgeTuru::Kalem, {-50, 30, 0.5f, -20, 40, 1}, 3, 0xFF2E7D32, "kalem001"));
  const auto beklenen = ogeler_resme_ciz(ogeler, Zemin::KARELI, 400, SabitBoyut{400, 300}, true);
  ASSERT_TRUE(beklenen);
  std::vector<std::optional<PikselHaritasi>> sonuclar(4);
  std::vector<Oge> kopyalar = ogeler;  // bounds not computed yet: the threads race to fill them
  for (Oge& o : kopyalar) o = oge_noktalari_degistir(o, o.noktalar);
  std::vector<std::thread> isler;
  for (auto& s : sonuclar)
    isler.emplace_back([&] {
      s = ogeler_resme_ciz(kopyalar, Zemin::KARELI, 400, SabitBoyut{400, 300}, true);
    });
  for (auto& t : isler) t.join();
  for (const auto& s : sonuclar) {
    ASSERT_TRUE(s);
    EXPECT_EQ(s->pikseller, beklenen->pikseller);
  }
}

// A picture tall enough to be drawn in bands of rows on several threads holds what one drawn in
// a single piece holds: the same note (content 1000 x 500 with its margin, so the scale is 1 at a
// width of 1000) at a fixed 1000 x 1000, in bands, and at 1000 x 510, in one piece, where it sits
// 245 rows higher. Strokes with pressure cross the bands' edges; text and a turned rectangle too.
TEST(NotResmi, SeritlerTekParcaylaAyni) {
  std::vector<Oge> ogeler = {oge_yap(OgeTuru::Dikdortgen, {1, 1, 1, 951, 451, 1}, 2)};
  for (int i = 0; i < 40; ++i) {
    const float x = float(20 + 23 * i), y = float(10 + 10 * i);
    ogeler.push_back(oge_yap(OgeTuru::Kalem, {x, 20, 0.3f, x + 5, y, 0.9f, 900 - x, 430, 0.6f}, 3,
                             0xFF1971C2, "kalem" + std::to_string(100 + i)));
  }
  Oge yazi = oge_yap(OgeTuru::Yazi, {300, 120, 1}, 40, 0xFF2E7D32, "yazi0001");
  yazi.yazi = "Çığ\nşekil";
  ogeler.push_back(yazi);
  Oge kutu = oge_yap(OgeTuru::Dikdortgen, {400, 200, 1, 700, 300, 1}, 6, 0xFFE03131, "kutu0002");
  kutu.aci = 0.4f;
  ogeler.push_back(kutu);
  const auto seritli = ogeler_resme_ciz(ogeler, Zemin::DUZ, 2400, SabitBoyut{1000, 1000}, false);
  const auto tek = ogeler_resme_ciz(ogeler, Zemin::DUZ, 2400, SabitBoyut{1000, 510}, false);
  ASSERT_TRUE(seritli && tek);
  const auto satir = [](const PikselHaritasi& h, uint32_t y) {
    const auto bas = h.pikseller.begin() + ptrdiff_t(size_t(y) * h.genislik);
    return std::vector<uint32_t>(bas, bas + h.genislik);
  };
  for (uint32_t y = 0; y < 510; ++y) ASSERT_EQ(satir(*seritli, y + 245), satir(*tek, y)) << y;
  EXPECT_EQ(satir(*seritli, 100), satir(*seritli, 900));  // paper above and below the content
}

}  // namespace
