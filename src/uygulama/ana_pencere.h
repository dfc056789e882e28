// The main window and the hooks that run the application in it.
#pragma once

#include <optional>
#include <string>

#include "platform/pencere.h"

// Title and application name "Velmor", 1200 x 820 points, at least 640 x 480, with the icon.
PencereTanimi ana_pencere_tanimi(DuzResim simge);

struct ArayuzBaglami;
struct Uygulama;

// The application object, made once by the loop's `kur` hook before the first frame and never
// destroyed: detached workers may still use what it shares while the process ends.
Uygulama& uygulama_kur(ArayuzBaglami& ui, std::optional<std::string> baglanti);

// The loop's hooks: `kur` runs uygulama_kur with the platform's UI context and the command
// line's link text, `guncelle` runs uygulama_guncelle each frame, `kapat` runs uygulama_kapat
// (the window stays while it says no).
PencereKancalari uygulama_kancalari(std::optional<std::string> baglanti);
