// Picture files made in the test with the codec libraries (PNG, JPEG, WebP, GIF) and by hand (BMP).
#pragma once

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <webp/encode.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cizici/resim.h"

inline std::string png_yap(const RgbaResim& r) {
  png_image im;
  std::memset(&im, 0, sizeof im);
  im.version = PNG_IMAGE_VERSION;
  im.width = r.genislik;
  im.height = r.yukseklik;
  im.format = PNG_FORMAT_RGBA;
  png_alloc_size_t boy = 0;
  png_image_write_to_memory(&im, nullptr, &boy, 0, r.pikseller.data(), 0, nullptr);
  std::string s(boy, '\0');
  if (!png_image_write_to_memory(&im, s.data(), &boy, 0, r.pikseller.data(), 0, nullptr)) return {};
  s.resize(boy);
  return s;
}

// A PNG written row by row by libpng's own writer: `ayarla(p, i)` adds chunks after the header,
// `satir_yaz(p, y)` writes row y with png_write_row. Interlaced (PNG_INTERLACE_ADAM7), every row
// is written once for each pass, and libpng takes from it the pixels of the pass.
template <class Ayarla, class SatirYaz>
inline std::string png_satirlarla_yap(uint32_t w, uint32_t h, int derinlik, int renk_turu,
                                      Ayarla ayarla, SatirYaz satir_yaz,
                                      int serpistirme = PNG_INTERLACE_NONE) {
  std::string s;
  png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop i = png_create_info_struct(p);
  png_set_write_fn(
      p, &s,
      [](png_structp pp, png_bytep veri, size_t n) {
        static_cast<std::string*>(png_get_io_ptr(pp))->append(reinterpret_cast<char*>(veri), n);
      },
      nullptr);
  png_set_IHDR(p, i, w, h, derinlik, renk_turu, serpistirme, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  ayarla(p, i);
  png_write_info(p, i);
  const int gecisler = png_set_interlace_handling(p);
  for (int g = 0; g < gecisler; ++g)
    for (uint32_t y = 0; y < h; ++y) satir_yaz(p, y);
  png_write_end(p, i);
  png_destroy_write_struct(&p, &i);
  return s;
}

// A one-bit grey PNG of zeros, the best case for deflate.
inline std::string sifir_png_yap(uint32_t w, uint32_t h) {
  std::vector<uint8_t> satir((w + 7) / 8, 0);
  return png_satirlarla_yap(
      w, h, 1, PNG_COLOR_TYPE_GRAY, [](png_structp p, png_infop) { png_set_compression_level(p, 9); },
      [&](png_structp p, uint32_t) { png_write_row(p, satir.data()); });
}

inline std::string webp_yap(const RgbaResim& r) {
  uint8_t* cikti = nullptr;
  const size_t boy = WebPEncodeLosslessRGBA(r.pikseller.data(), static_cast<int>(r.genislik),
                                            static_cast<int>(r.yukseklik),
                                            static_cast<int>(r.genislik * 4), &cikti);
  std::string s(reinterpret_cast<const char*>(cikti), boy);
  WebPFree(cikti);
  return s;
}

// An 8- or 16-bit PNG written by libpng's own writer, `ornekler` holding every channel of every
// pixel row by row (below 256 at 8 bits). Colour information is written only when asked: an sRGB
// chunk, or a gAMA of 1.0 (linear samples).
enum class PngRengi : uint8_t { Yok, Srgb, Dogrusal };

inline std::string png_orneklerle_yap(uint32_t w, uint32_t h, int derinlik, int renk_turu,
                                      const std::vector<uint16_t>& ornekler, PngRengi renk,
                                      int serpistirme = PNG_INTERLACE_NONE) {
  const size_t satir_ornegi = ornekler.size() / h, bayt = derinlik / 8;
  std::vector<uint8_t> satir(satir_ornegi * bayt);
  return png_satirlarla_yap(
      w, h, derinlik, renk_turu,
      [&](png_structp p, png_infop i) {
        if (renk == PngRengi::Srgb) png_set_sRGB(p, i, PNG_sRGB_INTENT_PERCEPTUAL);
        if (renk == PngRengi::Dogrusal) png_set_gAMA(p, i, 1.0);
      },
      [&](png_structp p, uint32_t y) {
        for (size_t k = 0; k < satir_ornegi; ++k) {  // big-endian samples
          const uint16_t v = ornekler[y * satir_ornegi + k];
          if (bayt == 2) satir[2 * k] = static_cast<uint8_t>(v >> 8);
          satir[bayt * k + bayt - 1] = static_cast<uint8_t>(v);
        }
        png_write_row(p, satir.data());
      },
      serpistirme);
}

// RIFF chunks of a WebP file: the type, the size, the payload and a pad byte to an even size.
inline std::string riff_parcasi(const std::string& tur, const std::string& veri) {
  std::string s = tur;
  for (int k = 0; k < 4; ++k) s += static_cast<char>(veri.size() >> (8 * k));
  s += veri;
  if (veri.size() % 2) s += '\0';
  return s;
}

inline std::string u24_yap(uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16)};
}

