// Reading a note file's text straight into a document, token by token, without a JSON tree of the
// whole text: a note of 100,000 strokes is some 200 MB of text, and its tree several times that.
// The same item reading serves one item's text on its own (a room's item payload).
#pragma once

#include <optional>
#include <string_view>

#include "belge/belge.h"
#include "belge/json_akisi.h"

// The document of a note file's text that `kaynak` gives in pieces, by the rules of belge_yukle
// (belge_dosyasi.h); absent when the text is damaged, that is when json_metni_ayristir would
// refuse it or it holds no JSON object. Every item passes the item gate (oge_alanlarindan), the
// same one oge_json_oku ends in. May throw std::bad_alloc.
std::optional<Belge> belge_metni_oku(ParcaKaynagi kaynak);

// The same for a text in memory.
std::optional<Belge> belge_metni_oku(std::string_view metin);

// The item of one item object's text: what oge_json_oku gives for the value json_metni_ayristir
// makes of the text, absent when the gate refuses the text or it holds no valid item. May throw
// std::bad_alloc.
std::optional<Oge> oge_metni_oku(std::string_view metin);
