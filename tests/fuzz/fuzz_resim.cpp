// Harnesses of the picture decoders: the format sniffing entry that note files, peers, files and
// the clipboard all go through, each decoder on its own (so the fuzzer needs no signature to reach
// it), and the clipboard's bare DIB.
#include "cizici/cozucu_ic.h"
#include "cizici/resim_coz.h"
#include "hasatlar.h"

namespace {

// The harnesses' own limit, half the program's: a picture at the limit, with what its decoder
// holds besides, stays within the fuzzer's 500 MB.
constexpr uint64_t FUZZ_EN_COK_BAYT = RESIM_EN_COK_BAYT / 2;

// A decoded picture is within the limit and holds exactly its pixels.
void sonucu_denetle(const Sonuc<RgbaResim, ResimHatasi>& sonuc) {
  if (!sonuc) return;
  const RgbaResim& r = *sonuc;
  fuzz_denetle(r.genislik > 0 && r.yukseklik > 0, "boş resim başarı sayıldı");
  fuzz_denetle(uint64_t{r.genislik} * r.yukseklik * 4 <= FUZZ_EN_COK_BAYT,
               "sınırı aşan resim açıldı");
  fuzz_denetle(r.pikseller.size() == uint64_t{r.genislik} * r.yukseklik * 4,
               "piksel dizisi resmin boyuna uymuyor");
}

}  // namespace

void fuzz_resim(FuzzGirdisi veri) {
  (void)resim_bicimi_bul(veri);
  sonucu_denetle(resim_coz(veri, FUZZ_EN_COK_BAYT));
  sonucu_denetle(dib_coz(veri, FUZZ_EN_COK_BAYT));
}

void fuzz_png(FuzzGirdisi veri) { sonucu_denetle(png_coz(veri, FUZZ_EN_COK_BAYT)); }
void fuzz_jpeg(FuzzGirdisi veri) { sonucu_denetle(jpeg_coz(veri, FUZZ_EN_COK_BAYT)); }
void fuzz_webp(FuzzGirdisi veri) { sonucu_denetle(webp_coz(veri, FUZZ_EN_COK_BAYT)); }
void fuzz_gif(FuzzGirdisi veri) { sonucu_denetle(gif_coz(veri, FUZZ_EN_COK_BAYT)); }

void fuzz_bmp(FuzzGirdisi veri) {
  sonucu_denetle(bmp_coz(veri, FUZZ_EN_COK_BAYT));
  sonucu_denetle(dib_coz(veri, FUZZ_EN_COK_BAYT));
}
