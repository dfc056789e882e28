// The note file "{id}.json" in the notes folder: one compact JSON object with the keys "kirli"
// (ids of the dirty set), "ogeler" (items in ascending id order, tombstones included) and "seq".
// The undo and redo queues, the remote cursors and the change counter are never stored.
// Ids become file names only through not_dosyasi_yolu (depo/not_yolu.h): an id that is not 1 to
// 64 ASCII letters, digits, '-' or '_', or that names one of the store's own files ("notlar"),
// never reaches the disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "belge/belge.h"
#include "depo/depo.h"
#include "depo/dosya.h"
#include "depo/not_kaydi.h"
#include "model/sonuc.h"

// A note file read for the editor: the document, or why a file that is there cannot be read (a
// short Turkish phrase, the system's message where the system gave one).
using BelgeOkumasi = Sonuc<Belge>;

// Reads a note file. A missing file and an id that may not become a file name give an empty
// document (a new note). A file that is not UTF-8 or JSON, or holds no JSON object, is damaged: it
// is first kept aside (bozuk_dosyayi_ayir) so the next save cannot destroy it, and gives an empty
// document. A file that is there but cannot be read gives an error and is left as it is, so that
// nothing is written over it: it cannot be opened, is not a regular file (a folder, a FIFO or a
// device: never waited on), holds no byte, fails a read part way, or does not fit in memory.
// Items that fail the item reader are skipped; their neighbours load. Items keep their stored
// versions; of two with the same id the later wins. Queues and cursors start empty and the change
// counter at 0.
BelgeOkumasi belge_oku(const std::filesystem::path& klasor, std::string_view kimlik);

// belge_oku for readers that only look (thumbnails): a file that cannot be read gives an empty
// document.
Belge belge_yukle(const std::filesystem::path& klasor, std::string_view kimlik);

// belge_yukle for the sync: what the file holds is also kept as the note's summary
// (depo/not_ozetleri.h), so a later sync that finds the file unchanged need not read it.
// `okunan` receives the identity of the file read when it had settled (kimlik_oturdu_mu), the
// same condition as the summary's: while the file keeps that identity, it holds what was read.
Belge belge_yukle_ozetle(Depo& depo, std::string_view kimlik,
                         std::optional<DosyaKimligi>* okunan = nullptr);

// The note file's text for a document: compact, keys sorted, "kirli" in id order.
std::string belge_json_yaz(const Belge& b);

// Where a piece of a text lies in it.
struct MetinAraligi {
  size_t bas = 0;
  size_t uzunluk = 0;
};

// The note file's text (belge_json_yaz) with where each item's text lies in it, in the order of
// `ogeler`. An item's text is the compact JSON text of oge_json_yaz of the item, byte for byte
// what json_metni_yaz makes of it, so a room item's payload can be cut from the text written once
// for the file.
struct BelgeMetni {
  std::string metin;
  std::vector<MetinAraligi> ogeler;
  MetinAraligi oge_dizisi;  // the value of "ogeler", brackets included

  std::string_view oge_metni(size_t sira) const {
    return std::string_view(metin).substr(ogeler[sira].bas, ogeler[sira].uzunluk);
  }
};
BelgeMetni belge_metni_yaz(const Belge& b);

// The note file's text for `b` whose items are those `onceki` was written from (the same ids,
// versions and contents): "kirli" and "seq" are written from `b`, the items are copied from
// `onceki`'s text. The same text as belge_json_yaz(b), without writing the items again.
std::string belge_json_yaz(const Belge& b, const BelgeMetni& onceki);

// One item's text as the note file's text holds it (see BelgeMetni).
std::string oge_metni_yaz(const Oge& o);

// A string as nlohmann's compact dump writes it (ill-formed UTF-8 replaced with U+FFFD),
// appended to `metin`.
void json_metni_ekle(const std::string& s, std::string& metin);

// Writes the note file of `kimlik` atomically with dosya_guvenli_yaz and gives that write's
// error (empty on success). An id that may not become a file name writes nothing and gives
// std::errc::invalid_argument.
std::error_code belge_dosyasi_yaz(const std::filesystem::path& klasor, std::string_view kimlik,
                                  std::string_view metin);

// How a change of a note file made outside the editor ended.
enum class BelgeDegisimi : uint8_t {
  Yazildi,     // the file as it stood, changed, was written
  Atlandi,     // the note has left the index, or `kosul` refused it: nothing was written
  Yazilamadi,  // the write failed; the file keeps what it held before
  Degismedi,   // `degisim` found the file already as wanted: nothing was written
};

// Changes a note's file as it is now, not as the caller read it earlier: under the note's file
// lock (depo/not_dosyasi_kilidi.h) the note's entry is read afresh from the index; when it is
// there and `kosul` holds for it, the file is loaded (belge_oku), `degisim` changes the loaded
// document, and it is written back; when `degisim` says it changed nothing (false), the file is
// left as it is; a file that cannot be read is left as it is too (Yazilamadi). A change another
// writer made meanwhile is in the loaded
// document, so it is kept; and a note that has left the index is never written, so no file
// outlives its note. `kosul` and `degisim` run under the file lock: they may take the notes lock
// or the account-state lock, never another note's file lock.
// While the store batches note writes (Depo::not_yazimi_toplu), the folder flush is left to the
// batch's one flush.
BelgeDegisimi belge_dosyasini_degistir(Depo& depo, std::string_view kimlik,
                                       const std::function<bool(const NotKaydi&)>& kosul,
                                       const std::function<bool(Belge&)>& degisim);

// A note's document as a caller holds it, with the identity of the file it is the content of:
// the file it was read from (settled then, see belge_yukle_ozetle) or the one written from it.
struct OkunanBelge {
  Belge belge;
  DosyaKimligi dosya;
};

// The text written for the changed document; `okunandan` tells that the document is the
// caller's `okunan` (below), not the file read again.
using BelgeYazici = std::function<std::string(const Belge& b, bool okunandan)>;

// belge_dosyasini_degistir for a caller that already holds the note's document (`okunan`):
// while the file, under its lock, still has the identity `okunan` was taken from, that document
// is changed instead of reading the file again (it is what the file holds); otherwise the file is
// read as above. The text written is `yaz`'s. `kalan`, when given, receives the document the file
// holds afterwards with its identity: the one written, or the one left as it was (Degismedi)
// when its identity had settled; otherwise it is left empty.
BelgeDegisimi belge_dosyasini_degistir(Depo& depo, std::string_view kimlik,
                                       const std::function<bool(const NotKaydi&)>& kosul,
                                       const std::function<bool(Belge&)>& degisim,
                                       std::optional<OkunanBelge> okunan, const BelgeYazici& yaz,
                                       std::optional<OkunanBelge>* kalan = nullptr);
