// Opening a note into the editor and closing it.
#pragma once

#include <optional>
#include <string_view>

#include "depo/depo.h"
#include "editor/editor_durumu.h"

// Opens the note with that id: its entry, its document (a missing or unreadable file gives an
// empty one), the tool settings of "arac", a new canvas on the note's paper. No entry: nothing.
// Writes nothing.
std::optional<EditorDurumu> editor_ac(Depo& depo, std::string_view kimlik);

// Ends the open note: stops its live collaboration (without waiting for the thread), saves the
// note when it changed, saves the tool settings, and empties the remote cursors. The caller drops
// the record afterwards.
void editor_kapat(EditorDurumu& e, Depo& depo);
