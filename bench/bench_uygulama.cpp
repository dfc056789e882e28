// Start-up to the first drawn frame with 1,000 notes in the list: building the application
// object (data folder, settings, store, theme) and its first frame (reading and sorting
// "notlar.json", the top bar, the visible cards starting their thumbnail jobs, the new-note
// button), headless: an ImGui context with its font atlas built on the CPU and no window or GL.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "arayuz/arayuz_baglami.h"
#include "platform/yazi_tipi.h"
#include "uygulama/kare.h"
#include "uygulama/servisler.h"
#include "uygulama/uygulama.h"

namespace {

struct SessizBaglam final : ArayuzBaglami {
  void yenile() override {}
  void yenile_sonra(std::chrono::milliseconds) override {}
  void dikkat_iste() override {}
};

// A base folder with "ayarlar.json" and a "notlar.json" of `n` entries (no note files: the
// thumbnail jobs find empty notes).
std::filesystem::path veri_klasoru_kur(int n) {
  std::string sablon = (std::filesystem::temp_directory_path() / "velmor-bench-XXXXXX").string();
  if (!::mkdtemp(sablon.data())) std::abort();
  const std::filesystem::path taban = sablon;
  std::filesystem::create_directories(taban / "notlar");
  nlohmann::json notlar = nlohmann::json::array();
  for (int i = 0; i < n; ++i) {
    const int64_t g = 1'741'168'800'000 + int64_t{i} * 60'000;
    char kimlik[17];
    std::snprintf(kimlik, sizeof kimlik, "n%015d", i);
    notlar.push_back({{"i", kimlik}, {"b", "Not " + std::to_string(i)}, {"o", g}, {"g", g},
                      {"m", g}, {"h", i % 10 == 0 ? g + 86'400'000 : 0}, {"t", "YOK"},
                      {"z", "CIZGILI"}});
  }
  std::ofstream(taban / "notlar" / "notlar.json") << notlar.dump();
  std::ofstream(taban / "ayarlar.json") << R"({"tema": "ACIK", "ad": "Bench"})";
  return taban;
}

void BM_AcilistanIlkKareye(benchmark::State& state) {
  const auto taban = veri_klasoru_kur(static_cast<int>(state.range(0)));
  ::setenv("VELMOR_KLASOR", taban.c_str(), 1);
  static SessizBaglam& ui = *new SessizBaglam;
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DisplaySize = ImVec2(1200, 820);
  io.DeltaTime = 1.0f / 60;
  yazi_tipleri_kur();
  unsigned char* pikseller = nullptr;
  int g = 0, y = 0;
  io.Fonts->GetTexDataAsRGBA32(&pikseller, &g, &y);
  // The start-up account worker is a no-op until the account layer exists; keep it off threads.
  uygulama_servisleri().is_baslat = [](std::function<void()> is) { is(); };
  const KareGirdisi girdi;
  for (auto _ : state) {
    Uygulama app = uygulama_olustur(ui, std::nullopt);
    ImGui::NewFrame();
    uygulama_guncelle(app, ui, girdi);
    ImGui::Render();
    benchmark::DoNotOptimize(app.notlar.data());
  }
  ImGui::DestroyContext();
  std::error_code ec;
  std::filesystem::remove_all(taban, ec);
}
BENCHMARK(BM_AcilistanIlkKareye)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
