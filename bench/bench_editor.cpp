// The note editor on a note of pen strokes, like handwriting (rows of 50 strokes of 12 points,
// 40 units apart), headless: a Dear ImGui 1.86 context with its font atlas built on the CPU and
// no window or GL; the canvas's texture side does the CPU part of an upload (the RGBA
// conversion) without GL. The store is a temporary data folder.
//   Editor_Kare/<strokes>     one whole editor frame (header, canvas with its cached layer,
//                             toolbar rows, shortcuts, autosave check) with nothing changed
//   Kayit_Json/<strokes>      the autosave's serialisation of the document (belge_json_yaz)
//   Kayit_Yaz/<strokes>       the autosave's note file: serialise and write it atomically
// Counters: ogeler = items in the note, bayt = size of the note file.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <imgui.h>

#include "belge/belge_dosyasi.h"
#include "depo/not_listesi.h"
#include "editor/editor_acma.h"
#include "editor/editor_karesi.h"
#include "editor/kaydetme.h"
#include "platform/yazi_tipi.h"
#include "tuval/gl_dokusu.h"
#include "tuval/tuval_goster.h"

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
  static KatmanAraclari araclar{doku};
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

// A temporary data folder with one note of `adet` strokes open in the editor, already saved, so
// the measured frames find nothing to save. The folder goes when the record does.
struct AcikNot {
  std::filesystem::path taban;
  std::shared_ptr<Depo> depo;
  std::optional<EditorDurumu> e;
  std::string kimlik;

  explicit AcikNot(int adet) {
    std::string sablon =
        (std::filesystem::temp_directory_path() / "velmor-bench-XXXXXX").string();
    if (!::mkdtemp(sablon.data())) std::abort();
    taban = sablon;
    if (not_klasoru_olustur(taban)) std::abort();
    depo = depo_ac(taban);
    kimlik = not_olustur(*depo, "Bench").kimlik;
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

void Editor_Kare(benchmark::State& s) {
  imgui_hazirla();
  AcikNot n(int(s.range(0)));
  SessizBaglam ui;
  Komutlar komutlar;
  Tema tema = Tema::ACIK;
  auto kare = [&] {
    ImGui::NewFrame();
    editor_goster(*n.e, ui, KareGirdisi{}, n.depo, false, false, komutlar, tema);
    ImGui::Render();
  };
  kare();  // the first frames fit the view and render the cached layer
  kare();
  if (!n.e->tuval.onbellek) s.SkipWithError("no cached layer after the first frames");
  for (auto _ : s) kare();
  s.counters["ogeler"] = double(s.range(0));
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

}  // namespace

BENCHMARK(Editor_Kare)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(Kayit_Json)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(Kayit_Yaz)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
