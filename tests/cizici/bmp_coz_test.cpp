// The BMP/DIB reader: the bit depths and headers clipboard bitmaps use, and strict refusals.
#include <gtest/gtest.h>

#include "cizici/resim_coz.h"
#include "ornek_resimler.h"
#include "yardimci.h"

namespace {

auto bayt(const std::string& s) {
  return std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// 2 x 1 top-down, 32 bits with alpha in the high byte: the clipboard's CF_DIBV5 shape. The
// header's alpha mask holds with fixed colour masks (BI_RGB) as with bit fields.
DibTarifi v5_tarifi(uint32_t alfa1, uint32_t alfa2, uint32_t sikistirma = 3) {
  DibTarifi t;
  t.baslik_boyu = 124, t.genislik = 2, t.yukseklik = -1, t.bit = 32, t.sikistirma = sikistirma;
  t.maskeler[0] = 0x00FF0000, t.maskeler[1] = 0x0000FF00, t.maskeler[2] = 0x000000FF,
  t.maskeler[3] = 0xFF000000;
  std::string p;
  u32_ekle(p, alfa1 << 24 | 0xFF0000);
  u32_ekle(p, alfa2 << 24 | 0x0000FF);
  t.pikseller = p;
  return t;
}

TEST(BmpCoz, V5BitAlanlariAlfayiTasir) {
  for (uint32_t sikistirma : {3u, 0u}) {
    SCOPED_TRACE(sikistirma);
    const DibTarifi t = v5_tarifi(0x80, 0xFF, sikistirma);
    for (auto r : {resim_coz(bmp_yap(t)), dib_coz(bayt(dib_yap(t)))}) {
      ASSERT_TRUE(r);
      EXPECT_EQ(rgba_piksel(*r, 0, 0), 0x80FF0000u);
      EXPECT_EQ(rgba_piksel(*r, 1, 0), 0xFF0000FFu);
    }
    // Alpha never filled in (all 0) means an opaque screen copy, not an invisible picture.
    auto r = dib_coz(bayt(dib_yap(v5_tarifi(0, 0, sikistirma))));
    ASSERT_TRUE(r);
    EXPECT_EQ(rgba_piksel(*r, 0, 0), 0xFFFF0000u);
  }
  // Without an alpha mask the fourth byte of a 32-bit pixel is padding.
  DibTarifi bilgi = v5_tarifi(0x80, 0xFF, 0);
  bilgi.baslik_boyu = 40;
  auto r = resim_coz(bmp_yap(bilgi));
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
      {"JPEG govde", [](DibTarifi& t) { t.sikistirma = 4; }, ResimHatasi::BaslikOkunamadi},
      {"baslik 64", [](DibTarifi& t) { t.baslik_boyu = 64; }, ResimHatasi::BaslikOkunamadi},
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
      {"ortusen maske",
       [](DibTarifi& t) {
         t.baslik_boyu = 56, t.bit = 32, t.sikistirma = 3;
         t.maskeler[0] = 0x00FF0000, t.maskeler[1] = 0x0001FF00, t.maskeler[2] = 0xFF;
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

// The palette colours of the run-length and OS/2 fixtures as decoded pixels (0xAARRGGBB).
constexpr uint32_t KIRMIZI = 0xFFFF0000, YESIL = 0xFF00FF00, MAVI = 0xFF0000FF,
                   BEYAZ = 0xFFFFFFFF, SAYDAM = 0;

// A run-length bitmap over the palette red, green, blue, white (indices 0 to 3).
DibTarifi rle_tarifi(uint16_t bit, int32_t w, int32_t h, std::string kodlar) {
  DibTarifi t;
  t.genislik = w, t.yukseklik = h, t.bit = bit, t.sikistirma = bit == 8 ? 1 : 2;
  t.renk_sayisi = 4;
  t.ek = std::string("\0\0\xFF\0" "\0\xFF\0\0" "\xFF\0\0\0" "\xFF\xFF\xFF\0", 16);
  t.pikseller = std::move(kodlar);
  return t;
}

// The whole picture, top row first.
void resim_denetle(const RgbaResim& r, uint32_t w, const std::vector<uint32_t>& beklenen) {
  ASSERT_EQ(r.genislik, w);
  ASSERT_EQ(uint64_t{r.genislik} * r.yukseklik, beklenen.size());
  for (uint32_t i = 0; i < beklenen.size(); ++i)
    EXPECT_EQ(rgba_piksel(r, i % w, i / w), beklenen[i]) << i % w << "," << i / w;
}

// Every escape of both run-length forms: runs, end of line, delta (across rows too), absolute
// runs with their padding to 16 bits, and the end of the bitmap. Pixels no code sets stay
// transparent. Read from a file and as a bare DIB.
TEST(BmpCoz, RleSekizVeDortBit) {
  const struct {
    const char* ad;
    DibTarifi t;
    std::vector<uint32_t> beklenen;
  } tablo[] = {
      {"RLE8",
       rle_tarifi(8, 4, 3,
                  std::string("\x03\x01"            // bottom row: 3 x green
                              "\x00\x02\x00\x01"    // delta: one row up, same column
                              "\x01\x01"            // 1 x green at x 3
                              "\x00\x00"            // end of line
                              "\x00\x03\x02\x00\x03\x00"  // absolute: blue red white, pad
                              "\x00\x01",                 // end of bitmap
                              18)),
       {MAVI, KIRMIZI, BEYAZ, SAYDAM,  //
        SAYDAM, SAYDAM, SAYDAM, YESIL,  //
        YESIL, YESIL, YESIL, SAYDAM}},
      {"RLE4",
       rle_tarifi(4, 5, 2,
                  std::string("\x00\x05\x01\x23\x00\x00"  // absolute: 0 1 2 3 0, pad
                              "\x00\x00"                  // end of line
                              "\x03\x21"                  // 3 pixels alternating 2, 1
                              "\x00\x02\x01\x00"          // delta: one column right
                              "\x01\x30"                  // 1 x white
                              "\x00\x01",
                              18)),
       {MAVI, YESIL, MAVI, SAYDAM, BEYAZ,  //
        KIRMIZI, YESIL, MAVI, BEYAZ, KIRMIZI}},
      // Codes may stop once the last row is done; the end of the bitmap may come early.
      {"son satirla biter", rle_tarifi(8, 2, 1, std::string("\x02\x03\x00\x00", 4)),
       {BEYAZ, BEYAZ}},
      {"erken biter", rle_tarifi(4, 2, 2, std::string("\x01\x20\x00\x01", 4)),
       {SAYDAM, SAYDAM, MAVI, SAYDAM}},
      // Encoders code the padding of each row too: runs past the row's end lose those pixels.
      {"satiri asan dizi",
       rle_tarifi(8, 2, 2, std::string("\x04\x03\x00\x00" "\x00\x03\x01\x01\x00\x00" "\x00\x01", 12)),
       {YESIL, YESIL, BEYAZ, BEYAZ}},
      {"satiri asan RLE4", rle_tarifi(4, 3, 1, std::string("\x04\x12\x00\x01", 4)),
       {YESIL, MAVI, YESIL}},
      {"satir sonunda dizi",  // a delta to the end of the last row in memory, then a run
       rle_tarifi(8, 2, 1, std::string("\x00\x02\x02\x00" "\x01\x03" "\x00\x01", 8)),
       {SAYDAM, SAYDAM}},
  };
  for (const auto& s : tablo) {
    SCOPED_TRACE(s.ad);
    for (auto r : {resim_coz(bmp_yap(s.t)), dib_coz(bayt(dib_yap(s.t)))}) {
      ASSERT_TRUE(r);
      resim_denetle(*r, static_cast<uint32_t>(s.t.genislik), s.beklenen);
    }
  }
}

// An OS/2 1.x bitmap: a 12-byte header of 16-bit sizes, a full palette of 3-byte entries.
std::string os2_dib(uint16_t w, uint16_t h, uint16_t bit, const std::string& palet,
                    const std::string& pikseller) {
  std::string s;
  u32_ekle(s, 12), u16_ekle(s, w), u16_ekle(s, h), u16_ekle(s, 1), u16_ekle(s, bit);
  return s + palet + pikseller;
}

std::string dosya_basligi_ekle(const std::string& dib, size_t piksel_konumu) {
  std::string s = "BM";
  u32_ekle(s, static_cast<uint32_t>(14 + dib.size()));
  u32_ekle(s, 0);
  u32_ekle(s, static_cast<uint32_t>(14 + piksel_konumu));
  return s + dib;
}

TEST(BmpCoz, Os2Bitmapleri) {
  const std::string kirmizi_mavi("\0\0\xFF" "\xFF\0\0", 6);
  const struct {
    const char* ad;
    std::string dib;
    size_t piksel_konumu;
    uint32_t genislik;
    std::vector<uint32_t> beklenen;
  } tablo[] = {
      {"1 bit", os2_dib(2, 2, 1, kirmizi_mavi, std::string("\x40\0\0\0" "\x80\0\0\0", 8)), 18,
       2, {MAVI, KIRMIZI, KIRMIZI, MAVI}},
      {"8 bit", os2_dib(1, 1, 8, std::string(255 * 3, '\0') + "\xFF\xFF\xFF",
                    std::string("\xFF\0\0\0", 4)),
       12 + 768, 1, {BEYAZ}},
      {"24 bit", os2_dib(1, 1, 24, "", std::string("\0\xFF\0\0", 4)), 12, 1, {YESIL}},
  };
  for (const auto& s : tablo) {
    SCOPED_TRACE(s.ad);
    for (auto r : {resim_coz(dosya_basligi_ekle(s.dib, s.piksel_konumu)), dib_coz(bayt(s.dib))}) {
      ASSERT_TRUE(r);
      resim_denetle(*r, s.genislik, s.beklenen);
    }
  }
}

// Run-length and OS/2 bodies that break their rules: a header that cannot hold is refused as
// unreadable, codes that move outside the picture or read past the data as damaged.
TEST(BmpCoz, BozukRleVeOs2Reddedilir) {
  auto rle8 = [](int32_t w, int32_t h, const char* kodlar, size_t n) {
    return bmp_yap(rle_tarifi(8, w, h, std::string(kodlar, n)));
  };
  auto tepeden = rle_tarifi(8, 1, -1, std::string("\x01\x00\x00\x01", 4));
  auto uyumsuz = [](uint16_t bit, uint32_t sikistirma) {
    DibTarifi t = rle_tarifi(bit, 1, 1, std::string("\x01\x00\x00\x01", 4));
    t.sikistirma = sikistirma;
    return bmp_yap(t);
  };
  const struct {
    const char* ad;
    std::string veri;
    ResimHatasi hata;
  } tablo[] = {
      {"tepeden RLE", bmp_yap(tepeden), ResimHatasi::BaslikOkunamadi},
      {"RLE8 4 bit", uyumsuz(4, 1), ResimHatasi::BaslikOkunamadi},
      {"RLE4 8 bit", uyumsuz(8, 2), ResimHatasi::BaslikOkunamadi},
      {"RLE 24 bit", uyumsuz(24, 1), ResimHatasi::BaslikOkunamadi},
      {"OS/2 32 bit", dosya_basligi_ekle(os2_dib(1, 1, 32, "", std::string(4, '\0')), 12),
       ResimHatasi::BaslikOkunamadi},
      {"OS/2 kisa palet", dosya_basligi_ekle(os2_dib(1, 1, 1, std::string(5, '\0'), ""), 17),
       ResimHatasi::BaslikOkunamadi},
      {"resmi asan kayma", rle8(2, 2, "\x00\x02\x00\x03\x00\x01", 6), ResimHatasi::Acilamadi},
      {"satiri asan kayma", rle8(2, 2, "\x00\x02\x03\x00\x00\x01", 6),
       ResimHatasi::Acilamadi},
      {"sonu yok", rle8(2, 2, "\x02\x00\x00\x00", 4), ResimHatasi::Acilamadi},
      {"kesik kod", rle8(2, 2, "\x02", 1), ResimHatasi::Acilamadi},
      {"kesik kayma", rle8(2, 2, "\x00\x02\x01", 3), ResimHatasi::Acilamadi},
      {"kesik mutlak", rle8(4, 1, "\x00\x03\x00\x00", 4), ResimHatasi::Acilamadi},
      {"dolgusu yok", rle8(4, 1, "\x00\x03\x00\x00\x00", 5), ResimHatasi::Acilamadi},
      {"palet disi dizi", rle8(1, 1, "\x01\x04\x00\x01", 4), ResimHatasi::Acilamadi},
      {"palet disi mutlak", rle8(4, 1, "\x00\x03\x00\x04\x00\x00\x00\x01", 8),
       ResimHatasi::Acilamadi},
      {"piksel yok", rle8(1, 1, "", 0), ResimHatasi::Acilamadi},
  };
  for (const auto& s : tablo) {
    auto r = resim_coz(s.veri);
    ASSERT_FALSE(r) << s.ad;
    EXPECT_EQ(r.hata(), s.hata) << s.ad;
  }
}

}  // namespace
