#include "cizici/resim_sigdir.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "cizici/kodlayicilar.h"
#include "model/taban64.h"
#include "cizim/sayi.h"

namespace {

// RGB bytes of the picture flattened onto white.
std::vector<uint8_t> beyaza_yay(const RgbaResim& r) {
  const size_t adet = static_cast<size_t>(r.genislik) * r.yukseklik;
  std::vector<uint8_t> rgb(adet * 3);
  const uint8_t* p = r.pikseller.data();
  for (size_t i = 0; i < adet; ++i, p += 4) {
    rgb[3 * i] = beyaza_duzlestir(p[0], p[3]);
    rgb[3 * i + 1] = beyaza_duzlestir(p[1], p[3]);
    rgb[3 * i + 2] = beyaza_duzlestir(p[2], p[3]);
  }
  return rgb;
}

// One longest side: the JPEG of the first quality that fits, or nothing.
std::optional<SigdirilmisResim> kenarla_dene(const RgbaResim& resim, uint32_t kenar,
                                             const JpegKodlayici& kodlayici) {
  const ResimBoyutu b = sigdirma_boyutu_hesapla(resim.genislik, resim.yukseklik, kenar);
  std::vector<uint8_t> rgb;
  if (b.genislik == resim.genislik && b.yukseklik == resim.yukseklik) {
    rgb = beyaza_yay(resim);
  } else {
    auto kucuk = resim_yeniden_ornekle(resim, b.genislik, b.yukseklik);
    if (!kucuk) return std::nullopt;
    rgb = beyaza_yay(*kucuk);
  }
  for (int kalite : SIGDIRMA_KALITELERI) {
    auto jpeg = kodlayici(rgb, b.genislik, b.yukseklik, kalite);
    if (jpeg && jpeg->size() <= SIGDIRMA_EN_COK_BAYT)
      return SigdirilmisResim{taban64_yaz(*jpeg), b.genislik, b.yukseklik};
  }
  return std::nullopt;
}

}  // namespace

ResimBoyutu sigdirma_boyutu_hesapla(uint32_t genislik, uint32_t yukseklik, uint32_t kenar) {
  const float olcek = std::min(1.0f, static_cast<float>(kenar) /
                                         static_cast<float>(std::max(genislik, yukseklik)));
  auto yuvarla = [olcek](uint32_t v) {
    const uint32_t n = tamsayiya_cevir<uint32_t>(std::round(static_cast<float>(v) * olcek));
    return n == 0 ? 1u : n;
  };
  return {yuvarla(genislik), yuvarla(yukseklik)};
}

Sonuc<SigdirilmisResim> resim_sigdir(const RgbaResim& resim, const JpegKodlayici& kodlayici) {
  const size_t adet = static_cast<size_t>(resim.genislik) * resim.yukseklik;
  if (adet == 0 || resim.pikseller.size() / 4 < adet) return Hata{"Resim boş"};
  try {
    for (uint32_t kenar = SIGDIRMA_ILK_KENAR;; kenar = kenar * 3 / 4) {
      if (auto s = kenarla_dene(resim, kenar, kodlayici)) return std::move(*s);
      if (kenar < SIGDIRMA_SON_KENAR) break;
    }
  } catch (const std::bad_alloc&) {
    // A picture this process cannot hold in memory cannot be fitted either.
  }
  return Hata{"Resim sığdırılamadı"};
}

Sonuc<SigdirilmisResim> resim_sigdir(const RgbaResim& resim) {
  return resim_sigdir(resim, jpeg_kodla);
}
