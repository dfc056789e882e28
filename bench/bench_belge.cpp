// Loading and saving large notes (10,000 and 100,000 pen strokes of 100 points each) beside a
// plain nlohmann parse and dump of the same bytes, and the JSON gate on numbers out of range. The
// ratios printed at the end are our time over nlohmann's for each size, beside both times: the load
// ratio includes item validation and building the document; the write ratio's goal, at most 1.00,
// is printed with it.
//
// Each load also reports, as counters, the peak resident memory the load added (tepe_MB) and the
// resident memory the loaded document keeps (belge_MB), both measured from /proc/self/status; the
// peak is reset before each load by writing 5 to /proc/self/clear_refs. For a whole-process figure
// run one load case alone, e.g.
//   /usr/bin/time -v bench_belge --benchmark_filter='yukle/belge/100000'
// The note files are written item by item, so making them never holds a whole note's text.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "belge/belge_dosyasi.h"
#include "depo/dosya.h"
#include "model/json_metni.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int NOKTA_SAYISI = 100;
const char* const NOT_KIMLIGI = "0lq2x9k0benchmrk";

// Stroke i with fractional coordinates and pressures, as a real pen gives them.
Oge cizgi(int i) {
  std::vector<float> p;
  p.reserve(3 * NOKTA_SAYISI);
  for (int j = 0; j < NOKTA_SAYISI; ++j) {
    p.push_back(100.0f + static_cast<float>(i % 97) * 3.37f + static_cast<float>(j) * 1.13f);
    p.push_back(50.0f + static_cast<float>(i / 97) * 7.91f + static_cast<float>(j % 13) * 0.71f);
    p.push_back(0.25f + static_cast<float>(j % 7) * 0.11f);
  }
  std::string kimlik = std::to_string(i);
  kimlik.insert(0, 16 - kimlik.size(), '0');
  Oge o = oge_olustur(kimlik, OgeTuru::Kalem, 0xFF1E1E1E, 2.5f,
                      nokta_listesi_olustur(std::move(p)), "");
  o.surum = 1 + i % 5;
  o.kura = i * 7919;
  return o;
}

Belge buyuk_belge(int cizgi_sayisi) {
  Belge b;
  for (int i = 0; i < cizgi_sayisi; ++i) b.ogeler.emplace(cizgi(i).kimlik, cizgi(i));
  return b;
}

// The note file of buyuk_belge(n) in the form belge_json_yaz gives, one item at a time.
size_t not_dosyasi_yaz(const fs::path& yol, int cizgi_sayisi) {
  std::ofstream f(yol, std::ios::binary);
  f << R"({"kirli":[],"ogeler":[)";
  for (int i = 0; i < cizgi_sayisi; ++i) f << (i ? "," : "") << oge_json_yaz(cizgi(i)).dump();
  f << R"(],"seq":0})";
  return static_cast<size_t>(f.tellp());
}

struct Ortam {
  fs::path klasor;
  int cizgi_sayisi;
  size_t boyut;  // bytes of the note file
  std::unique_ptr<Belge> belge;  // made on first use: only the writing benchmarks need it
  std::optional<json> agac;

  explicit Ortam(int n) : cizgi_sayisi(n) {
    std::string sablon = (fs::temp_directory_path() / "velmor-bench-XXXXXX").string();
    klasor = ::mkdtemp(sablon.data());
    boyut = not_dosyasi_yaz(dosya(), n);
  }
  ~Ortam() { fs::remove_all(klasor); }
  fs::path dosya() const { return klasor / (std::string(NOT_KIMLIGI) + ".json"); }
  const Belge& belge_al() {
    if (!belge) belge = std::make_unique<Belge>(buyuk_belge(cizgi_sayisi));
    return *belge;
  }
  const json& agac_al() {
    if (!agac) agac = json::parse(*dosya_oku(dosya()).veri);
    return *agac;
  }
};

Ortam& ortam(int n) {
  static std::map<int, std::unique_ptr<Ortam>> ortamlar;
  auto& o = ortamlar[n];
  if (!o) o = std::make_unique<Ortam>(n);
  return *o;
}

// [BOLUM] resident memory

// A field of /proc/self/status ("VmRSS", "VmHWM") in MB.
double durum_mb(const char* alan) {
  std::ifstream f("/proc/self/status");
  std::string satir;
  const std::string onek = std::string(alan) + ":";
  while (std::getline(f, satir)) {
    if (satir.rfind(onek, 0) == 0) return std::stod(satir.substr(onek.size())) / 1024.0;
  }
  return 0;
}

void tepeyi_sifirla() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Runs `yukle` once outside the timing and records what it added to the resident memory: at its
// peak, what the process still holds with the value loaded (kalan_MB: freed memory the allocator
// kept included) and what the loaded value itself holds (belge_MB, after malloc_trim).
template <typename F>
void bellek_olc(benchmark::State& s, F yukle) {
  malloc_trim(0);
  const double once = durum_mb("VmRSS");
  tepeyi_sifirla();
  {
    auto sonuc = yukle();
    benchmark::DoNotOptimize(sonuc);
    s.counters["kalan_MB"] = durum_mb("VmRSS") - once;
    malloc_trim(0);
    s.counters["belge_MB"] = durum_mb("VmRSS") - once;
  }
  s.counters["tepe_MB"] = durum_mb("VmHWM") - once;
  malloc_trim(0);
}

// [BOLUM] benchmarks

