// A small strict BMP/DIB reader: the OS/2 1.x core header, BITMAPINFOHEADER and its V2 to V5
// extensions; uncompressed 1-, 4-, 8-, 16-, 24- and 32-bit pixels, bit-field masks, and RLE8 and
// RLE4 bodies (bmp_rle.cpp); bottom-up and top-down rows. Embedded JPEG/PNG bodies and the OS/2
// 2.x header are refused. Every length is checked against the data before it is read.
#include <bit>
#include <optional>

#include "cizici/bmp_ic.h"

namespace {

constexpr uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6;
constexpr uint32_t CEKIRDEK_BASLIK_BOYU = 12;  // OS/2 1.x: 16-bit sizes, 3-byte palette entries

uint32_t u32_oku(std::span<const uint8_t> d, size_t i) {
  return d[i] | d[i + 1] << 8 | d[i + 2] << 16 | static_cast<uint32_t>(d[i + 3]) << 24;
}
uint16_t u16_oku(std::span<const uint8_t> d, size_t i) {
  return static_cast<uint16_t>(d[i] | d[i + 1] << 8);
}

struct Kanal {
  uint32_t maske = 0;
  int kayma = 0;
  uint32_t en_buyuk = 0;  // largest value of the field
};

std::optional<Kanal> kanal_olustur(uint32_t maske) {
  Kanal k{maske};
  if (maske == 0) return k;
  k.kayma = std::countr_zero(maske);
  const uint32_t alan = maske >> k.kayma;
  if ((alan & (alan + 1)) != 0) return std::nullopt;  // the bits must be contiguous
  k.en_buyuk = alan;
  return k;
}

uint8_t kanal_oku(const Kanal& k, uint32_t piksel) {
  if (k.maske == 0) return 0;
  const uint64_t v = (piksel & k.maske) >> k.kayma;
  return static_cast<uint8_t>(v * 255 / k.en_buyuk);
}

struct DibBasligi {
  uint32_t boy = 0;  // header size
  int32_t genislik = 0, yukseklik = 0;
  uint16_t bit = 0;
  uint32_t sikistirma = 0;
  BmpPaleti palet;                  // bit depths up to 8
  Kanal kanallar[4];                // R, G, B, A
  size_t piksel_konumu = 0;         // where the pixels start when no file header says so
};

bool rle_mi(const DibBasligi& b) { return b.sikistirma == BI_RLE8 || b.sikistirma == BI_RLE4; }

bool maskeleri_oku(std::span<const uint8_t> d, size_t konum, int adet, DibBasligi& b) {
  if (d.size() < konum + 4 * static_cast<size_t>(adet)) return false;
  for (int i = 0; i < adet; ++i) {
    auto k = kanal_olustur(u32_oku(d, konum + 4 * static_cast<size_t>(i)));
    if (!k) return false;
    b.kanallar[i] = *k;
  }
  return true;
}

// No bit may belong to two channels.
bool maskeler_ayrik(const Kanal (&k)[4]) {
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j)
      if (k[i].maske & k[j].maske) return false;
  return true;
}

// Fixed masks of uncompressed 16- and 32-bit pixels: 5-5-5 and 8-8-8. Their spare bits are
// padding unless a V3 or later header names them alpha; an alpha mask that is not one field or
// that overlaps the colours cannot describe these pixels and is ignored.
void varsayilan_maskeler(std::span<const uint8_t> d, DibBasligi& b) {
  const bool b16 = b.bit == 16;
  b.kanallar[0] = *kanal_olustur(b16 ? 0x7C00 : 0xFF0000);
  b.kanallar[1] = *kanal_olustur(b16 ? 0x03E0 : 0x00FF00);
  b.kanallar[2] = *kanal_olustur(b16 ? 0x001F : 0x0000FF);
  b.kanallar[3] = Kanal{};
  if (b.boy < 56) return;
  if (auto alfa = kanal_olustur(u32_oku(d, 52))) {
    b.kanallar[3] = *alfa;
    if (!maskeler_ayrik(b.kanallar)) b.kanallar[3] = Kanal{};
  }
}

