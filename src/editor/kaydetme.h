// Saving the open note: its document as its note file and a new update time in its entry of
// "notlar.json". The editor saves without a save command, 2.5 s after the document's change
// counter last moved and outside a canvas gesture, and also on Ctrl+S and at close.
#pragma once

#include <chrono>

#include "arayuz/arayuz_baglami.h"
#include "depo/depo.h"
#include "editor/editor_durumu.h"

// Quiet time after the last change before the note is saved.
inline constexpr std::chrono::milliseconds KAYIT_BEKLEMESI{2500};
// Added to every timed repaint that waits for the quiet time.
inline constexpr std::chrono::milliseconds KAYIT_PAYI{50};

// Saves the note when the change counter differs from `kayitli_sayac`. The note file is written
// under the document lock; then, with that lock released, the entry's update time moves under
// the notes lock (its metadata time never does). A failed write of the note file leaves the note
// unsaved, the entry alone, shows "Kaydedilemedi: {}" with the system's message and restarts the
// quiet time, so the next try comes one quiet time later (and at close at the latest). False
// only when a write failed.
bool acik_notu_kaydet(EditorDurumu& e, Depo& depo);

// The frame's change detection at monotonic time `simdi`: notes a moved counter, saves after the
// quiet time when no gesture runs, and otherwise asks `ui` for a repaint when the quiet time
// will be over (at least 50 ms later), so the save comes without further input.
void degisiklik_denetle(EditorDurumu& e, Depo& depo, ArayuzBaglami& ui,
                        std::chrono::steady_clock::time_point simdi);
