// GIF through giflib: the first frame only, placed on the logical screen, which starts
// transparent. Records are read one by one so later frames are never decoded.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "cizici/cozucu_ic.h"

namespace {

// An LZW code is at least 2 bits and stands for at most 4096 pixels (a string grows by one pixel
// per table entry, and the table holds 4096), so a byte of data gives at most 16384 pixels. The
// screen, which is what gets allocated, is held to that: the screen of a real GIF is its frames'
// size, and one that dwarfs its data by more is a damaged or hostile header.
constexpr uint64_t LZW_PIKSEL_PER_BAYT = 16384;

struct GifKaynagi {
  std::span<const uint8_t> veri;
  size_t konum = 0;
};

int gif_oku(GifFileType* g, GifByteType* hedef, int istenen) {
  auto* k = static_cast<GifKaynagi*>(g->UserData);
  const size_t n = std::min(static_cast<size_t>(std::max(istenen, 0)), k->veri.size() - k->konum);
  std::memcpy(hedef, k->veri.data() + k->konum, n);
  k->konum += n;
  return static_cast<int>(n);
}

struct GifKapatici {
  GifFileType* g;
  ~GifKapatici() {
    int hata = 0;
    DGifCloseFile(g, &hata);
  }
};

// Skips an extension, noting the transparent colour of a graphics control block.
bool uzantiyi_oku(GifFileType* g, int& saydam) {
  int kod = 0;
  GifByteType* parca = nullptr;
  if (DGifGetExtension(g, &kod, &parca) == GIF_ERROR) return false;
  if (kod == GRAPHICS_EXT_FUNC_CODE && parca) {
    GraphicsControlBlock gcb;
    if (DGifExtensionToGCB(parca[0], parca + 1, &gcb) == GIF_OK) saydam = gcb.TransparentColor;
  }
  while (parca)
    if (DGifGetExtensionNext(g, &parca) == GIF_ERROR) return false;
  return true;
}

// Decodes the frame just described by DGifGetImageDesc onto the screen-sized picture; Vazgecildi
// once `vazgecildi` is set between two rows.
std::optional<ResimHatasi> kareyi_oku(GifFileType* g, int saydam, RgbaResim& r,
                                      const VazgecmeIsareti* vazgecildi) {
  const GifImageDesc& d = g->Image;
  const ColorMapObject* renkler = d.ColorMap ? d.ColorMap : g->SColorMap;
  if (!renkler || d.Width <= 0 || d.Height <= 0) return ResimHatasi::Acilamadi;
  std::vector<GifPixelType> satir(static_cast<size_t>(d.Width));
  static constexpr int BAS[] = {0, 4, 2, 1}, ADIM[] = {8, 8, 4, 2};
  const int gecis_sayisi = d.Interlace ? 4 : 1;
  for (int gecis = 0; gecis < gecis_sayisi; ++gecis) {
    const int bas = d.Interlace ? BAS[gecis] : 0, adim = d.Interlace ? ADIM[gecis] : 1;
    for (int y = bas; y < d.Height; y += adim) {
      if (vazgecildi_mi(vazgecildi)) return ResimHatasi::Vazgecildi;
      if (DGifGetLine(g, satir.data(), d.Width) == GIF_ERROR) return ResimHatasi::Acilamadi;
      const int64_t ey = int64_t{d.Top} + y;
      if (ey < 0 || ey >= r.yukseklik) continue;
      for (int x = 0; x < d.Width; ++x) {
        const int64_t ex = int64_t{d.Left} + x;
        const int i = satir[x];
        if (ex < 0 || ex >= r.genislik || i == saydam || i >= renkler->ColorCount) continue;
        const size_t konum = static_cast<size_t>(ey) * r.genislik + static_cast<size_t>(ex);
        uint8_t* p = &r.pikseller[konum * 4];
        p[0] = renkler->Colors[i].Red;
        p[1] = renkler->Colors[i].Green;
        p[2] = renkler->Colors[i].Blue;
        p[3] = 255;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

CozumSonucu gif_coz(std::span<const uint8_t> veri, uint64_t en_cok_bayt,
                    const VazgecmeIsareti* vazgecildi) {
  GifKaynagi kaynak{veri};
  int hata = 0;
  GifFileType* g = DGifOpen(&kaynak, gif_oku, &hata);
  if (!g) return Hata{ResimHatasi::BaslikOkunamadi};
  GifKapatici kapatici{g};
  if (g->SWidth < 0 || g->SHeight < 0) return Hata{ResimHatasi::BaslikOkunamadi};
  if (auto h = boyut_denetle(static_cast<uint32_t>(g->SWidth), static_cast<uint32_t>(g->SHeight),
                             en_cok_bayt))
    return Hata{*h};
  if (uint64_t(g->SWidth) * uint64_t(g->SHeight) > veri.size() * LZW_PIKSEL_PER_BAYT)
    return Hata{ResimHatasi::Acilamadi};
  RgbaResim r;
  r.genislik = static_cast<uint32_t>(g->SWidth);
  r.yukseklik = static_cast<uint32_t>(g->SHeight);
  r.pikseller.assign(static_cast<size_t>(r.genislik) * r.yukseklik * 4, 0);
  int saydam = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType tur;
    if (DGifGetRecordType(g, &tur) == GIF_ERROR) return Hata{ResimHatasi::Acilamadi};
    if (tur == EXTENSION_RECORD_TYPE) {
      if (!uzantiyi_oku(g, saydam)) return Hata{ResimHatasi::Acilamadi};
    } else if (tur == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(g) == GIF_ERROR) return Hata{ResimHatasi::Acilamadi};
      // A frame is decoded whole even where it leaves the screen: bound it like the screen, in
      // its sides and in what its data can code.
      const uint64_t kw = uint64_t(std::max(g->Image.Width, 0));
      const uint64_t kh = uint64_t(std::max(g->Image.Height, 0));
      if (boyut_denetle(kw, kh, en_cok_bayt) || kw * kh > veri.size() * LZW_PIKSEL_PER_BAYT)
        return Hata{ResimHatasi::Acilamadi};
      if (auto h = kareyi_oku(g, saydam, r, vazgecildi)) return Hata{*h};
      return r;
    } else {
      return Hata{ResimHatasi::Acilamadi};  // the trailer before any frame, or garbage
    }
  }
}
