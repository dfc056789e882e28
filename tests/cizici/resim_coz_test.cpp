// Picture decoding: every format from a fixture made here, the size limit read from the header
// before any decoding, and truncated data refused.
#include "cizici/resim_coz.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <jpeglib.h>

#include "cizici/cozucu_ic.h"
#include "cizici/kodlayicilar.h"
#include "ornek_resimler.h"
#include "yardimci.h"

// The largest single request to operator new since the last reset, so that a test can see that a
// decoder refused a picture before taking its pixel buffer. Replaces the global allocator of this
// test program with malloc and a counter.
static std::atomic<size_t> en_buyuk_ayirma{0};

void* operator new(size_t n) {
  size_t eski = en_buyuk_ayirma.load(std::memory_order_relaxed);
  while (n > eski && !en_buyuk_ayirma.compare_exchange_weak(eski, n)) {
  }
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// GCC 12 sees free() under operator delete and, not knowing the pair above, warns at every
// inlined delete; the pair is consistent (both malloc's).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace std::string_literals;

// 3 x 2: red, green, half-transparent blue / white, black, fully transparent.
const std::vector<uint32_t> ORNEK = {0xFFFF0000, 0xFF00FF00, 0x800000FF,
                                     0xFFFFFFFF, 0xFF000000, 0x00000000};

void ornekle_karsilastir(const RgbaResim& r) {
  ASSERT_EQ(r.genislik, 3u);
  ASSERT_EQ(r.yukseklik, 2u);
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t g = rgba_piksel(r, i % 3, i / 3);
    if (ORNEK[i] >> 24 == 0) EXPECT_EQ(g >> 24, 0u) << i;  // colour under alpha 0 is free
    else EXPECT_EQ(g, ORNEK[i]) << i;
  }
}

// Two flat halves (red left, blue right) survive JPEG well away from their border.
std::string jpeg_yap(uint32_t w, uint32_t h) {
  std::vector<uint8_t> rgb;
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x)
      rgb.insert(rgb.end(), x < w / 2 ? std::initializer_list<uint8_t>{255, 0, 0}
                                      : std::initializer_list<uint8_t>{0, 0, 255});
  return jpeg_kodla(rgb, w, h, 95).value_or("");
}

std::string bmp24_yap() {
  DibTarifi t;
  t.genislik = 3, t.yukseklik = 2, t.bit = 24;
  // Bottom-up: the second picture row first; rows of 9 bytes padded to 12.
  t.pikseller = std::string("\xFF\xFF\xFF" "\x00\x00\x00" "\x00\x00\x00" "\0\0\0", 12) +
                std::string("\x00\x00\xFF" "\x00\xFF\x00" "\xFF\x00\x00" "\0\0\0", 12);
  return bmp_yap(t);
}

GifKaresi gif_karesi() {
  // 2 x 2 at (1, 1) on a 4 x 3 screen: red, green / blue, white (the transparent index).
  return GifKaresi{1, 1, 2, 2, false, 3, {0, 1, 2, 3}};
}

TEST(ResimCoz, BicimIlkBaytlardanBulunur) {
  const struct {
    std::string veri;
    ResimBicimi bicim;
  } tablo[] = {
      {"\x89PNG\r\n\x1a\n...."s, ResimBicimi::Png},  {"\xFF\xD8\xFF\xE0"s, ResimBicimi::Jpeg},
      {"RIFF\0\0\0\0WEBPVP8L"s, ResimBicimi::Webp},  {"GIF89a"s, ResimBicimi::Gif},
      {"GIF87a"s, ResimBicimi::Gif},                 {"BM"s, ResimBicimi::Bmp},
      {"II*\0"s, ResimBicimi::Bilinmiyor},  // TIFF is known elsewhere but not decoded here
      {"RIFF\0\0\0\0WAVE"s, ResimBicimi::Bilinmiyor}, {""s, ResimBicimi::Bilinmiyor},
      {"\x89PNG"s, ResimBicimi::Bilinmiyor},
  };
  for (const auto& s : tablo) {
    auto v = std::span(reinterpret_cast<const uint8_t*>(s.veri.data()), s.veri.size());
    EXPECT_EQ(resim_bicimi_bul(v), s.bicim) << s.veri;
  }
  auto r = resim_coz(std::string_view("merhaba dünya"));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.hata(), ResimHatasi::Taninmadi);
}

