// The full sync of a notebook of 1,000 notes of 100 pen strokes each (and of 10,000 notes of 10)
// against servers on loopback: the first sync of a computer whose notes were never synced (each
// note gets a private room, the keyring is written, every stroke is pushed), the sync right after
// it, and a sync with nothing changed. Each reports its time, the time per note and the requests
// it sent, in total and by operation, so the cost per note is known.
//
// The first sync is measured beside its floor, the least work it cannot skip, taken in the same
// run on the same notebook: the same strokes (already in memory), each note written as text once
// and each stroke's payload cut from that text (no JSON value per stroke), compressed and sealed
// with a fresh room key per note as the sync does, the same batches and number of requests (their
// bodies written as text), each note's file written once, and one flush of the folder at the end.
// Both send their room requests to a server that answers them at once (hizli_sunucu.h), so
// neither pays for a server's handling of the pushes; the sync's account requests go on to the
// fake server. It prints the wall times "esitleme_ms", "taban_ms" and their ratio "oran", and the
// process CPU times (all threads, the servers' included, alike on both sides) "esitleme_cpu_ms",
// "taban_cpu_ms" and their ratio "cpu_orani".
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <fstream>
#include <span>
#include <utility>

#include "belge/belge.h"
#include "belge/belge_dosyasi.h"
#include "depo/depo.h"
#include "depo/dosya.h"
#include "depo/not_listesi.h"
#include "hesap/anahtarlik.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/hesap_api.h"
#include "hesap/istek.h"
#include "model/kimlik.h"
#include "ortak/giden_parti.h"
#include "ortak/oda_api.h"
#include "ortak/oda_gecisi.h"
#include "ortak/oda_ogeleri.h"
#include "ortak/tam_esitleme.h"
#include "hizli_sunucu.h"
#include "sifre/oda_anahtari.h"
#include "sunucu_ortami.h"

namespace {

constexpr int NOT_SAYISI = 1000;
constexpr int OGE_SAYISI = 100;

using Sure = std::chrono::duration<double, std::milli>;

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
    // Plain writes: the notebook is set up, not measured, and 10,000 flushed writes take minutes.
    std::ofstream(depo->klasor / (k.kimlik + ".json"), std::ios::binary) << belge_json_yaz(b);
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
  double sure_ms = 0;       // of the syncs alone
  double cpu_ms = 0;        // process CPU time of the syncs
  double taban_ms = 0;      // of the floor, when measured
  double taban_cpu_ms = 0;  // process CPU time of the floor
  int not_sayisi = NOT_SAYISI;

  void ekle(const std::vector<IstekKaydi>& kayitlar) {
    for (const IstekKaydi& k : kayitlar) {
      islem[k.hedef] += 1;
      toplam += 1;
    }
  }
  void ekle(const std::map<std::string, double>& islemler) {
    for (const auto& [ad, sayi] : islemler) {
      islem[ad] += sayi;
      toplam += sayi;
    }
  }
  // Averages per sync, and the time per note.
  void yaz(benchmark::State& durum) const {
    const double n = static_cast<double>(durum.iterations());
    if (n == 0) return;
    durum.counters["istek"] = toplam / n;
    for (const auto& [ad, sayi] : islem) durum.counters["istek_" + ad] = sayi / n;
    durum.counters["not_basina_ms"] = sure_ms / n / not_sayisi;
    if (taban_ms > 0) {
      durum.counters["esitleme_ms"] = sure_ms / n;
      durum.counters["taban_ms"] = taban_ms / n;
      durum.counters["oran"] = sure_ms / taban_ms;
    }
    if (taban_cpu_ms > 0) {
      durum.counters["esitleme_cpu_ms"] = cpu_ms / n;
      durum.counters["taban_cpu_ms"] = taban_cpu_ms / n;
      durum.counters["cpu_orani"] = cpu_ms / taban_cpu_ms;
    }
  }
};

// The quick server of this program, relaying the account API to the fake server.
HizliSunucu& hizli_sunucu() {
  static HizliSunucu s(sunucu_ortami().sunucu.port());
  return s;
}

// The program's requests go to `adres` while this lives, then to the fake server again.
struct SunucuSecimi {
  explicit SunucuSecimi(const std::string& adres) {
    ::setenv(TEST_SUNUCU_DEGISKENI, adres.c_str(), 1);
  }
  ~SunucuSecimi() {
    ::setenv(TEST_SUNUCU_DEGISKENI, sunucu_ortami().sunucu.adres().c_str(), 1);
  }
  SunucuSecimi(const SunucuSecimi&) = delete;
  SunucuSecimi& operator=(const SunucuSecimi&) = delete;
};

// The notes of `depo` with their strokes as the first sync leaves their files (nothing dirty),
// read before the floor is timed: the floor starts from the strokes in memory.
std::vector<std::pair<std::string, Belge>> belgeleri_oku(Depo& depo) {
  std::vector<std::pair<std::string, Belge>> belgeler;
  for (const NotKaydi& k : not_listesi_yukle(depo)) {
    Belge b = belge_yukle(depo.klasor, k.kimlik);
    b.kirli.clear();
    belgeler.emplace_back(k.kimlik, std::move(b));
  }
  return belgeler;
}

