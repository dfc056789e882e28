// The GUI adapter of the canvas input: one frame's input from the platform layer (KareGirdisi)
// and the toolkit's hover test become the plain TuvalGirdisi the canvas logic reads.
#pragma once

#include "platform/girdi.h"
#include "tuval/tuval_girdisi.h"

// Pointer, button, leave and touch events keep their order; key and text events are the editor's
// and are left out. A zoom factor that is not finite (of the wheel or of two fingers) counts as
// 1, so that no NaN or infinity reaches the view; the rest passes as it is.
TuvalGirdisi tuval_girdisi_cevir(const KareGirdisi& g, const Kutu& alan, bool alan_uzerinde,
                                 bool girdi_acik);