TEST(ResimCoz, KayipsizBicimlerOrnegiAynenVerir) {
  const RgbaResim ornek = rgba_yap(3, 2, ORNEK);
  for (const std::string& veri : {png_yap(ornek), webp_yap(ornek)}) {
    auto r = resim_coz(veri);
    ASSERT_TRUE(r);
    ornekle_karsilastir(*r);
  }
  auto r = resim_coz(bmp24_yap());
  ASSERT_TRUE(r);
  EXPECT_EQ(rgba_piksel(*r, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(rgba_piksel(*r, 2, 0), 0xFF0000FFu);
  EXPECT_EQ(rgba_piksel(*r, 0, 1), 0xFFFFFFFFu);
  EXPECT_EQ(rgba_piksel(*r, 1, 1), 0xFF000000u);
}

TEST(ResimCoz, JpegRenkleriKorunur) {
  auto r = resim_coz(jpeg_yap(16, 16));
  ASSERT_TRUE(r);
  ASSERT_EQ(r->genislik, 16u);
  ASSERT_EQ(r->yukseklik, 16u);
  EXPECT_TRUE(renk_yakin(rgba_piksel(*r, 2, 8), 0xFFFF0000, 8));
  EXPECT_TRUE(renk_yakin(rgba_piksel(*r, 13, 8), 0xFF0000FF, 8));
}

// A CMYK JPEG as print software writes it: libjpeg adds the Adobe marker, whose files store the
// inks inverted (255 = no ink).
std::string cmyk_jpeg_yap(const uint8_t murekkep[4]) {
  std::vector<uint8_t> satir;
  for (int i = 0; i < 8; ++i) satir.insert(satir.end(), murekkep, murekkep + 4);
  return jpeg_yaz(8, 8, 4, JCS_CMYK, satir,
                  [](jpeg_compress_struct& c) { jpeg_set_quality(&c, 100, TRUE); });
}

TEST(ResimCoz, CmykJpegRgbOlur) {
  const uint8_t kirmizi[4] = {255, 0, 0, 255};  // inverted: no cyan, full magenta and yellow
  auto r = resim_coz(cmyk_jpeg_yap(kirmizi));
  ASSERT_TRUE(r);
  EXPECT_TRUE(renk_yakin(rgba_piksel(*r, 4, 4), 0xFFFF0000, 3));
}

TEST(ResimCoz, GifYalnizIlkKareyiEkranaYerlestirir) {
  GifKaresi ikinci{0, 0, 4, 3, false, NO_TRANSPARENT_COLOR, std::vector<uint8_t>(12, 1)};
  auto r = resim_coz(gif_yap(4, 3, {gif_karesi(), ikinci}));
  ASSERT_TRUE(r);
  ASSERT_EQ(r->genislik, 4u);
  ASSERT_EQ(r->yukseklik, 3u);
  EXPECT_EQ(rgba_piksel(*r, 0, 0), 0u);  // outside the first frame: transparent
  EXPECT_EQ(rgba_piksel(*r, 1, 1), 0xFFFF0000u);
  EXPECT_EQ(rgba_piksel(*r, 2, 1), 0xFF00FF00u);
  EXPECT_EQ(rgba_piksel(*r, 1, 2), 0xFF0000FFu);
  EXPECT_EQ(rgba_piksel(*r, 2, 2) >> 24, 0u);  // the transparent index
}

TEST(ResimCoz, SerpistirilmisGifSatirlariYerineOturur) {
  GifKaresi k{0, 0, 1, 11, true, NO_TRANSPARENT_COLOR, {}};
  for (int y = 0; y < 11; ++y) k.indisler.push_back(static_cast<uint8_t>(y % 3));
  auto r = resim_coz(gif_yap(1, 11, {k}));
  ASSERT_TRUE(r);
  const uint32_t renkler[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
  for (uint32_t y = 0; y < 11; ++y) EXPECT_EQ(rgba_piksel(*r, 0, y), renkler[y % 3]) << y;
}

void be32_yaz(std::string& s, size_t i, uint32_t v) {
  for (int k = 0; k < 4; ++k) s[i + k] = static_cast<char>(v >> (24 - 8 * k));
}

// Headers that claim w x h over a few dozen or hundred bytes of data.
std::vector<std::pair<const char*, std::string>> dev_basliklar(uint32_t w, uint32_t h) {
  std::vector<std::pair<const char*, std::string>> t;
  // A real PNG's IHDR made to claim the size, its CRC made right again; 8-bit, and 16-bit
  // interlaced (which libpng's full reader decodes).
  const auto png_buyut = [&](const char* ad, std::string p) {
    be32_yaz(p, 16, w), be32_yaz(p, 20, h);
    be32_yaz(p, 29, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(&p[12]), 17)));
    t.emplace_back(ad, p);
  };
  png_buyut("png", png_yap(rgba_yap(4, 4, std::vector<uint32_t>(16, 0xFF102030))));
  png_buyut("png 16 bit serpistirilmis",
            png_orneklerle_yap(4, 4, 16, PNG_COLOR_TYPE_RGB_ALPHA,
                               std::vector<uint16_t>(64, 0x1234), PngRengi::Yok,
                               PNG_INTERLACE_ADAM7));
  {  // a real JPEG's frame header (SOF0) made to claim the size
    std::string j = jpeg_yap(16, 16);
    const size_t sof = j.find("\xFF\xC0");
    j[sof + 5] = static_cast<char>(h >> 8), j[sof + 6] = static_cast<char>(h);
    j[sof + 7] = static_cast<char>(w >> 8), j[sof + 8] = static_cast<char>(w);
    t.emplace_back("jpeg", j);
  }
  {  // a real lossy WebP whose key frame header claims the size
    uint8_t* cikti = nullptr;
    std::vector<uint8_t> px(16 * 16 * 3, 200);  // opaque: a plain VP8 file, no VP8X canvas
    const size_t n = WebPEncodeRGB(px.data(), 16, 16, 48, 50, &cikti);
    std::string v(reinterpret_cast<char*>(cikti), n);
    WebPFree(cikti);
    const size_t bas = v.find("\x9d\x01\x2a") + 3;
    v[bas] = static_cast<char>(w), v[bas + 1] = static_cast<char>(w >> 8);
    v[bas + 2] = static_cast<char>(h), v[bas + 3] = static_cast<char>(h >> 8);
    t.emplace_back("webp", v);
  }
  t.emplace_back("gif", gif_yap(static_cast<int>(w), static_cast<int>(h), {gif_karesi()}));  // a 2 x 2 frame on the screen
  return t;
}

// The limit is the bytes of the decoded pixels, read from the header alone: each fixture claims a
// size over a few dozen or hundred bytes of data, so any attempt to decode would fail
// differently. No side is limited by itself.
TEST(ResimCoz, SiniriAsanResimBaslikOkununcaReddedilir) {
  // 16383 x 8193 pixels are just over 512 MiB; 16383 x 8192 are under it.
  ASSERT_GT(uint64_t{16383} * 8193 * 4, RESIM_EN_COK_BAYT);
  ASSERT_LE(uint64_t{16383} * 8192 * 4, RESIM_EN_COK_BAYT);
  for (uint32_t yukseklik : {8193u, 8192u}) {
    const bool sinirda = yukseklik == 8192;
    auto tablo = dev_basliklar(16383, yukseklik);
    {
      DibTarifi t;
      t.genislik = 16383, t.yukseklik = -static_cast<int32_t>(yukseklik), t.bit = 32;
      tablo.emplace_back("bmp", bmp_yap(t));
    }
    tablo.emplace_back("webp animasyonlu",
                       animasyonlu_webp_yap(16383, yukseklik, {{0, 0, rgba_yap(3, 2, ORNEK)}}));
    for (const auto& [ad, veri] : tablo) {
      if (sinirda && std::string_view(ad) == "webp animasyonlu") continue;  // genuine: 512 MiB
      ASSERT_LT(veri.size(), 1000u) << ad;
      en_buyuk_ayirma = 0;
      auto r = resim_coz(veri);
      ASSERT_FALSE(r) << ad;
      // Under the limit the data is what is wrong with them.
      EXPECT_EQ(r.hata(), sinirda ? ResimHatasi::Acilamadi : ResimHatasi::CokBuyuk) << ad;
      EXPECT_LT(en_buyuk_ayirma.load(), size_t{4} << 20) << ad;
    }
  }
  // A caller's own limit is honoured, to the byte.
  const std::string png = png_yap(rgba_yap(3, 2, ORNEK));
  const auto bayt = std::span(reinterpret_cast<const uint8_t*>(png.data()), png.size());
  EXPECT_TRUE(resim_coz(bayt, 3 * 2 * 4));
  auto kucuk_sinir = resim_coz(bayt, 3 * 2 * 4 - 1);
  ASSERT_FALSE(kucuk_sinir);
  EXPECT_EQ(kucuk_sinir.hata(), ResimHatasi::CokBuyuk);
}

// Every cut of each fixture is refused, whatever the place of the cut.
TEST(ResimCoz, KesikVeriHicbirYerdenKabulEdilmez) {
  const RgbaResim ornek = rgba_yap(3, 2, ORNEK);
  const std::string png = png_yap(ornek), gif = gif_yap(4, 3, {gif_karesi()});
  const std::string png16 = png_orneklerle_yap(3, 2, 16, PNG_COLOR_TYPE_RGB_ALPHA,
                                               std::vector<uint16_t>(24, 0x1234), PngRengi::Yok,
                                               PNG_INTERLACE_ADAM7);
  const struct {
    std::string veri;
    size_t kabul_edilen_en_kisa;  // shortest prefix that holds the whole picture
  } tablo[] = {
      {png, png.size() - 12},  // libpng does not need the closing IEND chunk
      {png16, png16.size() - 12},
      {jpeg_yap(16, 16), 0}, {webp_yap(ornek), 0}, {bmp24_yap(), 0},
      {animasyonlu_webp_yap(3, 2, {{0, 0, ornek}, {0, 0, ornek}}), 0},
      {gif, gif.size() - 1},  // nor giflib the trailer after the first frame
  };
  for (const auto& s : tablo) {
    ASSERT_TRUE(resim_coz(s.veri));
    const size_t son = s.kabul_edilen_en_kisa ? s.kabul_edilen_en_kisa : s.veri.size();
    for (size_t n = 0; n < son; ++n)
      EXPECT_FALSE(resim_coz(std::string_view(s.veri).substr(0, n))) << s.veri.substr(1, 3) << n;
  }
}

// A flat picture made by libjpeg: grey or colour, baseline or progressive, Huffman tables
// optimised for it, or arithmetic coding. These compress a flat colour as far as JPEG can.
std::string duz_jpeg_yap(uint32_t w, uint32_t h, bool gri, bool ilerlemeli, bool aritmetik) {
  return jpeg_yaz(w, h, gri ? 1 : 3, gri ? JCS_GRAYSCALE : JCS_RGB,
                  std::vector<uint8_t>(size_t{w} * 3, 140), [&](jpeg_compress_struct& c) {
                    jpeg_set_quality(&c, 10, TRUE);
                    c.optimize_coding = !aritmetik;  // libjpeg refuses both at once
                    c.arith_code = aritmetik;
                    if (ilerlemeli) jpeg_simple_progression(&c);
                  });
}

// A lossless WebP of one colour whose five prefix codes each hold a single symbol: its pixels
// take no bits at all, so 34 bytes hold any size.
std::string tek_renk_webp_yap(uint32_t w, uint32_t h) {
  std::vector<int> bitler;
  auto koy = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bitler.push_back((v >> i) & 1);
  };
  koy(0x2f, 8), koy(w - 1, 14), koy(h - 1, 14), koy(0, 1), koy(0, 3);
  koy(0, 1), koy(0, 1), koy(0, 1);  // no transform, no colour cache, one group of codes
  for (uint32_t sembol : {0x80u, 0x20u, 0x40u, 0xFFu, 0u})  // green, red, blue, alpha, distance
    koy(1, 1), koy(0, 1), koy(1, 1), koy(sembol, 8);        // simple code, one 8-bit symbol
  std::string veri((bitler.size() + 7) / 8, '\0');
  for (size_t i = 0; i < bitler.size(); ++i) veri[i / 8] |= static_cast<char>(bitler[i] << (i % 8));
  if (veri.size() % 2) veri += '\0';
  std::string parca = "VP8L";
  u32_ekle(parca, static_cast<uint32_t>(veri.size()));
  std::string s = "RIFF";
  u32_ekle(s, static_cast<uint32_t>(4 + parca.size() + veri.size()));
  return s + "WEBP" + parca + veri;
}


