// Loading and saving a large note (10,000 pen strokes of 100 points each) beside a plain nlohmann
// parse and dump of the same bytes. The ratios printed at the end are the overhead of our note
// reader (item validation, building the document) and writer (rounding, item objects).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "belge/belge_dosyasi.h"
#include "depo/dosya.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int CIZGI_SAYISI = 10000;
constexpr int NOKTA_SAYISI = 100;
const char* const NOT_KIMLIGI = "0lq2x9k0benchmrk";

// Strokes with fractional coordinates and pressures, as a real pen gives them.
Belge buyuk_belge() {
  Belge b;
  for (int i = 0; i < CIZGI_SAYISI; ++i) {
    std::vector<float> p;
    p.reserve(3 * NOKTA_SAYISI);
    for (int j = 0; j < NOKTA_SAYISI; ++j) {
      p.push_back(100.0f + static_cast<float>(i % 97) * 3.37f + static_cast<float>(j) * 1.13f);
      p.push_back(50.0f + static_cast<float>(i / 97) * 7.91f + static_cast<float>(j % 13) * 0.71f);
      p.push_back(0.25f + static_cast<float>(j % 7) * 0.11f);
    }
    std::string kimlik = std::to_string(i);
    kimlik.insert(0, 16 - kimlik.size(), '0');
    oge_uygula(b, oge_olustur(kimlik, OgeTuru::Kalem, 0xFF1E1E1E, 2.5f,
                              nokta_listesi_olustur(std::move(p)), ""));
  }
  return b;
}

struct Ortam {
  fs::path klasor;
  Belge belge;
  std::string metin;
  json agac;

  Ortam() {
    std::string sablon = (fs::temp_directory_path() / "velmor-bench-XXXXXX").string();
    klasor = ::mkdtemp(sablon.data());
    belge = buyuk_belge();
    metin = belge_json_yaz(belge);
    agac = json::parse(metin);
    belge_dosyasi_yaz(klasor, NOT_KIMLIGI, metin);
  }
  ~Ortam() { fs::remove_all(klasor); }
};

// Built once, before the first benchmark runs (see main).
Ortam& ortam() {
  static Ortam o;
  return o;
}

void yukle_belge(benchmark::State& s) {
  for (auto _ : s) benchmark::DoNotOptimize(belge_yukle(ortam().klasor, NOT_KIMLIGI));
  s.SetBytesProcessed(s.iterations() * static_cast<int64_t>(ortam().metin.size()));
}

// The same file read and parsed into a JSON tree, nothing more.
void yukle_nlohmann(benchmark::State& s) {
  const fs::path yol = ortam().klasor / (std::string(NOT_KIMLIGI) + ".json");
  for (auto _ : s) benchmark::DoNotOptimize(json::parse(*dosya_oku(yol).veri));
  s.SetBytesProcessed(s.iterations() * static_cast<int64_t>(ortam().metin.size()));
}

void yaz_belge(benchmark::State& s) {
  for (auto _ : s) benchmark::DoNotOptimize(belge_json_yaz(ortam().belge));
  s.SetBytesProcessed(s.iterations() * static_cast<int64_t>(ortam().metin.size()));
}

// A dump of the tree parsed from the same bytes.
void yaz_nlohmann(benchmark::State& s) {
  for (auto _ : s) benchmark::DoNotOptimize(ortam().agac.dump());
  s.SetBytesProcessed(s.iterations() * static_cast<int64_t>(ortam().metin.size()));
}

// The whole save as the editor does it: text, then the atomic, flushed write.
void kaydet_belge(benchmark::State& s) {
  for (auto _ : s) {
    benchmark::DoNotOptimize(
        belge_dosyasi_yaz(ortam().klasor, NOT_KIMLIGI, belge_json_yaz(ortam().belge)));
  }
  s.SetBytesProcessed(s.iterations() * static_cast<int64_t>(ortam().metin.size()));
}

BENCHMARK(yukle_belge)->Name("yukle/belge")->Unit(benchmark::kMillisecond);
BENCHMARK(yukle_nlohmann)->Name("yukle/nlohmann")->Unit(benchmark::kMillisecond);
BENCHMARK(yaz_belge)->Name("yaz/belge")->Unit(benchmark::kMillisecond);
BENCHMARK(yaz_nlohmann)->Name("yaz/nlohmann")->Unit(benchmark::kMillisecond);
BENCHMARK(kaydet_belge)->Name("kaydet/belge")->Unit(benchmark::kMillisecond);

// The console report plus, at the end, our time over nlohmann's for loading and for writing.
class OranRaporcusu : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& kosular) override {
    ConsoleReporter::ReportRuns(kosular);
    // One time per benchmark: the run itself, or the median when repetitions are asked for.
    for (const Run& k : kosular) {
      if (k.run_type == Run::RT_Iteration || k.aggregate_name == "median") {
        sureler_[k.run_name.str()] = k.GetAdjustedRealTime();
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("note of %d strokes x %d points, %zu bytes\n", CIZGI_SAYISI, NOKTA_SAYISI,
                ortam().metin.size());
    for (const char* islem : {"yukle", "yaz"}) {
      const std::string a = std::string(islem) + "/belge", b = std::string(islem) + "/nlohmann";
      if (sureler_.count(a) && sureler_.count(b) && sureler_[b] > 0) {
        std::printf("%-6s belge / nlohmann = %.2f\n", islem, sureler_[a] / sureler_[b]);
      }
    }
  }

 private:
  std::map<std::string, double> sureler_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ortam();  // built before any timing starts
  OranRaporcusu raporcu;
  benchmark::RunSpecifiedBenchmarks(&raporcu);
  benchmark::Shutdown();
  return 0;
}