void yukle_belge(benchmark::State& s) {
  Ortam& o = ortam(static_cast<int>(s.range(0)));
  for (auto _ : s) benchmark::DoNotOptimize(belge_yukle(o.klasor, NOT_KIMLIGI));
  bellek_olc(s, [&] { return belge_yukle(o.klasor, NOT_KIMLIGI); });
  s.SetBytesProcessed(s.iterations() * static_cast<int64_t>(o.boyut));
}

// The same file read and parsed into a JSON tree, nothing more.
void yukle_nlohmann(benchmark::State& s) {
  Ortam& o = ortam(static_cast<int>(s.range(0)));
  for (auto _ : s) benchmark::DoNotOptimize(json::parse(*dosya_oku(o.dosya()).veri));
  bellek_olc(s, [&] { return json::parse(*dosya_oku(o.dosya()).veri); });
  s.SetBytesProcessed(s.iterations() * static_cast<int64_t>(o.boyut));
}

// What a finished worker leaves resident after it loaded the note and dropped it, as a thumbnail
// job does: kalan_MB as the thread ends, kirpilmis_MB after malloc_trim(0), the call the
// thumbnail job ends with.
void yukle_is_parcacigi(benchmark::State& s) {
  Ortam& o = ortam(static_cast<int>(s.range(0)));
  for (auto _ : s) {
    malloc_trim(0);
    const double once = durum_mb("VmRSS");
    std::thread([&] { benchmark::DoNotOptimize(belge_yukle(o.klasor, NOT_KIMLIGI)); }).join();
    s.counters["kalan_MB"] = durum_mb("VmRSS") - once;
    malloc_trim(0);
    s.counters["kirpilmis_MB"] = durum_mb("VmRSS") - once;
  }
}

void yaz_belge(benchmark::State& s) {
  Ortam& o = ortam(static_cast<int>(s.range(0)));
  const Belge& b = o.belge_al();
  for (auto _ : s) benchmark::DoNotOptimize(belge_json_yaz(b));
  bellek_olc(s, [&] { return belge_json_yaz(b); });
  s.SetBytesProcessed(s.iterations() * static_cast<int64_t>(o.boyut));
}

// A dump of the tree parsed from the same bytes.
void yaz_nlohmann(benchmark::State& s) {
  Ortam& o = ortam(static_cast<int>(s.range(0)));
  const json& agac = o.agac_al();
  for (auto _ : s) benchmark::DoNotOptimize(agac.dump());
  s.SetBytesProcessed(s.iterations() * static_cast<int64_t>(o.boyut));
}

// The whole save as the editor does it: text, then the atomic, flushed write.
void kaydet_belge(benchmark::State& s) {
  Ortam& o = ortam(static_cast<int>(s.range(0)));
  const Belge& b = o.belge_al();
  for (auto _ : s) benchmark::DoNotOptimize(belge_dosyasi_yaz(o.klasor, NOT_KIMLIGI, belge_json_yaz(b)));
  s.SetBytesProcessed(s.iterations() * static_cast<int64_t>(o.boyut));
}

// The shared JSON gate on a text of numbers beyond a double's range, 8 MB (the inflate cap of one
// received payload) or the given size in bytes: "[1e400,-2E+999,...]". Every such number makes
// the gate take its slower path, which rewrites them as +-1e308 before parsing again.
void kapi_tasan_sayilar(benchmark::State& s) {
  const size_t boyut = static_cast<size_t>(s.range(0));
  std::string metin = "[";
  while (metin.size() < boyut) metin += "1e400,-2E+999,";
  metin += "0]";
  for (auto _ : s) benchmark::DoNotOptimize(json_metni_ayristir(metin));
  s.SetBytesProcessed(s.iterations() * static_cast<int64_t>(metin.size()));
}

// The loads side by side per size, so their ratio comes from one run.
BENCHMARK(yukle_belge)->Name("yukle/belge")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(yukle_nlohmann)->Name("yukle/nlohmann")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(yukle_is_parcacigi)->Name("yukle/is_parcacigi")->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(yaz_belge)->Name("yaz/belge")->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(yaz_nlohmann)->Name("yaz/nlohmann")->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(kaydet_belge)->Name("kaydet/belge")->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(kapi_tasan_sayilar)->Name("kapi/tasan_sayilar")->Arg(400'000)->Arg(8'000'000)->Unit(
    benchmark::kMillisecond);

// The console report plus, at the end, our time over nlohmann's for loading and for writing,
// with both times, and the most that ratio may be where a goal sets it.
class OranRaporcusu : public benchmark::ConsoleReporter {
 public:
  // Writing a note file takes no longer than nlohmann's dump of the same document.
  static const char* hedef(const std::string& islem) {
    return islem == "yaz" ? " (goal: at most 1.00)" : "";
  }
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
    for (const char* islem : {"yukle", "yaz"}) {
      for (const int n : {10000, 100000}) {
        const std::string son = "/" + std::to_string(n);
        const std::string a = std::string(islem) + "/belge" + son;
        const std::string b = std::string(islem) + "/nlohmann" + son;
        if (sureler_.count(a) && sureler_.count(b) && sureler_[b] > 0) {
          std::printf("%-6s %6d strokes x %d points (%zu bytes): belge %.1f ms, nlohmann %.1f ms, "
                      "belge / nlohmann = %.2f%s\n",
                      islem, n, NOKTA_SAYISI, ortam(n).boyut, sureler_[a], sureler_[b],
                      sureler_[a] / sureler_[b], hedef(islem));
        }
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
  OranRaporcusu raporcu;
  benchmark::RunSpecifiedBenchmarks(&raporcu);
  benchmark::Shutdown();
  return 0;
}