TEST(ResimCoz, VerisininTasiyamayacagiBaslikAyirmadanReddedilir) {
  for (const auto& [ad, veri] : dev_basliklar(8192, 8192)) {
    ASSERT_LT(veri.size(), 1000u) << ad;
    en_buyuk_ayirma = 0;
    auto r = resim_coz(veri);
    ASSERT_FALSE(r) << ad;
    EXPECT_EQ(r.hata(), ResimHatasi::Acilamadi) << ad;
    EXPECT_LT(en_buyuk_ayirma.load(), size_t{4} << 20) << ad;
  }
}

// An animated WebP gives its first frame placed on its canvas, which starts transparent, as an
// animated GIF does; a frame written over what is below, or one that fills the canvas, alike.
TEST(ResimCoz, AnimasyonluWebpIlkKareyiVerir) {
  const RgbaResim ilk = rgba_yap(2, 2, {0xFFFF0000, 0xFF00FF00, 0x800000FF, 0xFFFFFFFF});
  const RgbaResim ikinci = rgba_yap(4, 3, std::vector<uint32_t>(12, 0xFF000000));
  for (bool karistirma : {true, false}) {
    auto r = resim_coz(animasyonlu_webp_yap(4, 3, {{2, 0, ilk, karistirma}, {0, 0, ikinci}}));
    ASSERT_TRUE(r) << karistirma;
    ASSERT_EQ(r->genislik, 4u);
    ASSERT_EQ(r->yukseklik, 3u);
    for (uint32_t y = 0; y < 3; ++y)
      for (uint32_t x = 0; x < 4; ++x) {
        const uint32_t g = rgba_piksel(*r, x, y);
        if (x >= 2 && y < 2) EXPECT_EQ(g, rgba_piksel(ilk, x - 2, y)) << x << "," << y;
        else EXPECT_EQ(g >> 24, 0u) << x << "," << y;
      }
  }
  const RgbaResim siyah = rgba_yap(3, 2, std::vector<uint32_t>(6, 0xFF000000));
  auto tam = resim_coz(animasyonlu_webp_yap(3, 2, {{0, 0, rgba_yap(3, 2, ORNEK)}, {0, 0, siyah}}));
  ASSERT_TRUE(tam);
  ornekle_karsilastir(*tam);
}

