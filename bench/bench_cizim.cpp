// The pen outline per point. Each size runs three times: our outline computation over an item's
// float points, once into a fresh outline per call (kalem_cevresi_hesapla, as the renderer calls
// it for a stroke it has not cached) and once into an outline kept across calls
// (kalem_cevresi_doldur, for the stroke being drawn, rebuilt every frame); and as the baseline
// cairo filling the same outline polygon, precomputed, with no item logic. The table at the end
// gives ns per point (flat from 1k to 60k points when the cost is linear) and the outline's cost
// in units of the fill it feeds.
// A fresh outline of more than a few thousand points is dominated by glibc handing the freed
// edges back to the kernel and the next call faulting them in again (see kalem_cevresi.h); how
// much that costs depends on the machine's page-fault cost, not on the outline.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "cizim/kalem_cevresi.h"

namespace {

constexpr int YUZEY = 512;  // pixels; every stroke fits inside

// A wavy stroke across the surface with pressure changing along it, n points.
std::vector<float> ornek_cizgi(int n) {
  std::vector<float> p;
  p.reserve(size_t(n) * 3);
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / std::max(n - 1, 1);
    p.push_back(float(16 + t * (YUZEY - 32)));
    p.push_back(float(YUZEY / 2 + 180 * std::sin(t * 12)));
    p.push_back(float(0.5 + 0.45 * std::sin(t * 31)));
  }
  return p;
}

void BM_KalemCevresi(benchmark::State& durum) {
  const std::vector<float> p = ornek_cizgi(int(durum.range(0)));
  for (auto _ : durum) {
    auto cevre = kalem_cevresi_hesapla(6.0, std::span<const float>(p));
    benchmark::DoNotOptimize(cevre);
  }
  durum.SetItemsProcessed(durum.iterations() * durum.range(0));
}

void BM_KalemCevresiDoldur(benchmark::State& durum) {
  const std::vector<float> p = ornek_cizgi(int(durum.range(0)));
  KalemCevresi cevre;
  for (auto _ : durum) {
    benchmark::DoNotOptimize(kalem_cevresi_doldur(cevre, 6.0, std::span<const float>(p)));
    benchmark::DoNotOptimize(cevre.kenar_a.data());
  }
  durum.SetItemsProcessed(durum.iterations() * durum.range(0));
}

void BM_Taban_CairoDolgu(benchmark::State& durum) {
  const std::vector<float> p = ornek_cizgi(int(durum.range(0)));
  const KalemCevresi c = *kalem_cevresi_hesapla(6.0, std::span<const float>(p));
  cairo_surface_t* yuzey = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, YUZEY, YUZEY);
  cairo_t* cr = cairo_create(yuzey);
  cairo_set_source_rgba(cr, 0.1, 0.1, 0.1, 1);
  for (auto _ : durum) {
    cairo_move_to(cr, c.kenar_a[0].x, c.kenar_a[0].y);
    for (size_t i = 1; i < c.kenar_a.size(); ++i) cairo_line_to(cr, c.kenar_a[i].x, c.kenar_a[i].y);
    for (size_t i = c.kenar_b.size(); i-- > 0;) cairo_line_to(cr, c.kenar_b[i].x, c.kenar_b[i].y);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  cairo_surface_flush(yuzey);
  benchmark::DoNotOptimize(cairo_image_surface_get_data(yuzey));
  cairo_destroy(cr);
  cairo_surface_destroy(yuzey);
  durum.SetItemsProcessed(durum.iterations() * durum.range(0));
}

constexpr int BOYUTLAR[] = {10, 100, 1000, 10000, 60000};

void boyutlar(benchmark::internal::Benchmark* b) {
  for (const int n : BOYUTLAR) b->Arg(n);
}

BENCHMARK(BM_KalemCevresi)->Apply(boyutlar);
BENCHMARK(BM_KalemCevresiDoldur)->Apply(boyutlar);
BENCHMARK(BM_Taban_CairoDolgu)->Apply(boyutlar);

// Prints as usual and keeps each run's time per iteration for the ratios.
class OranYazici : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> sureler;  // benchmark name -> real time per iteration, ns

  void ReportRuns(const std::vector<Run>& kosular) override {
    ConsoleReporter::ReportRuns(kosular);
    for (const Run& k : kosular) {
      if (k.run_type == Run::RT_Iteration && !k.error_occurred)
        sureler[k.benchmark_name()] = k.real_accumulated_time * 1e9 / double(k.iterations);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  OranYazici yazici;
  benchmark::RunSpecifiedBenchmarks(&yazici);
  const auto sure = [&](const char* ad, int n) {
    const auto it = yazici.sureler.find(std::string(ad) + "/" + std::to_string(n));
    return it == yazici.sureler.end() ? NAN : it->second;
  };
  std::printf("\n%8s %18s %18s %14s %12s\n", "noktalar", "yeni cevre ns/nk", "dolan cevre ns/nk",
              "dolgu ns/nk", "dolan/dolgu");
  for (const int n : BOYUTLAR) {
    const double a = sure("BM_KalemCevresi", n), d = sure("BM_KalemCevresiDoldur", n);
    const double b = sure("BM_Taban_CairoDolgu", n);
    std::printf("%8d %18.2f %18.2f %14.2f %12.3f\n", n, a / n, d / n, b / n, d / b);
  }
  benchmark::Shutdown();
}
