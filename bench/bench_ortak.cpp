// Live drawing together, against the fake server's WebSocket channel on loopback, with the
// production waits of the collaboration client:
// - the round trip of one pen stroke between two live clients in one process: from the stroke
//   entering the sender's document (and its dirty set) to its being merged into the receiver's;
// - the catch-up of a client joining a room that holds 10,000 items: from the start of its
//   collaboration thread to the last item merged into its document, beside its floor (opening
//   and inflating the same items);
// - what messages made to cost the receiver cost it: a live message with megabytes of zeros as its
//   item list, a flooding member's cursors sealed around megabytes, one cursor replayed under
//   124,000 person ids (with the cursors kept), a page of 400 strokes that inflate to 100 MB from a
//   server that ignores "en_cok".
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "belge/belge.h"
#include "depo/depo.h"
#include "hesap/istek.h"
#include "model/oge.h"
#include "ortak/oda_ogeleri.h"
#include "ortak/ortak_baglanti.h"
#include "ortak/ortak_durum.h"
#include "ortak/oturum_mesaji.h"
#include "sifre/oda_anahtari.h"
#include "sunucu_ortami.h"

namespace {

using Saat = std::chrono::steady_clock;

// Counts the repaint requests of one participant: the collaboration thread asks for one after
// every merge, so a waiter wakes exactly when the document may have changed.
struct Yenileme {
  std::mutex kilit;
  std::condition_variable haber;
  uint64_t sayac = 0;
};

// One live client: its state, its repaint counter and its collaboration thread.
struct Katilimci {
  std::shared_ptr<OrtakDurum> o = std::make_shared<OrtakDurum>();
  std::shared_ptr<Yenileme> yenileme = std::make_shared<Yenileme>();
  std::thread is;

  Katilimci(const OdaAnahtari& oda, const std::string& kisi) {
    std::filesystem::create_directories(sunucu_ortami().klasor / kisi / "notlar");
    o->oda_anahtari = oda;
    o->kisi = kisi;
    o->ad = kisi.substr(0, 4);
    o->belge = std::make_shared<PaylasilanBelge>();
    o->depo = depo_ac(sunucu_ortami().klasor / kisi);
    o->arayuz = [y = yenileme] {
      std::lock_guard kilit(y->kilit);
      ++y->sayac;
      y->haber.notify_all();
    };
  }
  void baslat() { is = std::thread(ortak_baglanti_yurut, o); }
  ~Katilimci() {
    ortak_durdur(*o);
    if (is.joinable()) is.join();
  }

  // Waits until `kosul` holds for the document (checked under its lock after every repaint
  // request) or 30 s pass.
  template <typename Kosul>
  bool bekle(Kosul kosul) {
    const auto son = Saat::now() + std::chrono::seconds(30);
    std::unique_lock k(yenileme->kilit);
    for (;;) {
      const uint64_t gorulen = yenileme->sayac;
      k.unlock();
      {
        std::lock_guard belge_kilidi(o->belge->kilit);
        if (kosul(o->belge->belge)) return true;
      }
      k.lock();
      if (!yenileme->haber.wait_until(k, son, [&] { return yenileme->sayac != gorulen; })) {
        return false;
      }
    }
  }
};

// Both see each other present: both sessions are up.
bool ikisi_de_bagli(Katilimci& a, Katilimci& b) {
  const auto son = Saat::now() + std::chrono::seconds(30);
  while (Saat::now() < son) {
    if (durum_blogu_oku(*a.o).digerleri == 1 && durum_blogu_oku(*b.o).digerleri == 1) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

double yuzdelik(std::vector<double> v, double oran) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(oran * static_cast<double>(v.size())))];
}

// Counters in milliseconds: the best round trip (the cost of the way itself, with no wait for the
// sender's next pass), the median, the 95th percentile and the worst.
void sureleri_yaz(benchmark::State& durum, const std::vector<double>& ms) {
  if (ms.empty()) return;
  durum.counters["en_kisa_ms"] = *std::min_element(ms.begin(), ms.end());
  durum.counters["p50_ms"] = yuzdelik(ms, 0.5);
  durum.counters["p95_ms"] = yuzdelik(ms, 0.95);
  durum.counters["en_uzun_ms"] = *std::max_element(ms.begin(), ms.end());
}

