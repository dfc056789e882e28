// Run-length BMP bodies. Codes come in byte pairs: a count n > 0 and what it repeats (one index
// for 8 bits; two alternating indices, high nibble first, for 4 bits), or a zero and an escape:
// 0 end of line, 1 end of bitmap, 2 a delta (two more bytes: columns right, rows up), and 3 to
// 255 an absolute run of that many indices stored as they are, padded to a 16-bit boundary.
// Rows run from the bottom of the picture up. Encoders commonly code each row's padding bytes
// as pixels too, so a run may pass the end of its row: those pixels are dropped.
#include "cizici/bmp_ic.h"

#include <algorithm>

namespace {

enum : uint8_t { RLE_SATIR_SONU = 0, RLE_RESIM_SONU = 1, RLE_KAYDIR = 2 };

struct RleKonumu {
  std::span<const uint8_t> veri;
  size_t i = 0;        // next byte of the body
  uint32_t x = 0;      // column
  uint32_t satir = 0;  // row counted from the bottom
};

// Index k of an absolute run starting at p.
uint32_t mutlak_indis(const uint8_t* p, uint32_t k, uint16_t bit) {
  if (bit == 8) return p[k];
  return k % 2 == 0 ? p[k / 2] >> 4 : p[k / 2] & 0x0F;
}

// Index k of a repeated run of byte c.
uint32_t dizi_indisi(uint8_t c, uint32_t k, uint16_t bit) {
  if (bit == 8) return c;
  return k % 2 == 0 ? c >> 4 : c & 0x0F;
}

// The n pixels of a run at the current place, each index taken from `indis(k)`, as far as the
// row reaches.
template <typename F>
bool piksel_dizisi_yaz(RgbaResim& r, const BmpPaleti& palet, RleKonumu& k, uint32_t n, F indis) {
  n = std::min(n, r.genislik - k.x);
  if (n == 0) return true;
  const size_t satir = r.yukseklik - 1 - k.satir;
  uint8_t* hedef = &r.pikseller[(satir * r.genislik + k.x) * 4];
  for (uint32_t j = 0; j < n; ++j)
    if (!palet_rengi_yaz(palet, indis(j), hedef + 4 * size_t{j})) return false;
  k.x += n;
  return true;
}

bool mutlak_dizi_yaz(RgbaResim& r, const BmpPaleti& palet, RleKonumu& k, uint8_t n, uint16_t bit) {
  const size_t bayt = bit == 8 ? n : (n + 1u) / 2;
  const size_t dolgulu = bayt + bayt % 2;
  if (k.veri.size() - k.i < dolgulu) return false;
  const uint8_t* p = k.veri.data() + k.i;
  k.i += dolgulu;
  return piksel_dizisi_yaz(r, palet, k, n, [&](uint32_t j) { return mutlak_indis(p, j, bit); });
}

bool kaydir(RleKonumu& k, uint32_t w, uint32_t h) {
  if (k.veri.size() - k.i < 2) return false;
  const uint8_t sag = k.veri[k.i], yukari = k.veri[k.i + 1];
  k.i += 2;
  if (sag > w - k.x || yukari > h - k.satir) return false;
  k.x += sag, k.satir += yukari;
  return true;
}

}  // namespace

CozumSonucu rle_coz(std::span<const uint8_t> govde, uint32_t w, uint32_t h, uint16_t bit,
                    const BmpPaleti& palet) {
  RgbaResim r;
  r.genislik = w;
  r.yukseklik = h;
  r.pikseller.assign(size_t{w} * h * 4, 0);
  RleKonumu k{govde};
  // Once the last row is done nothing more can be drawn, and the end-of-bitmap code may be left out.
  while (k.satir < h) {
    if (govde.size() - k.i < 2) return Hata{ResimHatasi::Acilamadi};
    const uint8_t n = govde[k.i], c = govde[k.i + 1];
    k.i += 2;
    bool iyi = true;
    if (n > 0) {
      iyi = piksel_dizisi_yaz(r, palet, k, n, [&](uint32_t j) { return dizi_indisi(c, j, bit); });
    } else if (c == RLE_SATIR_SONU) {
      k.x = 0, ++k.satir;
    } else if (c == RLE_RESIM_SONU) {
      break;
    } else if (c == RLE_KAYDIR) {
      iyi = kaydir(k, w, h);
    } else {
      iyi = mutlak_dizi_yaz(r, palet, k, c, bit);
    }
    if (!iyi) return Hata{ResimHatasi::Acilamadi};
  }
  return r;
}
