// The item renderer, judged by pixel probes well inside or well outside the shapes.
#include "cizici/oge_ciz.h"

#include <gtest/gtest.h>

#include <numbers>

#include "cizici/kodlayicilar.h"
#include "model/taban64.h"
#include "model/oge_geometri.h"
#include "yardimci.h"

namespace {

PikselHaritasi bos_harita(uint32_t w = 40, uint32_t h = 40) {
  return *piksel_haritasi_olustur(w, h);
}

// A picture text of `w` x 1 pixels of the given opaque colours (PNG, which the decoder accepts
// like JPEG and keeps exact).
GorselVeri gorsel_yap(const std::vector<uint32_t>& renkler) {
  PikselHaritasi h{static_cast<uint32_t>(renkler.size()), 1, renkler};
  return gorsel_veri_olustur(taban64_yaz(*png_kodla(h)));
}

Oge resim_ogesi(std::vector<float> p, GorselVeri g, std::string kimlik = "resim001") {
  Oge o = oge_yap(OgeTuru::Resim, std::move(p), 2, 0xFF000000, std::move(kimlik));
  o.gorsel = std::move(g);
  return o;
}

bool bos_mu(const PikselHaritasi& h) {
  for (uint32_t p : h.pikseller)
    if (p != 0) return false;
  return true;
}

struct Yoklama {
  uint32_t x, y;
  bool murekkep;  // true: the ink colour; false: untouched
};

TEST(OgeCiz, HerTurAcikVeKoyuTemada) {
  const struct {
    const char* ad;
    Oge oge;
    std::vector<Yoklama> yoklamalar;
  } tablo[] = {
      {"kalem", oge_yap(OgeTuru::Kalem, {5, 20, 1, 35, 20, 1}, 4),
       {{20, 20, true}, {20, 10, false}}},
      {"kalem basincli", oge_yap(OgeTuru::Kalem, {5, 20, 0.5f, 20, 20, 0.5f, 35, 20, 0.5f}, 4),
       {{20, 20, true}, {5, 20, true}, {20, 10, false}}},
      {"cizgi", oge_yap(OgeTuru::Cizgi, {5, 20, 1, 35, 20, 1}, 4),
       {{20, 20, true}, {20, 10, false}}},
      {"ok", oge_yap(OgeTuru::Ok, {5, 20, 1, 35, 20, 1}, 2),
       {{20, 20, true}, {29, 22, true}, {29, 17, true}, {20, 10, false}}},
      {"dikdortgen", oge_yap(OgeTuru::Dikdortgen, {5, 5, 1, 35, 35, 1}, 2),
       {{20, 5, true}, {5, 20, true}, {20, 20, false}, {5, 5, false}}},  // rounded corner
      {"elips", oge_yap(OgeTuru::Elips, {5, 5, 1, 35, 35, 1}, 2),
       {{34, 19, true}, {20, 5, true}, {20, 20, false}, {6, 6, false}}},
  };
  for (bool koyu : {false, true}) {
    const uint32_t murekkep = koyu ? 0xFFFFFFFF : 0xFF000000;
    for (const auto& s : tablo) {
      CiziciBaglami b;
      b.koyu = koyu;
      auto h = bos_harita();
      oge_ciz(b, h, s.oge, {});
      for (const Yoklama& y : s.yoklamalar)
        EXPECT_TRUE(renk_yakin(piksel_al(h, y.x, y.y), y.murekkep ? murekkep : 0, 3))
            << s.ad << (koyu ? " koyu " : " acik ") << y.x << "," << y.y;
    }
  }
}

TEST(OgeCiz, YaziGlifleriMurekkeple) {
  for (bool koyu : {false, true}) {
    CiziciBaglami b;
    b.koyu = koyu;
    auto h = bos_harita(60, 40);
    Oge o = oge_yap(OgeTuru::Yazi, {2, 2, 1}, 30);
    o.yazi = "HH";
    oge_ciz(b, h, o, {});
    int dolu = 0;
    for (uint32_t p : h.pikseller) {
      if (p >> 24 != 0xFF) continue;
      ++dolu;
      EXPECT_EQ(p, koyu ? 0xFFFFFFFFu : 0xFF000000u);
    }
    EXPECT_GT(dolu, 100) << koyu;
    // The glyphs start right of the anchor and below it; nothing lands above or left.
    EXPECT_EQ(piksel_al(h, 0, 20), 0u);
    EXPECT_EQ(piksel_al(h, 20, 0), 0u);
  }
}

TEST(OgeCiz, KalemNoktasiBasincaGoreBuyur) {
  const Donusum on_kat = olcekleme(10, 10);
  for (float basinc : {0.5f, 1.0f}) {
    CiziciBaglami b;
    auto h = bos_harita();
    oge_ciz(b, h, oge_yap(OgeTuru::Kalem, {2, 2, basinc}, 4), on_kat);
    // Radius 1.7 at pressure 0.5, 2 at pressure 1 (17 and 20 pixels).
    EXPECT_EQ(piksel_al(h, 35, 20), 0xFF000000u) << basinc;
    EXPECT_EQ(piksel_al(h, 38, 20) >> 24, basinc < 1 ? 0u : 0xFFu) << basinc;
  }
}

TEST(OgeCiz, FosforKendiniKestigindeKoyulasmaz) {
  // An X: both arms pass through (20, 20) in one stroke.
  const std::vector<float> x = {4, 4, 1, 20, 20, 1, 36, 36, 1, 36, 28, 1, 36, 12, 1,
                                36, 4, 1, 20, 20, 1, 4, 36, 1};
  for (bool koyu : {false, true}) {
    CiziciBaglami b;
    b.koyu = koyu;
    auto h = bos_harita();
    oge_ciz(b, h, oge_yap(OgeTuru::Fosfor, x, 6, 0xFF0000FF), {});
    const uint32_t kol = piksel_al(h, 8, 8);
    EXPECT_TRUE(renk_yakin(kol, 0x66000066, 1)) << std::hex << kol;  // blue at 0.4, premultiplied
    EXPECT_TRUE(renk_yakin(piksel_al(h, 20, 20), kol, 1));
  }
  // Two highlighter items do build up where they cross.
  CiziciBaglami b;
  auto h = bos_harita();
  oge_ciz(b, h, oge_yap(OgeTuru::Fosfor, {4, 4, 1, 36, 36, 1}, 6, 0xFF0000FF, "fosfor01"), {});
  oge_ciz(b, h, oge_yap(OgeTuru::Fosfor, {36, 4, 1, 4, 36, 1}, 6, 0xFF0000FF, "fosfor02"), {});
  EXPECT_GT(piksel_al(h, 20, 20) >> 24, 0x90u);
}

TEST(OgeCiz, DonukResimKutusununGosterdigiYere) {
  Oge o = resim_ogesi({10, 10, 1, 30, 20, 1}, gorsel_yap({0xFFFF0000, 0xFF0000FF}));
  o.aci = std::numbers::pi_v<float> / 2;
  const Kutu d = sinirlar_al(o).dis_kutu;
  EXPECT_NEAR(d.x0, 15, 1e-4);
  EXPECT_NEAR(d.y0, 5, 1e-4);
  EXPECT_NEAR(d.x1, 25, 1e-4);
  EXPECT_NEAR(d.y1, 25, 1e-4);
  CiziciBaglami b;
  auto h = bos_harita();
  oge_ciz(b, h, o, {});
  // Turned a quarter clockwise about (20, 15): the left (red) half is now on top.
  EXPECT_TRUE(renk_yakin(piksel_al(h, 20, 8), 0xFFFF0000, 4));
  EXPECT_TRUE(renk_yakin(piksel_al(h, 20, 21), 0xFF0000FF, 4));
  for (auto [x, y] : {std::pair{16u, 6u}, {23u, 6u}, {16u, 23u}, {23u, 23u}})
    EXPECT_EQ(piksel_al(h, x, y) >> 24, 0xFFu) << x << "," << y;
  for (auto [x, y] : {std::pair{12u, 15u}, {27u, 15u}, {20u, 2u}, {20u, 27u}})
    EXPECT_EQ(piksel_al(h, x, y), 0u) << x << "," << y;
}

TEST(OgeCiz, ResimCercevesiHerYakinliktaBirPiksel) {
  CiziciBaglami b;
  auto h = bos_harita();
  // The box spans pixels 10.5 .. 29.5 at zoom 10; the hairline centred on x = 10.5 covers
  // exactly pixel column 10, over the half of it that the picture covers.
  oge_ciz(b, h, resim_ogesi({1.05f, 1.05f, 1, 2.95f, 2.95f, 1}, gorsel_yap({0xFFFF0000})),
          olcekleme(10, 10));
  EXPECT_EQ(piksel_al(h, 9, 20), 0u);
  EXPECT_TRUE(renk_yakin(piksel_al(h, 10, 20), 0xA0802020, 3));  // grey at 64/255 over red
  EXPECT_EQ(piksel_al(h, 11, 20), 0xFFFF0000u);
  EXPECT_EQ(piksel_al(h, 12, 20), 0xFFFF0000u);
}

TEST(OgeCiz, CozulemeyenResimGriKutuOlurYeniGorselCozulur) {
  CiziciBaglami b;
  for (const char* bozuk : {"bu base64 degil", "aGVsbG8gd29ybGQ="}) {  // the second: not a picture
    auto h = bos_harita();
    Oge o = resim_ogesi({5, 5, 1, 35, 35, 1}, gorsel_veri_olustur(bozuk));
    oge_ciz(b, h, o, {});
    EXPECT_EQ(piksel_al(h, 20, 20), 0xFFE6E9EEu) << bozuk;
  }
  // Same id, new picture text: decoded anew on the next draw.
  auto h = bos_harita();
  oge_ciz(b, h, resim_ogesi({5, 5, 1, 35, 35, 1}, gorsel_yap({0xFF00FF00})), {});
  EXPECT_EQ(piksel_al(h, 20, 20), 0xFF00FF00u);
  // An equal text in another shared object reuses the decoded picture.
  oge_ciz(b, h, resim_ogesi({5, 5, 1, 35, 35, 1}, gorsel_yap({0xFF00FF00})), {});
  EXPECT_EQ(b.resimler.size(), 1u);
}

// A picture item larger than the program makes its pictures (a hand edit, a peer's item) is kept
// decoded at most SIGDIRMA_ILK_KENAR on its longer side, and still fills its box.
TEST(OgeCiz, BuyukResimOgesiSinirliBoyuttaCozulur) {
  CiziciBaglami b;
  auto h = bos_harita();
  const GorselVeri genis = gorsel_yap(std::vector<uint32_t>(2000, 0xFF00FF00));
  oge_ciz(b, h, resim_ogesi({5, 5, 1, 35, 35, 1}, genis), {});
  ASSERT_TRUE(b.resimler.at("resim001").resim);
  EXPECT_EQ(b.resimler.at("resim001").resim->genislik, 1600u);
  EXPECT_EQ(b.resimler.at("resim001").resim->yukseklik, 1u);
  EXPECT_EQ(piksel_al(h, 20, 20), 0xFF00FF00u);
}

TEST(OgeCiz, CizilmeyenOgeler) {
  Oge silinmis = oge_yap(OgeTuru::Kalem, {5, 20, 1, 35, 20, 1}, 4);
  silinmis.silindi = true;
  Oge nan_aci = oge_yap(OgeTuru::Dikdortgen, {5, 5, 1, 35, 35, 1});
  nan_aci.aci = NAN;
  std::vector<Oge> ogeler = {silinmis, nan_aci, oge_yap(OgeTuru::Kalem, {}, 4)};
  for (OgeTuru t :
       {OgeTuru::Cizgi, OgeTuru::Ok, OgeTuru::Dikdortgen, OgeTuru::Elips, OgeTuru::Resim})
    ogeler.push_back(oge_yap(t, {20, 20, 1}, 4));  // a single point: nothing for these kinds
  for (const Oge& o : ogeler) {
    CiziciBaglami b;
    auto h = bos_harita();
    oge_ciz(b, h, o, {});
    EXPECT_TRUE(bos_mu(h)) << static_cast<int>(o.tur);
  }
  // A transform that cannot be inverted, and a pixmap wider than cairo holds: nothing, no crash.
  CiziciBaglami b;
  auto h = bos_harita();
  oge_ciz(b, h, oge_yap(OgeTuru::Kalem, {5, 20, 1, 35, 20, 1}, 4), olcekleme(0, 1));
  EXPECT_TRUE(bos_mu(h));
  PikselHaritasi genis{40000, 1, std::vector<uint32_t>(40000, 0)};
  oge_ciz(b, genis, oge_yap(OgeTuru::Kalem, {0, 0, 1, 100, 0, 1}, 4), {});
  EXPECT_TRUE(bos_mu(genis));
}

}  // namespace
