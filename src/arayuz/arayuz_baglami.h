// The UI context as the rest of the program reaches it from any thread: repaint requests and
// the window attention request. ARAYUZ_BAGLAMI is set once at start-up and never cleared.
#pragma once

#include <atomic>
#include <chrono>

struct ArayuzBaglami {
  virtual ~ArayuzBaglami() = default;
  // Any thread: draw a frame as soon as possible.
  virtual void yenile() = 0;
  // Any thread: draw a frame no later than `sure` from now.
  virtual void yenile_sonra(std::chrono::milliseconds sure) = 0;
  // Main thread: ask the window manager to draw the user's attention to the window.
  virtual void dikkat_iste() = 0;
};

// Readable without a lock; empty until arayuz_baglamini_yayinla.
inline std::atomic<ArayuzBaglami*> ARAYUZ_BAGLAMI{nullptr};

// Publishes the handle; should one already be set, the first stays and false is returned. The
// object must outlive every thread that may request a repaint (in practice: never destroyed).
bool arayuz_baglamini_yayinla(ArayuzBaglami* baglam);

// When ARAYUZ_BAGLAMI is set, asks it for an immediate repaint; otherwise does nothing.
void ekrani_yenile();

// The production UI context: the platform layer's window and frame loop.
ArayuzBaglami& platform_arayuz_baglami();
