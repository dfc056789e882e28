// The measuring font and the measuring and layout of text items. One process-wide font
// (OLCUM_YAZI_TIPI) is used both to measure text items here and to draw them in the renderer, so
// a text's bounds and its drawing agree. Every function here is safe to call from any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A parsed TrueType/OpenType face (face 0 of its file). Opaque: its glyph access is serialised by
// a lock of its own, so one font is shared read-only by every thread.
struct YaziTipi;
struct YaziTipiSilici {
  void operator()(YaziTipi* yt) const;
};
using YaziTipiPtr = std::unique_ptr<YaziTipi, YaziTipiSilici>;

// Loads face 0 of the font file at `yol`, read whole into memory; null when the file is missing,
// unreadable or not a scalable font.
YaziTipiPtr yazi_tipi_yukle(const std::string& yol);

// The initialiser of the measuring font: the first candidate that loads wins, Segoe UI at its
// Windows path, then DejaVu Sans at its Debian path. The GUI toolkit's built-in font is not a
// usable candidate here (Dear ImGui 1.86 ships only a monospaced bitmap-style font and this layer
// sees no GUI headers), so when both files fail the font is absent (null) and nothing is
// reported. The caller owns the result.
YaziTipiPtr olcum_yazi_tipi_yukle();

// OLCUM_YAZI_TIPI: loaded by olcum_yazi_tipi_yukle on the first call from any thread (other first
// callers wait), never changed or destroyed afterwards. Null when absent.
const YaziTipi* olcum_yazi_tipi();

// Font-unit values ("unscaled"); for a font size S multiply by S / units per em.
double yazi_tipi_em_birimi(const YaziTipi& yt);  // units per em; 1000 when the font states none
double yazi_tipi_yukselisi(const YaziTipi& yt);  // ascent (hhea ascender), font units, y up
uint32_t glif_bul(const YaziTipi& yt, char32_t c);  // glyph of a character; 0 is the missing glyph
double glif_ilerlemesi(const YaziTipi& yt, uint32_t glif);  // horizontal advance, font units
// Kerning between two consecutive glyphs, font units (the font's legacy 'kern' table; 0 without).
double glif_araligi(const YaziTipi& yt, uint32_t onceki, uint32_t glif);

// One curve of a glyph outline in font units, y up: a line (p0, p1), a quadratic curve (p0, p1,
// p2; p1 the control) or a cubic curve (p0, p1, p2, p3). Every curve carries its start point p0.
// Contours are closed: each ends where it began.
enum class EgriTuru : uint8_t { Dogru, Ikinci, Ucuncu };
struct AnahatEgrisi {
  EgriTuru tur = EgriTuru::Dogru;
  float x[4] = {0, 0, 0, 0};
  float y[4] = {0, 0, 0, 0};
};

// The outline of a glyph, contour after contour; empty for a glyph without one (a space).
std::vector<AnahatEgrisi> glif_anahati(const YaziTipi& yt, uint32_t glif);

// Unicode scalar values of UTF-8 text; an invalid byte becomes U+FFFD.
std::u32string utf8_coz(std::string_view metin);

// The lines of a text: split at every line feed, nothing wraps, a carriage return stays part of
// its line. An empty text is one empty line.
std::vector<std::string_view> yazi_satirlari(std::string_view metin);

inline constexpr float YAZI_SATIR_ARALIGI = 1.25f;  // line pitch, times the font size
inline constexpr float YAZI_YEDEK_GENISLIK = 0.55f;  // width per character without a font, times S

struct YaziBoyutu {
  float genislik = 0;  // canvas units: the widest line, at least S / 2
  float yukseklik = 0;  // canvas units: number of lines * 1.25 * S
};

// Size of a text at font size `boyut` (canvas units) measured with the measuring font, or without
// a font at 0.55 * S per character.
YaziBoyutu yazi_boyutu_hesapla(std::string_view metin, float boyut);
// The same with the font given (null: measured without a font); the seam that lets both ways be
// tested in one process.
YaziBoyutu yazi_boyutu_hesapla(std::string_view metin, float boyut, const YaziTipi* yt);

// One glyph placed by the text layout: its outline point (gx, gy) in font units lands on the
// canvas point (kalem_x + gx * olcek, taban_y - gy * olcek).
struct YerlesikGlif {
  uint32_t glif = 0;
  double kalem_x = 0;  // pen position, canvas units
  double taban_y = 0;  // baseline of its line, canvas units
  double olcek = 0;    // k = S / units per em
};

// The layout of a text item with its top-left corner at (x0, y0) and font size `boyut`: line i
// has its baseline at y0 + ascent * k + i * 1.25 * S and starts with the pen at x0; before every
// glyph after the first of a line the pen moves by its kerning, after it by its advance. Glyphs
// are listed line by line in text order, those without an outline included.
std::vector<YerlesikGlif> yazi_yerlestir(const YaziTipi& yt, std::string_view metin, float boyut,
                                         double x0, double y0);
