// The canvas frame: tuval_goster in a headless Dear ImGui 1.86 context (no window, no GL), with
// the real renderer and a texture side that does the CPU part of an upload (the RGBA conversion)
// without GL. Notes of pen strokes, like handwriting: rows of 50 strokes of 12 points, 40 units
// apart, on lined paper; the canvas is 1200 x 820 points at 1 or 2 pixels per point (1200 x 820
// or 2400 x 1640 pixels), opened at the view the canvas fits itself to (the note's width).
//   Tuval_a_Aynen/<strokes>/<ratio>          (a) nothing changed: the cached layer is reused
//   Tuval_b_Yakinlik/<strokes>/<ratio>/<all>  (b) a full render after every zoom step (1.25,
//                                            then 0.8); all = 1: the whole note in view
//                                            ("fit to content", zoom at least 0.1)
//   Tuval_c_Canli/<strokes>/<ratio>          (c) pen strokes of 200 points being drawn, one
//                                            point per frame
//   Tuval_d_Artimli/<strokes>/<ratio>        (d) one new stroke on top per frame
//   Tuval_e_IlkGosterim/<strokes>/<ratio>/<butce>/<sinir>
//                                            (e) a note of 100-point strokes shown for the first
//                                            time: the longest frame until its cached layer is
//                                            complete, rendered in one frame (butce = 0, as
//                                            (a) to (d) do) or over frames within the program's
//                                            frame budget (1); sinir = 1: the items' bounds
//                                            known beforehand (the first frame's fit to the
//                                            note needs them all)
//   Tuval_f_GelenOge                         (f) one stroke received from the room, in a note of
//                                            1,000 and in one of 100,000 strokes, interleaved:
//                                            the merge and the next frame timed together (the
//                                            iteration time is the 100,000 note's); ms_1k,
//                                            ms_100k = mean per stroke, oran = ms_100k / ms_1k
//                                            (the work a change causes follows the change: at
//                                            most 1.5)
//   Tuval_g_AgirOge/<tur>                    (g) one heavy item among 100 ordinary strokes, shown
//                                            on a fresh canvas within the program's frame
//                                            budget: tur 0 = a pen stroke of 20,000 points
//                                            zigzagging across the view at width 30, 1 = a text
//                                            box of 5,000 large emoji (50 lines of 100), 2 = the
//                                            same emoji on one line, 3 = the stroke of 0 drawn
//                                            with a pen at half pressure. The iteration time is the
//                                            longest frame until the picture is complete (the
//                                            window's longest gap); kare = frames it took
// Counters: ogeler = items in the note, cizim = renderer calls per frame, degismeyen = calls
// for an item that did not change (the frame's live or new stroke excepted) over the whole
// run, which must stay 0 in (a), (c) and (d); in (e) kare = frames until the picture was
// complete, ilk_kare_ms = the first of them, en_uzun_sira = which one was the longest (1: the
// first), toplam_ms = all of them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include <imgui.h>

#include "model/kimlik.h"
#include "model/oge_geometri.h"
#include "tuval/gl_dokusu.h"
#include "tuval/gorunum.h"
#include "tuval/tuval_goster.h"
#include "uzun_cizgi.h"

