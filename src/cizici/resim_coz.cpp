#include "cizici/resim_coz.h"

#include <cstring>
#include <new>

#include "cizici/cozucu_ic.h"

namespace {

bool basi_esit(std::span<const uint8_t> veri, const char* imza, size_t konum = 0) {
  const size_t n = std::strlen(imza);
  return veri.size() >= konum + n && std::memcmp(veri.data() + konum, imza, n) == 0;
}

}  // namespace

ResimBicimi resim_bicimi_bul(std::span<const uint8_t> veri) {
  if (basi_esit(veri, "\x89PNG\r\n\x1a\n")) return ResimBicimi::Png;
  if (basi_esit(veri, "\xFF\xD8\xFF")) return ResimBicimi::Jpeg;
  if (basi_esit(veri, "RIFF") && basi_esit(veri, "WEBP", 8)) return ResimBicimi::Webp;
  if (basi_esit(veri, "GIF87a") || basi_esit(veri, "GIF89a")) return ResimBicimi::Gif;
  if (basi_esit(veri, "BM")) return ResimBicimi::Bmp;
  return ResimBicimi::Bilinmiyor;
}

Sonuc<RgbaResim, ResimHatasi> resim_coz(std::span<const uint8_t> veri, uint64_t en_cok_bayt,
                                         const VazgecmeIsareti* vazgecildi) {
  // A buffer the limit allowed can still be too much for this process; that is not a crash.
  try {
    if (vazgecildi_mi(vazgecildi)) return Hata{ResimHatasi::Vazgecildi};
    switch (resim_bicimi_bul(veri)) {
      case ResimBicimi::Png: return png_coz(veri, en_cok_bayt);
      case ResimBicimi::Jpeg: return jpeg_coz(veri, en_cok_bayt, vazgecildi);
      case ResimBicimi::Webp: return webp_coz(veri, en_cok_bayt);
      case ResimBicimi::Gif: return gif_coz(veri, en_cok_bayt, vazgecildi);
      case ResimBicimi::Bmp: return bmp_coz(veri, en_cok_bayt);
      case ResimBicimi::Bilinmiyor: break;
    }
  } catch (const std::bad_alloc&) {
    return Hata{ResimHatasi::Acilamadi};
  }
  return Hata{ResimHatasi::Taninmadi};
}

Sonuc<RgbaResim, ResimHatasi> resim_coz(std::string_view veri, uint64_t en_cok_bayt,
                                         const VazgecmeIsareti* vazgecildi) {
  return resim_coz(std::span(reinterpret_cast<const uint8_t*>(veri.data()), veri.size()),
                   en_cok_bayt, vazgecildi);
}
