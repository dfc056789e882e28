// The BMP/DIB reader: the bit depths and headers clipboard bitmaps use, and strict refusals.
#include <gtest/gtest.h>

#include "cizici/resim_coz.h"
#include "ornek_resimler.h"
#include "yardimci.h"

namespace {

auto bayt(const std::string& s) {
  return std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// 2 x 1 top-down, 32 bits with alpha in the high byte: the clipboard's CF_DIBV5 shape.
DibTarifi v5_tarifi(uint32_t alfa1, uint32_t alfa2) {
  DibTarifi t;
  t.baslik_boyu = 124, t.genislik = 2, t.yukseklik = -1, t.bit = 32, t.sikistirma = 3;
  t.maskeler[0] = 0x00FF0000, t.maskeler[1] = 0x0000FF00, t.maskeler[2] = 0x000000FF,
  t.maskeler[3] = 0xFF000000;
  std::string p;
  u32_ekle(p, alfa1 << 24 | 0xFF0000);
  u32_ekle(p, alfa2 << 24 | 0x0000FF);
  t.pikseller = p;
  return t;
}

TEST(BmpCoz, V5BitAlanlariAlfayiTasir) {
  const DibTarifi t = v5_tarifi(0x80, 0xFF);
  for (auto r : {resim_coz(bmp_yap(t)), dib_coz(bayt(dib_yap(t)))}) {
    ASSERT_TRUE(r);
    EXPECT_EQ(rgba_piksel(*r, 0, 0), 0x80FF0000u);
    EXPECT_EQ(rgba_piksel(*r, 1, 0), 0xFF0000FFu);
  }
  // Alpha never filled in (all 0) means an opaque screen copy, not an invisible picture.
  auto r = dib_coz(bayt(dib_yap(v5_tarifi(0, 0))));
  ASSERT_TRUE(r);
  EXPECT_EQ(rgba_piksel(*r, 0, 0), 0xFFFF0000u);
}

TEST(BmpCoz, PaletliVe16BitResimler) {
  DibTarifi sekiz;  // 2 x 2 bottom-up, 8 bits, palette of 2
  sekiz.genislik = 2, sekiz.yukseklik = 2, sekiz.bit = 8, sekiz.renk_sayisi = 2;
  sekiz.ek = std::string("\x00\x00\xFF\x00" "\xFF\x00\x00\x00", 8);  // red, blue (B, G, R, 0)
  sekiz.pikseller = std::string("\x01\x01\0\0" "\x00\x01\0\0", 8);
  auto r8 = resim_coz(bmp_yap(sekiz));
  ASSERT_TRUE(r8);
  EXPECT_EQ(rgba_piksel(*r8, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(rgba_piksel(*r8, 1, 0), 0xFF0000FFu);
  EXPECT_EQ(rgba_piksel(*r8, 0, 1), 0xFF0000FFu);

  DibTarifi bir;  // 9 x 1, 1 bit: the ninth pixel is in the second byte
  bir.genislik = 9, bir.yukseklik = 1, bir.bit = 1;
  bir.ek = std::string("\0\0\0\0" "\xFF\xFF\xFF\0", 8);
  bir.pikseller = std::string("\xA0\x80\0\0", 4);  // 1 0 1 0 0 0 0 0 | 1
  auto r1 = resim_coz(bmp_yap(bir));
  ASSERT_TRUE(r1);
  const uint32_t beyaz = 0xFFFFFFFF, siyah = 0xFF000000;
  const uint32_t beklenen[9] = {beyaz, siyah, beyaz, siyah, siyah, siyah, siyah, siyah, beyaz};
  for (uint32_t x = 0; x < 9; ++x) EXPECT_EQ(rgba_piksel(*r1, x, 0), beklenen[x]) << x;

  DibTarifi onalti;  // 5-6-5 masks after a 40-byte header
  onalti.genislik = 1, onalti.yukseklik = 1, onalti.bit = 16, onalti.sikistirma = 3;
  u32_ekle(onalti.ek, 0xF800), u32_ekle(onalti.ek, 0x07E0), u32_ekle(onalti.ek, 0x001F);
  onalti.pikseller = std::string("\xE0\x07\0\0", 4);  // pure green
  auto r16 = resim_coz(bmp_yap(onalti));
  ASSERT_TRUE(r16);
  EXPECT_EQ(rgba_piksel(*r16, 0, 0), 0xFF00FF00u);
}

TEST(BmpCoz, DesteklenmeyenVeBozukBaslikReddedilir) {
  auto degistir = [](auto f) {
    DibTarifi t;
    t.genislik = 1, t.yukseklik = 1, t.bit = 24, t.pikseller = std::string(4, '\0');
    f(t);
    return resim_coz(bmp_yap(t));
  };
  const struct {
    const char* ad;
    std::function<void(DibTarifi&)> f;
    ResimHatasi hata;
  } tablo[] = {
      {"RLE8", [](DibTarifi& t) { t.bit = 8, t.sikistirma = 1; }, ResimHatasi::BaslikOkunamadi},
      {"OS/2", [](DibTarifi& t) { t.baslik_boyu = 12; }, ResimHatasi::BaslikOkunamadi},
      {"bit 7", [](DibTarifi& t) { t.bit = 7; }, ResimHatasi::BaslikOkunamadi},
      {"yukseklik 0", [](DibTarifi& t) { t.yukseklik = 0; }, ResimHatasi::BaslikOkunamadi},
      {"INT32_MIN", [](DibTarifi& t) { t.yukseklik = INT32_MIN; }, ResimHatasi::BaslikOkunamadi},
      {"genislik -1", [](DibTarifi& t) { t.genislik = -1; }, ResimHatasi::BaslikOkunamadi},
      {"dagınık maske",
       [](DibTarifi& t) {
         t.baslik_boyu = 56, t.bit = 32, t.sikistirma = 3;
         t.maskeler[0] = 0x00FF00FF, t.maskeler[1] = 0xFF00, t.maskeler[2] = 0xFF;
       },
       ResimHatasi::BaslikOkunamadi},
      {"palet disi",
       [](DibTarifi& t) {
         t.bit = 8, t.renk_sayisi = 1, t.ek = std::string(4, '\0');
         t.pikseller = std::string("\x05\0\0\0", 4);
       },
       ResimHatasi::Acilamadi},
      {"kisa pikseller", [](DibTarifi& t) { t.yukseklik = 2; }, ResimHatasi::Acilamadi},
  };
  for (const auto& s : tablo) {
    auto r = degistir(s.f);
    ASSERT_FALSE(r) << s.ad;
    EXPECT_EQ(r.hata(), s.hata) << s.ad;
  }
}

}  // namespace