// One note's strokes sealed with a fresh room's key, each from its text in the note's text
// written once (`metin`), and sent in the "gonder" batches the room pass makes, each request's
// body written as text.
bool partilerle_gonder(const Belge& b, const BelgeMetni& metin, const std::string& jeton) {
  const OdaAnahtari oda = oda_anahtari_uret();
  std::vector<MuhurluOge> girisler;
  std::vector<size_t> uzunluklar;
  girisler.reserve(b.ogeler.size());
  uzunluklar.reserve(b.ogeler.size());
  size_t sira = 0;
  for (const auto& [kimlik, oge] : b.ogeler) {
    girisler.push_back(oda_ogesi_muhurle(oda, oge, metin.oge_metni(sira++)));
    uzunluklar.push_back(girisler.back().d.size());
  }
  for (size_t bas = 0; bas < girisler.size();) {
    const size_t adet = parti_boyu(std::span(uzunluklar).subspan(bas));
    const std::string govde =
        gonder_govdesi_yaz(oda, jeton, std::span<const MuhurluOge>(girisler).subspan(bas, adet));
    auto yanit = json_metni_gonder(oda_api_adresi(), govde, std::chrono::seconds(30));
    if (!yanit || !basari_durumu_mu(yanit->durum)) return false;
    bas += adet;
  }
  return true;
}

// Wall and process CPU time (ms) of one measured run. The CPU time is that of the whole process,
// every thread: the quick server's threads taking the requests and the fake server's answering
// the account requests count too, alike for the sync and its floor.
struct Olcum {
  double duvar = 0;
  double cpu = 0;
};

