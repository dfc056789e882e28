// The canvas widget: one frame of the canvas inside the current ImGui window.
#pragma once

#include "belge/belge.h"
#include "platform/girdi.h"
#include "tuval/katman_cizimi.h"
#include "tuval/tuval.h"

// One frame of the canvas in the rectangle `alan` (screen points), inside an ImGui window
// (between Begin and End) on the main thread, with the document's lock held by the caller:
//  1. registers the canvas as an interactive area, clipped to the window, that senses the three
//     mouse buttons and lets widgets submitted after it in the same window take the pointer;
//  2. turns the frame's input into TuvalGirdisi, with the buttons ImGui holds, and runs
//     tuval_karesi_isle (girdi_acik false: no input is read and a running gesture ends where it
//     stands, then the canvas only paints);
//  3. paints, clipped to the area: the paper, the cached layer, the live layer, the overlays
//     and the remote cursors;
//  4. asks ARAYUZ_BAGLAMI for a repaint: at once while the cached layer's full render goes on
//     over frames (cikti.katman_hazirlaniyor says when nothing of it shows yet), else a little
//     later while the view is settling.
// The out-values go to `cikti`, which the caller resets before every frame.
void tuval_goster(Tuval& t, const KareGirdisi& girdi, Belge& b, Kutu alan, TuvalCiktisi& cikti,
                  bool girdi_acik);

// Replaces the renderer and the texture side of tuval_goster (main thread; nullptr restores
// oge_ciz with GL textures). For tests and benchmarks, which have no GL context; `a` must
// outlive its use.
void tuval_katman_araclarini_ayarla(KatmanAraclari* a);
