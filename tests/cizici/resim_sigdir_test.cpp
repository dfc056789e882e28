// Picture fitting: the sizes tried, flattening onto white and the byte-size loop, driven through
// a fake encoder; one run with the real encoder.
#include "cizici/resim_sigdir.h"

#include <gtest/gtest.h>

#include "cizici/resim_coz.h"
#include "model/taban64.h"
#include "yardimci.h"

namespace {

struct Deneme {
  uint32_t genislik, yukseklik;
  int kalite;
};

// Records every call and answers with a JPEG-like text of the size `boy` gives for it.
struct SahteKodlayici {
  std::vector<Deneme> denemeler;
  std::vector<uint8_t> son_rgb;
  std::function<std::optional<size_t>(const Deneme&)> boy;

  JpegKodlayici kodlayici() {
    return [this](std::span<const uint8_t> rgb, uint32_t w, uint32_t h, int q) {
      denemeler.push_back({w, h, q});
      son_rgb.assign(rgb.begin(), rgb.end());
      auto n = boy(denemeler.back());
      return n ? std::optional<std::string>(std::string(*n, 'j')) : std::nullopt;
    };
  }
};

RgbaResim duz_resim(uint32_t w, uint32_t h, uint32_t argb = 0xFF336699) {
  return rgba_yap(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, argb));
}

TEST(ResimSigdir, DenemeBoyutlari) {
  const struct {
    uint32_t w, h, kenar, bw, bh;
  } tablo[] = {
      {4000, 3000, 1600, 1600, 1200}, {3000, 1, 1600, 1600, 1}, {20000, 2, 1600, 1600, 1},
      {1601, 800, 1600, 1600, 800},   {1000, 500, 1600, 1000, 500}, {1, 3000, 1600, 1, 1600},
      {2000, 1000, 675, 675, 338},  // 337.5 rounds away from zero
  };
  for (const auto& s : tablo) {
    const ResimBoyutu b = sigdirma_boyutu_hesapla(s.w, s.h, s.kenar);
    EXPECT_EQ(b.genislik, s.bw) << s.w << "x" << s.h;
    EXPECT_EQ(b.yukseklik, s.bh) << s.w << "x" << s.h;
  }
}

TEST(ResimSigdir, BeyazaDuzlestirme) {
  EXPECT_EQ(beyaza_duzlestir(0, 0), 255);
  EXPECT_EQ(beyaza_duzlestir(77, 0), 255);
  EXPECT_EQ(beyaza_duzlestir(0, 128), 127);
  EXPECT_EQ(beyaza_duzlestir(200, 255), 200);
  // Through the whole function: transparent becomes white, half-transparent black grey.
  SahteKodlayici k;
  k.boy = [](const Deneme&) { return size_t{10}; };
  ASSERT_TRUE(resim_sigdir(rgba_yap(2, 1, {0x00123456, 0x80000000}), k.kodlayici()));
  EXPECT_EQ(k.son_rgb, (std::vector<uint8_t>{255, 255, 255, 127, 127, 127}));
}

TEST(ResimSigdir, SigarsaBoyutDegismedenIlkKaliteyleBiter) {
  SahteKodlayici k;
  k.boy = [](const Deneme&) { return SIGDIRMA_EN_COK_BAYT; };  // exactly at the limit fits
  auto s = resim_sigdir(duz_resim(1000, 500), k.kodlayici());
  ASSERT_TRUE(s);
  ASSERT_EQ(k.denemeler.size(), 1u);
  EXPECT_EQ(k.denemeler[0].kalite, 85);
  EXPECT_EQ(s->genislik, 1000u);
  EXPECT_EQ(s->yukseklik, 500u);
  EXPECT_EQ(k.son_rgb.size(), 1000u * 500 * 3);
  EXPECT_EQ(taban64_coz(s->gorsel), std::vector<uint8_t>(SIGDIRMA_EN_COK_BAYT, uint8_t{'j'}));
}

TEST(ResimSigdir, HicSigmazsaButunKenarVeKaliteleriDener) {
  SahteKodlayici k;
  k.boy = [](const Deneme&) { return SIGDIRMA_EN_COK_BAYT + 1; };
  auto s = resim_sigdir(duz_resim(2000, 1000), k.kodlayici());
  ASSERT_FALSE(s);
  EXPECT_EQ(s.hata(), "Resim sığdırılamadı");
  const uint32_t kenarlar[] = {1600, 1200, 900, 675, 506, 379, 284, 213};
  ASSERT_EQ(k.denemeler.size(), 32u);
  for (size_t i = 0; i < 32; ++i) {
    EXPECT_EQ(k.denemeler[i].genislik, kenarlar[i / 4]) << i;
    EXPECT_EQ(k.denemeler[i].kalite, SIGDIRMA_KALITELERI[i % 4]) << i;
  }
}

TEST(ResimSigdir, BasarisizKodlamaBuyukSayilir) {
  SahteKodlayici k;
  // Fails at 1600 (encoder error at 85, too big after), fits at 1200 quality 75.
  k.boy = [](const Deneme& d) -> std::optional<size_t> {
    if (d.kalite == 85) return std::nullopt;
    return d.genislik == 1200 && d.kalite == 75 ? 5 : SIGDIRMA_EN_COK_BAYT + 1;
  };
  auto s = resim_sigdir(duz_resim(2000, 1500), k.kodlayici());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->genislik, 1200u);
  EXPECT_EQ(s->yukseklik, 900u);
  ASSERT_EQ(k.denemeler.size(), 6u);
  EXPECT_EQ(k.denemeler[0].genislik, 1600u);
  EXPECT_EQ(k.denemeler[4].kalite, 85);  // each side starts again from the best quality
}

TEST(ResimSigdir, BosResim) {
  for (auto r : {duz_resim(0, 10), duz_resim(10, 0), RgbaResim{10, 10, {}}}) {
    auto s = resim_sigdir(r);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.hata(), "Resim boş");
  }
}

TEST(ResimSigdir, GercekKodlayiciylaCozulebilirJpeg) {
  RgbaResim r = duz_resim(1700, 300);
  for (size_t i = 0; i < r.pikseller.size(); ++i) r.pikseller[i] ^= static_cast<uint8_t>(i * 7);
  auto s = resim_sigdir(r);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->genislik, 1600u);
  EXPECT_EQ(s->yukseklik, 282u);  // 300 * 1600 / 1700 = 282.35
  EXPECT_LE(s->gorsel.size(), 253336u);
  auto jpeg = taban64_coz(s->gorsel);
  ASSERT_TRUE(jpeg);
  const auto* baytlar = reinterpret_cast<const uint8_t*>(jpeg->data());
  EXPECT_EQ(resim_bicimi_bul(std::span(baytlar, jpeg->size())), ResimBicimi::Jpeg);
  auto c = resim_coz(*jpeg);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->genislik, 1600u);
  EXPECT_EQ(c->yukseklik, 282u);
}

}  // namespace
