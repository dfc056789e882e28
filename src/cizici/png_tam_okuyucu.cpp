// 16-bit Adam7-interlaced PNG through libpng's full reader. libpng 1.6.39 as Debian 12 ships it
// (with the fix for CVE-2025-65018 backported) gives the simplified API's 16-to-8-bit interlaced
// reading one scratch row: each row of every pass is read into it and the whole scratch row is
// copied over the output row, so the pixels earlier passes left in a row are replaced by those of
// whichever row the scratch held last (every even row of a 13 x 11 picture comes out wrong). The
// full reader combines each pass straight into the output rows.
//
// The transformations are the ones png_image_finish_read sets up for PNG_FORMAT_RGBA with
// PNG_IMAGE_FLAG_16BIT_sRGB, so a picture comes out as the simplified API gives it without
// interlacing: the colour chunks read alike, untagged samples are sRGB, the rounding is the same.
//
// libpng reports a fatal error by longjmp out of png_error; the frames that call setjmp hold only
// trivially destructible objects (the pixels live in the caller), which keeps the jump defined.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "cizici/cozucu_ic.h"

namespace {

struct PngOkumasi {
  png_structp png = nullptr;
  png_infop bilgi = nullptr;
  std::span<const uint8_t> veri;
  size_t konum = 0;  // bytes of veri that libpng has taken
};

[[noreturn]] void png_hatasi(png_structp p, png_const_charp) { png_longjmp(p, 1); }
void png_uyarisi(png_structp, png_const_charp) {}  // libpng goes on; nothing for us to do

void png_bellekten_oku(png_structp p, png_bytep hedef, size_t n) {
  auto* o = static_cast<PngOkumasi*>(png_get_io_ptr(p));
  if (n > o->veri.size() - o->konum) png_error(p, "veri bitti");
  std::memcpy(hedef, o->veri.data() + o->konum, n);
  o->konum += n;
}

// As png_image_read_direct does for 8-bit RGBA: the first alpha-mode call gives a file without
// gAMA, sRGB or iCCP the sRGB gamma (16-bit samples included), the second sets the output's.
void png_donusumlerini_kur(png_structp p, png_infop i) {
  const int tur = png_get_color_type(p, i);
  png_set_expand(p);
  if (!(tur & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(p);
  png_set_alpha_mode_fixed(p, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
  if (png_get_bit_depth(p, i) == 16) png_set_scale_16(p);
  if (!(tur & PNG_COLOR_MASK_ALPHA) && !png_get_valid(p, i, PNG_INFO_tRNS))
    png_set_add_alpha(p, 0xFF, PNG_FILLER_AFTER);
  png_set_alpha_mode_fixed(p, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
}

// Reads the header and sets the transformations up; false unless each output row is the
// picture's w x 4 bytes, which is all libpng may write into a row.
bool png_basligini_ac(PngOkumasi& o, uint32_t w, uint32_t h, int& gecisler) {
  if (setjmp(png_jmpbuf(o.png))) return false;
  png_set_benign_errors(o.png, 1);  // as the simplified API: a benign error only warns
  png_set_read_fn(o.png, &o, png_bellekten_oku);
  png_read_info(o.png, o.bilgi);
  png_donusumlerini_kur(o.png, o.bilgi);
  gecisler = png_set_interlace_handling(o.png);
  png_read_update_info(o.png, o.bilgi);
  return png_get_image_width(o.png, o.bilgi) == w && png_get_image_height(o.png, o.bilgi) == h &&
         png_get_rowbytes(o.png, o.bilgi) == size_t{w} * 4;
}

// Row by row through every pass, as png_read_image does, without its pointer per row (for a
// picture one pixel wide, twice the bytes of its pixels).
bool png_satirlarini_oku(PngOkumasi& o, uint8_t* cikti, uint32_t w, uint32_t h, int gecisler) {
  if (setjmp(png_jmpbuf(o.png))) return false;
  for (int g = 0; g < gecisler; ++g)
    for (uint32_t y = 0; y < h; ++y) png_read_row(o.png, cikti + size_t{y} * w * 4, nullptr);
  return true;
}

}  // namespace

CozumSonucu png_tam_okuyucuyla_coz(std::span<const uint8_t> veri, uint32_t w, uint32_t h) {
  PngOkumasi o;
  o.veri = veri;
  o.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_hatasi, png_uyarisi);
  if (!o.png) return Hata{ResimHatasi::Acilamadi};
  o.bilgi = png_create_info_struct(o.png);
  int gecisler = 0;
  RgbaResim sonuc{w, h, {}};
  bool tamam = o.bilgi && png_basligini_ac(o, w, h, gecisler);
  if (tamam) {
    try {
      sonuc.pikseller.resize(size_t{w} * h * 4);
    } catch (...) {
      png_destroy_read_struct(&o.png, &o.bilgi, nullptr);
      throw;
    }
    tamam = png_satirlarini_oku(o, sonuc.pikseller.data(), w, h, gecisler);
  }
  png_destroy_read_struct(&o.png, &o.bilgi, nullptr);
  if (!tamam) return Hata{ResimHatasi::Acilamadi};
  return sonuc;
}