bool bicim_gecerli(const DibBasligi& b) {
  switch (b.bit) {
    case 1: case 24: return b.sikistirma == BI_RGB;
    case 4: return b.sikistirma == BI_RGB || b.sikistirma == BI_RLE4;
    case 8: return b.sikistirma == BI_RGB || b.sikistirma == BI_RLE8;
    case 16: case 32:
      return b.sikistirma == BI_RGB || b.sikistirma == BI_BITFIELDS ||
             b.sikistirma == BI_ALPHABITFIELDS;
    default: return false;
  }
}

// The colour table at `konum` of `adet` entries (0: all 2^bit of them); false when it does not
// fit the data or the bit depth.
bool paleti_oku(std::span<const uint8_t> d, size_t konum, uint32_t adet, DibBasligi& b) {
  const uint32_t en_cok = 1u << b.bit;
  if (adet == 0) adet = en_cok;
  if (adet > en_cok) return false;
  const size_t boy = size_t{adet} * b.palet.adim;
  if (d.size() < konum || d.size() - konum < boy) return false;
  b.palet.girdiler = d.subspan(konum, boy);
  b.palet.adet = adet;
  return true;
}

std::optional<DibBasligi> cekirdek_basligi_oku(std::span<const uint8_t> d) {
  DibBasligi b;
  b.boy = CEKIRDEK_BASLIK_BOYU;
  if (d.size() < b.boy || u16_oku(d, 8) != 1) return std::nullopt;
  b.genislik = u16_oku(d, 4);
  b.yukseklik = u16_oku(d, 6);
  b.bit = u16_oku(d, 10);
  if (b.bit != 1 && b.bit != 4 && b.bit != 8 && b.bit != 24) return std::nullopt;
  b.piksel_konumu = b.boy;
  if (b.bit <= 8) {
    b.palet.adim = 3;
    if (!paleti_oku(d, b.boy, 0, b)) return std::nullopt;
    b.piksel_konumu += b.palet.girdiler.size();
  }
  return b;
}

// Masks of 16- and 32-bit pixels, fixed or read; false when they are not contiguous fields or
// overlap. `son` moves past masks that follow a 40-byte header.
bool maskeleri_belirle(std::span<const uint8_t> d, DibBasligi& b, size_t& son) {
  if (b.sikistirma == BI_RGB) {
    varsayilan_maskeler(d, b);
    return true;
  }
  if (b.boy == 40) {  // the masks follow the short header
    const int adet = b.sikistirma == BI_ALPHABITFIELDS ? 4 : 3;
    son += 4 * static_cast<size_t>(adet);
    if (!maskeleri_oku(d, 40, adet, b)) return false;
  } else if (!maskeleri_oku(d, 40, b.boy >= 56 ? 4 : 3, b)) {
    return false;
  }
  return maskeler_ayrik(b.kanallar);
}

std::optional<DibBasligi> dib_basligi_oku(std::span<const uint8_t> d) {
  DibBasligi b;
  if (d.size() >= 4 && u32_oku(d, 0) == CEKIRDEK_BASLIK_BOYU) return cekirdek_basligi_oku(d);
  if (d.size() < 40) return std::nullopt;
  b.boy = u32_oku(d, 0);
  if (b.boy != 40 && b.boy != 52 && b.boy != 56 && b.boy != 108 && b.boy != 124)
    return std::nullopt;
  if (d.size() < b.boy) return std::nullopt;
  b.genislik = static_cast<int32_t>(u32_oku(d, 4));
  b.yukseklik = static_cast<int32_t>(u32_oku(d, 8));
  b.bit = u16_oku(d, 14);
  b.sikistirma = u32_oku(d, 16);
  if (u16_oku(d, 12) != 1 || !bicim_gecerli(b)) return std::nullopt;
  if (rle_mi(b) && b.yukseklik < 0) return std::nullopt;  // run-length rows go bottom-up only
  size_t son = b.boy;
  if (b.bit <= 8) {
    if (!paleti_oku(d, son, u32_oku(d, 32), b)) return std::nullopt;
    son += b.palet.girdiler.size();
  } else if (b.bit != 24 && !maskeleri_belirle(d, b, son)) {
    return std::nullopt;
  }
  b.piksel_konumu = son;
  return b;
}