// A 16-bit PNG without colour information holds sRGB samples, as an 8-bit one does: each sample
// comes out as its nearest 8-bit value in every colour type, as with an sRGB chunk. A gAMA chunk
// is still obeyed: linear samples come out brighter.
TEST(ResimCoz, OnAltiBitPngOrnekleriSrgbSayilir) {
  const uint16_t ORNEKLER[] = {0x0000, 0x1234, 0x4040, 0x8080, 0xC0C0, 0xFFFF};
  const auto bit8 = [&](size_t i) { return uint32_t{ORNEKLER[i % 6]} * 255 / 65535; };
  const struct {
    int tur, kanal;
  } turler[] = {{PNG_COLOR_TYPE_GRAY, 1}, {PNG_COLOR_TYPE_GRAY_ALPHA, 2},
                {PNG_COLOR_TYPE_RGB, 3}, {PNG_COLOR_TYPE_RGB_ALPHA, 4}};
  for (const auto& t : turler)
    for (PngRengi renk : {PngRengi::Yok, PngRengi::Srgb}) {
      std::vector<uint16_t> ornekler;
      for (size_t i = 0; i < 6; ++i) {
        ornekler.push_back(ORNEKLER[i]);  // grey, or red with green and blue shifted along
        if (t.kanal >= 3) ornekler.insert(ornekler.end(), {ORNEKLER[(i + 2) % 6], ORNEKLER[(i + 4) % 6]});
        if (t.kanal % 2 == 0) ornekler.push_back(0xFFFF);
      }
      auto r = resim_coz(png_orneklerle_yap(6, 1, 16, t.tur, ornekler, renk));
      ASSERT_TRUE(r);
      for (uint32_t i = 0; i < 6; ++i) {
        const uint32_t g = t.kanal >= 3 ? bit8(i + 2) : bit8(i), b = t.kanal >= 3 ? bit8(i + 4) : bit8(i);
        EXPECT_TRUE(renk_yakin(rgba_piksel(*r, i, 0), 0xFF000000 | bit8(i) << 16 | g << 8 | b, 1))
            << t.tur << " " << int(renk) << " " << i;
      }
    }
  auto yari = resim_coz(
      png_orneklerle_yap(1, 1, 16, PNG_COLOR_TYPE_GRAY_ALPHA, {0x8080, 0x8080}, PngRengi::Yok));
  ASSERT_TRUE(yari);
  EXPECT_TRUE(renk_yakin(rgba_piksel(*yari, 0, 0), 0x80808080, 2));
  auto dogrusal =
      resim_coz(png_orneklerle_yap(1, 1, 16, PNG_COLOR_TYPE_GRAY, {0x8080}, PngRengi::Dogrusal));
  ASSERT_TRUE(dogrusal);
  EXPECT_GT(rgba_piksel(*dogrusal, 0, 0) & 0xFF, 180u);
}