struct WebpKaresi {
  uint32_t sol = 0, ust = 0;  // even, as the format stores half of them
  RgbaResim resim;
  bool karistirma = true;     // alpha-blended onto what is below, else written over it
};

// An animated WebP as an encoder writes it: a VP8X header with the animation flag, ANIM, then
// one ANMF chunk per frame, each frame a lossless bitstream.
inline std::string animasyonlu_webp_yap(uint32_t w, uint32_t h,
                                        const std::vector<WebpKaresi>& kareler) {
  std::string govde = "WEBP";
  govde += riff_parcasi("VP8X", std::string("\x12\0\0\0", 4) + u24_yap(w - 1) + u24_yap(h - 1));
  govde += riff_parcasi("ANIM", std::string(6, '\0'));  // transparent background, loop forever
  for (const WebpKaresi& k : kareler) {
    uint8_t* cikti = nullptr;
    const size_t boy = WebPEncodeLosslessRGBA(
        k.resim.pikseller.data(), static_cast<int>(k.resim.genislik),
        static_cast<int>(k.resim.yukseklik), static_cast<int>(k.resim.genislik * 4), &cikti);
    const std::string tek(reinterpret_cast<const char*>(cikti), boy);
    WebPFree(cikti);
    std::string anmf = u24_yap(k.sol / 2) + u24_yap(k.ust / 2) + u24_yap(k.resim.genislik - 1) +
                       u24_yap(k.resim.yukseklik - 1) + u24_yap(100) +
                       static_cast<char>(k.karistirma ? 0 : 2);
    anmf += tek.substr(12);  // the VP8L chunk of the still file
    govde += riff_parcasi("ANMF", anmf);
  }
  std::string s = "RIFF";
  for (int k = 0; k < 4; ++k) s += static_cast<char>(govde.size() >> (8 * k));
  return s + govde;
}

struct GifKaresi {
  int sol = 0, ust = 0, genislik = 0, yukseklik = 0;
  bool serpistirilmis = false;
  int saydam = NO_TRANSPARENT_COLOR;
  std::vector<uint8_t> indisler;  // row by row, in display order
};

inline int gif_yaz(GifFileType* g, const GifByteType* veri, int boy) {
  static_cast<std::string*>(g->UserData)->append(reinterpret_cast<const char*>(veri), boy);
  return boy;
}

