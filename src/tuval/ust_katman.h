// The overlays painted over the layers, as plain geometry in screen points, in painting order:
// the selection box with its handles, the marquee, the eraser circle or the pen preview, and the
// cursors of the other participants. Colours are 0xAARRGGBB with straight alpha.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "belge/belge.h"
#include "tuval/tuval.h"

inline constexpr uint32_t VURGU_RENGI = 0xFF6C5CE7;
inline constexpr uint32_t CERCEVE_DOLGUSU = 0x186C5CE7;  // the accent at alpha 24
inline constexpr float KESIK_UZUNLUGU = 6;   // dashed outline: dash, gap and width, points
inline constexpr float KESIK_ARALIGI = 4;
inline constexpr float KESIK_KALINLIGI = 1.5f;
inline constexpr float TUTAMAC_YARICAPI = 6;        // accent disc of every handle
inline constexpr float KOSE_ICI_YARICAPI = 4;       // white centre of a scale handle
inline constexpr float KENAR_ICI_YARICAPI = 2;      // white centre of a rotate handle
inline constexpr int64_t IMLEC_OMRU_MS = 15000;     // remote cursors older than this are hidden
inline constexpr float IMLEC_PAYI = 50;             // points outside alan a cursor may lie
inline constexpr float ETIKET_YUKSEKLIGI = 18;
inline constexpr float ETIKET_YARICAPI = 6;
inline constexpr float ETIKET_YAZI_BOYU = 12;
inline constexpr float ETIKET_ICI_PAYI = 5;         // text inset; the box is text width + 10

struct SecimKutusu {
  Kutu kutu;  // gets the dashed outline
  // Scale handles at the corners (top-left, top-right, bottom-left, bottom-right), rotate
  // handles at the edge midpoints (top, right, bottom, left); each shown only when its flag is.
  std::array<Konum, 4> koseler;
  std::array<Konum, 4> kenarlar;
  bool kose_tutamaclari = false;
  bool kenar_tutamaclari = false;
};

struct AracDairesi {
  enum class Tur : uint8_t { SILGI, KALEM } tur = Tur::SILGI;
  Konum merkez;
  float yaricap = 0;
  uint32_t dolgu = 0;   // SILGI: translucent grey; KALEM: none (0)
  uint32_t cizgi = 0;   // outline, 1.5 points wide
  // KALEM in the dark theme: the outline goes through the dark-ink conversion of the renderer
  // first, as the ink itself does.
  bool koyu_murekkep = false;
};

struct UzakImlecCizimi {
  Konum konum;                // the cursor's tip
  uint32_t renk = 0;          // the cursor's colour made opaque
  std::array<Konum, 4> ok;    // the arrow, a concave polygon (fill it as two triangles)
  Konum etiket;               // top-left of the name box: (text width + 10) x 18, radius 6
  std::string ad;             // drawn as plain text, never as a format string
};

struct UstKatmanlar {
  std::optional<SecimKutusu> secim;
  std::optional<Kutu> cerceve;  // the marquee: filled with CERCEVE_DOLGUSU, dashed outline
  std::optional<AracDairesi> arac_dairesi;
  std::vector<UzakImlecCizimi> imlecler;
};

// The overlays of this frame; `simdi_ms` is the wall clock (ms since 1970, 0 before).
UstKatmanlar ust_katmanlari_hesapla(const Tuval& t, const Belge& b, int64_t simdi_ms);

// A closed rectangle as dashes of KESIK_UZUNLUGU with gaps of KESIK_ARALIGI, clockwise from the
// top-left corner; a dash that turns a corner is split in two segments there. Only the dashes
// within `kirpma` (the canvas, where painting is clipped anyway) are given, so a huge selection
// box at a high zoom costs no more than one the size of the canvas.
std::vector<std::pair<Konum, Konum>> kesikli_cerceve_parcalari(const Kutu& k, const Kutu& kirpma);