void BM_CizgiGidisDonusu(benchmark::State& durum) {
  const OdaAnahtari oda = oda_anahtari_uret();
  sunucu_ortami().sunucu.oda_ac(oda.oda, oda.yetki);
  Katilimci a(oda, "ayse" + oda.oda.substr(0, 8));
  Katilimci b(oda, "bora" + oda.oda.substr(0, 8));
  a.baslat();
  b.baslat();
  if (!ikisi_de_bagli(a, b)) return durum.SkipWithError("oturumlar kurulamadı");
  std::vector<double> ms;
  // The sender looks at its dirty set between socket reads of at most 60 ms, and the receiver's
  // merge comes right after the sender's previous read began; a stroke drawn at once would always
  // meet a fresh 60 ms wait. A hand draws at no particular moment: a pause of 0 to 90 ms, not
  // timed, comes before each stroke.
  std::minstd_rand zar(42);
  std::uniform_int_distribution<int> ara(0, 90);
  int n = 0;
  for (auto _ : durum) {
    const Oge taslak = cizgi_olustur(static_cast<int>(durum.range(0)), static_cast<float>(n++));
    std::this_thread::sleep_for(std::chrono::milliseconds(ara(zar)));
    const auto once = Saat::now();
    Oge cizilen;
    {
      std::lock_guard kilit(a.o->belge->kilit);
      cizilen = oge_uygula(a.o->belge->belge, taslak);
    }
    const bool geldi = b.bekle([&](const Belge& belge) {
      auto it = belge.ogeler.find(cizilen.kimlik);
      return it != belge.ogeler.end() && it->second.surum == cizilen.surum;
    });
    const std::chrono::duration<double> sure = Saat::now() - once;
    if (!geldi) return durum.SkipWithError("çizgi karşıya varmadı");
    durum.SetIterationTime(sure.count());
    ms.push_back(sure.count() * 1000);
  }
  sureleri_yaz(durum, ms);
}
BENCHMARK(BM_CizgiGidisDonusu)
    ->Arg(60)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(200);

// The room of the catch-up: 10,000 strokes of 40 points each, pushed once. `ogeler`: the items as
// they went to the server.
struct DoluOda {
  OdaAnahtari oda;
  nlohmann::json ogeler = nlohmann::json::array();
};

const DoluOda& dolu_oda(size_t adet) {
  static const DoluOda dolu = [&] {
    DoluOda d;
    d.oda = oda_anahtari_uret();
    sunucu_ortami().sunucu.oda_ac(d.oda.oda, d.oda.yetki);
    for (size_t i = 0; i < adet; ++i) {
      Oge oge = cizgi_olustur(40, static_cast<float>(i % 500));
      oge.surum = 1;
      d.ogeler.push_back(oda_ogesi_yaz(d.oda, oge));
    }
    sunucu_ortami().sunucu.oda_ogesi_koy(d.oda.oda, d.ogeler);
    return d;
  }();
  return dolu;
}

// The floor of a catch-up: opening and inflating every item's payload, nothing else. Seconds.
double acma_suresi(const DoluOda& d) {
  const auto once = Saat::now();
  size_t bayt = 0;
  for (const nlohmann::json& giris : d.ogeler) {
    bayt += oda_verisi_coz(d.oda, giris["d"].get_ref<const std::string&>())->size();
  }
  benchmark::DoNotOptimize(bayt);
  return std::chrono::duration<double>(Saat::now() - once).count();
}

