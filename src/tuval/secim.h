// The select tool: picking, the marquee, and moving, scaling and rotating the selection with its
// handles; and the selection operations of the toolbar and keys. Every change of items is one
// undoable action recorded through eylem_uygula; a transform touches the document only at its
// release, so an abort leaves nothing behind.
//
// Handles are placed, in screen points, around the selection bounds mapped to the screen and
// grown by SECIM_PAYI on every side: scale handles at the corners, rotate handles at the edge
// midpoints.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "belge/belge.h"
#include "tuval/tuval.h"

inline constexpr float SECIM_PAYI = 6;          // screen points around the selection bounds
inline constexpr float TUTAMAC_ERISIMI = 14;    // screen points within which a handle is taken
inline constexpr float SECIM_TOLERANSI = 10;    // screen points for picking and the move area

// Press of SEC at screen point q, world point w (after the common start of basma_isle).
void secim_basla(Tuval& t, const Belge& b, Konum q, Konum w, TuvalCiktisi& cikti);

// Move of SEC to world point w: the running rotation (snapped to 15-degree steps within 3
// degrees), scale, move or marquee follows the pointer. Nothing is applied yet.
void secim_ilerlet(Tuval& t, const Belge& b, Konum w);

// Release of SEC at screen point q: applies the transform as one action when it
// is larger than its threshold, opens a clicked text item, or selects what the marquee holds.
void secim_bitir(Tuval& t, Belge& b, Konum q, TuvalCiktisi& cikti,
                 const RastgeleKaynak& kaynak = rastgele_bayt_uret);

// Bounds of the selected items that hold a point, with the transform in progress applied; none
// when no selected item counts.
std::optional<Kutu> secim_siniri_hesapla(const Tuval& t, const Belge& b);

// Copies of the items with these ids that exist and are not deleted, in the order of the ids.
std::vector<Oge> secili_ogeler_kopyala(const std::vector<std::string>& kimlikler, const Belge& b);

// Tombstones the selection as one action (none when it is empty) and empties it.
void secim_sil(Tuval& t, Belge& b, TuvalCiktisi& cikti,
               const RastgeleKaynak& kaynak = rastgele_bayt_uret);

// Copies the selection 20 world units right and down with new ids, as one action, and selects
// the copies.
void secim_cogalt(Tuval& t, Belge& b, TuvalCiktisi& cikti,
                  const RastgeleKaynak& kaynak = rastgele_bayt_uret);

// The item with `fark` added to the x and y of every point; pressures, angle and the rest kept.
Oge oge_otele(const Oge& o, Konum fark);
