// The item renderer: draws drawing items into a premultiplied pixmap with cairo, in the light or
// the dark theme, keeping the paths of strokes and the decoded pictures per item id.
//
// A CiziciBaglami is used by one thread at a time; the dark-ink cache and the measuring font are
// process-wide and safe from any thread, so several threads may each draw into their own pixmap
// with their own context at once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "cizici/donusum.h"
#include "cizici/resim.h"
#include "cizici/yol.h"
#include "model/oge.h"

struct ResimCozucu;  // cizici/resim_cozucu.h

// An end of a filled pen outline: its centre (canvas units) and the radius of its round cap.
struct UcDairesi {
  float x = 0, y = 0, yaricap = 0;
};

struct OnbellekliYol {
  std::optional<Yol> yol;  // absent when the path cannot be built (non-finite coordinates)
  bool dolgu = false;      // true: a pen outline, filled, with a round cap at each end
  UcDairesi bas_ucu;       // first point and the start cap radius (used when dolgu)
  UcDairesi son_ucu;       // last point and the end cap radius (used when dolgu)
  int32_t surum = 0;       // version and tie-break of the item the path was built from
  int32_t kura = 0;
};

struct OnbellekliResim {
  GorselVeri gorsel;                    // the item's picture text that was decoded
  std::shared_ptr<const PikselHaritasi> resim;  // null: cannot be decoded (or not yet); shared
  uint64_t son_kullanim = 0;            // CiziciBaglami::saat when it was last drawn
  bool bekliyor = false;                // handed to the context's decoder, not taken back yet
};

// Bytes of decoded pixels a renderer context keeps at most, beyond the picture being drawn: a
// canvas keeps its context while the note is open, and a note may hold many large pictures.
inline constexpr size_t RESIM_ONBELLEGI_BUTCESI = size_t{192} << 20;

// Bytes of built paths a renderer context keeps at most: a canvas keeps its context while the
// note is open, and the paths of a note's strokes take several times the memory of their points
// (about 5 KB for a stroke of 100 points, twice that with pressure). 32 MB holds those of a few
// thousand such strokes; a view showing more builds them again when it is drawn again.
inline constexpr size_t YOL_ONBELLEGI_BUTCESI = size_t{32} << 20;

struct CiziciBaglami {
  // Path entries are replaced; when a new one would take the bytes of the paths held (yol_bayti)
  // beyond yol_butcesi, every other entry is dropped first (built again when drawn next).
  std::unordered_map<std::string, OnbellekliYol> yollar;
  size_t yol_butcesi = YOL_ONBELLEGI_BUTCESI;
  size_t yol_bayti = 0;  // bytes held in yollar, entries and keys included
  // Picture entries are replaced, and the least recently drawn are dropped (decoded again when
  // drawn next) while their pixels exceed resim_butcesi; the one being drawn always stays.
  std::unordered_map<std::string, OnbellekliResim> resimler;
  size_t resim_butcesi = RESIM_ONBELLEGI_BUTCESI;
  size_t resim_bayti = 0;  // pixel bytes held in resimler
  uint64_t saat = 0;       // counts picture draws, for son_kullanim
  bool koyu = false;       // draw ink colours for the dark theme
  // Present: pictures are decoded off this thread; one not decoded yet is drawn as its box (the
  // look of a picture that cannot be decoded) until resim_cozumlerini_al takes it. Absent: a
  // picture is decoded where it is first drawn (exports, thumbnails).
  std::shared_ptr<ResimCozucu> cozucu;
  // `saat` when the drawing that the owner shows began (a full render of a canvas layer): a
  // decoded picture that pushes one drawn since then out of the budget does not ask for a
  // redraw, so pictures that do not fit the budget together are not decoded over and over.
  uint64_t tur_basi = 0;
};

// Takes the pictures the context's decoder has done into `resimler`, dropping those whose item
// now holds another picture text. True when the owner should draw its picture again to show
// them (a picture was taken and none drawn since tur_basi was dropped for it). False without a
// decoder.
bool resim_cozumlerini_al(CiziciBaglami& b);

// Draws one item through the view transform (canvas units to pixmap pixels). Deleted items and
// items with fewer than 3 numbers draw nothing. Kinds Dikdortgen and above with a non-zero aci
// (NaN counts) are turned by aci about their pivot; the other kinds carry their turn in their
// points. Nothing is drawn into a pixmap cairo cannot hold (see PIKSEL_HARITASI_EN_BUYUK_KENAR)
// nor through a transform that cannot be inverted.
void oge_ciz(CiziciBaglami& b, PikselHaritasi& harita, const Oge& o, const Donusum& gorunum);

// A rectangle of a pixmap's pixels: columns x0 to x1 and rows y0 to y1, the ends excluded.
struct PikselKirpmasi {
  uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool operator==(const PikselKirpmasi&) const = default;
};

// oge_ciz within `kirpma` (absent: the whole pixmap): there it draws exactly what oge_ciz draws,
// elsewhere nothing. An item that costs long to draw can so be drawn a band at a time; what lies
// far outside the band (curves, glyphs) costs little.
void oge_kirpilmis_ciz(CiziciBaglami& b, PikselHaritasi& harita, const Oge& o,
                       const Donusum& gorunum, std::optional<PikselKirpmasi> kirpma);

// The drawing by kind with the final transform; no turning by aci here.
void oge_sekli_ciz(CiziciBaglami& b, PikselHaritasi& harita, const Oge& o, const Donusum& d);

// The cached path of a Kalem, Fosfor, Cizgi or Ok item, built when the context holds none for
// its id with the same surum (at least 1) and kura. Items of surum 0 or below (a stroke being
// drawn) are rebuilt on every call. The reference stays valid until the next call with this
// context (which may drop it to keep the budget).
const OnbellekliYol& oge_yolu_al(CiziciBaglami& b, const Oge& o);

// The path through an item's points: the first point, then quadratic curves through the
// midpoints of consecutive points, ending with a line to the last point (a single point gives a
// zero-length line). Absent without points or with a non-finite coordinate.
std::optional<Yol> iz_yolu_olustur(const Oge& o);

// The outline of a rectangle item's box (l, t, r, b) with rounded corners of radius
// min(min(width, height) / 4, 8), or the plain rectangle when that radius is 0.01 or less.
Yol dikdortgen_yolu_olustur(double l, double t, double r, double b);

// The ellipse inscribed in the box (l, t, r, b) as four cubic quarter arcs (control distance
// 0.5522848 of each radius), from the right end clockwise on a y-down screen, closed.
Yol elips_yolu_olustur(double l, double t, double r, double b);

// The dark-theme ink of an ARGB colour: colours darker than half lightness get their HSL
// lightness inverted, keeping hue, saturation and alpha; lighter ones stay. Cached for the whole
// process; callable from any thread.
uint32_t koyu_tema_rengi_bul(uint32_t argb);
