// The note editor on a note of pen strokes, like handwriting (rows of 50 strokes of 12 points,
// 40 units apart), headless: a Dear ImGui 1.86 context with its font atlas built on the CPU and
// no window or GL; the canvas's texture side does the CPU part of an upload (the RGBA
// conversion) without GL. The store is a temporary data folder.
//   Editor_Kare/<strokes>     one whole editor frame (header, canvas with its cached layer,
//                             toolbar rows, shortcuts, autosave check) with nothing changed
//   Editor_Kare_Kayitta/<strokes>
//                             one whole editor frame while autosave runs: the first frame of
//                             each round asks for the save, the following ones run while the
//                             writer thread builds and writes the note file (compare Editor_Kare)
//   Kayit_Anlik/<strokes>     the only part of a save that holds the document lock: bringing the
//                             writer's kept copy of the document (items, dirty set, seq) up to
//                             date after one changed stroke (kayit_anligi_al), 10,000 times.
//                             Counters: kilitte_ms = the longest hold of the lock in those (a
//                             hold the scheduler cut into counts whole); ilk_kilitte_ms and
//                             ilk_ms = the longest hold and the whole time of the first copy,
//                             which copies every item in steps; tam_kopya_ms = a copy of the
//                             items map, dirty set and seq in one hold, as every save made
//                             before (the reference)
//   Kayit_Json/<strokes>      the autosave's serialisation of the document (belge_json_yaz)
//   Kayit_Yaz/<strokes>       the autosave's note file: serialise and write it atomically
//   Acilis/<strokes>          opening a note of 100-point strokes (2 kB each in the file) while
//                             frames go on: time of editor_ac, of the longest loading frame, of
//                             the first frame with the document, of the longest frame while its
//                             first picture is drawn over frames, and the whole open; the
//                             iteration time is the longest of these steps, the window's longest
//                             gap without a frame
//   Acilis_Yukleme/<strokes>  the same note read by belge_yukle alone: what editor_ac cost the
//                             frame when it read the note on the frame-loop thread
//   Kapanis/<strokes>         going back to the list from that note after one new stroke, as the
//                             frame does it: editor_kapat, dropping the editor's record and
//                             reloading the notes list. The iteration time is that frame's work,
//                             the longest gap without a frame; kapanis_toplam_ms counts until the
//                             closing's save has ended too
//   Kapanis_Bekleyerek/<strokes>
//                             the same, with the frame waiting for the closing's save and the
//                             freeing of the document, as leaving a note did when it all ran on
//                             the frame-loop thread (compare Kapanis)
// Counters: ogeler = items in the note, bayt = size of the note file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <imgui.h>

#include "belge/belge_dosyasi.h"
#include "depo/not_listesi.h"
#include "editor/editor_acma.h"
#include "editor/editor_karesi.h"
#include "editor/editor_servisleri.h"
#include "editor/kaydetme.h"
#include "editor/not_yazici.h"
#include "platform/yazi_tipi.h"
#include "tuval/gl_dokusu.h"
#include "tuval/tuval_goster.h"
#include "uzun_cizgi.h"

namespace {

struct SessizBaglam final : ArayuzBaglami {
  void yenile() override {}
  void yenile_sonra(std::chrono::milliseconds) override {}
  void dikkat_iste() override {}
};

struct BellekDokusu final : DokuAktarimi {
  std::vector<uint8_t> rgba;
  uint64_t sonraki = 1;
  uint32_t en_buyuk_boyut() override { return 16384; }
  std::shared_ptr<KatmanDokusu> olustur(std::string_view, const PikselHaritasi& h) override {
    rgba_baytlarina_cevir(h, rgba);
    return std::make_shared<KatmanDokusu>(KatmanDokusu{sonraki++, h.genislik, h.yukseklik});
  }
  bool degistir(KatmanDokusu& d, const PikselHaritasi& h) override {
    rgba_baytlarina_cevir(h, rgba);
    d.genislik = h.genislik;
    d.yukseklik = h.yukseklik;
    return true;
  }
};

void imgui_hazirla() {
  if (ImGui::GetCurrentContext()) return;
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DisplaySize = ImVec2(1200, 820);
  io.DeltaTime = 1.0f / 60;
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  yazi_tipleri_kur();
  unsigned char* pikseller = nullptr;
  int g = 0, y = 0;
  io.Fonts->GetTexDataAsRGBA32(&pikseller, &g, &y);
  static BellekDokusu doku;
  static KatmanAraclari araclar{doku, oge_kirpilmis_ciz, ONBELLEK_KARE_BUTCESI_US};  // as the program runs
  tuval_katman_araclarini_ayarla(&araclar);
}

Oge cizgi(int i) {
  const float x0 = float(i % 50) * 24, y0 = float(i / 50) * 40;
  std::vector<float> p;
  for (int k = 0; k < 12; ++k) {
    p.insert(p.end(), {x0 + 1.6f * k, y0 + 8 * std::sin(0.9f * k + 0.3f * float(i % 7)), 1});
  }
  char kimlik[20];
  std::snprintf(kimlik, sizeof kimlik, "k%010d", i);
  return oge_olustur(kimlik, OgeTuru::Kalem, 0xFF1E1E1E, 2.5f, nokta_listesi_olustur(p), "");
}

// A new temporary data folder with its store and one empty note in it.
void gecici_not_olustur(std::filesystem::path& taban, std::shared_ptr<Depo>& depo,
                        std::string& kimlik) {
  std::string sablon = (std::filesystem::temp_directory_path() / "velmor-bench-XXXXXX").string();
  if (!::mkdtemp(sablon.data())) std::abort();
  taban = sablon;
  if (not_klasoru_olustur(taban)) std::abort();
  depo = depo_ac(taban);
  kimlik = not_olustur(*depo, "Bench").kimlik;
}

// A temporary data folder with one note of `adet` strokes open in the editor, already saved, so
// the measured frames find nothing to save. The folder goes when the record does.
struct AcikNot {
  std::filesystem::path taban;
  std::shared_ptr<Depo> depo;
  std::optional<EditorDurumu> e;
  std::string kimlik;

