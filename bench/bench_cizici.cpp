// Renderer benchmarks, each printed beside a baseline measured in the same run so the cost of
// our own code shows as a ratio:
//   NotResmi/<size>/<strokes>   ogeler_resme_ciz of a note of pen strokes (100 points each)
//   NotResmi_Sik/<size>/<n>     the same with points 0.25 units apart instead of 2 (a pen
//                               sampled fast while writing slowly): many points per pixel
//   Taban_Cokgen/<size>/<n>     cairo filling the same strokes' outline polygons, precomputed,
//                               into a pixmap of the same size: no item logic at all
//   ResimSigdir_4000x3000       decoding a 4000 x 3000 JPEG and fitting it (resim_coz +
//                               resim_sigdir)
//   Taban_JpegKucult            libjpeg decode + stb triangle resize to 1600 x 1200 + libjpeg
//                               encode at quality 85, called directly
//   ResimTepesi_8256x5504/<yol> the peak resident memory (tepe_MiB, above what the process held
//                               before) of a 45-megapixel camera JPEG fitted as a file or the
//                               clipboard is (yol 0: resim_coz + resim_sigdir), or drawn from a
//                               picture item's base64 text (yol 1: resim_metni_coz, the
//                               picture cache's decoder)
//   ResimTepesi_Serit           the same for a 16,000,000 x 1 strip fitted (resim_sigdir alone)
// <size> 2400 is the PNG export (longer side 2400), 400 the 400 x 300 thumbnail.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <map>
#include <vector>

#include <jpeglib.h>
// The baseline's resizer; the renderer has its own, so the implementation is compiled here.
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>

#include "cizici/kodlayicilar.h"
#include "cizici/not_resmi.h"
#include "cizici/resim_onbellegi.h"
#include "cizici/resim_coz.h"
#include "cizici/resim_sigdir.h"
#include "cizim/kalem_cevresi.h"
#include "cizim/sayi.h"
#include "model/oge_geometri.h"
#include "model/taban64.h"

