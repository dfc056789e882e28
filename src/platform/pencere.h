// The one main window: SDL2 window with an OpenGL context and Dear ImGui 1.86 on top of it, and
// the frame loop that sleeps while nothing happens.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/girdi.h"
#include "platform/simge.h"
#include "platform/uyandirma.h"

struct PencereTanimi {
  std::string baslik;
  std::string uygulama_adi;  // given to SDL as the application name
  int genislik = 0;          // inner size, points
  int yukseklik = 0;
  int en_az_genislik = 0;    // minimum inner size, points
  int en_az_yukseklik = 0;
  DuzResim simge;            // straight RGBA
};

// What the program hands the loop. `kur` runs once after the window, its GL context and ImGui
// exist and before the first frame; `guncelle` builds one ImGui frame; `kapat` runs when the
// window is being closed, while the GL context still lives. `kapatilabilir_mi`, when set, is
// asked first at each close request: false keeps the window open (the program says why on
// screen) and the loop draws on.
struct PencereKancalari {
  std::function<void()> kur;
  std::function<void(const KareGirdisi&)> guncelle;
  std::function<void()> kapat;
  std::function<bool()> kapatilabilir_mi;
};

// Opens the window and runs frames until it is closed. Returns 0 after a normal close and 1 when
// the window, the GL context or ImGui cannot start; the reason goes to stderr only.
int pencere_calistir(const PencereTanimi& tanim, const PencereKancalari& kancalar);

// What the frame loop keeps of the last frame to tell whether the interface has come to rest.
struct YerlesmeIzi {
  struct Pencere {
    unsigned kimlik = 0;
    // Position, size, content and ideal content extents as measured this frame: x, y each, points.
    std::array<float, 8> olculer{};
    bool operator==(const Pencere&) const = default;
  };
  std::vector<Pencere> pencereler;     // every window drawn in the last frame, in ImGui's order
  std::optional<MonotonAn> baslangic;  // first frame of the current run of settling frames
  int kare = 0;                        // frames in that run
};

// A run of settling frames ends at the latest once it is longer than both of these, so that a
// layout that never settles cannot keep the loop awake, while slow frames (a software renderer
// on a busy machine) and fast ones both get what a modal's time-based dimming needs.
inline constexpr int YERLESME_EN_AZ_KARE = 30;
inline constexpr std::chrono::milliseconds YERLESME_EN_AZ_SURE{1000};

// Main thread, after ImGui::Render: true while the frame just drawn is not what the window will
// show once nothing more happens, so the loop must draw again without waiting for input. ImGui
// 1.86 settles over several frames after a change: a new window or a reopened popup is hidden in
// its first frame while it measures itself, auto-sized windows take their size from the
// previous frame's content, a modal's backdrop dims over about 1/6 s, a scroll or a keyboard
// focus request takes effect in a later frame, and a text field activated by it is new for one
// frame. Any window that moved, changed size or measured different content since the last frame
// counts too. False once nothing of this is pending, or when it has been pending for more than
// YERLESME_EN_AZ_KARE frames and YERLESME_EN_AZ_SURE up to `simdi`.
bool arayuz_yerlesiyor_mu(YerlesmeIzi& iz, MonotonAn simdi);

// Asks the window manager to draw the user's attention to the window (main thread; no-op
// without an open window).
void pencere_dikkat_iste();

// Framebuffer pixels per point of the open window (1 when there is none).
float pencere_nokta_basina_piksel();
