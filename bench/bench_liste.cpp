// The notes-list frame: not_listesi_ciz for 1,000 notes in a headless Dear ImGui 1.86 context (no
// window, no GL), every thumbnail already made (cached textures stand in for GPU ones), in a
// 1200 x 768 panel (the window below the 52-point top bar).
//   Liste_Kare/<notes>         no search text: every note is a card (only visible cards draw)
//   Liste_Kare_Arama/<notes>   a search text that matches a tenth of the titles: the filter
//                              lower-cases every title every frame
// Counters: kartlar = cards in the list, isler = thumbnail jobs started during the run (0 when
// every thumbnail is cached).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <imgui.h>

#include "depo/depo.h"
#include "liste/not_listesi.h"

namespace {

struct SessizBaglam final : ArayuzBaglami {
  void yenile() override {}
  void yenile_sonra(std::chrono::milliseconds) override {}
  void dikkat_iste() override {}
};

struct ListeOrtami {
  ListeDurumu liste;
  std::shared_ptr<Depo> depo = depo_olustur("/nonexistent/notlar", nlohmann::json::object());
  Komutlar komutlar;
  SessizBaglam ui;
  int64_t baslatilan = 0;

  explicit ListeOrtami(int adet) {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1200, 820);
    io.DeltaTime = 1.0f / 60;
    unsigned char* pikseller = nullptr;
    int g = 0, y = 0;
    io.Fonts->GetTexDataAsRGBA32(&pikseller, &g, &y);
    liste.kucuk_resimler.ortam.is_baslat = [this](NotKaydi, std::shared_ptr<Depo>, bool,
                                                  YuvaTutamagi<KucukResimSonucu>) {
      ++baslatilan;
    };
    for (int i = 0; i < adet; ++i) {
      NotKaydi k;
      k.kimlik = "000000000" + std::to_string(1000000 + i);
      k.baslik = (i % 10 == 0 ? "Toplantı notları " : "Alışveriş listesi ") + std::to_string(i);
      k.guncelleme = 1'700'000'000'000 - i;
      k.hatirlatma = i % 3 == 0 ? 1'800'000'000'000 : 0;
      liste.notlar.push_back(k);
      liste.kucuk_resimler.resimler[k.kimlik] =
          KucukResim{k.guncelleme, false, Doku{static_cast<unsigned>(i + 1), 400, 300}};
    }
  }
  ~ListeOrtami() { ImGui::DestroyContext(); }
  ListeOrtami(const ListeOrtami&) = delete;
  ListeOrtami& operator=(const ListeOrtami&) = delete;

  void kare() {
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 52));
    ImGui::SetNextWindowSize(ImVec2(1200, 768));
    ImGui::Begin("##not_listesi", nullptr, ImGuiWindowFlags_NoDecoration);
    komutlar.clear();
    not_listesi_ciz(liste, ui, depo, komutlar, false);
    ImGui::End();
    ImGui::Render();
  }
};

void olc(benchmark::State& state, const char* arama) {
  ListeOrtami o(static_cast<int>(state.range(0)));
  o.liste.arama = arama;
  for (int i = 0; i < 3; ++i) o.kare();  // windows settle before they clip
  for (auto _ : state) o.kare();
  state.counters["kartlar"] = static_cast<double>(o.liste.notlar.size());
  state.counters["isler"] = static_cast<double>(o.baslatilan);
}

void Liste_Kare(benchmark::State& state) { olc(state, ""); }
void Liste_Kare_Arama(benchmark::State& state) { olc(state, "TOPLANTI"); }

}  // namespace

BENCHMARK(Liste_Kare)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Liste_Kare_Arama)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