namespace {

// [BOLUM] notes of pen strokes

uint32_t rastgele(uint32_t& t) { return t = t * 1664525u + 1013904223u; }
double birim(uint32_t& t) { return (rastgele(t) >> 8) / 16777216.0; }

// Strokes of 100 points `adim` units apart (about 2: handwriting) wandering over a 3000 x 4000
// page, with a pen's varying pressure (so every stroke is a filled outline with round ends).
std::vector<Oge> not_olustur(int adet, double adim) {
  std::vector<Oge> ogeler;
  ogeler.reserve(adet);
  uint32_t t = 12345;
  for (int i = 0; i < adet; ++i) {
    std::vector<float> p;
    double x = birim(t) * 3000, y = birim(t) * 4000, yon = birim(t) * 6.283;
    for (int k = 0; k < 100; ++k) {
      yon += (birim(t) - 0.5) * 0.4;
      x += adim * std::cos(yon), y += adim * std::sin(yon);
      p.insert(p.end(), {static_cast<float>(x), static_cast<float>(y),
                         static_cast<float>(0.3 + 0.6 * birim(t))});
    }
    char kimlik[16];
    std::snprintf(kimlik, sizeof kimlik, "k%08d", i);
    ogeler.push_back(oge_olustur(kimlik, OgeTuru::Kalem, 0xFF1E1E1E, 2.5f,
                                 nokta_listesi_olustur(std::move(p)), {}));
  }
  return ogeler;
}

const std::vector<Oge>& not_al(int adet, double adim = 2) {
  static std::map<std::pair<int, double>, std::vector<Oge>> notlar;
  auto& n = notlar[{adet, adim}];
  if (n.empty()) n = not_olustur(adet, adim);
  return n;
}

std::optional<SabitBoyut> sabit_boyut(int boyut) {
  if (boyut == 400) return SabitBoyut{400, 300};
  return std::nullopt;
}

void not_resmi_olc(benchmark::State& s, double adim) {
  const auto& ogeler = not_al(static_cast<int>(s.range(1)), adim);
  const auto boyut = static_cast<uint32_t>(s.range(0));
  for (auto _ : s) {
    auto r = ogeler_resme_ciz(ogeler, Zemin::DUZ, boyut, sabit_boyut(s.range(0)), false);
    benchmark::DoNotOptimize(r);
  }
  s.counters["nokta/s"] =
      benchmark::Counter(100.0 * s.range(1), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_NotResmi(benchmark::State& s) { not_resmi_olc(s, 2); }
void BM_NotResmi_Sik(benchmark::State& s) { not_resmi_olc(s, 0.25); }

// The pixel size and transform ogeler_resme_ciz uses for the note (no pattern: plain paper).
struct Yerlesim {
  int w, h;
  cairo_matrix_t m;
};

Yerlesim yerlesim_bul(const std::vector<Oge>& ogeler, int boyut) {
  Kutu k = sinirlar_al(ogeler[0]).dis_kutu;
  for (const Oge& o : ogeler) {
    const Kutu d = sinirlar_al(o).dis_kutu;
    k = {std::min(k.x0, d.x0), std::min(k.y0, d.y0), std::max(k.x1, d.x1), std::max(k.y1, d.y1)};
  }
  const double x0 = k.x0 - 24.0, y0 = k.y0 - 24.0, vx = k.x1 - k.x0 + 48.0, vy = k.y1 - k.y0 + 48.0;
  Yerlesim y{};
  if (boyut == 400) {
    y.w = 400, y.h = 300;
  } else {
    const double s0 = std::min({boyut / vx, boyut / vy, 2.5});
    y.w = tamsayiya_cevir<int>(vx * s0), y.h = tamsayiya_cevir<int>(vy * s0);
  }
  const double s = std::min({y.w / vx, y.h / vy, 2.5});
  cairo_matrix_init(&y.m, s, 0, 0, s, (y.w - vx * s) / 2 - x0 * s, (y.h - vy * s) / 2 - y0 * s);
  return y;
}

// Outline polygons of the same strokes, computed once outside the timing.
std::vector<std::vector<Nokta>> cokgenler_al(const std::vector<Oge>& ogeler) {
  std::vector<std::vector<Nokta>> c;
  for (const Oge& o : ogeler) {
    auto cevre = kalem_cevresi_hesapla(o.kalinlik, std::span<const float>(*o.noktalar));
    std::vector<Nokta> p = cevre->kenar_a;
    p.insert(p.end(), cevre->kenar_b.rbegin(), cevre->kenar_b.rend());
    c.push_back(std::move(p));
  }
  return c;
}

void BM_Taban_Cokgen(benchmark::State& s) {
  const auto& ogeler = not_al(static_cast<int>(s.range(1)));
  const auto cokgenler = cokgenler_al(ogeler);
  const Yerlesim y = yerlesim_bul(ogeler, static_cast<int>(s.range(0)));
  for (auto _ : s) {
    cairo_surface_t* yuzey = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, y.w, y.h);
    cairo_t* cr = cairo_create(yuzey);
    cairo_set_source_rgb(cr, 1, 0.99, 0.97);
    cairo_paint(cr);
    cairo_set_matrix(cr, &y.m);
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.12);
    for (const auto& c : cokgenler) {
      cairo_move_to(cr, c[0].x, c[0].y);
      for (size_t i = 1; i < c.size(); ++i) cairo_line_to(cr, c[i].x, c[i].y);
      cairo_close_path(cr);
      cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(yuzey);
  }
  s.counters["nokta/s"] =
      benchmark::Counter(100.0 * s.range(1), benchmark::Counter::kIsIterationInvariantRate);
}

void not_argumanlari(benchmark::internal::Benchmark* b) {
  for (int boyut : {2400, 400})
    for (int adet : {1000, 10000, 100000}) b->Args({boyut, adet});
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_NotResmi)->Apply(not_argumanlari);
BENCHMARK(BM_NotResmi_Sik)->Apply(not_argumanlari);
BENCHMARK(BM_Taban_Cokgen)->Apply(not_argumanlari);

// [BOLUM] fitting a 4000 x 3000 JPEG, and the memory of a 45-megapixel one

// A photo-like picture: smooth colour fields with fine grain, JPEG at quality 92.
std::string foto_jpeg(uint32_t w, uint32_t h) {
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  uint32_t t = 99;
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      const double gren = (birim(t) - 0.5) * 24;
      const double k[3] = {128 + 100 * std::sin(x / 300.0), 128 + 100 * std::cos(y / 250.0),
                           128 + 90 * std::sin((x + y) / 400.0)};
      for (int i = 0; i < 3; ++i)
        p[i] = tamsayiya_cevir<uint8_t>(std::clamp(k[i] + gren, 0.0, 255.0));
    }
  return *jpeg_kodla(rgb, w, h, 92);
}

const std::string& buyuk_jpeg() {
  static const std::string jpeg = foto_jpeg(4000, 3000);
  return jpeg;
}

void BM_ResimSigdir_4000x3000(benchmark::State& s) {
  const std::string& jpeg = buyuk_jpeg();
  size_t bayt = 0;
  for (auto _ : s) {
    auto r = resim_coz(jpeg);
    auto sonuc = resim_sigdir(*r);
    bayt = sonuc->gorsel.size();
    benchmark::DoNotOptimize(sonuc);
  }
  s.counters["base64_bayt"] = static_cast<double>(bayt);
}
BENCHMARK(BM_ResimSigdir_4000x3000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A field of /proc/self/status in KiB.
double durum_kib(const char* alan) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  char satir[256];
  double kib = 0;
  while (f && std::fgets(satir, sizeof satir, f))
    if (std::strncmp(satir, alan, std::strlen(alan)) == 0) kib = std::atof(satir + std::strlen(alan));
  if (f) std::fclose(f);
  return kib;
}

void BM_ResimTepesi_8256x5504(benchmark::State& s) {
  static const std::string jpeg = foto_jpeg(8256, 5504);
  static const std::string metin = taban64_yaz(jpeg);
  double tepe = 0;
  for (auto _ : s) {
    const double once = durum_kib("VmRSS:");
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {  // VmHWM starts again
      std::fputs("5", f);
      std::fclose(f);
    }
    if (s.range(0) == 0) {
      auto r = resim_coz(jpeg);
      auto sonuc = resim_sigdir(*r);
      benchmark::DoNotOptimize(sonuc);
    } else {
      auto r = resim_metni_coz(metin, nullptr);
      benchmark::DoNotOptimize(r);
    }
    tepe = std::max(tepe, (durum_kib("VmHWM:") - once) / 1024);
  }
  s.counters["tepe_MiB"] = tepe;
}
BENCHMARK(BM_ResimTepesi_8256x5504)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same for a strip of 16,000,000 x 1 pixels (64 MiB of them) fitted to 1600 x 1: what the
// fitting itself adds to the decoded pixels.
void BM_ResimTepesi_Serit(benchmark::State& s) {
  static const RgbaResim serit{16'000'000, 1, std::vector<uint8_t>(size_t{16'000'000} * 4, 200)};
  double tepe = 0;
  for (auto _ : s) {
    const double once = durum_kib("VmRSS:");
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
      std::fputs("5", f);
      std::fclose(f);
    }
    auto sonuc = resim_sigdir(serit);
    benchmark::DoNotOptimize(sonuc);
    tepe = std::max(tepe, (durum_kib("VmHWM:") - once) / 1024);
  }
  s.counters["tepe_MiB"] = tepe;
}
BENCHMARK(BM_ResimTepesi_Serit)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

