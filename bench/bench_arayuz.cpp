// The stand-in swap of the text fields (YerTutucuEslemesi) on texts of N distinct characters
// beyond U+FFFF, no ImGui frame:
//   Eslesme_Gizle/<N>      a new swap of the text: what a field that is not active does each
//                          frame, and what the field does when it is activated
//   Eslesme_Yapistir/<N>   a field whose N stand-ins all left its text (Ctrl+A) takes a paste of
//                          N other characters: they get the stand-ins let go
//   Eslesme_Ac/<N>         reading the field's buffer back after an edit
#include <benchmark/benchmark.h>

#include <string>

#include "arayuz/metin_girisi.h"
#include "destek/farkli_karakterler.h"

namespace {

void Eslesme_Gizle(benchmark::State& durum) {
  const std::string metin = farkli_karakterler(0x1F000, static_cast<size_t>(durum.range(0)));
  for (auto _ : durum) {
    YerTutucuEslemesi e;
    benchmark::DoNotOptimize(e.gizle(metin));
  }
}

void Eslesme_Yapistir(benchmark::State& durum) {
  const auto n = static_cast<size_t>(durum.range(0));
  const std::string eski = farkli_karakterler(0x1F000, n);
  const std::string yeni = farkli_karakterler(0x20000, n);
  for (auto _ : durum) {
    durum.PauseTiming();
    YerTutucuEslemesi e;
    e.gizle(eski);
    durum.ResumeTiming();
    e.birak_disinda({});
    benchmark::DoNotOptimize(e.tamamini_gizle(yeni));
  }
}

void Eslesme_Ac(benchmark::State& durum) {
  YerTutucuEslemesi e;
  const std::string tampon =
      e.gizle(farkli_karakterler(0x1F000, static_cast<size_t>(durum.range(0)))).metin;
  for (auto _ : durum) benchmark::DoNotOptimize(e.ac(tampon));
}

}  // namespace

BENCHMARK(Eslesme_Gizle)->Arg(2000)->Arg(6000)->Unit(benchmark::kMillisecond);
BENCHMARK(Eslesme_Yapistir)->Arg(2000)->Arg(3200)->Unit(benchmark::kMillisecond);
BENCHMARK(Eslesme_Ac)->Arg(2000)->Arg(6000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