double islemci_ms() {
  struct timespec t {};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Starts both clocks; olc() gives the times since.
struct Kronometre {
  std::chrono::steady_clock::time_point duvar = std::chrono::steady_clock::now();
  double cpu = islemci_ms();
  Olcum olc() const {
    return {Sure(std::chrono::steady_clock::now() - duvar).count(), islemci_ms() - cpu};
  }
};

// The least work of a first sync of `belgeler` (see the top of this file): each note written as
// text once, its items sealed from their texts in it and pushed, the text written into `taslak`
// without a folder flush, `diger_istek` further requests for those of the sync that are not
// pushes, and one flush of the folder. With the requests sent to the quick server. Absent when a
// step failed.
std::optional<Olcum> taban_olc(const std::vector<std::pair<std::string, Belge>>& belgeler,
                               const std::string& jeton, const std::filesystem::path& taslak,
                               size_t diger_istek) {
  std::filesystem::create_directories(taslak);
  const Kronometre kronometre;
  for (const auto& [kimlik, b] : belgeler) {
    const BelgeMetni metin = belge_metni_yaz(b);
    if (!partilerle_gonder(b, metin, jeton)) return std::nullopt;
    if (dosya_guvenli_yaz(taslak / (kimlik + ".json"), metin.metin, KlasorEsitleme::Sonra))
      return std::nullopt;
  }
  for (size_t i = 0; i < diger_istek; ++i) {
    if (!json_metni_gonder(oda_api_adresi(), R"({"islem":"taban"})", std::chrono::seconds(30)))
      return std::nullopt;
  }
  if (klasoru_esitle(taslak)) return std::nullopt;
  return kronometre.olc();
}

// One timed sync with its requests counted, those that reached the fake server and those the
// quick server answered; false (and the benchmark skipped) when it failed.
bool olcerek_esitle(benchmark::State& durum, Depo& depo, IstekSayaci& sayac) {
  durum.PauseTiming();
  sunucu_ortami().sunucu.kayitlari_sil();
  (void)hizli_sunucu().islemleri_al();
  durum.ResumeTiming();
  const Kronometre kronometre;
  auto sonuc = notlar_esitle(depo);
  const Olcum olcum = kronometre.olc();
  sayac.sure_ms += olcum.duvar;
  sayac.cpu_ms += olcum.cpu;
  durum.PauseTiming();
  sayac.ekle(sunucu_ortami().sunucu.kayitlar());
  sayac.ekle(hizli_sunucu().islemleri_al());
  durum.ResumeTiming();
  if (!sonuc) durum.SkipWithError(sonuc.hata().c_str());
  return sonuc.tamam();
}

// The first sync of a fresh notebook with its requests to the quick server, then its floor on the
// same notes with as many requests; false when either failed.
bool ilk_esitlemeyi_tabanla_olc(benchmark::State& durum, Depo& depo, const std::string& defter,
                                IstekSayaci& sayac) {
  durum.PauseTiming();
  const auto belgeler = belgeleri_oku(depo);
  const SunucuSecimi hizli(hizli_sunucu().adres());
  const double gonderim_once = sayac.islem["gonder"];
  const double toplam_once = sayac.toplam;
  durum.ResumeTiming();
  if (!olcerek_esitle(durum, depo, sayac)) return false;
  durum.PauseTiming();
  const auto diger = static_cast<size_t>((sayac.toplam - toplam_once) -
                                         (sayac.islem["gonder"] - gonderim_once));
  const std::optional<Olcum> taban = taban_olc(belgeler, *ayar_metni_oku(depo, "hesap_jeton"),
                                               sunucu_ortami().klasor / (defter + "-taban"), diger);
  (void)hizli_sunucu().islemleri_al();
  durum.ResumeTiming();
  if (!taban) {
    durum.SkipWithError("taban ölçülemedi");
    return false;
  }
  sayac.taban_ms += taban->duvar;
  sayac.taban_cpu_ms += taban->cpu;
  return true;
}

// A fresh notebook of `not_sayisi` notes of `oge_sayisi` strokes on a fresh computer for every
// sync measured, after `onceki` syncs not timed. The first sync (`onceki` 0) is measured beside
// its floor.
void taze_defterde_esitle(benchmark::State& durum, const std::string& ad, int onceki,
                          int not_sayisi, int oge_sayisi) {
  IstekSayaci sayac;
  sayac.not_sayisi = not_sayisi;
  int n = 0;
  for (auto _ : durum) {
    durum.PauseTiming();
    const std::string defter = ad + std::to_string(n++);
    auto depo = defter_hazirla(defter, not_sayisi, oge_sayisi);
    if (!depo) return durum.SkipWithError("defter hazırlanamadı");
    for (int i = 0; i < onceki; ++i) {
      if (!notlar_esitle(*depo)) return durum.SkipWithError("önceki eşitleme olmadı");
    }
    durum.ResumeTiming();
    const bool oldu = onceki == 0 ? ilk_esitlemeyi_tabanla_olc(durum, *depo, defter, sayac)
                                  : olcerek_esitle(durum, *depo, sayac);
    if (!oldu) return;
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

// Time per note of the 1,000-note first sync of this run, for the 10,000-note run to compare with.
double bin_notun_not_basina_ms = 0;

void BM_IlkEsitleme(benchmark::State& durum) {
  const int not_sayisi = static_cast<int>(durum.range(0));
  taze_defterde_esitle(durum, "ilk" + std::to_string(not_sayisi) + "-", 0, not_sayisi,
                       static_cast<int>(durum.range(1)));
  const double not_basina = durum.counters["not_basina_ms"];
  if (not_sayisi == NOT_SAYISI) bin_notun_not_basina_ms = not_basina;
  if (not_sayisi != NOT_SAYISI && bin_notun_not_basina_ms > 0)
    durum.counters["bin_nota_gore"] = not_basina / bin_notun_not_basina_ms;
}
BENCHMARK(BM_IlkEsitleme)
    ->Args({NOT_SAYISI, OGE_SAYISI})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
// Linear growth: 10 times the notes, a tenth of the strokes each. Once: its notebook alone takes
// minutes to sync on a slow disk.
BENCHMARK(BM_IlkEsitleme)
    ->Args({10 * NOT_SAYISI, OGE_SAYISI / 10})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The sync that follows the first one on the same computer.
void BM_IlktenSonrakiEsitleme(benchmark::State& durum) {
  taze_defterde_esitle(durum, "ikinci", 1, NOT_SAYISI, OGE_SAYISI);
}
BENCHMARK(BM_IlktenSonrakiEsitleme)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The requests a sync with nothing new sends all the same ("anahtarlik_al", "seqler" with every
// room, "davetler"), sent alone: the floor of such a sync, its round trips on loopback.
double degismeyen_taban_olc(Depo& depo) {
  nlohmann::json odalar = nlohmann::json::array();
  for (const NotKaydi& k : not_listesi_yukle(depo)) {
    if (k.oda) odalar.push_back(*k.oda);
  }
  const auto once = std::chrono::steady_clock::now();
  if (!hesap_api_cagir(depo, "anahtarlik_al", nlohmann::json::object()) ||
      !hesap_api_cagir(depo, "seqler", nlohmann::json{{"odalar", std::move(odalar)}}) ||
      !hesap_api_cagir(depo, "davetler", nlohmann::json::object()))
    return -1;
  return Sure(std::chrono::steady_clock::now() - once).count();
}

// Nothing changed here or elsewhere since the last syncs: the steady state of the periodic sync.
void BM_DegisiklikYokkenEsitleme(benchmark::State& durum) {
  auto depo = esitlenmis_defter("sabit");
  if (!depo) return durum.SkipWithError("defter hazırlanamadı");
  IstekSayaci sayac;
  for (auto _ : durum) {
    durum.PauseTiming();
    const double taban = degismeyen_taban_olc(*depo);
    if (taban < 0) return durum.SkipWithError("taban ölçülemedi");
    sayac.taban_ms += taban;
    durum.ResumeTiming();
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
