// One frame's input in the order it happened, as the canvas reads it. Plain data: no SDL type
// appears here, so code above the platform layer and headless tests can build it by hand.
//
// Dear ImGui 1.86 keeps only the last pointer position and button state per frame and has no
// event queue, so the platform layer records every sample here and also feeds ImGui.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <imgui.h>

// Positions are in points (ImGui's units), relative to the window's top-left corner.

struct ImlecHareketi {
  ImVec2 konum;
};

enum class FareDugmesi : uint8_t { BIRINCIL = 1, IKINCIL = 2, ORTA = 3 };

struct DugmeOlayi {
  ImVec2 konum;
  FareDugmesi dugme = FareDugmesi::BIRINCIL;
  bool basildi = false;  // false: released
};

struct ImlecGitti {};  // the pointer left the window

enum class DokunmaEvresi : uint8_t { BASLADI, HAREKET, BITTI, IPTAL };

// A finger on a touch screen, or a pen sample. A pen's pressure arrives as a touch with `kuvvet`
// placed before the button press it belongs to.
struct DokunmaOlayi {
  uint64_t kimlik = 0;                // stays the same from BASLADI to BITTI
  DokunmaEvresi evre = DokunmaEvresi::HAREKET;
  ImVec2 konum;
  std::optional<float> kuvvet;        // 0..1, absent when the device does not measure it
};

// Key codes follow the active keyboard layout: a letter key's code is the lower-case ASCII letter
// it types ('n' on whatever physical key types n). Keys that type nothing use the TUS_ values.
struct TusOlayi {
  int32_t tus = 0;
  bool basildi = false;  // false: released
  bool tekrar = false;   // an auto-repeat of a held key
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
};

struct MetinOlayi {
  std::string metin;  // UTF-8 text typed, after the layout and input method
};

using GirdiOlayi =
    std::variant<ImlecHareketi, DugmeOlayi, ImlecGitti, DokunmaOlayi, TusOlayi, MetinOlayi>;

// Two fingers moving together since the previous frame.
struct IkiParmakHareketi {
  ImVec2 merkez;
  float yakinlastirma = 1;  // ratio of the fingers' spread, this frame over the previous one
  ImVec2 kayma;             // movement of the centre, in points
};

struct KareGirdisi {
  std::vector<GirdiOlayi> olaylar;        // in arrival order
  std::optional<ImVec2> imlec;            // last known pointer position; none outside the window
  ImVec2 kaydirma;                        // wheel scrolling this frame, in points
  float yakinlastirma = 1;                // Ctrl+wheel zoom factor this frame
  std::optional<IkiParmakHareketi> iki_parmak;
  bool ctrl = false;                      // the command modifier, at the end of the frame
  bool shift = false;
  float nokta_basina_piksel = 1;          // framebuffer pixels per point
};

// Codes of keys that type no character (values of SDL's key codes; checked where SDL is seen).
inline constexpr int32_t TUS_GERI_SIL = 8;
inline constexpr int32_t TUS_SEKME = 9;
inline constexpr int32_t TUS_GIRIS = 13;
inline constexpr int32_t TUS_ESC = 27;
inline constexpr int32_t TUS_SIL = 127;
inline constexpr int32_t TUS_SAG = 0x4000004F;
inline constexpr int32_t TUS_SOL = 0x40000050;
inline constexpr int32_t TUS_ASAGI = 0x40000051;
inline constexpr int32_t TUS_YUKARI = 0x40000052;
inline constexpr int32_t TUS_SAYFA_YUKARI = 0x4000004B;
inline constexpr int32_t TUS_SAYFA_ASAGI = 0x4000004E;
inline constexpr int32_t TUS_BASA = 0x4000004A;
inline constexpr int32_t TUS_SONA = 0x4000004D;
inline constexpr int32_t TUS_ARA_EKLE = 0x40000049;

// Index of a key in ImGui 1.86's io.KeysDown[512]: characters below 256 keep their own code, so
// ImGui::IsKeyPressed('n') follows the layout; other keys get 256 + (a byte of) their code.
constexpr int imgui_tus_indeksi(int32_t tus) {
  if (tus >= 0 && tus < 256) return tus;
  return 256 + static_cast<int>(static_cast<uint32_t>(tus) & 0xFF);
}

// Points of scrolling per wheel notch, and the zoom factor of Ctrl+wheel: exp(points / 200).
inline constexpr float CENTIK_BASINA_NOKTA = 50;
inline constexpr float YAKINLASTIRMA_OLCEGI = 200;
