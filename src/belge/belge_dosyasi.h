// The note file "{id}.json" in the notes folder: one compact JSON object with the keys "kirli"
// (ids of the dirty set), "ogeler" (items in ascending id order, tombstones included) and "seq".
// The undo and redo queues, the remote cursors and the change counter are never stored.
// Ids become file names only through not_dosyasi_yolu (depo/not_yolu.h): an id that is not 1 to
// 64 ASCII letters, digits, '-' or '_' never reaches the disk.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "belge/belge.h"

// Loads a note file. Never fails: a missing file, an id that may not become a file name, and a
// file that cannot be read, is not UTF-8 or JSON, or holds no JSON object, give an empty
// document; such a damaged file is first kept aside (bozuk_dosyayi_ayir) so the next save cannot
// destroy it. Items that fail the item reader are skipped; their neighbours load. Items keep
// their stored versions; of two with the same id the later wins. Queues and cursors start empty
// and the change counter at 0.
Belge belge_yukle(const std::filesystem::path& klasor, std::string_view kimlik);

// The note file's text for a document: compact, keys sorted, "kirli" in id order.
std::string belge_json_yaz(const Belge& b);

// Writes the note file of `kimlik` atomically with dosya_guvenli_yaz and gives that write's
// error (empty on success). An id that may not become a file name writes nothing and gives
// std::errc::invalid_argument.
std::error_code belge_dosyasi_yaz(const std::filesystem::path& klasor, std::string_view kimlik,
                                  std::string_view metin);
