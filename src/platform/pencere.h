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

// A rectangle of the screen, pixels: the area of a display that windows may use (without its
// panels).
struct EkranAlani {
  int x = 0, y = 0, genislik = 0, yukseklik = 0;
};

// The window manager's frame around the window's inner area, pixels (0 when not known).
struct PencereCercevesi {
  int ust = 0, sol = 0, alt = 0, sag = 0;
};

// The window's starting place: its inner size and minimum size, and whether that is the size it
// was described with. When not, the window was made smaller to fit, and `x`, `y` place its inner
// area so that the whole frame lies centred in the usable area.
struct PencereYerlesimi {
  int genislik = 0, yukseklik = 0;
  int en_az_genislik = 0, en_az_yukseklik = 0;
  bool tanimdaki_gibi = true;
  int x = 0, y = 0;
};

// The starting size of the window described by `tanim` on a display whose usable area is `alan`
// (none: unknown, the described sizes stand), with `cerceve` around it: each side as described
// where it fits with its frame, else as much as the usable area leaves; the minimum size never
// more than that. So the top of the window (its title bar, the program's top bar) is always on
// the screen.
PencereYerlesimi pencere_yerlesimi_sec(const PencereTanimi& tanim,
                                       const std::optional<EkranAlani>& alan,
                                       const PencereCercevesi& cerceve);

// What the program hands the loop. `kur` runs once after the window, its GL context and ImGui
// exist and before the first frame; `guncelle` builds one ImGui frame; `kapat` runs when the
// window is asked to close, while the GL context still lives: true lets it close, false keeps
// the window open and the frames going (the program asks again with pencere_kapatma_iste).
struct PencereKancalari {
  std::function<void()> kur;
  std::function<void(const KareGirdisi&)> guncelle;
  std::function<bool()> kapat;
  // The connection to the display is lost: the last work before the process ends (status 1), on
  // the main thread, wherever the loop was (also inside `guncelle`). See ekran_kaybi.h.
  std::function<void()> ekran_kaybi;
};

// Takes the language of messages (the C library's error texts, GTK's dialogs) and the character
// set from the environment (LC_ALL, LC_MESSAGES, LC_CTYPE, LANG), as the desktop asks. Every
// other category stays "C": above all the number format, which the reading and writing of
// numbers (JSON, the interface's texts) relies on. Called once at start, before any other thread
// and before GTK starts (GTK is told not to set the locale itself).
void yerel_ayari_kur();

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

// Asks the frame loop, from any thread, to close the window as the window manager's close button
// does: the loop runs the `kapat` hook again.
void pencere_kapatma_iste();

// Asks the window manager to draw the user's attention to the window (main thread; no-op
// without an open window).
void pencere_dikkat_iste();

// Framebuffer pixels per point of the open window (1 when there is none).
float pencere_nokta_basina_piksel();