// The time is the catch-up's; beside it the floor of the same items, measured after each
// catch-up (taban_ms, mean), and the catch-up as a multiple of it (kat).
void BM_OnBinOgeYakalama(benchmark::State& durum) {
  const size_t adet = static_cast<size_t>(durum.range(0));
  const DoluOda& dolu = dolu_oda(adet);
  int n = 0;
  double toplam = 0;  // seconds
  double taban = 0;   // seconds
  for (auto _ : durum) {
    {
      Katilimci c(dolu.oda, "cem" + std::to_string(100000000 + n++));
      const auto once = Saat::now();
      c.baslat();
      const bool tamam = c.bekle([&](const Belge& b) { return b.ogeler.size() == adet; });
      const std::chrono::duration<double> sure = Saat::now() - once;
      if (!tamam) return durum.SkipWithError("odanın öğeleri gelmedi");
      durum.SetIterationTime(sure.count());
      toplam += sure.count();
    }
    taban += acma_suresi(dolu);  // once the participant's thread is gone
  }
  if (n == 0) return;
  durum.counters["oge_basina_us"] = toplam * 1e6 / (static_cast<double>(adet) * n);
  durum.counters["taban_ms"] = taban * 1e3 / n;
  durum.counters["kat"] = toplam / taban;
}
BENCHMARK(BM_OnBinOgeYakalama)
    ->Arg(10'000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

// [BOLUM] messages made to cost the receiver

// The process's peak resident size so far, in MB (run one benchmark alone to read it as its own).
double en_cok_rss_mb() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return static_cast<double>(r.ru_maxrss) / 1024;
}

// A live message whose "ogeler" is range(0) MiB of zeros: the reading of it, entries and all.
void BM_SifirListesiOkuma(benchmark::State& durum) {
  std::string metin = R"({"tip":"veri","seq":12,"ogeler":[0)";
  const size_t boy = static_cast<size_t>(durum.range(0)) << 20;
  while (metin.size() < boy - 2) metin += ",0";
  metin += "]}";
  size_t girisler = 0;
  for (auto _ : durum) {
    const std::optional<OturumMesaji> m = oturum_mesaji_oku(metin);
    girisler = m && m->ogeler ? m->ogeler->size() : 0;
    benchmark::DoNotOptimize(girisler);
  }
  durum.counters["giris"] = static_cast<double>(girisler);
  durum.counters["en_cok_rss_mb"] = en_cok_rss_mb();
}
BENCHMARK(BM_SifirListesiOkuma)->Arg(2)->Unit(benchmark::kMillisecond);

// One "veri" as a flooding room member makes the server send it: 100 cursors, eight of them sealed
// around 7.9 MB of text, and the presence of all of them. The receiver's work on it.
void BM_SisenImlecliVeri(benchmark::State& durum) {
  const OdaAnahtari oda = oda_anahtari_uret();
  Katilimci k(oda, "kaan" + oda.oda.substr(0, 8));
  const std::string sisen =
      oda_verisi_muhurle(oda, R"({"a":")" + std::string(7'900'000, 'x') + "\"}");
  const std::string olagan = oda_verisi_muhurle(oda, R"({"a":"Sahte","x":1,"y":1})");
  const std::string varlik = oda_verisi_muhurle(oda, "{}");
  nlohmann::json imlecler = nlohmann::json::array();
  nlohmann::json varliklar = nlohmann::json::array();
  for (int i = 0; i < 100; ++i) {
    const std::string kisi = "sel" + std::to_string(100000000 + i);
    imlecler.push_back({{"d", i < 92 ? olagan : sisen}, {"k", kisi}, {"yas", 0}});
    varliklar.push_back({{"d", varlik}, {"k", kisi}});
  }
  const nlohmann::json mesaj = {{"imlecler", imlecler}, {"tip", "veri"}, {"varlik", varliklar}};
  for (auto _ : durum) {
    AcmaButcesi butce;
    varlik_listesi_isle(*k.o, mesaj, &butce);
    gelen_veri_isle(*k.o, mesaj, simdi_ms(), &butce);
  }
  std::lock_guard kilit(k.o->belge->kilit);
  durum.counters["tutulan"] = static_cast<double>(k.o->belge->belge.imlecler.size());
  durum.counters["mesaj_kb"] = static_cast<double>(mesaj.dump().size()) / 1024;
}
BENCHMARK(BM_SisenImlecliVeri)->Unit(benchmark::kMillisecond);