// Samples of the interlacing fixtures, 16-bit, for channel k of pixel (x, y): a gradient whose
// every row and column differ, and white/black bands one and two rows high (alpha alike).
uint16_t egim(uint32_t x, uint32_t y, int k) { return uint16_t(x * 4999 + y * 13001 + k * 20011); }
uint16_t tek_bant(uint32_t, uint32_t y, int) { return y % 2 ? 0xFFFF : 0; }
uint16_t cift_bant(uint32_t, uint32_t y, int) { return y / 2 % 2 ? 0xFFFF : 0; }

struct PngTuru {
  int tur, kanal;
};
constexpr PngTuru PNG_TURLERI[] = {{PNG_COLOR_TYPE_GRAY, 1}, {PNG_COLOR_TYPE_GRAY_ALPHA, 2},
                                   {PNG_COLOR_TYPE_RGB, 3}, {PNG_COLOR_TYPE_RGB_ALPHA, 4}};

std::vector<uint16_t> png_ornekleri(uint32_t w, uint32_t h, int kanal, int derinlik,
                                    uint16_t (*ornek)(uint32_t, uint32_t, int)) {
  std::vector<uint16_t> v;
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x)
      for (int k = 0; k < kanal; ++k) v.push_back(uint16_t(ornek(x, y, k) >> (16 - derinlik)));
  return v;
}

// Channel c (0 R, 1 G, 2 B, 3 A) of pixel (x, y) as 8 bits: grey fills R, G and B, a picture
// without alpha is opaque, and a 16-bit sample is rounded to the nearest 8-bit value.
uint32_t beklenen_kanal(const std::vector<uint16_t>& o, uint32_t w, uint32_t x, uint32_t y,
                        int c, int kanal, int derinlik) {
  const bool alfa = kanal % 2 == 0;
  if (c == 3 && !alfa) return 255;
  const int k = c == 3 ? kanal - 1 : kanal >= 3 ? c : 0;
  const uint32_t v = o[(size_t{y} * w + x) * kanal + k];
  return derinlik == 8 ? v : (v * 255 + 32767) / 65535;
}

