// Encoders and the resampler, checked by decoding what they make.
#include "cizici/kodlayicilar.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>

#include "cizici/resim_coz.h"
#include "cizici/resim_sigdir.h"
#include "destek/gecici_klasor.h"
#include "yardimci.h"

namespace {

TEST(JpegKodla, TemelJpegKaliteyleKucalir) {
  // A noisy picture, so that the quality changes the size.
  std::vector<uint8_t> rgb(64 * 48 * 3);
  uint32_t t = 1;
  for (auto& b : rgb) b = static_cast<uint8_t>((t = t * 1103515245 + 12345) >> 24);
  auto yuksek = jpeg_kodla(rgb, 64, 48, 95);
  auto dusuk = jpeg_kodla(rgb, 64, 48, 20);
  ASSERT_TRUE(yuksek && dusuk);
  EXPECT_LT(dusuk->size(), yuksek->size());
  // Baseline: the frame marker is SOF0 (FFC0), never the progressive SOF2.
  EXPECT_NE(yuksek->find("\xFF\xC0"), std::string::npos);
  EXPECT_EQ(yuksek->find("\xFF\xC2"), std::string::npos);
  auto r = resim_coz(*yuksek);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->genislik, 64u);
  EXPECT_EQ(r->yukseklik, 48u);

  EXPECT_FALSE(jpeg_kodla(rgb, 0, 48, 85));
  EXPECT_FALSE(jpeg_kodla(rgb, 64, 49, 85));  // buffer too short for the size
}

TEST(PngKodla, OnceCarpilmisPikselDuzAlfayaDoner) {
  auto h = piksel_haritasi_olustur(2, 1);
  ASSERT_TRUE(h);
  h->pikseller = {0x80400000, 0xFF00FF00};  // red at half alpha, premultiplied
  auto png = png_kodla(*h);
  ASSERT_TRUE(png);
  auto r = resim_coz(*png);
  ASSERT_TRUE(r);
  EXPECT_TRUE(renk_yakin(rgba_piksel(*r, 0, 0), 0x80800000, 1));
  EXPECT_EQ(rgba_piksel(*r, 1, 0), 0xFF00FF00u);
  EXPECT_FALSE(png_kodla(PikselHaritasi{}));
}

TEST(PngKodla, OpakResimDeRgbaYazilir) {
  auto h = piksel_haritasi_olustur(3, 2);
  ASSERT_TRUE(h);
  std::fill(h->pikseller.begin(), h->pikseller.end(), 0xFF102030u);
  auto png = png_kodla(*h);
  ASSERT_TRUE(png);
  ASSERT_GT(png->size(), 26u);
  EXPECT_EQ(static_cast<uint8_t>((*png)[24]), 8);  // IHDR bit depth
  EXPECT_EQ(static_cast<uint8_t>((*png)[25]), 6);  // IHDR colour type: RGBA
  auto r = resim_coz(*png);
  ASSERT_TRUE(r);
  EXPECT_EQ(rgba_piksel(*r, 2, 1), 0xFF102030u);
}

// The export writes the PNG into the file as libpng makes it: the same bytes as in memory, and a
// write that fails part way (a full disk) is reported with the system's text, not taken for done.
TEST(PngDosyasiYaz, BellektekiyleAyniBaytlarVeYazmaHatasi) {
  auto h = piksel_haritasi_olustur(300, 200);
  ASSERT_TRUE(h);
  for (size_t i = 0; i < h->pikseller.size(); ++i)  // noise, so the file outgrows libpng's buffers
    h->pikseller[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
  const auto png = png_kodla(*h);
  ASSERT_TRUE(png);
  GeciciKlasor klasor;
  const auto yol = klasor.yol / "not.png";
  EXPECT_EQ(png_dosyasi_yaz(*h, yol), std::nullopt);
  std::ifstream f(yol, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), *png);
  EXPECT_EQ(png_dosyasi_yaz(*h, klasor.yol / "yok" / "not.png"), std::strerror(ENOENT));
  EXPECT_EQ(png_dosyasi_yaz(PikselHaritasi{}, yol), "PNG kodlanamadı");
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_EQ(png_dosyasi_yaz(*h, "/dev/full"), std::strerror(ENOSPC));
  }
}

// While alive, a file this process writes cannot grow past `bayt`: the write that would fails
// with EFBIG (SIGXFSZ ignored), as a write to a full disk fails part way.
class DosyaBoyuSiniri {
 public:
  explicit DosyaBoyuSiniri(rlim_t bayt) {
    ::getrlimit(RLIMIT_FSIZE, &eski_);
    eski_sinyal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit yeni = eski_;
    yeni.rlim_cur = bayt;
    ::setrlimit(RLIMIT_FSIZE, &yeni);
  }
  ~DosyaBoyuSiniri() {
    ::setrlimit(RLIMIT_FSIZE, &eski_);
    std::signal(SIGXFSZ, eski_sinyal_);
  }

 private:
  rlimit eski_{};
  void (*eski_sinyal_)(int) = nullptr;
};