namespace {

constexpr float GENISLIK = 1200, YUKSEKLIK = 820;  // points

// [BOLUM] the note

Oge cizgi(int i) {
  const float x0 = float(i % 50) * 24, y0 = float(i / 50) * 40;
  std::vector<float> p;
  for (int k = 0; k < 12; ++k) {
    p.insert(p.end(), {x0 + 1.6f * k, y0 + 8 * std::sin(0.9f * k + 0.3f * float(i % 7)), 1});
  }
  // Ids as the program makes them (time first), written a second apart some years ago: strokes
  // drawn now sort above them.
  const std::string kimlik = zaman_parcasi_yaz(1'600'000'000'000 + int64_t(i) * 1000) + "abcdefg";
  return oge_olustur(kimlik, OgeTuru::Kalem, 0xFF1E1E1E, 2.5f, nokta_listesi_olustur(p), "");
}

// The note of `adet` strokes made by `uret`, built once per size and kept for the whole run.
template <Oge (*uret)(int)>
const Belge& not_al(int adet) {
  static std::map<int, Belge> notlar;
  auto [it, yeni] = notlar.try_emplace(adet);
  if (yeni) {
    for (int i = 0; i < adet; ++i) {
      Oge o = uret(i);
      it->second.ogeler.emplace(o.kimlik, std::move(o));
    }
  }
  return it->second;
}

// [BOLUM] the texture side and the counting renderer

// Converts as the GL side does: the whole pixmap, or only the named region while its one byte
// buffer still holds that texture. (The GL side then sends the whole buffer to the driver.)
struct BellekDokusu final : DokuAktarimi {
  std::vector<uint8_t> rgba;
  uint64_t rgba_dokusu = 0;
  uint64_t sonraki = 1;
  uint32_t en_buyuk_boyut() override { return 16384; }
  std::shared_ptr<KatmanDokusu> olustur(std::string_view, const PikselHaritasi& h) override {
    rgba_baytlarina_cevir(h, rgba);
    rgba_dokusu = sonraki;
    return std::make_shared<KatmanDokusu>(KatmanDokusu{sonraki++, h.genislik, h.yukseklik});
  }
  bool degistir(KatmanDokusu& d, const PikselHaritasi& h) override {
    rgba_baytlarina_cevir(h, rgba);
    rgba_dokusu = d.tutamac;
    d.genislik = h.genislik;
    d.yukseklik = h.yukseklik;
    return true;
  }
  bool bolge_degistir(KatmanDokusu& d, const PikselHaritasi& h, PikselBolgesi b) override {
    if (rgba_dokusu != d.tutamac || rgba.size() != h.pikseller.size() * 4) return degistir(d, h);
    rgba_bolgesini_cevir(h, b, rgba);
    return true;
  }
};

struct Sayac {
  int64_t cizim = 0;
  int64_t degismeyen = 0;
  std::string beklenen;  // the one id this frame may draw
};
Sayac sayac;

KatmanAraclari& araclar() {
  static BellekDokusu doku;
  static KatmanAraclari a{doku, [](CiziciBaglami& b, PikselHaritasi& h, const Oge& o,
                                   const Donusum& d, std::optional<PikselKirpmasi> k) {
                            ++sayac.cizim;
                            if (o.kimlik != sayac.beklenen) ++sayac.degismeyen;
                            oge_kirpilmis_ciz(b, h, o, d, k);
                          }};
  return a;
}

// [BOLUM] frames

void imgui_hazirla() {
  if (ImGui::GetCurrentContext()) return;
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DisplaySize = ImVec2(GENISLIK, YUKSEKLIK);
  io.DeltaTime = 1.0f / 60;
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  unsigned char* pikseller = nullptr;
  int g = 0, y = 0;
  io.Fonts->GetTexDataAsRGBA32(&pikseller, &g, &y);
  tuval_katman_araclarini_ayarla(&araclar());
}

struct Sahne {
  Belge b;
  Tuval t = tuval_olustur(Zemin::CIZGILI, Arac::KALEM);
  TuvalCiktisi cikti;
  float oran = 1;

