// The one main window: SDL2 window with an OpenGL context and Dear ImGui 1.86 on top of it, and
// the frame loop that sleeps while nothing happens.
#pragma once

#include <functional>
#include <string>

#include "platform/girdi.h"
#include "platform/simge.h"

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
// window is being closed, while the GL context still lives.
struct PencereKancalari {
  std::function<void()> kur;
  std::function<void(const KareGirdisi&)> guncelle;
  std::function<void()> kapat;
};

// Opens the window and runs frames until it is closed. Returns 0 after a normal close and 1 when
// the window, the GL context or ImGui cannot start; the reason goes to stderr only.
int pencere_calistir(const PencereTanimi& tanim, const PencereKancalari& kancalar);

// Asks the window manager to draw the user's attention to the window (main thread; no-op
// without an open window).
void pencere_dikkat_iste();

// Framebuffer pixels per point of the open window (1 when there is none).
float pencere_nokta_basina_piksel();