// The pixels that differ from the samples by more than `pay` in a channel; the first one said.
::testing::AssertionResult ornekler_cikti_mi(const RgbaResim& r, const std::vector<uint16_t>& o,
                                            int kanal, int derinlik, int pay) {
  int yanlis = 0;
  std::string ilk;
  for (uint32_t y = 0; y < r.yukseklik; ++y)
    for (uint32_t x = 0; x < r.genislik; ++x)
      for (int c = 0; c < 4; ++c) {
        const int g = r.pikseller[(size_t{y} * r.genislik + x) * 4 + c];
        const int b = int(beklenen_kanal(o, r.genislik, x, y, c, kanal, derinlik));
        if (std::abs(g - b) <= pay) continue;
        if (yanlis++ == 0)
          ilk = "(" + std::to_string(x) + "," + std::to_string(y) + ") kanal " +
                std::to_string(c) + ": " + std::to_string(g) + " != " + std::to_string(b);
        break;
      }
  if (yanlis == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << yanlis << " piksel yanlis, ilki " << ilk;
}

// Adam7 spreads a picture over seven passes; every pixel comes back to its place at both depths,
// in every colour type, on odd sizes, on sizes that leave passes empty, and in bands one and two
// rows high, where a row taken for its neighbour shows. Non-interlaced twins are the control.
TEST(ResimCoz, SerpistirilmisPngPikselleriYerindeCikar) {
  const struct {
    const char* ad;
    uint32_t w, h;
    uint16_t (*ornek)(uint32_t, uint32_t, int);
  } desenler[] = {{"egim", 13, 11, egim},        {"egim", 1, 1, egim},
                  {"egim", 3, 2, egim},          {"egim", 9, 1, egim},
                  {"egim", 1, 9, egim},          {"tek bant", 7, 9, tek_bant},
                  {"cift bant", 6, 10, cift_bant}};
  for (const auto& d : desenler)
    for (const PngTuru& t : PNG_TURLERI)
      for (int derinlik : {8, 16})
        for (int serpistirme : {PNG_INTERLACE_NONE, PNG_INTERLACE_ADAM7}) {
          const auto o = png_ornekleri(d.w, d.h, t.kanal, derinlik, d.ornek);
          auto r = resim_coz(
              png_orneklerle_yap(d.w, d.h, derinlik, t.tur, o, PngRengi::Yok, serpistirme));
          const std::string ad = std::string(d.ad) + " " + std::to_string(d.w) + "x" +
                                 std::to_string(d.h) + " tur " + std::to_string(t.tur) + " " +
                                 std::to_string(derinlik) + " bit serpistirme " +
                                 std::to_string(serpistirme);
          ASSERT_TRUE(r) << ad;
          ASSERT_EQ(r->genislik, d.w) << ad;
          ASSERT_EQ(r->yukseklik, d.h) << ad;
          EXPECT_TRUE(ornekler_cikti_mi(*r, o, t.kanal, derinlik, derinlik == 16 ? 1 : 0)) << ad;
        }
}

// Colour information is obeyed the same way with interlacing as without: an sRGB chunk, and
// linear samples (gAMA 1.0) brightened, over colour and alpha.
TEST(ResimCoz, SerpistirilmisOnAltiBitPngRenkleriDuzIleAyni) {
  for (const PngTuru& t : PNG_TURLERI)
    for (PngRengi renk : {PngRengi::Srgb, PngRengi::Dogrusal}) {
      const auto o = png_ornekleri(13, 11, t.kanal, 16, egim);
      auto duz = resim_coz(png_orneklerle_yap(13, 11, 16, t.tur, o, renk));
      auto serpistirilmis =
          resim_coz(png_orneklerle_yap(13, 11, 16, t.tur, o, renk, PNG_INTERLACE_ADAM7));
      ASSERT_TRUE(duz && serpistirilmis) << t.tur << " " << int(renk);
      EXPECT_TRUE(serpistirilmis->pikseller == duz->pikseller) << t.tur << " " << int(renk);
    }
}

// Flat colour is what each format compresses best; made by the codecs themselves as a panorama
// wider than any screen, every one still decodes. A lossless WebP or an arithmetic-coded JPEG has
// no floor at all.
TEST(ResimCoz, DuzRenkliGercekResimlerReddedilmez) {
  const uint32_t w = 12000, h = 256;
  std::vector<std::pair<std::string, std::string>> tablo = {
      {"png sifir", sifir_png_yap(w, h)},
      {"png rgba", png_yap(rgba_yap(w, 64, std::vector<uint32_t>(size_t{w} * 64, 0xFF336699)))},
      {"gif", gif_yap(static_cast<int>(w), static_cast<int>(h),
                      {GifKaresi{0, 0, static_cast<int>(w), static_cast<int>(h), false,
                                 NO_TRANSPARENT_COLOR, std::vector<uint8_t>(size_t{w} * h, 1)}})},
      {"webp kayipsiz", tek_renk_webp_yap(w, h)},
  };
  for (bool gri : {true, false})
    for (bool ilerlemeli : {false, true})
      for (bool aritmetik : {false, true})
        tablo.emplace_back("jpeg " + std::to_string(gri) + std::to_string(ilerlemeli) +
                               std::to_string(aritmetik),
                           duz_jpeg_yap(w, h, gri, ilerlemeli, aritmetik));
  {
    std::vector<uint8_t> px(size_t{w} * h * 4, 90);
    uint8_t* cikti = nullptr;
    const size_t n = WebPEncodeRGBA(px.data(), static_cast<int>(w), static_cast<int>(h),
                                    static_cast<int>(w * 4), 0, &cikti);
    tablo.emplace_back("webp kayipli", std::string(reinterpret_cast<char*>(cikti), n));
    WebPFree(cikti);
  }
  for (const auto& [ad, veri] : tablo) {
    auto r = resim_coz(veri);
    ASSERT_TRUE(r) << ad << " " << veri.size() << " bayt";
    EXPECT_EQ(r->genislik, w) << ad;
  }
}

// The last two scans of a progressive JPEG (everything from the second last SOS marker to EOI:
// their tables and data) repeated until the file has `tarama` scans. libjpeg takes the repeats
// as refinements that refine nothing and only warns; each still walks the picture's blocks.
std::string taramalari_tekrarla(const std::string& jpeg, int tarama) {
  std::vector<size_t> sos;
  for (size_t i = jpeg.find("\xFF\xDA"); i != std::string::npos; i = jpeg.find("\xFF\xDA", i + 2))
    sos.push_back(i);
  const size_t eoi = jpeg.rfind("\xFF\xD9");
  const std::string cift = jpeg.substr(sos[sos.size() - 2], eoi - sos[sos.size() - 2]);
  std::string s = jpeg.substr(0, eoi);
  for (int n = int(sos.size()); n + 2 <= tarama; n += 2) s += cift;
  return s + jpeg.substr(eoi);
}

// The work of a JPEG is bounded as well as its size: a file that repeats its scans is refused,
// arithmetic-coded or not, while a real progressive file and one with a few repeats decode. A
// small picture is held to the number of scans; a larger one (2048 x 2048 grey: 65,536 blocks a
// scan, 1,572,864 allowed) to the blocks its scans cover.
TEST(ResimCoz, TaramalariniTekrarlayanJpegReddedilir) {
  for (bool aritmetik : {false, true}) {
    const std::string kucuk = duz_jpeg_yap(64, 64, true, true, aritmetik);
    const std::string buyuk = duz_jpeg_yap(2048, 2048, true, true, aritmetik);
    const struct {
      const std::string& jpeg;
      int tarama;
      bool kabul;
    } tablo[] = {{kucuk, 6, true},
                 {kucuk, 100, true},
                 {kucuk, JPEG_EN_COK_TARAMA, true},
                 {kucuk, JPEG_EN_COK_TARAMA + 2, false},
                 {kucuk, 7000, false},
                 {buyuk, 6, true},
                 {buyuk, 20, true},
                 {buyuk, 26, false}};
    for (const auto& s : tablo) {
      const std::string veri = s.tarama == 6 ? s.jpeg : taramalari_tekrarla(s.jpeg, s.tarama);
      ASSERT_LT(veri.size(), size_t{280000}) << s.tarama;
      auto r = resim_coz(veri);
      ASSERT_EQ(bool(r), s.kabul) << aritmetik << " " << s.tarama;
      if (!r) {
        EXPECT_EQ(r.hata(), ResimHatasi::Acilamadi);
      }
    }
  }
}

// A decoding nobody waits for stops at its next check with Vazgecildi, in every format.
TEST(ResimCoz, VazgecilenCozumDurur) {
  const RgbaResim ornek = rgba_yap(3, 2, ORNEK);
  VazgecmeIsareti vazgecildi{true};
  for (const std::string& veri :
       {jpeg_yap(16, 16), duz_jpeg_yap(64, 64, false, true, true), gif_yap(4, 3, {gif_karesi()}),
        png_yap(ornek), webp_yap(ornek), bmp24_yap()}) {
    ASSERT_TRUE(resim_coz(veri));
    auto r = resim_coz(veri, RESIM_EN_COK_BAYT, &vazgecildi);
    ASSERT_FALSE(r) << veri.substr(0, 4);
    EXPECT_EQ(r.hata(), ResimHatasi::Vazgecildi);
  }
  // The decoders that check while they work, reached past the check before them.
  const auto bayt = [](const std::string& v) {
    return std::span(reinterpret_cast<const uint8_t*>(v.data()), v.size());
  };
  const std::string jpeg = duz_jpeg_yap(64, 64, false, true, true);
  const std::string gif = gif_yap(4, 3, {gif_karesi()});
  EXPECT_EQ(jpeg_coz(bayt(jpeg), RESIM_EN_COK_BAYT, &vazgecildi).hata(),
            ResimHatasi::Vazgecildi);
  EXPECT_EQ(gif_coz(bayt(gif), RESIM_EN_COK_BAYT, &vazgecildi).hata(),
            ResimHatasi::Vazgecildi);
}

void be32_ekle(std::string& s, uint32_t v) {
  for (int k = 0; k < 4; ++k) s += static_cast<char>(v >> (24 - 8 * k));
}

std::string png_parcasi(const std::string& tur, const std::string& veri) {
  std::string s;
  be32_ekle(s, static_cast<uint32_t>(veri.size()));
  const std::string govde = tur + veri;
  be32_ekle(s, static_cast<uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(govde.data()), uInt(govde.size()))));
  return s.substr(0, 4) + govde + s.substr(4);
}

