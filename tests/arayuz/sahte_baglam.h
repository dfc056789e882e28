// Test doubles for the arayuz tests: a UI context that counts what it is asked for, published
// once as ARAYUZ_BAGLAMI, and a headless ImGui frame driver (no window, no GL).
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

#include <imgui.h>

#include "arayuz/arayuz_baglami.h"
#include "platform/girdi.h"

struct SayacBaglami final : ArayuzBaglami {
  std::atomic<int> yenileme{0};
  std::mutex kilit;
  std::vector<std::chrono::milliseconds> gecikmeler;  // yenile_sonra requests, in order
  int dikkat = 0;

  void yenile() override { ++yenileme; }
  void yenile_sonra(std::chrono::milliseconds sure) override {
    std::lock_guard k(kilit);
    gecikmeler.push_back(sure);
  }
  void dikkat_iste() override { ++dikkat; }
  void sifirla() {
    yenileme = 0;
    std::lock_guard k(kilit);
    gecikmeler.clear();
    dikkat = 0;
  }
};

// The process-wide fake, published as ARAYUZ_BAGLAMI on first use, counters cleared.
inline SayacBaglami& yayinlanmis_sahte_baglam() {
  static SayacBaglami& b = *new SayacBaglami;
  arayuz_baglamini_yayinla(&b);
  b.sifirla();
  return b;
}

// One ImGui context for one test: 1200 x 820 points, font atlas built on the CPU, Escape mapped
// the way the platform layer maps it.
struct ImGuiSurucu {
  ImGuiSurucu() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1200, 820);
    io.DeltaTime = 1.0f / 60;
    io.KeyMap[ImGuiKey_Escape] = imgui_tus_indeksi(TUS_ESC);
    unsigned char* pikseller = nullptr;
    int g = 0, y = 0;
    io.Fonts->GetTexDataAsRGBA32(&pikseller, &g, &y);
  }
  ~ImGuiSurucu() { ImGui::DestroyContext(); }
  ImGuiSurucu(const ImGuiSurucu&) = delete;
  ImGuiSurucu& operator=(const ImGuiSurucu&) = delete;

  void kare(const std::function<void()>& ciz) {
    ImGui::NewFrame();
    ciz();
    ImGui::Render();
  }
  void fare(ImVec2 konum, bool basili) {
    ImGui::GetIO().MousePos = konum;
    ImGui::GetIO().MouseDown[0] = basili;
  }
  void esc(bool basili) { ImGui::GetIO().KeysDown[imgui_tus_indeksi(TUS_ESC)] = basili; }
};
