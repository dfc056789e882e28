// Progressive JPEG decoding against the bound on the work of its scans. Each case decodes one
// file once (resim_coz) and reports whether it was accepted; the time is to the picture, or to
// the refusal.
//   Gri_<w>x<h>_<script>     a grey photo-like picture under an encoder's scan script:
//                            basit (libjpeg's simple progression, 6 scans), on (10 scans with
//                            four AC bands), onbir (11), tekli (64 one-coefficient scans),
//                            cok_bit (successive approximation from bit 10: 22 scans, each
//                            coefficient coded 11 times), cok_tarama (452 scans: every AC
//                            coefficient on its own from bit 6)
//   Renkli_<w>x<h>_<script>  the same in colour (4:2:0), the script applied to every component
//   *_Aritmetik              arithmetic-coded instead of Huffman
//   Duz_8192x8192_*          scripts over a flat picture, as a small crafted file can ask
//                            them: the most block visits and the most codings that are taken,
//                            and the script of the most scans
//   Tekrar_<w>_<scans>       a flat arithmetic-coded (or Huffman, _Huffman) progressive grey
//                            picture whose last two scans are repeated to <scans> scans
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "cizici/resim_coz.h"

namespace {

using Betik = std::vector<jpeg_scan_info>;

jpeg_scan_info tarama(int bilesen, int ss, int se, int ah, int al) {
  jpeg_scan_info t{};
  t.comps_in_scan = 1, t.component_index[0] = bilesen;
  t.Ss = ss, t.Se = se, t.Ah = ah, t.Al = al;
  return t;
}

// DC scans code every component at once; AC scans one component each.
jpeg_scan_info dc_tarama(int bilesenler, int ah, int al) {
  jpeg_scan_info t = tarama(0, 0, 0, ah, al);
  t.comps_in_scan = bilesenler;
  for (int k = 0; k < bilesenler; ++k) t.component_index[k] = k;
  return t;
}

Betik betik_yap(const std::string& ad, int bilesenler) {
  Betik b;
  const auto ac = [&](int ss, int se, int ah, int al) {
    for (int k = 0; k < bilesenler; ++k) b.push_back(tarama(k, ss, se, ah, al));
  };
  if (ad == "on" || ad == "onbir") {
    b.push_back(dc_tarama(bilesenler, 0, 1));
    ac(1, 5, 0, 2), ac(6, 14, 0, 2), ac(15, 35, 0, 2), ac(36, 63, 0, 2);
    if (ad == "onbir") ac(1, 14, 2, 1), ac(15, 63, 2, 1);
    else ac(1, 63, 2, 1);
    b.push_back(dc_tarama(bilesenler, 1, 0));
    ac(1, 14, 1, 0), ac(15, 35, 1, 0), ac(36, 63, 1, 0);
  } else if (ad == "tekli") {
    b.push_back(dc_tarama(bilesenler, 0, 0));
    for (int k = 1; k < 64; ++k) ac(k, k, 0, 0);
  } else if (ad == "cok_bit") {
    b.push_back(dc_tarama(bilesenler, 0, 10));
    ac(1, 63, 0, 10);
    for (int bit = 10; bit > 0; --bit) b.push_back(dc_tarama(bilesenler, bit, bit - 1));
    for (int bit = 10; bit > 0; --bit) ac(1, 63, bit, bit - 1);
  } else if (ad == "cok_tarama") {
    b.push_back(dc_tarama(bilesenler, 0, 10));
    for (int bit = 10; bit > 0; --bit) b.push_back(dc_tarama(bilesenler, bit, bit - 1));
    for (int k = 1; k < 64; ++k) {
      ac(k, k, 0, 6);
      for (int bit = 6; bit > 0; --bit) ac(k, k, bit, bit - 1);
    }
  }
  return b;
}

// Smooth fields with fine grain, as a photograph; `duz` makes one flat grey instead.
std::vector<uint8_t> resim_yap(uint32_t w, uint32_t h, int bilesenler, bool duz) {
  std::vector<uint8_t> p(size_t{w} * h * bilesenler, 140);
  if (duz) return p;
  uint32_t t = 99;
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x)
      for (int k = 0; k < bilesenler; ++k) {
        t = t * 1664525u + 1013904223u;
        const double gren = ((t >> 8) / 16777216.0 - 0.5) * 24;
        const double v = 128 + 100 * std::sin((x + 37.0 * k) / 300.0) * std::cos(y / 250.0);
        p[(size_t{y} * w + x) * bilesenler + k] =
            static_cast<uint8_t>(std::clamp(v + gren, 0.0, 255.0));
      }
  return p;
}

