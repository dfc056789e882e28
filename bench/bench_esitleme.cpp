// The full sync of a notebook of 1,000 notes of 100 pen strokes each against the fake server on
// loopback: the first sync of a computer whose notes were never synced (each note gets a private
// room, the keyring is written, every stroke is pushed), the sync right after it, and a sync with
// nothing changed. Each reports its time, the time per note and the requests it sent, in total
// and by operation, so the cost per note is known.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "belge/belge.h"
#include "belge/belge_dosyasi.h"
#include "depo/depo.h"
#include "depo/not_listesi.h"
#include "hesap/anahtarlik.h"
#include "hesap/anahtarlik_durumu.h"
#include "model/kimlik.h"
#include "ortak/oda_gecisi.h"
#include "ortak/tam_esitleme.h"
#include "sunucu_ortami.h"

namespace {

constexpr int NOT_SAYISI = 1000;
constexpr int OGE_SAYISI = 100;

// A computer signed in to a fresh account with its keyring open and `not_sayisi` local notes of
// `oge_sayisi` strokes each, none synced: no rooms, every stroke in its note's dirty set.
std::shared_ptr<Depo> defter_hazirla(const std::string& ad, int not_sayisi, int oge_sayisi) {
  const std::string jeton = sunucu_ortami().sunucu.hesap_ac(ad + "@ornek.com");
  std::filesystem::create_directories(sunucu_ortami().klasor / ad / "notlar");
  auto depo = depo_ac(sunucu_ortami().klasor / ad, acik_koruma());
  ayar_yaz(*depo, "hesap_jeton", jeton);
  if (!anahtarlik_kur(*depo, "bench şifresi 123")) return nullptr;
  const int64_t simdi = simdi_ms();
  std::vector<NotKaydi> liste;
  for (int i = 0; i < not_sayisi; ++i) {
    NotKaydi k;
    k.kimlik = kimlik_uret();
    k.baslik = "Not " + std::to_string(i);
    k.olusturma = k.guncelleme = k.ust_veri_zamani = simdi;
    Belge b;
    for (int j = 0; j < oge_sayisi; ++j) oge_uygula(b, cizgi_olustur(50, static_cast<float>(j)));
    if (belge_dosyasi_yaz(depo->klasor, k.kimlik, belge_json_yaz(b))) return nullptr;
    liste.push_back(std::move(k));
  }
  std::lock_guard kilit(depo->not_kilidi);
  not_listesi_kaydet(*depo, liste);
  return depo;
}

// Requests of the last sync by operation, added up over the iterations.
struct IstekSayaci {
  std::map<std::string, double> islem;
  double toplam = 0;
  double sure_ms = 0;  // of the syncs alone

  void ekle(const std::vector<IstekKaydi>& kayitlar) {
    for (const IstekKaydi& k : kayitlar) {
      islem[k.hedef] += 1;
      toplam += 1;
    }
  }
  // Averages per sync, and the time per note.
  void yaz(benchmark::State& durum) const {
    const double n = static_cast<double>(durum.iterations());
    if (n == 0) return;
    durum.counters["istek"] = toplam / n;
    for (const auto& [ad, sayi] : islem) durum.counters["istek_" + ad] = sayi / n;
    durum.counters["not_basina_ms"] = sure_ms / n / NOT_SAYISI;
  }
};

// One timed sync with its requests counted; false (and the benchmark skipped) when it failed.
bool olcerek_esitle(benchmark::State& durum, Depo& depo, IstekSayaci& sayac) {
  durum.PauseTiming();
  sunucu_ortami().sunucu.kayitlari_sil();
  durum.ResumeTiming();
  const auto once = std::chrono::steady_clock::now();
  auto sonuc = notlar_esitle(depo);
  const std::chrono::duration<double, std::milli> sure = std::chrono::steady_clock::now() - once;
  sayac.sure_ms += sure.count();
  durum.PauseTiming();
  sayac.ekle(sunucu_ortami().sunucu.kayitlar());
  durum.ResumeTiming();
  if (!sonuc) durum.SkipWithError(sonuc.hata().c_str());
  return sonuc.tamam();
}

// A fresh notebook on a fresh computer for every sync measured, after `onceki` syncs not timed.
void taze_defterde_esitle(benchmark::State& durum, const std::string& ad, int onceki) {
  IstekSayaci sayac;
  int n = 0;
  for (auto _ : durum) {
    durum.PauseTiming();
    auto depo = defter_hazirla(ad + std::to_string(n++), NOT_SAYISI, OGE_SAYISI);
    if (!depo) return durum.SkipWithError("defter hazırlanamadı");
    for (int i = 0; i < onceki; ++i) {
      if (!notlar_esitle(*depo)) return durum.SkipWithError("önceki eşitleme olmadı");
    }
    durum.ResumeTiming();
    if (!olcerek_esitle(durum, *depo, sayac)) return;
  }
  sayac.yaz(durum);
  anahtarlik_durumu_sifirla();
}

// A notebook synced twice: nothing is left to push or pull, here or elsewhere.
std::shared_ptr<Depo> esitlenmis_defter(const std::string& ad) {
  auto depo = defter_hazirla(ad, NOT_SAYISI, OGE_SAYISI);
  for (int i = 0; depo && i < 2; ++i) {
    if (!notlar_esitle(*depo)) return nullptr;
  }
  return depo;
}

void BM_IlkEsitleme(benchmark::State& durum) { taze_defterde_esitle(durum, "ilk", 0); }
BENCHMARK(BM_IlkEsitleme)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The sync that follows the first one on the same computer.
void BM_IlktenSonrakiEsitleme(benchmark::State& durum) {
  taze_defterde_esitle(durum, "ikinci", 1);
}
BENCHMARK(BM_IlktenSonrakiEsitleme)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Nothing changed here or elsewhere since the last syncs: the steady state of the periodic sync.
void BM_DegisiklikYokkenEsitleme(benchmark::State& durum) {
  auto depo = esitlenmis_defter("sabit");
  if (!depo) return durum.SkipWithError("defter hazırlanamadı");
  IstekSayaci sayac;
  for (auto _ : durum) {
    if (!olcerek_esitle(durum, *depo, sayac)) return;
  }
  sayac.yaz(durum);
  anahtarlik_durumu_sifirla();
}
BENCHMARK(BM_DegisiklikYokkenEsitleme)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

// The room pass alone in the same steady state: the part of the sync above that is not the
// keyring pass and the merge.
void BM_DegisiklikYokkenOdaGecisi(benchmark::State& durum) {
  auto depo = esitlenmis_defter("gecis");
  if (!depo) return durum.SkipWithError("defter hazırlanamadı");
  for (auto _ : durum) {
    if (!odalar_esitle(*depo)) return durum.SkipWithError("oda geçişi olmadı");
  }
  anahtarlik_durumu_sifirla();
}
BENCHMARK(BM_DegisiklikYokkenOdaGecisi)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
