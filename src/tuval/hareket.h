// A primary-button gesture of the current tool, from its press to its release or abort: strokes
// and shapes drawn as the live item, text clicks, and the hand-over to the eraser and the select
// tool. The live item lives in the Tuval, not in the document, until the release stores it as one
// undoable action; on a note with a room it is also written into the document while it is drawn
// (at most every 90 ms) so that peers see it grow.
//
// `simdi` is the monotonic clock in ms; `kaynak` feeds the random tie-breaks of oge_uygula.
#pragma once

#include <optional>

#include "belge/belge.h"
#include "tuval/tuval.h"

inline constexpr int64_t CANLI_YAZIM_ARALIGI_MS = 90;

// Starts a gesture at the screen point q: durum Hareket with the current tool fixed in
// hareket_araci. Drawing tools start the live item (a new id, so items sort by the time their
// drawing started); the eraser takes its first sample. Reports the pointer as pressed.
void basma_isle(Tuval& t, const Belge& b, Konum q, bool kalem_girdisi, TuvalCiktisi& cikti);

// The move step of hareket_araci with the pointer at screen point q.
void hareket_ilerlet(Tuval& t, Belge& b, Konum q, int64_t simdi,
                     const RastgeleKaynak& kaynak = rastgele_bayt_uret);

// The release step of hareket_araci at screen point q (durum is already Bosta).
void hareket_bitir(Tuval& t, Belge& b, Konum q, TuvalCiktisi& cikti,
                   const RastgeleKaynak& kaynak = rastgele_bayt_uret);

// Ends the running tool gesture where it stands when the canvas stops receiving input before its
// release (a dialog took the input, or the release was lost): the release step of hareket_araci
// at the gesture's last pointer position, so what was drawn, erased, moved or marqueed so far is
// kept as one undoable action. Of the release's out-values only the selection count is passed
// on: a text click opens nothing, since the input now belongs elsewhere. durum becomes Bosta.
void hareket_yarida_bitir(Tuval& t, Belge& b, TuvalCiktisi& cikti,
                          const RastgeleKaynak& kaynak = rastgele_bayt_uret);

// The live item as an item of version 0; none without an id or points. Changes nothing.
std::optional<Oge> canli_iz_ogeye_cevir(const Tuval& t);

// Aborts the running gesture: the live item is dropped (tombstoned when it was already written
// for peers, without an undo action), erased items stay as they were, transforms and the marquee
// end, durum becomes Bosta.
void canli_iz_iptal_et(Tuval& t, Belge& b, const RastgeleKaynak& kaynak = rastgele_bayt_uret);