std::string dosya_metni(const std::filesystem::path& yol) {
  std::ifstream f(yol, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// An export over a good PNG that cannot be written whole (the disk fills up part way) leaves the
// good PNG as it was and no half-written file beside it; one that succeeds replaces the file a
// link names (not the link) and keeps the file's permission bits.
TEST(PngDosyasiYaz, YazilamayanDisaAktarimEskiDosyayiBozmaz) {
  auto h = piksel_haritasi_olustur(300, 200);
  ASSERT_TRUE(h);
  for (size_t i = 0; i < h->pikseller.size(); ++i)
    h->pikseller[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
  GeciciKlasor klasor;
  const auto yol = klasor.yol / "not.png";
  const std::string iyi(4000, 'p');
  { std::ofstream(yol, std::ios::binary) << iyi; }
  std::optional<std::string> hata;
  {
    DosyaBoyuSiniri sinir(16384);
    hata = png_dosyasi_yaz(*h, yol);
  }
  EXPECT_EQ(hata, std::strerror(EFBIG));
  EXPECT_EQ(dosya_metni(yol), iyi);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(klasor.yol), {}), 1);

  const auto baglanti = klasor.yol / "baglanti.png";
  std::filesystem::create_symlink(yol, baglanti);
  std::filesystem::permissions(yol, std::filesystem::perms(0640));
  ASSERT_EQ(png_dosyasi_yaz(*h, baglanti), std::nullopt);
  EXPECT_TRUE(std::filesystem::is_symlink(baglanti));
  EXPECT_EQ(dosya_metni(yol), *png_kodla(*h));
  EXPECT_EQ(std::filesystem::status(yol).permissions(), std::filesystem::perms(0640));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(klasor.yol), {}), 2);
}

TEST(YenidenOrnekle, SaydamKomsuRengiKarartmaz) {
  // Opaque red beside transparent black: the average keeps pure red at half alpha.
  auto r = resim_yeniden_ornekle(rgba_yap(2, 1, {0xFFFF0000, 0x00000000}), 1, 1);
  ASSERT_TRUE(r);
  const uint32_t p = rgba_piksel(*r, 0, 0);
  EXPECT_TRUE(renk_yakin(p & 0x00FFFFFF, 0x00FF0000, 1)) << std::hex << p;
  EXPECT_NEAR(static_cast<int>(p >> 24), 128, 1);
  // A linear ramp stays a ramp: the triangle filter averages neighbours.
  auto rampa = resim_yeniden_ornekle(
      rgba_yap(4, 1, {0xFF000000, 0xFF404040, 0xFF808080, 0xFFC0C0C0}), 2, 1);
  ASSERT_TRUE(rampa);
  EXPECT_LT(rgba_piksel(*rampa, 0, 0) & 0xFF, rgba_piksel(*rampa, 1, 0) & 0xFF);
  EXPECT_FALSE(resim_yeniden_ornekle(rgba_yap(1, 1, {0}), 0, 1));
}

// A strip millions of pixels long, red then blue, across and upright: its weights are worked out
// per output pixel rather than kept (they would take gigabytes at the longest the pixel bound
// allows). Both ends stay pure, the halves mirror each other, and the two orientations agree.
TEST(YenidenOrnekle, CokUzunSeritIkiYondeAyniSonucuVerir) {
  constexpr uint32_t UZUN = 2'100'000, KISA = 1600;
  RgbaResim yatay{UZUN, 1, std::vector<uint8_t>(size_t{UZUN} * 4)};
  for (uint32_t x = 0; x < UZUN; ++x) {
    uint8_t* p = &yatay.pikseller[size_t{x} * 4];
    p[x < UZUN / 2 ? 0 : 2] = 255, p[3] = 255;
  }
  RgbaResim dik = yatay;
  std::swap(dik.genislik, dik.yukseklik);
  auto a = resim_yeniden_ornekle(yatay, KISA, 1);
  auto b = resim_yeniden_ornekle(dik, 1, KISA);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->pikseller, b->pikseller);
  EXPECT_EQ(rgba_piksel(*a, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(rgba_piksel(*a, KISA - 1, 0), 0xFF0000FFu);
  for (uint32_t x = 0; x < KISA; ++x) {
    const uint8_t* sol = &a->pikseller[size_t{x} * 4];
    const uint8_t* sag = &a->pikseller[size_t{KISA - 1 - x} * 4];
    EXPECT_NEAR(sol[0], sag[2], 1) << x;
  }
  EXPECT_GT(a->pikseller[(KISA / 2 - 1) * 4], a->pikseller[(KISA / 2) * 4]);
}

// Sizes whose weight sums tripped the assertion of the resampler used before. Each output pixel's
// weights sum to 1, so a flat colour (half transparent too) comes back exactly; enlarging as well.
TEST(YenidenOrnekle, DuzRenkHerOlcekteAyniKalir) {
  const struct {
    uint32_t w, h;
  } boyutlar[] = {{2065, 40}, {40, 2304}, {2321, 30}, {2048, 1536}, {3, 2}};
  for (auto [w, h] : boyutlar) {
    RgbaResim r{w, h, std::vector<uint8_t>(size_t{w} * h * 4, 0)};
    for (size_t i = 0; i < r.pikseller.size(); i += 4)
      r.pikseller[i] = 10, r.pikseller[i + 1] = 200, r.pikseller[i + 2] = 77, r.pikseller[i + 3] = 128;
    const ResimBoyutu b = w > 3 ? sigdirma_boyutu_hesapla(w, h, SIGDIRMA_ILK_KENAR)
                                : ResimBoyutu{7, 5};
    auto k = resim_yeniden_ornekle(r, b.genislik, b.yukseklik);
    ASSERT_TRUE(k) << w << "x" << h;
    ASSERT_EQ(k->pikseller.size(), size_t{b.genislik} * b.yukseklik * 4);
    for (uint32_t y = 0; y < b.yukseklik; y += 7)
      for (uint32_t x = 0; x < b.genislik; x += 5)
        ASSERT_EQ(rgba_piksel(*k, x, y), 0x800AC84Du) << w << "x" << h << " " << x << "," << y;
  }
}

}  // namespace