// A GIF with a 4-colour global palette (red, green, blue, white) and the given frames.
inline std::string gif_yap(int genislik, int yukseklik, const std::vector<GifKaresi>& kareler) {
  std::string s;
  int hata = 0;
  GifFileType* g = EGifOpen(&s, gif_yaz, &hata);
  const GifColorType renkler[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  ColorMapObject* palet = GifMakeMapObject(4, renkler);
  EGifSetGifVersion(g, true);
  EGifPutScreenDesc(g, genislik, yukseklik, 8, 0, palet);
  for (const GifKaresi& k : kareler) {
    GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, k.saydam};
    GifByteType uzanti[4];
    EGifGCBToExtension(&gcb, uzanti);
    EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, uzanti);
    EGifPutImageDesc(g, k.sol, k.ust, k.genislik, k.yukseklik, k.serpistirilmis, nullptr);
    std::vector<int> sira;  // the order rows are stored in
    if (k.serpistirilmis) {
      constexpr int BAS[] = {0, 4, 2, 1}, ADIM[] = {8, 8, 4, 2};
      for (int gecis = 0; gecis < 4; ++gecis)
        for (int y = BAS[gecis]; y < k.yukseklik; y += ADIM[gecis]) sira.push_back(y);
    } else {
      for (int y = 0; y < k.yukseklik; ++y) sira.push_back(y);
    }
    for (int y : sira) {
      std::vector<GifPixelType> satir(k.indisler.begin() + y * k.genislik,
                                      k.indisler.begin() + (y + 1) * k.genislik);
      EGifPutLine(g, satir.data(), k.genislik);
    }
  }
  GifFreeMapObject(palet);
  EGifCloseFile(g, &hata);
  return s;
}

// BMP fields, little-endian.
inline void u32_ekle(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
}
inline void u16_ekle(std::string& s, uint16_t v) {
  s += static_cast<char>(v);
  s += static_cast<char>(v >> 8);
}

struct DibTarifi {
  uint32_t baslik_boyu = 40;
  int32_t genislik = 0, yukseklik = 0;
  uint16_t bit = 24;
  uint32_t sikistirma = 0;
  uint32_t renk_sayisi = 0;
  uint32_t maskeler[4] = {0, 0, 0, 0};  // R, G, B, A as written in the header (V2 and above)
  std::string ek;                       // written after the header: masks, palette
  std::string pikseller;                // rows as stored, padded to 4 bytes
};

inline std::string dib_yap(const DibTarifi& t) {
  std::string s;
  u32_ekle(s, t.baslik_boyu);
  u32_ekle(s, static_cast<uint32_t>(t.genislik));
  u32_ekle(s, static_cast<uint32_t>(t.yukseklik));
  u16_ekle(s, 1);
  u16_ekle(s, t.bit);
  u32_ekle(s, t.sikistirma);
  u32_ekle(s, static_cast<uint32_t>(t.pikseller.size()));
  u32_ekle(s, 2835);
  u32_ekle(s, 2835);
  u32_ekle(s, t.renk_sayisi);
  u32_ekle(s, 0);
  for (int i = 0; i < 4 && s.size() < t.baslik_boyu; ++i) u32_ekle(s, t.maskeler[i]);
  s.resize(t.baslik_boyu, '\0');  // colour space, endpoints, gamma, intent, profile: zero
  return s + t.ek + t.pikseller;
}

// The DIB behind a "BM" file header whose pixel offset points right after header and extras.
inline std::string bmp_yap(const DibTarifi& t) {
  const std::string dib = dib_yap(t);
  std::string s = "BM";
  u32_ekle(s, static_cast<uint32_t>(14 + dib.size()));
  u32_ekle(s, 0);
  u32_ekle(s, static_cast<uint32_t>(14 + t.baslik_boyu + t.ek.size()));
  return s + dib;
}

// A JPEG written by libjpeg from `satir` repeated on every row; `ayarla` sets the encoder up
// after its defaults.
template <class Ayarla>
inline std::string jpeg_yaz(uint32_t w, uint32_t h, int bilesen, J_COLOR_SPACE uzay,
                     const std::vector<uint8_t>& satir, Ayarla ayarla) {
  jpeg_compress_struct c;
  jpeg_error_mgr hata;
  c.err = jpeg_std_error(&hata);
  jpeg_create_compress(&c);
  unsigned char* cikti = nullptr;
  unsigned long boy = 0;
  jpeg_mem_dest(&c, &cikti, &boy);
  c.image_width = w, c.image_height = h, c.input_components = bilesen, c.in_color_space = uzay;
  jpeg_set_defaults(&c);
  ayarla(c);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < h) {
    JSAMPROW p = const_cast<uint8_t*>(satir.data());
    jpeg_write_scanlines(&c, &p, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::string s(reinterpret_cast<char*>(cikti), boy);
  std::free(cikti);
  return s;
}
