// The text window's content: a multi-line field, a hint, and "Tamam", "Sil" (editing only) and
// "Vazgeç". It only edits `metin` and reports a decision; the editor applies it.
#pragma once

#include <string>

#include "arayuz/arayuz_baglami.h"
#include "arayuz/pencere_yardimcisi.h"
#include "editor/editor_durumu.h"

// Longest text, in Unicode scalar values.
inline constexpr size_t YAZI_EN_COK_KARAKTER = 5000;

// One frame's decision: ACIK none, IPTAL cancel, KARAR confirm with `metin`.
struct YaziKarari {
  PencereSonucu sonuc = PencereSonucu::ACIK;
  std::string metin;
};

// Draws the content for one frame: the field bound to `p.metin` (cut to 5000 characters), the
// keyboard focus asked for once, the hint "Ctrl+Enter: tamam" and the button row.
void yazi_penceresi_icerigi_goster(ArayuzBaglami& ui, YaziPenceresi& p, YaziKarari& karar);

// The button row: "Tamam" (or Ctrl+Enter) confirms with `metin`, "Sil" (only for an existing
// item) confirms with the empty text, "Vazgeç" cancels; a later one wins within a frame.
void yazi_penceresi_dugmeleri_goster(bool ctrl_enter, YaziKarari& karar, const std::string& metin,
                                     bool var_olan_oge);
