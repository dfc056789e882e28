// Turns SDL's input events into one frame's ordered events and feeds the same events to Dear
// ImGui 1.86. Platform-internal: sees SDL types.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>

#include <SDL.h>

#include "platform/girdi.h"

struct KalemDurumu;

struct GirdiToplayici {
  std::deque<SDL_Event> bekleyen;          // input events not yet handed to a frame
  std::array<int16_t, SDL_NUM_SCANCODES> tus_indeksi;  // ImGui key index a held key set; -1: none
  std::optional<ImVec2> imlec;
  uint8_t basili_dugmeler = 0;             // bit i: mouse button i + 1 is down
  std::map<SDL_FingerID, ImVec2> parmaklar;  // fingers on the screen, points
  std::optional<ImVec2> onceki_merkez;     // two-finger centre and spread of the last frame
  float onceki_yayilma = 0;
  bool kalem_temasta = false;              // a pen touch event was started and not yet ended
  std::array<int32_t, SDL_NUM_SCANCODES> tus_kodu;  // code a held key's press reported
  // What Shift plus a key types on the active layout (see klavye_duzeni.h); tests replace it.
  int32_t (*kaydirmali_karakter)(int32_t karakter) = nullptr;
};

void girdi_toplayici_kur(GirdiToplayici& t);

// True for the SDL events this collector handles.
bool girdi_olayi_mi(const SDL_Event& olay);

// Takes pending events for one frame, stopping before the first one that would change a mouse
// button or key a second time in the same frame (ImGui 1.86 sees only one state per frame, so a
// quick click is split over two frames, as ImGui 1.87's input queue does), and before a modifier
// change that follows a key change (ImGui reads the modifiers once per frame: Ctrl released in
// the frame that pressed V would turn Ctrl+V into a plain V). Feeds them to ImGui's
// io (whose DisplaySize must be this frame's) and returns them in order. `kalem` may be null;
// with a pen in contact its pressure is put before presses and moves of the primary button as
// touch events with force.
KareGirdisi kare_girdisi_topla(GirdiToplayici& t, KalemDurumu* kalem);

// The window lost the keyboard focus: release every key and button ImGui holds.
void girdi_birak(GirdiToplayici& t);
