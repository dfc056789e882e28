// A headless ImGui for the editor's widget tests (the 1.86 example_null recipe: a context, the
// font atlas built on the CPU, display size and frame time set by hand, no renderer). Items are
// found by their label: the pointer is moved over a window until ImGui reports the item with that
// label as hovered, so tests need no knowledge of the layout.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include <imgui.h>
#include <imgui_internal.h>

#include "platform/girdi.h"

struct EditorImGui {
  std::function<void()> ciz = [] {};  // the frame's content

  EditorImGui() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1200, 820);
    io.DeltaTime = 1.0f / 60;
    io.KeyMap[ImGuiKey_Escape] = imgui_tus_indeksi(TUS_ESC);
    io.KeyMap[ImGuiKey_Enter] = imgui_tus_indeksi(TUS_GIRIS);
    io.KeyMap[ImGuiKey_Tab] = imgui_tus_indeksi(TUS_SEKME);
    io.KeyMap[ImGuiKey_Backspace] = imgui_tus_indeksi(TUS_GERI_SIL);
    io.KeyMap[ImGuiKey_Delete] = imgui_tus_indeksi(TUS_SIL);
    ImFontConfig ayar;
    ayar.SizePixels = 13;
    static const ImWchar araliklar[] = {0x20, 0x17F, 0x2000, 0x206F, 0};
    ayar.GlyphRanges = araliklar;
    io.Fonts->AddFontDefault(&ayar);
    unsigned char* pikseller = nullptr;
    int g = 0, y = 0;
    io.Fonts->GetTexDataAsRGBA32(&pikseller, &g, &y);
  }
  ~EditorImGui() { ImGui::DestroyContext(); }
  EditorImGui(const EditorImGui&) = delete;
  EditorImGui& operator=(const EditorImGui&) = delete;

  void kare() {
    ImGui::NewFrame();
    ciz();
    ImGui::Render();
  }
  void fare(ImVec2 konum, bool basili) {
    ImGui::GetIO().MousePos = konum;
    ImGui::GetIO().MouseDown[0] = basili;
  }
  void tus(int32_t kod, bool basili) { ImGui::GetIO().KeysDown[imgui_tus_indeksi(kod)] = basili; }

  // The position of the item labelled `etiket` in the first window whose name contains `pencere`.
  std::optional<ImVec2> bul(const std::string& pencere, const std::string& etiket) {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    kare();  // auto-sized windows take their size over the first frames
    kare();
    ImGuiWindow* w = nullptr;
    for (ImGuiWindow* aday : g.Windows)
      if (!w && aday->Active && std::string(aday->Name).find(pencere) != std::string::npos)
        w = aday;
    if (!w) return std::nullopt;
    const ImRect r = w->Rect();
    for (float y = r.Min.y + 1; y < r.Max.y; y += 3)
      for (float x = r.Min.x + 2; x < r.Max.x; x += 7) {
        fare(ImVec2(x, y), false);
        // ImGui hovers nothing else while an item (a text field) is active; a real click first
        // deactivates it, so the search lets go of it too.
        if (g.ActiveId != 0) ImGui::ClearActiveID();
        kare();
        for (ImGuiWindow* sahip : g.Windows)
          if (g.HoveredId != 0 && sahip->GetIDNoKeepAlive(etiket.c_str()) == g.HoveredId)
            return ImVec2(x, y);
      }
    return std::nullopt;
  }

  // Moves to `konum`, presses and releases the primary button over three frames.
  void tikla(ImVec2 konum) {
    fare(konum, false);
    kare();
    fare(konum, true);
    kare();
    fare(konum, false);
    kare();
  }

  bool bul_ve_tikla(const std::string& pencere, const std::string& etiket) {
    auto konum = bul(pencere, etiket);
    if (!konum) return false;
    tikla(*konum);
    return true;
  }
};
