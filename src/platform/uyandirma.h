// Wake-ups of the frame loop: a repaint now or after a delay, requested from any thread.
//
// The loop sleeps in SDL_WaitEventTimeout. A repaint request pushes a registered SDL user event,
// which SDL documents as safe from any thread and which wakes the wait at once. A delayed
// request only moves the loop's next deadline earlier; a worker thread's delayed request also
// wakes the loop so that it can shorten its wait, but that wake-up draws no frame by itself.
#pragma once

#include <chrono>
#include <optional>

using MonotonAn = std::chrono::steady_clock::time_point;

// Main thread, after SDL_Init and before the first wait. Returns false when SDL has no user
// event left to register.
bool uyandirma_baslat();
// Main thread, before SDL_Quit: from here on requests from any thread do nothing.
void uyandirma_bitir();

// Any thread: draw a frame as soon as possible.
void yenileme_iste();
// Any thread: draw a frame no later than `sure` from now (earlier requests stay in force).
void yenileme_iste_sonra(std::chrono::milliseconds sure);

// [BOLUM] for the frame loop only

enum class UyandirmaTuru { YOK, YENILE, ZAMANLAMA };
// What an SDL event of the given type and code means to the loop; YOK for every other event.
// Clears the pending-wake mark so that the next request pushes a new event.
UyandirmaTuru uyandirma_olayi_mi(unsigned tur, int kod);
// The earliest pending deadline, if any.
std::optional<MonotonAn> yenileme_zamani();
// Drops the deadline when it is at or before `simdi`; true when one was dropped.
bool yenileme_zamani_gecti_mi(MonotonAn simdi);
