// What the window's frame loop runs until the application object takes over: the UI context is
// published for repaint requests, and each frame shows what exists (the status toast).
#pragma once

#include <optional>
#include <string>

#include "platform/pencere.h"

// The main window of the program: title and application name "Velmor", 1200 x 820 points,
// at least 640 x 480, with the embedded icon.
PencereTanimi ana_pencere_tanimi(DuzResim simge);

// Hooks for pencere_calistir. `baglanti` is the command line's link text, kept for the join
// dialog.
PencereKancalari kabuk_kancalari(std::optional<std::string> baglanti);