// `betik` empty: libjpeg's simple progression.
std::string jpeg_yaz(uint32_t w, uint32_t h, int bilesenler, const Betik& betik, bool aritmetik,
                     bool duz) {
  const std::vector<uint8_t> pikseller = resim_yap(w, h, bilesenler, duz);
  jpeg_compress_struct c;
  jpeg_error_mgr hata;
  c.err = jpeg_std_error(&hata);
  jpeg_create_compress(&c);
  unsigned char* cikti = nullptr;
  unsigned long boy = 0;
  jpeg_mem_dest(&c, &cikti, &boy);
  c.image_width = w, c.image_height = h, c.input_components = bilesenler;
  c.in_color_space = bilesenler == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, duz ? 10 : 90, TRUE);
  c.arith_code = aritmetik;
  c.optimize_coding = !aritmetik;
  if (betik.empty()) {
    jpeg_simple_progression(&c);
  } else {
    c.scan_info = betik.data();
    c.num_scans = static_cast<int>(betik.size());
  }
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < h) {
    JSAMPROW s = const_cast<uint8_t*>(&pikseller[size_t{c.next_scanline} * w * bilesenler]);
    jpeg_write_scanlines(&c, &s, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::string s(reinterpret_cast<char*>(cikti), boy);
  std::free(cikti);
  return s;
}

// The last two scans (from the second last SOS marker to EOI) repeated up to `taramalar` scans.
std::string taramalari_tekrarla(const std::string& jpeg, int taramalar) {
  std::vector<size_t> sos;
  for (size_t i = jpeg.find("\xFF\xDA"); i != std::string::npos; i = jpeg.find("\xFF\xDA", i + 2))
    sos.push_back(i);
  const size_t eoi = jpeg.rfind("\xFF\xD9");
  const std::string cift = jpeg.substr(sos[sos.size() - 2], eoi - sos[sos.size() - 2]);
  std::string s = jpeg.substr(0, eoi);
  for (int n = static_cast<int>(sos.size()); n + 2 <= taramalar; n += 2) s += cift;
  return s + jpeg.substr(eoi);
}

void coz(benchmark::State& s, const std::string& veri) {
  bool kabul = false;
  for (auto _ : s) {
    auto r = resim_coz(veri);
    kabul = static_cast<bool>(r);
    benchmark::DoNotOptimize(r);
  }
  s.counters["kabul"] = kabul;
  s.counters["kB"] = static_cast<double>(veri.size()) / 1024;
}

void kaydet(const std::string& ad, uint32_t w, uint32_t h, int bilesenler, const std::string& betik,
            bool aritmetik, bool duz = false) {
  benchmark::RegisterBenchmark(ad.c_str(), [=](benchmark::State& s) {
    const std::string veri =
        jpeg_yaz(w, h, bilesenler, betik_yap(betik, bilesenler), aritmetik, duz);
    coz(s, veri);
  })->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
}

void tekrar_kaydet(uint32_t kenar, int taramalar, bool aritmetik) {
  const std::string ad = "Tekrar_" + std::to_string(kenar) + "_" + std::to_string(taramalar) +
                         (aritmetik ? "" : "_Huffman");
  benchmark::RegisterBenchmark(ad.c_str(), [=](benchmark::State& s) {
    coz(s, taramalari_tekrarla(jpeg_yaz(kenar, kenar, 1, {}, aritmetik, true), taramalar));
  })->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
  for (bool aritmetik : {false, true}) {
    const std::string son = aritmetik ? "_Aritmetik" : "";
    for (const char* betik : {"basit", "on", "onbir", "cok_bit"})
      kaydet(std::string("Gri_8000x6000_") + betik + son, 8000, 6000, 1, betik, aritmetik);
    kaydet("Gri_4000x3000_tekli" + son, 4000, 3000, 1, "tekli", aritmetik);
    kaydet("Gri_8000x6000_tekli" + son, 8000, 6000, 1, "tekli", aritmetik);
    kaydet("Gri_8000x6000_cok_tarama" + son, 8000, 6000, 1, "cok_tarama", aritmetik);
    for (const char* betik : {"basit", "on"})
      kaydet(std::string("Renkli_8000x6000_") + betik + son, 8000, 6000, 3, betik, aritmetik);
    kaydet("Renkli_4000x3000_tekli" + son, 4000, 3000, 3, "tekli", aritmetik);
  }
  // The most scans a script in order may have, over a flat picture: the most a small file asks.
  for (const char* betik : {"tekli", "cok_bit"})
    kaydet(std::string("Duz_8192x8192_") + betik + "_Aritmetik", 8192, 8192, 1, betik, true, true);
  kaydet("Duz_8192x8192_cok_tarama_Aritmetik", 8192, 8192, 1, "cok_tarama", true, true);
  kaydet("Duz_8192x8192_cok_tarama", 8192, 8192, 1, "cok_tarama", false, true);
  for (bool aritmetik : {true, false}) {
    tekrar_kaydet(8192, 13980, aritmetik);
    tekrar_kaydet(8192, 500, aritmetik);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
