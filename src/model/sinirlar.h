// The bounds computation of an item. sinirlar_al (oge_geometri.h) runs it once per item and keeps
// the result in the item; call this directly only where a fresh computation is wanted.
#pragma once

#include "model/oge.h"

// Both boxes of an item, in canvas units:
// - no point (fewer than 3 numbers): both boxes all zeros;
// - Yazi: the measured text box at the first point (yazi_boyutu_hesapla with the measuring font);
// - other kinds: the box of all points widened by a pad of the kind, with w = kalinlik:
//   Kalem 0.75 w, Ok max(3.5 w, 12), Resim 0, the rest 0.5 w;
// - kinds Dikdortgen and above with aci != 0 (NaN counts): dis_kutu is the box of the four
//   corners of yerel_kutu turned by aci about the item's pivot; otherwise dis_kutu = yerel_kutu.
Sinirlar sinirlar_hesapla(const Oge& o);

// The pad of a kind around the box of its points, canvas units.
float sinir_payi_hesapla(OgeTuru tur, float kalinlik);
