// Opening a note into the editor and closing it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "depo/depo.h"
#include "editor/editor_durumu.h"

// A note file up to this size (bytes) is read at once when the note opens: it loads in a few
// milliseconds. A larger one is read by a worker while the frames go on.
inline constexpr uintmax_t ANINDA_YUKLEME_SINIRI = 256 * 1024;
// How long a note may be loading before the editor says so.
inline constexpr std::chrono::milliseconds YUKLEME_YAZISI_GECIKMESI{300};

// Opens the note with that id: its entry, its document (a missing or damaged file gives an empty
// one; a file that cannot be read sets `okuma_hatasi`, belge_oku), the tool settings of "arac", a
// new canvas on the note's paper. No entry: nothing. Writes nothing. A note file larger than ANINDA_YUKLEME_SINIRI is loaded by a worker (started
// with the editor's services): the record then comes back in its loading phase, with `yukleme`
// set and an empty document, and the frame takes the document when the worker has stored it.
std::optional<EditorDurumu> editor_ac(Depo& depo, std::string_view kimlik);

// The frame's step while the note loads: moves the loaded document into `belge` when the worker
// has stored it and gives true; false while it is still loading, and for good once its file
// proved unreadable (`okuma_hatasi` is then set). True when nothing loads.
bool yuklenen_belgeyi_al(EditorDurumu& e);

// Ends the open note without waiting for it: stops its live collaboration (without waiting for
// the thread), saves the tool settings, empties the remote cursors, and hands the rest to a
// closing job (started with the editor's services) that finishes the saves under way, writes the
// note when it changed (not when its file could not be read, nor after "Kaydetmeden çık"), shows "Kaydedilemedi: {}" for a failed write, raises the list's sync
// counter so the list reloads the new update time, and frees the document; `e.belge` is null
// afterwards. A big note's last save and freeing take seconds, and the list shows meanwhile. A
// note still loading is not saved: its load is abandoned and the worker's document dropped. The
// caller drops the record afterwards. The store must outlive the job: see kapanan_notlari_bekle.
void editor_kapat(EditorDurumu& e, Depo& depo);

// Waits until the closing jobs have ended: every one when `kimlik` is none, else those of that
// note. For the end of the program, and for a note opened again while its closing still writes.
void kapanan_notlari_bekle(std::optional<std::string_view> kimlik = std::nullopt);

// True while a closing job of note `kimlik` runs.
bool not_kapaniyor_mu(std::string_view kimlik);