// Bytes of the filtered rows of a w x h 8-bit grey picture: one filter byte per row, in each of
// Adam7's passes when interlaced.
size_t gri_ham_bayt(uint32_t w, uint32_t h, bool serpistirilmis) {
  if (!serpistirilmis) return size_t{h} * (1 + w);
  static constexpr uint32_t X0[] = {0, 4, 0, 2, 0, 1, 0}, Y0[] = {0, 0, 4, 0, 2, 0, 1};
  static constexpr uint32_t DX[] = {8, 8, 4, 4, 2, 2, 1}, DY[] = {8, 8, 8, 4, 4, 2, 2};
  size_t n = 0;
  for (int g = 0; g < 7; ++g) {
    const size_t sutun = (w + DX[g] - 1 - X0[g]) / DX[g], satir = (h + DY[g] - 1 - Y0[g]) / DY[g];
    if (w > X0[g] && h > Y0[g]) n += satir * (1 + sutun);
  }
  return n;
}

// A black grey PNG whose one IDAT holds `ham` zero bytes deflated at zlib level `duzey` (0:
// stored blocks, the largest a real encoder makes of them).
std::string gri_png_yap(uint32_t w, uint32_t h, bool serpistirilmis, size_t ham, int duzey) {
  std::string ihdr;
  be32_ekle(ihdr, w), be32_ekle(ihdr, h);
  ihdr += std::string("\x08\x00\x00\x00", 4) + char(serpistirilmis);
  const std::string sifirlar(ham, '\0');
  uLongf n = compressBound(uLong(ham));
  std::string z(n, '\0');
  compress2(reinterpret_cast<Bytef*>(z.data()), &n, reinterpret_cast<const Bytef*>(sifirlar.data()),
            uLong(ham), duzey);
  z.resize(n);
  return "\x89PNG\r\n\x1a\n"s + png_parcasi("IHDR", ihdr) + png_parcasi("IDAT", z) +
         png_parcasi("IEND", "");
}

