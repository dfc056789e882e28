// Picture files made in the test with the codec libraries (PNG, WebP, GIF) and by hand (BMP).
#pragma once

#include <gif_lib.h>
#include <png.h>
#include <webp/encode.h>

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

// A one-bit grey PNG of zeros, the best case for deflate (written row by row with libpng).
inline std::string sifir_png_yap(uint32_t w, uint32_t h) {
  std::string s;
  png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop i = png_create_info_struct(p);
  png_set_write_fn(
      p, &s,
      [](png_structp pp, png_bytep veri, size_t n) {
        static_cast<std::string*>(png_get_io_ptr(pp))->append(reinterpret_cast<char*>(veri), n);
      },
      nullptr);
  png_set_IHDR(p, i, w, h, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(p, 9);
  png_write_info(p, i);
  std::vector<uint8_t> satir((w + 7) / 8, 0);
  for (uint32_t y = 0; y < h; ++y) png_write_row(p, satir.data());
  png_write_end(p, i);
  png_destroy_write_struct(&p, &i);
  return s;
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
