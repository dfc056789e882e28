// The operating-system services the editor reaches through one replaceable seam: the monotonic
// clock, the native file dialog, the clipboard's picture reader, and the starting of detached
// threads (picture jobs and the live collaboration thread). Production values by default; tests
// put fakes in and restore the defaults afterwards. Main thread only.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "ortak/ortak_durum.h"
#include "platform/dosya_secici.h"
#include "platform/pano.h"

using MonotonSaat = std::chrono::steady_clock::time_point;

struct EditorServisleri {
  std::function<MonotonSaat()> saat;
  // Shows the native dialog and waits for it; none when cancelled.
  std::function<std::optional<std::filesystem::path>(const DosyaSecimIstegi&)> dosya_sec;
  // Reads a picture from the clipboard; called on a worker thread. None: no picture offered.
  std::function<std::optional<PanoResmi>()> pano_resmi_oku;
  // Runs `is` on a new detached thread. A thread that cannot start ends the process.
  std::function<void(std::function<void()> is)> is_baslat;
  // Starts the live collaboration thread (ortak_baglanti_yurut) for the state.
  std::function<void(std::shared_ptr<OrtakDurum>)> ortak_baslat;
};

// The production services.
EditorServisleri varsayilan_editor_servisleri();

// The services in use (the production ones until a test replaces them).
EditorServisleri& editor_servisleri();
