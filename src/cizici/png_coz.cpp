// PNG through libpng's simplified API, which handles every colour type, bit depth, palette and
// transparency chunk and converts to 8-bit RGBA; 16-bit interlaced pictures, which it reads
// wrongly, through the full reader with the same conversion (png_tam_okuyucu.cpp).
#include <png.h>

#include <algorithm>
#include <cstring>

#include "cizici/cozucu_ic.h"

namespace {

// deflate's best ratio: a 258-byte match in two bits gives at most 1032 output bytes per input
// byte, so image data of n bytes needs at least n / 1032 bytes of IDAT.
constexpr uint64_t DEFLATE_EN_BUYUK_ORAN = 1032;
constexpr uint64_t DEFLATE_PAYI = 1024;  // IDAT bytes allowed on top, for headers and blocks
// IDAT bytes allowed on top for each row: a streaming encoder may flush deflate after every row,
// and each flush costs an empty stored block (5 bytes) after the row's own block (a stored block
// has 5 bytes of header; zlib's level 0 makes 10 bytes a row in all), with room for more.
constexpr uint64_t SATIR_PAYI = 16;

uint32_t be32(std::span<const uint8_t> v, size_t i) {
  return uint32_t{v[i]} << 24 | uint32_t{v[i + 1]} << 16 | uint32_t{v[i + 2]} << 8 | v[i + 3];
}

// The bytes of every IDAT chunk present (a chunk cut short counts what is there).
uint64_t idat_bayti(std::span<const uint8_t> v) {
  uint64_t toplam = 0;
  for (size_t i = 8; i + 8 <= v.size();) {
    const uint64_t boy = be32(v, i);
    if (std::memcmp(&v[i + 4], "IDAT", 4) == 0) toplam += std::min<uint64_t>(boy, v.size() - i - 8);
    if (std::memcmp(&v[i + 4], "IEND", 4) == 0) break;
    i += 12 + std::min<uint64_t>(boy, v.size());  // a length past the end ends the loop
  }
  return toplam;
}

// Whether the IDAT data fits the rows the header (IHDR, first after the signature, which
// libpng has checked) announces: at least one filter byte per row, and the pixels' bits.
// Interlaced pictures are counted without their filter bytes, which only lowers the need.
// Enough to hold them: deflate's best ratio, see above. Not more than any encoder makes of them:
// stored blocks add 5 bytes per 65,535, fixed Huffman codes at most 9 bits a byte, and flushes
// SATIR_PAYI a row. libpng inflates the whole stream whatever the picture needs, so a 1 x 1
// picture could otherwise make it inflate 1032 bytes for every byte of data (290 MB for a
// picture item's 280 KB).
bool png_verisi_uygun(std::span<const uint8_t> v, uint64_t w, uint64_t h) {
  if (v.size() < 29) return false;
  static constexpr uint64_t KANAL[] = {1, 0, 3, 1, 2, 0, 4};  // by colour type
  const uint64_t derinlik = v[24], tur = v[25], serpistirilmis = v[28];
  const uint64_t bit = derinlik * (tur < 7 ? KANAL[tur] : 4);
  const uint64_t ham = serpistirilmis ? (w * h * bit + 7) / 8 : h * (1 + (w * bit + 7) / 8);
  // Adam7's seven passes have fewer than 2 h rows together, each with a filter byte and a
  // partial last byte.
  const uint64_t en_cok_ham = (w * h * bit + 7) / 8 + 4 * h;
  const uint64_t satirlar = serpistirilmis ? 2 * h : h;
  const uint64_t idat = idat_bayti(v);
  return ham <= (idat + DEFLATE_PAYI) * DEFLATE_EN_BUYUK_ORAN &&
         idat <= en_cok_ham + en_cok_ham / 4 + SATIR_PAYI * satirlar + DEFLATE_PAYI;
}

}  // namespace

CozumSonucu png_coz(std::span<const uint8_t> veri, uint64_t en_cok_bayt) {
  png_image resim;
  std::memset(&resim, 0, sizeof resim);
  resim.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&resim, veri.data(), veri.size()))
    return Hata{ResimHatasi::BaslikOkunamadi};
  // Samples without colour information (no gAMA or sRGB chunk) are sRGB at every depth, as
  // 8-bit ones are; libpng would take 16-bit ones as linear light and brighten them.
  resim.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  if (auto h = boyut_denetle(resim.width, resim.height, en_cok_bayt)) {
    png_image_free(&resim);
    return Hata{*h};
  }
  // A header that claims more rows than its data could hold is damaged: refused before the
  // pixel buffer is had (decoding would fail at the end of the data anyway). Data far beyond
  // what the rows need is refused too: it would cost work without a pixel more.
  if (!png_verisi_uygun(veri, resim.width, resim.height)) {
    png_image_free(&resim);
    return Hata{ResimHatasi::Acilamadi};
  }
  if (veri[24] == 16 && veri[28] != 0) {  // IHDR's bit depth and interlace method
    png_image_free(&resim);
    return png_tam_okuyucuyla_coz(veri, resim.width, resim.height);
  }
  resim.format = PNG_FORMAT_RGBA;
  RgbaResim sonuc;
  sonuc.genislik = resim.width;
  sonuc.yukseklik = resim.height;
  try {
    sonuc.pikseller.resize(static_cast<size_t>(resim.width) * resim.height * 4);
  } catch (...) {
    png_image_free(&resim);
    throw;
  }
  if (!png_image_finish_read(&resim, nullptr, sonuc.pikseller.data(), 0, nullptr)) {
    png_image_free(&resim);
    return Hata{ResimHatasi::Acilamadi};
  }
  return sonuc;
}