  explicit AcikNot(int adet) {
    gecici_not_olustur(taban, depo, kimlik);
    e = editor_ac(*depo, kimlik);
    if (!e) std::abort();
    std::vector<OgeDegisimi> ciftler;
    for (int i = 0; i < adet; ++i) ciftler.push_back(OgeDegisimi{std::nullopt, cizgi(i)});
    {
      std::lock_guard k(e->belge->kilit);
      eylem_uygula(e->belge->belge, ciftler);
    }
    if (!acik_notu_kaydet(*e, *depo)) std::abort();
  }
  ~AcikNot() {
    std::error_code ec;
    std::filesystem::remove_all(taban, ec);
  }
  AcikNot(const AcikNot&) = delete;
  AcikNot& operator=(const AcikNot&) = delete;
};

using Saat = std::chrono::steady_clock;

double ms(Saat::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

template <class F>
Saat::duration sure(F&& f) {
  const auto t0 = Saat::now();
  f();
  return Saat::now() - t0;
}

void kare_ciz(EditorDurumu& e, const std::shared_ptr<Depo>& depo) {
  static SessizBaglam ui;
  Komutlar komutlar;
  Tema tema = Tema::ACIK;
  ImGui::NewFrame();
  editor_goster(e, ui, KareGirdisi{}, depo, false, false, komutlar, tema);
  ImGui::Render();
}

// Draws frames until the view is fitted and the cached layer's first picture, drawn over frames
// within a budget, is complete; false when it is not after a generous number of frames.
bool ilk_resmi_bitir(EditorDurumu& e, const std::shared_ptr<Depo>& depo) {
  for (int i = 0; i < 10000; ++i) {
    kare_ciz(e, depo);
    if (i >= 1 && e.tuval.onbellek && !e.tuval.hazirlanan) return true;
  }
  return false;
}

void Editor_Kare(benchmark::State& s) {
  imgui_hazirla();
  AcikNot n(int(s.range(0)));
  if (!ilk_resmi_bitir(*n.e, n.depo)) s.SkipWithError("no cached layer after the first frames");
  Saat::duration en_uzun{};
  for (auto _ : s) en_uzun = std::max(en_uzun, sure([&] { kare_ciz(*n.e, n.depo); }));
  s.counters["ogeler"] = double(s.range(0));
  s.counters["en_uzun_ms"] = ms(en_uzun);  // the longest frame, to set beside Editor_Kare_Kayitta
}

void Kayit_Json(benchmark::State& s) {
  AcikNot n(int(s.range(0)));
  size_t bayt = 0;
  for (auto _ : s) {
    std::lock_guard k(n.e->belge->kilit);
    const std::string metin = belge_json_yaz(n.e->belge->belge);
    bayt = metin.size();
    benchmark::DoNotOptimize(metin.data());
  }
  s.counters["ogeler"] = double(s.range(0));
  s.counters["bayt"] = double(bayt);
}

void Kayit_Yaz(benchmark::State& s) {
  AcikNot n(int(s.range(0)));
  size_t bayt = 0;
  for (auto _ : s) {
    std::lock_guard k(n.e->belge->kilit);
    const std::string metin = belge_json_yaz(n.e->belge->belge);
    bayt = metin.size();
    if (belge_dosyasi_yaz(n.depo->klasor, n.kimlik, metin)) s.SkipWithError("write failed");
  }
  s.counters["ogeler"] = double(s.range(0));
  s.counters["bayt"] = double(bayt);
}

void Editor_Kare_Kayitta(benchmark::State& s) {
  imgui_hazirla();
  AcikNot n(int(s.range(0)));
  if (!ilk_resmi_bitir(*n.e, n.depo)) s.SkipWithError("no cached layer after the first frames");
  int kayitlar = 0, kayitta = 0;
  Saat::duration en_uzun{};
  for (auto _ : s) {
    const bool bos = not_yazici_bos_mu(*n.e->yazici);
    if (bos) {
      // Unsaved, and quiet for longer than the wait: this frame asks for the save.
      n.e->kayitli_sayac = std::numeric_limits<uint64_t>::max();
      n.e->son_degisiklik_zamani = Saat::now() - KAYIT_BEKLEMESI - KAYIT_PAYI;
      ++kayitlar;
    } else {
      ++kayitta;
    }
    const auto d = sure([&] { kare_ciz(*n.e, n.depo); });
    en_uzun = std::max(en_uzun, d);
    s.SetIterationTime(std::chrono::duration<double>(d).count());
  }
  acik_notu_kaydet(*n.e, *n.depo);
  s.counters["ogeler"] = double(s.range(0));
  s.counters["kayitlar"] = double(kayitlar);        // saves asked for
  s.counters["kayitta_kareler"] = double(kayitta);  // frames drawn while the writer worked
  s.counters["en_uzun_ms"] = ms(en_uzun);
}

// A copy of the whole document in one hold of its lock, as every save took before the writer
// kept its copy: the mean of a few.
Saat::duration tam_kopya_suresi(PaylasilanBelge& pb) {
  constexpr int KEZ = 5;
  Saat::duration toplam{};
  for (int i = 0; i < KEZ; ++i) {
    Belge kopya;
    toplam += sure([&] {
      std::lock_guard k(pb.kilit);
      kopya.ogeler = pb.belge.ogeler;
      kopya.kirli = pb.belge.kirli;
      kopya.seq = pb.belge.seq;
    });
    benchmark::DoNotOptimize(kopya.ogeler.size());
  }
  return toplam / KEZ;
}

void Kayit_Anlik(benchmark::State& s) {
  const int adet = int(s.range(0));
  AcikNot n(adet);
  PaylasilanBelge& pb = *n.e->belge;
  BelgeAnligi anlik;
  Saat::duration ilk_tutus{}, tutus{};
  const auto ilk = sure([&] { kayit_anligi_al(pb, anlik, &ilk_tutus); });
  int i = 0;
  for (auto _ : s) {
    {
      // One stroke recoloured, as a local edit: the note keeps its size over the iterations.
      std::lock_guard k(pb.kilit);
      Oge o = cizgi(i++ % adet);
      o.renk = 0xFF000000u | uint32_t(i);
      eylem_uygula(pb.belge, {OgeDegisimi{pb.belge.ogeler.at(o.kimlik), std::move(o)}});
    }
    const auto d = sure([&] { kayit_anligi_al(pb, anlik, &tutus); });
    s.SetIterationTime(std::chrono::duration<double>(d).count());
  }
  s.counters["ogeler"] = double(adet);
  s.counters["kilitte_ms"] = ms(tutus);
  s.counters["ilk_kilitte_ms"] = ms(ilk_tutus);
  s.counters["ilk_ms"] = ms(ilk);
  s.counters["tam_kopya_ms"] = ms(tam_kopya_suresi(pb));
}

// A data folder holding one note of `adet` long strokes, written once per size and kept for the
// whole run (the 100k note takes seconds to build).
struct BuyukNot {
  std::filesystem::path taban;
  std::shared_ptr<Depo> depo;
  std::string kimlik;
  size_t bayt = 0;

  explicit BuyukNot(int adet) {
    gecici_not_olustur(taban, depo, kimlik);
    Belge b;
    for (int i = 0; i < adet; ++i) {
      Oge o = uzun_cizgi(i);
      b.ogeler.emplace(o.kimlik, std::move(o));
    }
    const std::string metin = belge_json_yaz(b);
    bayt = metin.size();
    if (belge_dosyasi_yaz(depo->klasor, kimlik, metin)) std::abort();
  }
  ~BuyukNot() {
    std::error_code ec;
    std::filesystem::remove_all(taban, ec);
  }
  static BuyukNot& al(int adet) {
    static std::map<int, std::unique_ptr<BuyukNot>> notlar;
    auto& n = notlar[adet];
    if (!n) n = std::make_unique<BuyukNot>(adet);
    return *n;
  }
};

void Acilis(benchmark::State& s) {
  imgui_hazirla();
  BuyukNot& n = BuyukNot::al(int(s.range(0)));
  double en_uzun_yukleme_karesi = 0, ac = 0, ilk_kare = 0, en_uzun_cizim_karesi = 0, toplam = 0;
  for (auto _ : s) {
    std::optional<EditorDurumu> e;
    const auto t0 = Saat::now();
    const auto ac_suresi = sure([&] { e = editor_ac(*n.depo, n.kimlik); });
    Saat::duration en_uzun{}, ilk{}, en_uzun_cizim{};
    bool alindi = false;
    for (;;) {
      const bool yukleniyordu = e->yukleme != nullptr;
      const auto d = sure([&] { kare_ciz(*e, n.depo); });
      if (alindi) {
        en_uzun_cizim = std::max(en_uzun_cizim, d);
      } else if (!e->yukleme) {  // this frame took the document and began its first picture
        ilk = d;
        alindi = true;
      } else if (yukleniyordu) {
        en_uzun = std::max(en_uzun, d);
      }
      if (alindi && !e->tuval.hazirlanan) break;  // the first picture is complete
      if (!alindi) std::this_thread::sleep_for(std::chrono::milliseconds(4));  // waits for events
    }
    toplam = ms(Saat::now() - t0);
    ac = ms(ac_suresi);
    en_uzun_yukleme_karesi = ms(en_uzun);
    ilk_kare = ms(ilk);
    en_uzun_cizim_karesi = ms(en_uzun_cizim);
    s.SetIterationTime(std::max({ac_suresi, en_uzun, ilk, en_uzun_cizim}) /
                       std::chrono::duration<double>(1));
    s.PauseTiming();
    e.reset();
    s.ResumeTiming();
  }
  s.counters["ac_ms"] = ac;
  s.counters["en_uzun_yukleme_karesi_ms"] = en_uzun_yukleme_karesi;
  s.counters["ilk_kare_ms"] = ilk_kare;
  s.counters["en_uzun_cizim_karesi_ms"] = en_uzun_cizim_karesi;
  s.counters["toplam_ms"] = toplam;
  s.counters["bayt"] = double(n.bayt);
}

void Acilis_Yukleme(benchmark::State& s) {
  BuyukNot& n = BuyukNot::al(int(s.range(0)));
  for (auto _ : s) {
    Belge b = belge_yukle(n.depo->klasor, n.kimlik);
    benchmark::DoNotOptimize(b.ogeler.size());
    s.PauseTiming();
    b = Belge{};
    s.ResumeTiming();
  }
  s.counters["bayt"] = double(n.bayt);
}

// `bekleyerek`: the frame itself waits for the closing job.
void kapanis_olc(benchmark::State& s, bool bekleyerek) {
  imgui_hazirla();
  BuyukNot& n = BuyukNot::al(int(s.range(0)));
  double en_uzun_kare = 0, toplam = 0;
  for (auto _ : s) {
    s.PauseTiming();
    std::optional<EditorDurumu> e = editor_ac(*n.depo, n.kimlik);
    while (e->yukleme) {
      kare_ciz(*e, n.depo);
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    if (!ilk_resmi_bitir(*e, n.depo)) s.SkipWithError("no cached layer after the first frames");
    {
      std::lock_guard k(e->belge->kilit);
      eylem_uygula(e->belge->belge,
                   {OgeDegisimi{std::nullopt, uzun_cizgi(int(s.range(0)) + 1)}});
    }
    kare_ciz(*e, n.depo);
    s.ResumeTiming();
    const auto t0 = Saat::now();
    const auto kare = sure([&] {
      editor_kapat(*e, *n.depo);
      if (bekleyerek) kapanan_notlari_bekle();
      e.reset();
      benchmark::DoNotOptimize(not_listesi_yukle(*n.depo).size());
    });
    kapanan_notlari_bekle();
    toplam = ms(Saat::now() - t0);
    en_uzun_kare = std::max(en_uzun_kare, ms(kare));
    s.SetIterationTime(std::chrono::duration<double>(kare).count());
  }
  s.counters["en_uzun_kare_ms"] = en_uzun_kare;
  s.counters["kapanis_toplam_ms"] = toplam;
  s.counters["bayt"] = double(n.bayt);
}

void Kapanis(benchmark::State& s) { kapanis_olc(s, false); }
void Kapanis_Bekleyerek(benchmark::State& s) { kapanis_olc(s, true); }

}  // namespace

BENCHMARK(Editor_Kare)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(Editor_Kare_Kayitta)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Kayit_Anlik)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Kayit_Json)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(Kayit_Yaz)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK(Acilis)->Arg(10000)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(Acilis_Yukleme)->Arg(10000)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(Kapanis)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Kapanis_Bekleyerek)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(
    benchmark::kMillisecond);

BENCHMARK_MAIN();
