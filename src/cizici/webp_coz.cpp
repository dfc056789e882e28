// WebP through libwebp: a still picture with its one-shot decoder, the first frame of an
// animation through its demuxer, each into a buffer of our own.
#include <webp/decode.h>
#include <webp/demux.h>

#include "cizici/cozucu_ic.h"

namespace {

// A lossy (VP8) key frame codes the prediction modes of every 16 x 16 macroblock with fixed
// probabilities that cost at least about 3 bits per macroblock together; we ask one bit, so a
// byte of data gives at most 8 macroblocks. Lossless (VP8L) data has no such floor: a prefix
// code of a single symbol takes no bits, and 34 bytes make a genuine 8192 x 8192 flat picture.
constexpr uint64_t VP8_BLOK_PER_BAYT = 8;

bool webp_verisi_yeterli(const WebPBitstreamFeatures& f, size_t bayt) {
  if (f.format != 1) return true;  // 1: lossy; lossless or mixed have no floor
  const uint64_t bloklar = (uint64_t(f.width) + 15) / 16 * ((uint64_t(f.height) + 15) / 16);
  return bloklar <= uint64_t{bayt} * VP8_BLOK_PER_BAYT;
}

struct DemuxKapatici {
  WebPDemuxer* d;
  ~DemuxKapatici() { WebPDemuxDelete(d); }
};

struct KareKapatici {
  WebPIterator* k;
  ~KareKapatici() { WebPDemuxReleaseIterator(k); }
};

// The first frame of an animation placed on its canvas, which starts transparent (the background
// colour of the file is only a hint), as an animated GIF's first frame is. The first frame has
// nothing below it, so blending it changes nothing; later frames are never decoded. The canvas
// size has been checked by the caller.
CozumSonucu ilk_kareyi_coz(std::span<const uint8_t> veri, uint32_t genislik, uint32_t yukseklik) {
  const WebPData d{veri.data(), veri.size()};
  WebPDemuxer* demux = WebPDemux(&d);  // a truncated or malformed file gives none
  if (!demux) return Hata{ResimHatasi::Acilamadi};
  DemuxKapatici demux_kapatici{demux};
  if (WebPDemuxGetI(demux, WEBP_FF_CANVAS_WIDTH) != genislik ||
      WebPDemuxGetI(demux, WEBP_FF_CANVAS_HEIGHT) != yukseklik)
    return Hata{ResimHatasi::Acilamadi};
  WebPIterator kare;
  if (!WebPDemuxGetFrame(demux, 1, &kare)) return Hata{ResimHatasi::Acilamadi};
  KareKapatici kare_kapatici{&kare};
  WebPBitstreamFeatures f;
  if (WebPGetFeatures(kare.fragment.bytes, kare.fragment.size, &f) != VP8_STATUS_OK ||
      f.width <= 0 || f.height <= 0 || !webp_verisi_yeterli(f, kare.fragment.size))
    return Hata{ResimHatasi::Acilamadi};
  const uint64_t x = static_cast<uint64_t>(kare.x_offset), y = static_cast<uint64_t>(kare.y_offset);
  if (kare.x_offset < 0 || kare.y_offset < 0 || x + uint64_t(f.width) > genislik ||
      y + uint64_t(f.height) > yukseklik)
    return Hata{ResimHatasi::Acilamadi};
  RgbaResim sonuc{genislik, yukseklik, {}};
  const size_t satir = static_cast<size_t>(genislik) * 4;
  sonuc.pikseller.assign(satir * yukseklik, 0);
  const size_t bas = static_cast<size_t>(y) * satir + static_cast<size_t>(x) * 4;
  if (!WebPDecodeRGBAInto(kare.fragment.bytes, kare.fragment.size, sonuc.pikseller.data() + bas,
                          sonuc.pikseller.size() - bas, static_cast<int>(satir)))
    return Hata{ResimHatasi::Acilamadi};
  return sonuc;
}

}  // namespace

CozumSonucu webp_coz(std::span<const uint8_t> veri, uint64_t en_cok_bayt) {
  WebPBitstreamFeatures f;
  if (WebPGetFeatures(veri.data(), veri.size(), &f) != VP8_STATUS_OK)
    return Hata{ResimHatasi::BaslikOkunamadi};
  const int genislik = f.width, yukseklik = f.height;  // the canvas of an animation
  if (genislik <= 0 || yukseklik <= 0) return Hata{ResimHatasi::BaslikOkunamadi};
  if (auto h = boyut_denetle(static_cast<uint32_t>(genislik), static_cast<uint32_t>(yukseklik),
                             en_cok_bayt))
    return Hata{*h};
  if (f.has_animation)
    return ilk_kareyi_coz(veri, static_cast<uint32_t>(genislik), static_cast<uint32_t>(yukseklik));
  if (!webp_verisi_yeterli(f, veri.size())) return Hata{ResimHatasi::Acilamadi};
  RgbaResim sonuc;
  sonuc.genislik = static_cast<uint32_t>(genislik);
  sonuc.yukseklik = static_cast<uint32_t>(yukseklik);
  const size_t satir = static_cast<size_t>(sonuc.genislik) * 4;
  sonuc.pikseller.resize(satir * sonuc.yukseklik);
  if (!WebPDecodeRGBAInto(veri.data(), veri.size(), sonuc.pikseller.data(),
                          sonuc.pikseller.size(), static_cast<int>(satir)))
    return Hata{ResimHatasi::Acilamadi};
  return sonuc;
}