// One sealed cursor replayed by a server under range(0) person ids: the receiver's work on the
// list, and the cursors it keeps (each drawn every frame).
void BM_KalabalikImlecListesi(benchmark::State& durum) {
  const OdaAnahtari oda = oda_anahtari_uret();
  Katilimci k(oda, "kaan" + oda.oda.substr(0, 8));
  const std::string tek = oda_verisi_muhurle(oda, R"({"a":"Aynı","x":1,"y":1})");
  nlohmann::json imlecler = nlohmann::json::array();
  for (int64_t i = 0; i < durum.range(0); ++i)
    imlecler.push_back({{"d", tek}, {"k", "k" + std::to_string(100000000 + i)}, {"yas", i % 10}});
  const nlohmann::json mesaj = {{"imlecler", imlecler}, {"tip", "veri"}};
  for (auto _ : durum) gelen_veri_isle(*k.o, mesaj, simdi_ms());
  std::lock_guard kilit(k.o->belge->kilit);
  durum.counters["tutulan"] = static_cast<double>(k.o->belge->belge.imlecler.size());
}
BENCHMARK(BM_KalabalikImlecListesi)->Arg(124'000)->Unit(benchmark::kMillisecond);

// One page from a server that ignores "en_cok": 400 strokes of 20,000 points each (about 100 MB
// of item text, under a megabyte sealed) and an ordinary stroke, more items than were asked for, so
// the receiver opens and merges it item by item within the message budget. The receiver's work on
// it into an empty note, and its peak resident size beside the text the items inflate to.
void BM_EnCokBilmeyenSayfa(benchmark::State& durum) {
  const OdaAnahtari oda = oda_anahtari_uret();
  Katilimci k(oda, "kaan" + oda.oda.substr(0, 8));
  std::vector<float> v;
  for (int n = 0; n < 20000; ++n) v.insert(v.end(), {5.25f, 5.25f, 0.5f});
  nlohmann::json ogeler = nlohmann::json::array();
  size_t metin_bayt = 0;
  for (int i = 0; i < 400; ++i) {
    const Oge o = oge_olustur("aaaa" + std::to_string(1000 + i), OgeTuru::Kalem, 0xFF000000u, 2,
                              nokta_listesi_olustur(v), "");
    metin_bayt += json_metni_yaz(oge_json_yaz(o)).size();
    ogeler.push_back(oda_ogesi_yaz(oda, o));
  }
  ogeler.push_back(oda_ogesi_yaz(oda, oge_olustur("zzzz00000001", OgeTuru::Kalem, 0xFF000000u, 2,
                                                  nokta_listesi_olustur({1, 1, 0.5f, 2, 2, 0.5f}),
                                                  "")));
  const nlohmann::json mesaj = {{"ogeler", ogeler}, {"seq", 401}, {"devam", false}};
  size_t alinan = 0;
  for (auto _ : durum) {
    durum.PauseTiming();
    {
      std::lock_guard kilit(k.o->belge->kilit);
      k.o->belge->belge = Belge{};
    }
    durum.ResumeTiming();
    AcmaButcesi butce;
    gelen_veri_isle(*k.o, mesaj, simdi_ms(), &butce, size_t{1});
    std::lock_guard kilit(k.o->belge->kilit);
    alinan = k.o->belge->belge.ogeler.size();
  }
  durum.counters["alinan"] = static_cast<double>(alinan);
  durum.counters["oge_metni_mb"] = static_cast<double>(metin_bayt) / (1 << 20);
  durum.counters["muhurlu_kb"] = static_cast<double>(mesaj.dump().size()) / 1024;
  durum.counters["en_cok_rss_mb"] = en_cok_rss_mb();
}
BENCHMARK(BM_EnCokBilmeyenSayfa)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
