// A whole note rendered into a picture, for the PNG export and the notes-list thumbnails.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "cizici/resim.h"
#include "depo/not_kaydi.h"
#include "model/oge.h"

struct SabitBoyut {
  uint32_t genislik = 0;
  uint32_t yukseklik = 0;
};

inline constexpr float NOT_RESMI_KENAR_PAYI = 24;   // canvas units around the content
inline constexpr double NOT_RESMI_EN_BUYUK_OLCEK = 2.5;
inline constexpr uint32_t NOT_RESMI_EN_GENIS = 536870911;

// The items (in drawing order; deleted and pointless ones are skipped) on the note's paper, in
// the light or the dark theme. The box of the drawn items plus NOT_RESMI_KENAR_PAYI on every
// side is scaled so that its longer side becomes `hedef_boyut` pixels (never enlarged more than
// 2.5 times), or fitted into `sabit_boyut` when given, and centred. Nothing when no item is
// drawn or when the pixel size is 0, wider than NOT_RESMI_EN_GENIS, or more than cairo can hold.
// Uses only its own renderer context, so any thread may call it.
std::optional<PikselHaritasi> ogeler_resme_ciz(std::span<const Oge> ogeler, Zemin zemin,
                                               uint32_t hedef_boyut,
                                               std::optional<SabitBoyut> sabit_boyut, bool koyu);

// Whether ogeler_resme_ciz has an item to draw: one that is not deleted and has a point. Cheap:
// stops at the first such item.
bool cizilecek_oge_var(std::span<const Oge> ogeler);

inline constexpr uint32_t PNG_DISA_AKTARIM_BOYUTU = 2400;  // pixels on the longer side

// The picture of the PNG export: ogeler_resme_ciz at PNG_DISA_AKTARIM_BOYUTU, no fixed size,
// always in the light theme.
std::optional<PikselHaritasi> disa_aktarim_resmi_ciz(std::span<const Oge> ogeler, Zemin zemin);
