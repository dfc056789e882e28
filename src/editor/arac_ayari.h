// The tool settings: reading and writing the setting "arac", choosing a tool, and the canvas
// colour and width that follow from the editor's state.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "depo/depo.h"
#include "editor/editor_durumu.h"
#include "tuval/tuval.h"

// The stored name of a tool ("SEC" ... "YAZI").
const char* arac_adi(Arac a);

// Reads the text of "arac" (absent counts as empty). Each of the four "|"-separated pieces falls
// back to its default by itself: the tool must be one of the drawing tools' exact names (SEC and
// anything else give KALEM), the colours signed 64-bit decimals (low 32 bits used), the step an
// unsigned 64-bit decimal limited to 3.
AracAyari arac_ayari_coz(std::optional<std::string_view> metin);

// The text of "arac" for the current tool, colours and width step.
std::string arac_ayari_metni(Arac arac, uint32_t kalem_rengi, uint32_t fosfor_rengi,
                             uint32_t kalinlik_adimi);

// Writes "arac" when its stored text differs from the current settings byte for byte.
void arac_ayari_kaydet(EditorDurumu& e, Depo& depo);

// Chooses a tool. Refused, with nothing written, while a canvas gesture runs. Any tool but SEC
// empties a selection (reporting a count of 0 in `cikti`), even when it is the current tool
// already; a shape tool becomes `son_sekil`. Then the settings are saved.
void arac_sec(EditorDurumu& e, Arac arac, TuvalCiktisi& cikti, Depo& depo);

// The canvas's colour and width for the current tool: FOSFOR uses the highlighter colour and
// width table, YAZI the text sizes, every other tool the pen colour and stroke widths.
uint32_t tuval_arac_rengi(const EditorDurumu& e);
float tuval_arac_kalinligi(const EditorDurumu& e);
