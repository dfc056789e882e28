// Headless driver for the dialogs and the notes list: an ImGui context with no window and no GL
// (1.86 example_null recipe), frames drawn by one drawing function, widgets found through the
// arayuz test record and clicked with the pointer, keys and typed text fed per frame, and the
// text ImGui rendered in a frame captured through its logging.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "arayuz/dugmeler.h"
#include "arayuz/sahte_baglam.h"
#include "platform/girdi.h"

struct DiyalogSurucusu {
  SayacBaglami ui;
  ImGuiSurucu imgui;
  std::function<void()> ciz = [] {};
  std::vector<DugmeIzi> izler;  // what the last frame drew
  std::string metin;            // text the last frame captured with metin_kaydi

  DiyalogSurucusu() {
    ImGuiIO& io = ImGui::GetIO();
    io.KeyMap[ImGuiKey_Enter] = imgui_tus_indeksi(TUS_GIRIS);
    io.KeyMap[ImGuiKey_Backspace] = imgui_tus_indeksi(TUS_GERI_SIL);
    io.KeyMap[ImGuiKey_A] = 'a';
  }

  void kare() {
    izler.clear();
    DUGME_IZLERI = &izler;
    imgui.kare(ciz);
    DUGME_IZLERI = nullptr;
    ImGuiIO& io = ImGui::GetIO();
    for (bool& tus : io.KeysDown) tus = false;
    io.KeyCtrl = false;
  }
  void kareler(int n) {
    for (int i = 0; i < n; ++i) kare();
  }

  std::optional<DugmeIzi> bul(const std::string& ad) const {
    for (const DugmeIzi& iz : izler) {
      if (iz.ad == ad) return iz;
    }
    return std::nullopt;
  }
  bool var_mi(const std::string& ad) const { return bul(ad).has_value(); }

  // Presses the widget the last frame drew under `ad` in one frame and releases it in the next.
  void tikla(const std::string& ad, bool ctrl = false) {
    const auto iz = bul(ad);
    ASSERT_TRUE(iz) << ad;
    const ImVec2 orta((iz->min.x + iz->max.x) / 2, (iz->min.y + iz->max.y) / 2);
    imgui.fare(orta, true);
    ImGui::GetIO().KeyCtrl = ctrl;
    kare();
    imgui.fare(orta, false);
    kare();
  }
  // A click at a screen point (a press frame, then a release frame).
  void noktaya_tikla(ImVec2 nokta, int dugme = 0) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = nokta;
    io.MouseDown[dugme] = true;
    kare();
    io.MouseDown[dugme] = false;
    kare();
  }
  void tus(int32_t kod) {
    ImGui::GetIO().KeysDown[imgui_tus_indeksi(kod)] = true;
    kare();
  }
  void yaz(const char* utf8) {
    ImGui::GetIO().AddInputCharactersUTF8(utf8);
    kare();
  }
  bool gosterildi(const std::string& parca) const { return metin.find(parca) != std::string::npos; }

  // Draws `icerik` in a plain window `genislik` points wide and keeps the text it rendered in
  // `metin`. ImGui 1.86 ends logging whenever a window that is not a child ends, so a dialog's
  // text is captured from its content drawn this way, not through its modal.
  void icerik_ciz(float genislik, const std::function<void()>& icerik) {
    const float dis = genislik + 2 * ImGui::GetStyle().WindowPadding.x;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(dis, 800));
    ImGui::Begin("icerik", nullptr, ImGuiWindowFlags_NoDecoration);
    ImGui::LogToBuffer();
    icerik();
    metin = ImGui::GetCurrentContext()->LogBuffer.c_str();
    ImGui::LogFinish();
    ImGui::End();
  }
};
