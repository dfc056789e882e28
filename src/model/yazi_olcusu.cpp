// Measuring and layout of text items; the font itself is in yazi_tipi.cpp.
#include "model/yazi_olcusu.h"

#include <algorithm>

#include "cizim/sayi.h"

namespace {

// Length of the UTF-8 sequence led by b, or 0 for a byte that cannot lead one.
int dizi_uzunlugu(unsigned char b) {
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::u32string utf8_coz(std::string_view metin) {
  std::u32string sonuc;
  sonuc.reserve(metin.size());
  size_t i = 0;
  while (i < metin.size()) {
    const auto b = static_cast<unsigned char>(metin[i]);
    const int n = dizi_uzunlugu(b);
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    bool gecerli = n != 0 && i + size_t(n) <= metin.size();
    for (int j = 1; gecerli && j < n; ++j) {
      const auto d = static_cast<unsigned char>(metin[i + size_t(j)]);
      if ((d & 0xC0) != 0x80) gecerli = false;
      c = (c << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not scalar values.
    const char32_t en_az[] = {0, 0, 0x80, 0x800, 0x10000};
    if (gecerli && (c < en_az[n] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)) gecerli = false;
    if (gecerli) {
      sonuc.push_back(c);
      i += size_t(n);
    } else {
      sonuc.push_back(U'\uFFFD');
      ++i;
    }
  }
  return sonuc;
}

std::vector<std::string_view> yazi_satirlari(std::string_view metin) {
  std::vector<std::string_view> satirlar;
  size_t bas = 0;
  for (;;) {
    const size_t lf = metin.find('\n', bas);
    if (lf == std::string_view::npos) break;
    satirlar.push_back(metin.substr(bas, lf - bas));
    bas = lf + 1;
  }
  satirlar.push_back(metin.substr(bas));
  return satirlar;
}

namespace {

// Width of one line in canvas units; k = S / units per em.
double satir_genisligi(std::string_view satir, double boyut, const YaziTipi* yt) {
  const std::u32string harfler = utf8_coz(satir);
  if (!yt) return double(harfler.size()) * double(YAZI_YEDEK_GENISLIK) * boyut;
  const double k = boyut / yazi_tipi_em_birimi(*yt);
  double genislik = 0;
  uint32_t onceki = 0;
  for (size_t i = 0; i < harfler.size(); ++i) {
    const uint32_t glif = glif_bul(*yt, harfler[i]);
    if (i > 0) genislik += k * glif_araligi(*yt, onceki, glif);
    genislik += k * glif_ilerlemesi(*yt, glif);
    onceki = glif;
  }
  return genislik;
}

}  // namespace

YaziBoyutu yazi_boyutu_hesapla(std::string_view metin, float boyut, const YaziTipi* yt) {
  const std::vector<std::string_view> satirlar = yazi_satirlari(metin);
  double en_genis = 0;
  for (std::string_view satir : satirlar) {
    en_genis = std::max(en_genis, satir_genisligi(satir, boyut, yt));
  }
  const double genislik = std::max(en_genis, double(boyut) / 2);
  const double yukseklik = double(satirlar.size()) * double(YAZI_SATIR_ARALIGI) * boyut;
  return {floata_cevir(genislik), floata_cevir(yukseklik)};
}

YaziBoyutu yazi_boyutu_hesapla(std::string_view metin, float boyut) {
  return yazi_boyutu_hesapla(metin, boyut, olcum_yazi_tipi());
}

std::vector<YerlesikGlif> yazi_yerlestir(const YaziTipi& yt, std::string_view metin, float boyut,
                                         double x0, double y0) {
  const double k = double(boyut) / yazi_tipi_em_birimi(yt);
  const double yukselis = double(boyut) * yazi_tipi_yukselisi(yt) / yazi_tipi_em_birimi(yt);
  const std::vector<std::string_view> satirlar = yazi_satirlari(metin);
  std::vector<YerlesikGlif> glifler;
  for (size_t i = 0; i < satirlar.size(); ++i) {
    const double taban = y0 + yukselis + double(i) * double(YAZI_SATIR_ARALIGI) * boyut;
    double kalem = x0;
    uint32_t onceki = 0;
    bool ilk = true;
    for (char32_t c : utf8_coz(satirlar[i])) {
      const uint32_t glif = glif_bul(yt, c);
      if (!ilk) kalem += k * glif_araligi(yt, onceki, glif);
      glifler.push_back({glif, kalem, taban, k});
      kalem += k * glif_ilerlemesi(yt, glif);
      onceki = glif;
      ilk = false;
    }
  }
  return glifler;
}
