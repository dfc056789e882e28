// Undo and redo of the document's own actions. They never restore old versions: every state they
// put back is stored through oge_uygula as a new version, so it reaches the room like any other
// change and wins over older versions elsewhere (for an item stuck at the top version, under the
// new id oge_uygula moved it to). The canvas wraps them with its selection.
#pragma once

#include "belge/belge.h"

// Takes the newest action off `geri`, stores each pair's before-state (a tombstone of `sonraki`
// when there was none) from the last pair to the first, puts the action unchanged on `ileri` and
// bumps the change counter. Gives false, changing nothing, when `geri` is empty.
bool belge_geri_al(Belge& b, const RastgeleKaynak& kaynak = rastgele_bayt_uret);

// Takes the newest action off `ileri`, stores each pair's `sonraki` from the first pair to the
// last, puts the action unchanged on `geri` and bumps the change counter. Gives false, changing
// nothing, when `ileri` is empty.
bool belge_yinele(Belge& b, const RastgeleKaynak& kaynak = rastgele_bayt_uret);