// One row of pixels into RGBA; false when a palette index is out of range.
bool satiri_coz(const DibBasligi& b, const uint8_t* s, uint8_t* h) {
  const uint32_t w = static_cast<uint32_t>(b.genislik);
  for (uint32_t x = 0; x < w; ++x, h += 4) {
    if (b.bit <= 8) {
      const uint32_t bit_konumu = x * b.bit;
      const uint32_t i = (s[bit_konumu / 8] >> (8 - b.bit - bit_konumu % 8)) & ((1u << b.bit) - 1);
      if (!palet_rengi_yaz(b.palet, i, h)) return false;
    } else if (b.bit == 24) {
      h[0] = s[3 * x + 2], h[1] = s[3 * x + 1], h[2] = s[3 * x], h[3] = 255;
    } else {
      const uint32_t px = b.bit == 16 ? u16_oku({s, 2 * w}, 2 * x) : u32_oku({s, 4 * w}, 4 * x);
      for (int k = 0; k < 3; ++k) h[k] = kanal_oku(b.kanallar[k], px);
      h[3] = b.kanallar[3].maske ? kanal_oku(b.kanallar[3], px) : 255;
    }
  }
  return true;
}

// Bitmaps with an alpha mask but every alpha 0 are screen copies that never filled the alpha
// byte; shown transparent they would vanish, so they count as opaque.
void bos_alfayi_duzelt(RgbaResim& r) {
  for (size_t i = 3; i < r.pikseller.size(); i += 4)
    if (r.pikseller[i] != 0) return;
  for (size_t i = 3; i < r.pikseller.size(); i += 4) r.pikseller[i] = 255;
}

CozumSonucu dib_pikselleri_coz(std::span<const uint8_t> d, const DibBasligi& b, size_t konum,
                               uint64_t en_cok_bayt) {
  if (b.genislik <= 0 || b.yukseklik == 0 || b.yukseklik == INT32_MIN)
    return Hata{ResimHatasi::BaslikOkunamadi};
  const uint32_t w = static_cast<uint32_t>(b.genislik);
  const uint32_t h = static_cast<uint32_t>(b.yukseklik < 0 ? -b.yukseklik : b.yukseklik);
  if (auto hata = boyut_denetle(w, h, en_cok_bayt)) return Hata{*hata};
  const uint64_t adim = (uint64_t{w} * b.bit + 31) / 32 * 4;
  if (konum > d.size()) return Hata{ResimHatasi::Acilamadi};
  if (rle_mi(b)) return rle_coz(d.subspan(konum), w, h, b.bit, b.palet);
  if ((d.size() - konum) / adim < h) return Hata{ResimHatasi::Acilamadi};
  RgbaResim r;
  r.genislik = w;
  r.yukseklik = h;
  r.pikseller.resize(static_cast<size_t>(w) * h * 4);
  for (uint32_t y = 0; y < h; ++y) {
    const uint32_t kaynak_satiri = b.yukseklik < 0 ? y : h - 1 - y;
    const uint8_t* s = d.data() + konum + adim * kaynak_satiri;
    if (!satiri_coz(b, s, &r.pikseller[static_cast<size_t>(y) * w * 4]))
      return Hata{ResimHatasi::Acilamadi};
  }
  if (b.kanallar[3].maske != 0) bos_alfayi_duzelt(r);
  return r;
}

}  // namespace

CozumSonucu bmp_coz(std::span<const uint8_t> veri, uint64_t en_cok_bayt) {
  if (veri.size() < 14) return Hata{ResimHatasi::BaslikOkunamadi};
  const uint32_t konum = u32_oku(veri, 10);
  auto dib = veri.subspan(14);
  auto b = dib_basligi_oku(dib);
  if (!b || konum < 14 + b->piksel_konumu) return Hata{ResimHatasi::BaslikOkunamadi};
  return dib_pikselleri_coz(dib, *b, konum - 14, en_cok_bayt);
}

Sonuc<RgbaResim, ResimHatasi> dib_coz(std::span<const uint8_t> veri, uint64_t en_cok_bayt) {
  auto b = dib_basligi_oku(veri);
  if (!b) return Hata{ResimHatasi::BaslikOkunamadi};
  try {
    return dib_pikselleri_coz(veri, *b, b->piksel_konumu, en_cok_bayt);
  } catch (const std::bad_alloc&) {
    return Hata{ResimHatasi::Acilamadi};
  }
}