struct JpegHatasi {
  jpeg_error_mgr m;
  std::jmp_buf j;
};

void BM_Taban_JpegKucult(benchmark::State& s) {
  const std::string& jpeg = buyuk_jpeg();
  for (auto _ : s) {
    jpeg_decompress_struct c;
    JpegHatasi hata;
    c.err = jpeg_std_error(&hata.m);
    jpeg_create_decompress(&c);
    jpeg_mem_src(&c, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
    jpeg_read_header(&c, TRUE);
    c.out_color_space = JCS_RGB;
    jpeg_start_decompress(&c);
    std::vector<uint8_t> rgb(static_cast<size_t>(c.output_width) * c.output_height * 3);
    while (c.output_scanline < c.output_height) {
      JSAMPROW p = &rgb[static_cast<size_t>(c.output_scanline) * c.output_width * 3];
      jpeg_read_scanlines(&c, &p, 1);
    }
    jpeg_finish_decompress(&c);
    const int w = static_cast<int>(c.output_width), h = static_cast<int>(c.output_height);
    jpeg_destroy_decompress(&c);
    std::vector<uint8_t> kucuk(1600 * 1200 * 3);
    stbir_resize_uint8_generic(rgb.data(), w, h, w * 3, kucuk.data(), 1600, 1200, 1600 * 3, 3,
                               STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP,
                               STBIR_FILTER_TRIANGLE, STBIR_COLORSPACE_LINEAR, nullptr);
    auto sonuc = jpeg_kodla(kucuk, 1600, 1200, 85);
    benchmark::DoNotOptimize(sonuc);
  }
}
BENCHMARK(BM_Taban_JpegKucult)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
