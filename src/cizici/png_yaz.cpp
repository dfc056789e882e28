// PNG encoding with libpng's sequential writer: always 8-bit RGBA with straight alpha. cairo's
// own PNG writer would drop the alpha channel of an opaque picture (an RGB file). The picture is
// compressed once, row by row, into memory or straight into the file (libpng's simplified
// writer would compress it twice: once to learn the size, once to write).
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <new>
#include <system_error>

#include "cizici/kodlayicilar.h"
#include "depo/dosya.h"

namespace {

// One premultiplied 0xAARRGGBB word as straight R, G, B, A bytes (rounded).
void duz_alfaya_cevir(uint32_t p, uint8_t* hedef) {
  const uint32_t a = p >> 24;
  if (a == 255) {  // opaque: nothing to divide (every pixel of an export)
    hedef[0] = static_cast<uint8_t>(p >> 16);
    hedef[1] = static_cast<uint8_t>(p >> 8);
    hedef[2] = static_cast<uint8_t>(p);
    hedef[3] = 255;
    return;
  }
  const auto kanal = [a](uint32_t c) -> uint8_t {
    if (a == 0) return 0;
    const uint32_t duz = (c * 255 + a / 2) / a;
    return static_cast<uint8_t>(duz > 255 ? 255 : duz);
  };
  hedef[0] = kanal((p >> 16) & 0xFF);
  hedef[1] = kanal((p >> 8) & 0xFF);
  hedef[2] = kanal(p & 0xFF);
  hedef[3] = static_cast<uint8_t>(a);
}

// Where the PNG's bytes go: a string in memory, or a file descriptor as they are made (no copy of
// the whole file is held). `hata` keeps the error of a failed file write.
struct PngHedefi {
  std::string* bellek = nullptr;
  int dosya = -1;
  std::error_code hata;
};

// libpng's write callback. libpng is C and leaves through longjmp, so no C++ exception may cross
// it: a failed append is turned into png_error after the try block has ended.
void hedefe_yaz(png_structp png, png_bytep veri, size_t n) {
  auto* hedef = static_cast<PngHedefi*>(png_get_io_ptr(png));
  bool yazildi = true;
  if (hedef->dosya >= 0) {
    hedef->hata = hepsini_yaz(hedef->dosya, std::string_view(reinterpret_cast<const char*>(veri), n));
    yazildi = !hedef->hata;
  } else {
    try {
      hedef->bellek->append(reinterpret_cast<const char*>(veri), n);
    } catch (const std::bad_alloc&) {
      yazildi = false;
    }
  }
  if (!yazildi) png_error(png, "yazilamadi");
}

void bosalt(png_structp) {}

// Everything libpng touches lives in the caller, so a longjmp out of libpng skips no
// destructor: `satir` holds one row of output bytes.
bool png_yaz(const PikselHaritasi& h, std::vector<uint8_t>& satir, PngHedefi& hedef) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop bilgi = png_create_info_struct(png);
  if (!bilgi || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &bilgi);
    return false;
  }
  png_set_write_fn(png, &hedef, hedefe_yaz, bosalt);
  png_set_IHDR(png, bilgi, h.genislik, h.yukseklik, 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Rendered notes are flat paper with anti-aliased ink: unfiltered rows at zlib's fastest level
  // compress them 5 to 10 times faster than libpng's defaults (level 6, a filter chosen per row)
  // and still into smaller files (measured on exports of 1,000 and 10,000 strokes, as were the
  // Sub and Up filters and zlib's run-length strategy: larger files, and slower); photographs in
  // a note compress less well this way.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, Z_BEST_SPEED);
  png_write_info(png, bilgi);
  for (uint32_t y = 0; y < h.yukseklik; ++y) {
    const uint32_t* kaynak = h.pikseller.data() + size_t(y) * h.genislik;
    for (uint32_t x = 0; x < h.genislik; ++x) duz_alfaya_cevir(kaynak[x], &satir[size_t(x) * 4]);
    png_write_row(png, satir.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &bilgi);
  return true;
}

}  // namespace

std::optional<std::string> png_kodla(const PikselHaritasi& harita) {
  if (!piksel_haritasi_gecerli(harita)) return std::nullopt;
  std::vector<uint8_t> satir(size_t(harita.genislik) * 4);
  std::string cikti;
  PngHedefi hedef{&cikti, -1, {}};
  if (!png_yaz(harita, satir, hedef)) return std::nullopt;
  return cikti;
}

std::optional<std::string> png_dosyasi_yaz(const PikselHaritasi& harita,
                                           const std::filesystem::path& yol) {
  if (!piksel_haritasi_gecerli(harita)) return "PNG kodlanamadı";
  std::vector<uint8_t> satir(size_t(harita.genislik) * 4);
  bool kodlanamadi = false;
  const std::error_code hata = disa_aktarim_dosyasi_yaz(yol, [&](int fd) {
    PngHedefi hedef{nullptr, fd, {}};
    if (png_yaz(harita, satir, hedef)) return std::error_code{};
    if (hedef.hata) return hedef.hata;
    kodlanamadi = true;
    return std::make_error_code(std::errc::io_error);
  });
  if (!hata) return std::nullopt;
  if (kodlanamadi) return "PNG kodlanamadı";
  return hata.message();
}
