// Items with huge finite coordinates (the item reader accepts any float): every kind draws at a
// bounded cost on the canvas and in note pictures, and what shows near the view is right.
#include <gtest/gtest.h>

#include "cizici/kodlayicilar.h"
#include "cizici/not_resmi.h"
#include "cizici/oge_ciz.h"
#include "cizici/yol_kirp.h"
#include "model/taban64.h"
#include "yardimci.h"

namespace {

constexpr OgeTuru TURLER[] = {OgeTuru::Kalem, OgeTuru::Fosfor,     OgeTuru::Cizgi,
                              OgeTuru::Ok,    OgeTuru::Dikdortgen, OgeTuru::Elips,
                              OgeTuru::Yazi,  OgeTuru::Resim};

// One item of the kind spanning -v .. v (a text starts at -v; the pen has pressure so its
// outline and caps are drawn too).
Oge dev_oge(OgeTuru tur, float v, float aci) {
  std::vector<float> p{-v, -v, 0.5f, v, v, 0.5f};
  if (tur == OgeTuru::Kalem || tur == OgeTuru::Fosfor)
    p = {-v, -v, 0.5f, v, -v, 0.6f, v, v, 0.5f, -v, v, 0.7f, 0, 0, 0.5f};
  if (tur == OgeTuru::Yazi) p = {-v, -v, 1};
  Oge o = oge_yap(tur, std::move(p), 4, 0xFF000000, "dev00001");
  o.aci = aci;
  if (tur == OgeTuru::Yazi) o.yazi = "Merhaba\ndünya";
  if (tur == OgeTuru::Resim) {
    PikselHaritasi h{2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}};
    o.gorsel = gorsel_veri_olustur(taban64_yaz(*png_kodla(h)));
  }
  return o;
}

// The canvas's view: zoom 1.5 at a pixel ratio of 2, panned.
constexpr Donusum TUVAL{3, 0, 0, 3, 240, 180};

// Before, an ellipse of ±1e20 took seconds and one of ±3e38 minutes (its arc was cut into
// pieces by its size on the target); these only have to finish.
TEST(BuyukKoordinat, HerTurTuvaldeVeNotResmindeCizilir) {
  for (float v : {1e20f, 3e38f, -3e38f})
    for (OgeTuru tur : TURLER)
      for (float aci : {0.0f, 0.3f}) {
        const Oge o = dev_oge(tur, v, aci);
        CiziciBaglami b;
        auto h = *piksel_haritasi_olustur(480, 360);
        oge_ciz(b, h, o, TUVAL);
        const Oge ogeler[] = {o, oge_yap(OgeTuru::Kalem, {0, 0, 1}, 2, 0xFF000000, "kucuk001")};
        for (auto sabit : {std::optional<SabitBoyut>(SabitBoyut{400, 300}),
                           std::optional<SabitBoyut>()})
          for (size_t n : {1, 2})
            ogeler_resme_ciz(std::span(ogeler, n), Zemin::KARELI, 2400, sabit, false);
      }
}

bool murekkepli(const PikselHaritasi& h, uint32_t x, uint32_t y) {
  return (piksel_al(h, x, y) >> 24) > 200;
}