  void kare(KareGirdisi g = {}) {
    ImGuiIO& io = ImGui::GetIO();
    g.nokta_basina_piksel = oran;
    io.MousePos = g.imlec ? *g.imlec : ImVec2(-FLT_MAX, -FLT_MAX);
    for (const GirdiOlayi& o : g.olaylar) {
      if (auto* d = std::get_if<DugmeOlayi>(&o)) io.MouseDown[0] = d->basildi;
    }
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::Begin("editor", nullptr, ImGuiWindowFlags_NoDecoration);
    cikti = TuvalCiktisi{};
    tuval_goster(t, g, b, {0, 0, GENISLIK, YUKSEKLIK}, cikti, true);
    ImGui::End();
    ImGui::PopStyleVar(2);
    ImGui::Render();
  }
};

// A note opened on the canvas: two frames (the hover needs ImGui to know the window), the first
// of which fits the view and renders the cache.
Sahne sahne_ac(benchmark::State& s) {
  imgui_hazirla();
  Sahne h;
  h.b = not_al<cizgi>(int(s.range(0)));
  h.oran = float(s.range(1));
  h.kare();
  h.kare();
  if (!h.t.onbellek) s.SkipWithError("no cached layer after the first frames");
  return h;
}

void sayaci_baslat(std::string beklenen = {}) { sayac = Sayac{0, 0, std::move(beklenen)}; }

void sonuclari_yaz(benchmark::State& s) {
  s.counters["ogeler"] = double(s.range(0));
  s.counters["cizim"] = double(sayac.cizim) / double(s.iterations());
  s.counters["degismeyen"] = double(sayac.degismeyen);
}

// [BOLUM] the cases

void Tuval_a_Aynen(benchmark::State& s) {
  Sahne h = sahne_ac(s);
  sayaci_baslat();
  for (auto _ : s) h.kare();
  sonuclari_yaz(s);
}

void Tuval_b_Yakinlik(benchmark::State& s) {
  Sahne h = sahne_ac(s);
  if (s.range(2)) {
    gorunum_sigdir(h.t, h.b, true);
    h.kare();
  }
  sayaci_baslat();
  int64_t adim = 0;
  for (auto _ : s) {
    gorunum_yakinlastir(h.t, {GENISLIK / 2, YUKSEKLIK / 2}, adim++ % 2 ? 0.8f : 1.25f);
    h.kare();
  }
  sayac.degismeyen = 0;  // every item is drawn again here by design
  sonuclari_yaz(s);
  s.counters["yakinlik"] = h.t.yakinlik;
}

// Strokes of CANLI_NOKTA points, one new point per frame; the release of a finished stroke and
// the press of the next are outside the timing, so the figure is the mean frame while a stroke
// of up to that length is drawn, whatever the number of iterations.
constexpr int CANLI_NOKTA = 200;

void Tuval_c_Canli(benchmark::State& s) {
  Sahne h = sahne_ac(s);
  const ImVec2 merkez(GENISLIK / 2, YUKSEKLIK / 2);
  const auto dugme = [&](ImVec2 p, bool basildi) {
    KareGirdisi g;
    g.imlec = p;
    g.olaylar = {DugmeOlayi{p, FareDugmesi::BIRINCIL, basildi}};
    h.kare(g);
  };
  dugme(merkez, true);
  sayaci_baslat(h.t.canli_kimlik.value_or(""));
  int64_t i = 0;
  for (auto _ : s) {
    const float a = 0.05f * float(i++);
    const ImVec2 p(merkez.x + 300 * std::cos(a), merkez.y + 200 * std::sin(a));
    if (i % CANLI_NOKTA == 0) {
      s.PauseTiming();
      const Sayac zamanli = sayac;  // the counters are of the timed frames alone
      dugme(p, false);
      dugme(p, true);
      sayac = zamanli;
      sayac.beklenen = h.t.canli_kimlik.value_or("");
      s.ResumeTiming();
      continue;
    }
    KareGirdisi g;
    g.imlec = p;
    g.olaylar = {ImlecHareketi{p}};
    h.kare(g);
  }
  sonuclari_yaz(s);
  s.counters["nokta"] = double(CANLI_NOKTA);
}

void Tuval_d_Artimli(benchmark::State& s) {
  Sahne h = sahne_ac(s);
  sayaci_baslat();
  int i = int(s.range(0));
  for (auto _ : s) {
    s.PauseTiming();
    Oge o = cizgi(i++ % 1000);  // where the view shows it, with an id above every other
    char kimlik[20];
    std::snprintf(kimlik, sizeof kimlik, "z%010d", i);
    o.kimlik = sayac.beklenen = kimlik;
    gelen_ogeler_birlestir(h.b, {o});  // as a peer's stroke arrives
    s.ResumeTiming();
    h.kare();
  }
  sonuclari_yaz(s);
}

// A note of long strokes shown for the first time on a fresh canvas (no picture, no cached
// paths, no item bounds unless the case says so): frames run until the cached layer is
// complete, its full render in one frame (butce = 0) or spread over frames by the program's
// frame budget (butce = 1). The iteration time is the longest of those frames, the window's
// longest gap.
void Tuval_e_IlkGosterim(benchmark::State& s) {
  imgui_hazirla();
  Sahne h;
  h.b = not_al<uzun_cizgi>(int(s.range(0)));
  h.oran = float(s.range(1));
  if (s.range(2)) araclar().kare_butcesi_us = ONBELLEK_KARE_BUTCESI_US;
  using Saat = std::chrono::steady_clock;
  Saat::duration en_uzun{}, ilk{}, toplam{};
  int64_t kareler = 0;
  for (auto _ : s) {
    for (auto& [kimlik, o] : h.b.ogeler) o.sinirlar.reset();  // as the note file gives them
    if (s.range(3)) {
      for (auto& [kimlik, o] : h.b.ogeler) sinirlar_al(o);  // as a loading worker could
    }
    h.t = tuval_olustur(Zemin::CIZGILI, Arac::KALEM);
    en_uzun = ilk = Saat::duration{};
    kareler = 0;
    const Saat::time_point t0 = Saat::now();
    while (!h.t.onbellek) {
      const Saat::time_point k0 = Saat::now();
      h.kare();
      const Saat::duration d = Saat::now() - k0;
      if (kareler++ == 0) ilk = d;
      if (d > en_uzun) s.counters["en_uzun_sira"] = double(kareler);
      en_uzun = std::max(en_uzun, d);
    }
    toplam = Saat::now() - t0;
    s.SetIterationTime(std::chrono::duration<double>(en_uzun).count());
  }
  const auto ms = [](Saat::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
  };
  s.counters["ogeler"] = double(s.range(0));
  s.counters["kare"] = double(kareler);
  s.counters["ilk_kare_ms"] = ms(ilk);
  s.counters["toplam_ms"] = ms(toplam);
  araclar().kare_butcesi_us.reset();
}

void Tuval_f_GelenOge(benchmark::State& s) {
  imgui_hazirla();
  Sahne notlar[2];
  const int adetler[2] = {1000, 100000};
  for (int n = 0; n < 2; ++n) {
    notlar[n].b = not_al<cizgi>(adetler[n]);
    notlar[n].kare();
    notlar[n].kare();
  }
  using Saat = std::chrono::steady_clock;
  Saat::duration toplam[2] = {};
  int i = 0;
  for (auto _ : s) {
    ++i;
    for (int n = 0; n < 2; ++n) {
      Oge o = cizgi(i % 1000);  // where the view shows it, with an id above every other
      char kimlik[20];
      std::snprintf(kimlik, sizeof kimlik, "z%010d", i);
      o.kimlik = kimlik;
      const Saat::time_point t0 = Saat::now();
      gelen_ogeler_birlestir(notlar[n].b, {o});
      notlar[n].kare();
      const Saat::duration d = Saat::now() - t0;
      toplam[n] += d;
      if (n == 1) s.SetIterationTime(std::chrono::duration<double>(d).count());
    }
  }
  const auto ms = [&](int n) {
    return std::chrono::duration<double, std::milli>(toplam[n]).count() / double(i);
  };
  s.counters["ms_1k"] = ms(0);
  s.counters["ms_100k"] = ms(1);
  s.counters["oran"] = ms(1) / ms(0);
  std::printf("GelenOge: 1k %.4f ms, 100k %.4f ms, 100k/1k = %.2f\n", ms(0), ms(1),
              ms(1) / ms(0));
}

Oge agir_oge(int tur) {
  const std::string kimlik = zaman_parcasi_yaz(1'700'000'000'000) + "agir000";
  if (tur == 0 || tur == 3) {
    std::vector<float> p;
    for (int i = 0; i < 20000; ++i) {
      p.insert(p.end(), {i % 2 ? GENISLIK - 40.0f : 40.0f, 40 + float(i) * 0.035f,
                         tur == 0 ? 1 : 0.5f});
    }
    return oge_olustur(kimlik, OgeTuru::Kalem, 0xFF1E1E1E, 30, nokta_listesi_olustur(p), "");
  }
  std::string yazi;
  for (int i = 0; i < 5000; ++i) {
    yazi += "\U0001F600";
    if (tur == 1 && i % 100 == 99) yazi += "\n";
  }
  return oge_olustur(kimlik, OgeTuru::Yazi, 0xFF1E1E1E, 96, nokta_listesi_olustur({20, 20, 1}),
                     yazi);
}

void Tuval_g_AgirOge(benchmark::State& s) {
  imgui_hazirla();
  araclar().kare_butcesi_us = ONBELLEK_KARE_BUTCESI_US;
  Sahne h;
  for (int i = 0; i < 100; ++i) {
    Oge o = cizgi(i);
    h.b.ogeler.emplace(o.kimlik, std::move(o));
  }
  Oge agir = agir_oge(int(s.range(0)));
  h.b.ogeler.emplace(agir.kimlik, std::move(agir));
  using Saat = std::chrono::steady_clock;
  Saat::duration en_uzun{};
  int64_t kareler = 0;
  for (auto _ : s) {
    h.t = tuval_olustur(Zemin::CIZGILI, Arac::KALEM);
    h.t.ilk_sigdirma_yapildi = true;  // the view as it is: the heavy item fills it
    en_uzun = {};
    kareler = 0;
    while (!h.t.onbellek && kareler < 100000) {
      const Saat::time_point k0 = Saat::now();
      h.kare();
      en_uzun = std::max(en_uzun, Saat::now() - k0);
      ++kareler;
    }
    s.SetIterationTime(std::chrono::duration<double>(en_uzun).count());
  }
  s.counters["kare"] = double(kareler);
  araclar().kare_butcesi_us.reset();
}

void boyutlar(benchmark::internal::Benchmark* b) {
  for (int64_t oran : {1, 2}) {
    for (int64_t adet : {1000, 10000, 100000}) b->Args({adet, oran});
  }
  b->Unit(benchmark::kMillisecond);
}

void tum_gorunum(benchmark::internal::Benchmark* b) {
  for (int64_t oran : {1, 2}) {
    for (int64_t adet : {1000, 10000, 100000}) {
      for (int64_t hepsi : {0, 1}) b->Args({adet, oran, hepsi});
    }
  }
  b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(Tuval_a_Aynen)->Apply(boyutlar);
BENCHMARK(Tuval_b_Yakinlik)->Apply(tum_gorunum);
BENCHMARK(Tuval_c_Canli)->Apply(boyutlar);
BENCHMARK(Tuval_d_Artimli)->Apply(boyutlar);
BENCHMARK(Tuval_e_IlkGosterim)
    ->ArgsProduct({{10000, 100000}, {1, 2}, {0, 1}, {0}})
    ->Args({100000, 1, 1, 1})
    ->Args({100000, 2, 1, 1})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(Tuval_g_AgirOge)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Tuval_f_GelenOge)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
