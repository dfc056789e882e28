// Undo and redo from the canvas's side: the document's own undo and redo, which store every
// re-applied state as a new version, plus emptying the selection (its ids may name items the
// step removes or changes).
#pragma once

#include "belge/belge.h"
#include "tuval/tuval.h"

// Empties the selection (reporting count 0), then undoes the newest action if there is one.
void eylem_geri_al(Tuval& t, Belge& b, TuvalCiktisi& cikti,
                   const RastgeleKaynak& kaynak = rastgele_bayt_uret);

// Empties the selection (reporting count 0), then redoes the newest undone action if any.
void eylem_yinele(Tuval& t, Belge& b, TuvalCiktisi& cikti,
                  const RastgeleKaynak& kaynak = rastgele_bayt_uret);