// What shows near the view is drawn where it belongs (cairo's fixed point would wrap these
// coordinates around): a line across the plane, an ellipse whose top and bottom pass through
// the view, a rectangle whose edge does, and a pressure stroke whose outline covers it.
TEST(BuyukKoordinat, GorunenParcaYerindeCizilir) {
  for (float v : {1e7f, 1e20f, 3e38f}) {
    CiziciBaglami b;
    auto cizgi = *piksel_haritasi_olustur(100, 100);
    oge_ciz(b, cizgi, oge_yap(OgeTuru::Cizgi, {-v, 50, 1, v, 50, 1}, 4), {});
    for (uint32_t x : {0u, 50u, 99u}) {
      EXPECT_TRUE(murekkepli(cizgi, x, 50)) << v << " " << x;
      EXPECT_FALSE(murekkepli(cizgi, x, 40)) << v << " " << x;
    }
    // rx = v, ry = 40 about (0, 50): near x = 0 its top lies on y = 10 and its bottom on y = 90.
    auto elips = *piksel_haritasi_olustur(100, 100);
    oge_ciz(b, elips, oge_yap(OgeTuru::Elips, {-v, 10, 1, v, 90, 1}, 4), Donusum{1, 0, 0, 1, 50, 0});
    for (uint32_t x : {0u, 50u, 99u}) {
      EXPECT_TRUE(murekkepli(elips, x, 10)) << v << " " << x;
      EXPECT_TRUE(murekkepli(elips, x, 90)) << v << " " << x;
      EXPECT_FALSE(murekkepli(elips, x, 50)) << v << " " << x;
    }
    auto kutu = *piksel_haritasi_olustur(100, 100);
    oge_ciz(b, kutu, oge_yap(OgeTuru::Dikdortgen, {-v, 30, 1, 60, v, 1}, 4), {});
    EXPECT_TRUE(murekkepli(kutu, 60, 80)) << v;   // the right edge
    EXPECT_TRUE(murekkepli(kutu, 10, 30)) << v;   // the top edge
    EXPECT_FALSE(murekkepli(kutu, 30, 60)) << v;  // inside
    auto kalem = *piksel_haritasi_olustur(100, 100);
    oge_ciz(b, kalem, oge_yap(OgeTuru::Kalem, {-v, 50, 0.5f, 0, 50, 0.5f, v, 50, 0.5f}, 40), {});
    EXPECT_TRUE(murekkepli(kalem, 50, 45)) << v;
    EXPECT_FALSE(murekkepli(kalem, 50, 10)) << v;
    // The middle of a 2 x 2 picture of red, green / blue, white: bilinear gives their average,
    // and the view a billionth of a texel wide shows that one colour.
    auto resim = *piksel_haritasi_olustur(100, 100);
    oge_ciz(b, resim, dev_oge(OgeTuru::Resim, v, 0), Donusum{1, 0, 0, 1, 50, 50});
    for (uint32_t x : {0u, 99u})
      EXPECT_TRUE(renk_yakin(piksel_al(resim, x, x), 0xFF7F7F7F, 2)) << v << " " << x;
  }
}

// The decoded pictures a context keeps stay within its budget, the least recently drawn going
// first; the picture being drawn stays even when it alone is over the budget.
TEST(ResimOnbellegi, ButceyiAsinceEnEskiDusurulur) {
  std::vector<Oge> resimler;
  for (int i = 0; i < 3; ++i) {
    Oge o = dev_oge(OgeTuru::Resim, 10, 0);  // a 2 x 2 picture: 16 bytes decoded
    o.kimlik = "resim00" + std::to_string(i);
    resimler.push_back(o);
  }
  CiziciBaglami b;
  b.resim_butcesi = 40;
  auto h = *piksel_haritasi_olustur(20, 20);
  for (const Oge& o : resimler) oge_ciz(b, h, o, {});
  EXPECT_EQ(b.resim_bayti, 32u);
  EXPECT_FALSE(b.resimler.count("resim000"));
  oge_ciz(b, h, resimler[1], {});  // drawn again: now the newest
  oge_ciz(b, h, resimler[0], {});  // decoded again; the oldest, resim002, goes
  EXPECT_TRUE(b.resimler.count("resim000"));
  EXPECT_TRUE(b.resimler.count("resim001"));
  EXPECT_FALSE(b.resimler.count("resim002"));
  b.resim_butcesi = 8;
  oge_ciz(b, h, resimler[2], {});
  EXPECT_EQ(b.resim_bayti, 16u);
  EXPECT_EQ(b.resimler.count("resim002"), 1u);
}

// The clipper alone: a path far inside the safe box goes through as it is, one that cannot
// reach the view is dropped, and a huge one comes back inside the safe box.
TEST(BuyukKoordinat, YolKirpmaKarari) {
  const CihazKutusu gorunur{-2, -2, 102, 102};
  Yol kucuk;
  yol_git(kucuk, 10, 10);
  yol_ucuncu(kucuk, 20, 10, 30, 20, 30, 30);
  Yol cikti;
  EXPECT_EQ(yolu_kirp(kucuk, {}, gorunur, cikti), YolKirpimi::AYNEN);
  EXPECT_EQ(yolu_kirp(kucuk, Donusum{1, 0, 0, 1, 500, 0}, gorunur, cikti), YolKirpimi::BOS);
  const Yol elips = elips_yolu_olustur(-3e38, -3e38, 3e38, 50);
  ASSERT_EQ(yolu_kirp(elips, {}, gorunur, cikti), YolKirpimi::KIRPILDI);
  EXPECT_LT(cikti.komutlar.size(), 2000u);
  for (double s : cikti.sayilar) EXPECT_LE(std::abs(s), 102 + YOL_GUVENLI_PAY);
  Yol sonsuz;
  yol_git(sonsuz, 0, 0);
  yol_dogru(sonsuz, 1e300, 0);
  EXPECT_EQ(yolu_kirp(sonsuz, Donusum{1e10, 0, 0, 1e10, 0, 0}, gorunur, cikti), YolKirpimi::BOS);
}

}  // namespace
