// The editor's toolbar rows: the contents of the floating rows the editor frame stacks over the
// bottom of the canvas (which rows show, and where, is the frame's decision). Each row lays its
// widgets out left to right with a 2-point gap, vertically centred, starting at the window's
// cursor, and applies a click at once in the same frame.
//
// Locking: the document lock `e.belge->kilit` is taken around each read and each operation on
// the document only, never while a widget is drawn, so the live collaboration thread can merge
// between two steps of a row. The caller must not hold it.
#pragma once

#include <cstdint>

#include "arayuz/arayuz_baglami.h"
#include "depo/depo.h"
#include "editor/editor_durumu.h"
#include "model/oge.h"
#include "tuval/tuval.h"

inline constexpr float SATIR_ARALIGI = 2;  // points between the widgets of a row

// Tools (SEC, KALEM, FOSFOR, SILGI, the last shape, YAZI), "Resim ekle" with its popup, undo and
// redo (enabled by the document's queues), and fit view.
void arac_satiri_goster(ArayuzBaglami& ui, EditorDurumu& e, TuvalCiktisi& cikti, Depo& depo);

// The four shape tools.
void sekil_satiri_goster(EditorDurumu& e, TuvalCiktisi& cikti, Depo& depo);

// "{} seçili", the pen palette recolouring the selection, duplicate and delete.
void secim_satiri_goster(EditorDurumu& e, TuvalCiktisi& cikti, bool koyu);

// The four widths (or text sizes) for the selection and, when every selected item is a shape,
// conversion to another shape kind.
void secim_bicim_satiri_goster(EditorDurumu& e);

// The current tool's palette and the width steps; a click stores the tool settings.
void renk_satiri_goster(EditorDurumu& e, Depo& depo, bool koyu);

// "‹", the reading-order position ("{} / {}", or "Nesneler"), "›".
void gezinme_satiri_goster(EditorDurumu& e, TuvalCiktisi& cikti);

// The selection's operations behind the rows. Each takes the document lock itself and records
// one undoable action (none when nothing changes); the selection and the tool stay.

// Every selected item takes the colour, whatever its kind.
void secimi_boya(EditorDurumu& e, uint32_t renk);

// Every selected item takes the width of step `adim` from its kind's table (text size for Yazi,
// the highlighter widths for Fosfor, the stroke widths otherwise), also when it has it already.
void secim_kalinligi_ayarla(EditorDurumu& e, uint32_t adim);

// True when at least one item is selected and every selected item is a line, arrow, rectangle
// or ellipse.
bool secim_hepsi_sekil_mi(EditorDurumu& e);

// The selected shapes converted to `hedef` (Cizgi, Ok, Dikdortgen or Elips); items already of
// that kind are left out.
void secim_sekli_donustur(EditorDurumu& e, OgeTuru hedef);
