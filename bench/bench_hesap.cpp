// The user's wait in the sync password window, against the fake server on loopback: creating the
// keyring (two PBKDF2 derivations of 200000 rounds plus the vault work and two requests), opening
// it with the password (one derivation, three requests), and with the recovery code (one more
// derivation and the password rewrite).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "depo/depo.h"
#include "hesap/anahtarlik.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/sunucu.h"
#include "sahte_sunucu/sahte_sunucu.h"
#include "sunucu_ortami.h"

namespace {

// A store signed in as a fresh account, in a data folder of its own.
std::shared_ptr<Depo> depo_ac_oturumlu(const std::string& jeton, const std::string& ad) {
  const std::filesystem::path klasor = sunucu_ortami().klasor / ad;
  std::filesystem::create_directories(klasor / "notlar");
  auto d = depo_ac(klasor, acik_koruma());
  ayar_yaz(*d, "hesap_jeton", jeton);
  return d;
}

void BM_AnahtarlikKurulumu(benchmark::State& durum) {
  int n = 0;
  for (auto _ : durum) {
    durum.PauseTiming();
    std::string jeton =
        sunucu_ortami().sunucu.hesap_ac("kur" + std::to_string(n) + "@ornek.com");
    auto depo = depo_ac_oturumlu(jeton, "kur" + std::to_string(n++));
    durum.ResumeTiming();
    auto kod = anahtarlik_kur(*depo, "bench şifresi 123");
    if (!kod) durum.SkipWithError(kod.hata().c_str());
  }
}
BENCHMARK(BM_AnahtarlikKurulumu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void ac(benchmark::State& durum, bool kurtarma) {
  std::string jeton =
      sunucu_ortami().sunucu.hesap_ac(kurtarma ? "kod@ornek.com" : "sifre@ornek.com");
  auto kuran = depo_ac_oturumlu(jeton, kurtarma ? "kod-kuran" : "sifre-kuran");
  auto kod = anahtarlik_kur(*kuran, "bench şifresi 123");
  if (!kod) return durum.SkipWithError(kod.hata().c_str());
  auto depo = depo_ac_oturumlu(jeton, kurtarma ? "kod-acan" : "sifre-acan");
  for (auto _ : durum) {
    bool tamam = false;
    anahtarlik_ac_isi({"bench şifresi 123", *kod, depo, false, kurtarma,
                       [&](AnahtarlikIsiSonucu s) { tamam = s.tamam(); }});
    if (!tamam) durum.SkipWithError("açılamadı");
  }
  anahtarlik_durumu_sifirla();
}

void BM_SifreyleAcma(benchmark::State& durum) { ac(durum, false); }
BENCHMARK(BM_SifreyleAcma)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_KurtarmaKoduylaAcma(benchmark::State& durum) { ac(durum, true); }
BENCHMARK(BM_KurtarmaKoduylaAcma)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