// libpng inflates an IDAT stream to its end whatever the rows need; a small picture carrying
// far more data than any encoder makes of its rows is refused, while pictures stored without
// compression, plain or interlaced, still decode.
TEST(ResimCoz, SatirlarindanCokVeriTasiyanPngReddedilir) {
  const struct {
    uint32_t kenar;
    bool serpistirilmis;
    size_t fazla;  // zero bytes deflated after the rows
    int duzey;
    bool kabul;
  } tablo[] = {{300, false, 0, 0, true},        {300, true, 0, 0, true},
               {1, false, 0, 0, true},          {1, false, 2 << 20, 9, false},
               {64, true, 16 << 20, 9, false},  {300, false, 1 << 16, 0, false}};
  for (const auto& s : tablo) {
    const size_t ham = gri_ham_bayt(s.kenar, s.kenar, s.serpistirilmis);
    auto r = resim_coz(gri_png_yap(s.kenar, s.kenar, s.serpistirilmis, ham + s.fazla, s.duzey));
    ASSERT_EQ(bool(r), s.kabul) << s.kenar << " " << s.serpistirilmis << " " << s.fazla;
    if (r) {
      EXPECT_EQ(rgba_piksel(*r, s.kenar - 1, s.kenar - 1), 0xFF000000u);
    } else {
      EXPECT_EQ(r.hata(), ResimHatasi::Acilamadi);
    }
  }
}

// A black w x h grey PNG deflated row by row at zlib level `duzey`, each row followed by the
// flush `bosaltma`, as streaming encoders write: every flush adds an empty block, after a
// stored block of the row at level 0.
std::string satir_satir_png_yap(uint32_t w, uint32_t h, int duzey, int bosaltma) {
  std::string ihdr;
  be32_ekle(ihdr, w), be32_ekle(ihdr, h);
  ihdr += std::string("\x08\x00\x00\x00\x00", 5);
  z_stream z{};
  deflateInit(&z, duzey);
  std::vector<uint8_t> satir(1 + w, 0), cikti(1 << 16);
  std::string idat;
  for (uint32_t y = 0; y < h; ++y) {
    z.next_in = satir.data(), z.avail_in = uInt(satir.size());
    do {
      z.next_out = cikti.data(), z.avail_out = uInt(cikti.size());
      deflate(&z, y + 1 == h ? Z_FINISH : bosaltma);
      idat.append(reinterpret_cast<char*>(cikti.data()), cikti.size() - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  return "\x89PNG\r\n\x1a\n"s + png_parcasi("IHDR", ihdr) + png_parcasi("IDAT", idat) +
         png_parcasi("IEND", "");
}

// A narrow picture flushed at every row carries several times its pixels in deflate's framing;
// every such encoding decodes.
TEST(ResimCoz, SatirSatirBosaltilanPngAcilir) {
  for (uint32_t w : {1u, 3u})
    for (int duzey : {0, 1, 9})
      for (int bosaltma : {Z_PARTIAL_FLUSH, Z_SYNC_FLUSH, Z_FULL_FLUSH}) {
        auto r = resim_coz(satir_satir_png_yap(w, 3000, duzey, bosaltma));
        ASSERT_TRUE(r) << w << " " << duzey << " " << bosaltma;
        EXPECT_EQ(rgba_piksel(*r, w - 1, 2999), 0xFF000000u);
      }
}

TEST(ResimCoz, GovdesiBozukResimAcilamaz) {
  std::string jpeg = jpeg_yap(512, 512);
  ASSERT_GT(jpeg.size(), 2000u);
  jpeg.resize(jpeg.size() - 100);  // the header is whole, the body is cut
  auto r = resim_coz(jpeg);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.hata(), ResimHatasi::Acilamadi);
}

}  // namespace
