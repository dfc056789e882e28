// What the sync needs to know of a note file without reading it: whether it holds dirty items and
// which room "seq" it has. Each summary is kept with the identity of the file it was learnt from
// (DosyaKimligi: inode, size, modification time); every writer of a note file replaces it through
// a rename, so any write, by any writer, changes that identity and the summary no longer applies.
// A summary is learnt from a file the sync read (only once the file's identity has settled, see
// kimlik_oturdu_mu) or from a file it wrote itself. The summaries live in the store and in the file
// "notlar.ozet.json" beside the index, so a program started again need not read every note;
// summaries of that file younger than the file itself are not trusted on reading it back, and a
// damaged or missing file only costs reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "depo/depo.h"
#include "depo/dosya.h"

struct NotOzeti {
  bool kirli_var = false;  // the file's dirty set is not empty
  int64_t seq = 0;         // the file's "seq"

  bool operator==(const NotOzeti&) const = default;
};

// The summary of the note's file as it is now: from the kept summary when the file has not
// changed since, or that of an empty document when there is no file. Absent when the file must be
// read to know.
std::optional<NotOzeti> not_ozeti_bul(Depo& depo, std::string_view kimlik);

// Keeps what the note's file with identity `dosya` holds.
void not_ozeti_kaydet(Depo& depo, std::string_view kimlik, const DosyaKimligi& dosya,
                      NotOzeti ozet);

// Writes the summaries to "notlar.ozet.json" when they changed since it was last written or read,
// leaving out notes that are no longer in the index (nothing, while the index cannot be read). A
// failed write is ignored.
void not_ozetlerini_sakla(Depo& depo);

// The summaries' file in the notes folder.
std::filesystem::path not_ozetleri_yolu(const std::filesystem::path& klasor);
