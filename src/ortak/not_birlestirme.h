// The heart of the full sync: the keyring's note entries ("n" of the keyring content) against this
// computer's notes index and note files. Decides, note by note, deletions from elsewhere, which
// side's title, paper, room and sharing win, private rooms for new notes, new notes from other
// computers, entries marked deleted here, and the expiry of old tombstones. The index and the
// note files change at once through the store; the entry list changes in memory only and the
// caller writes it back.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "depo/depo.h"
#include "depo/not_kaydi.h"
#include "ortak/gecis_belgesi.h"

// What one merge reads, taken once by the caller at the start of an attempt.
struct BirlestirmeGirdisi {
  std::vector<NotKaydi> notlar;                          // the notes index as loaded, file order
  std::optional<std::string> acik_not;                   // the note open in the editor
  std::unordered_map<std::string, int64_t> silinenler;   // "silinen_notlar": id -> deletion time
  int64_t simdi = 0;                                     // ms since 1970
  // Receives the note files prepared for a new room as the merge read or wrote them, for the
  // room pass of the same sync (none: nothing is kept).
  OkunanBelgeler* okunanlar = nullptr;
  // Asked before each local note: false once the merge may no longer go on (the sync's account
  // was signed out, or the keyring closed here); it then stops where it is. None: always true.
  std::function<bool()> suruyor;
  // Runs the one write of the index (with the deletions from elsewhere) while the merge may still
  // write, so that no sign-out comes between the check and the write; false, nothing run, when it
  // may not. None: runs it.
  std::function<bool(const std::function<void()>&)> yazarken;
};

struct BirlestirmeSonucu {
  bool yerel_degisti = false;  // the notes index or a note file changed
  bool girdi_degisti = false;  // an entry was added or changed
  bool mezar_dustu = false;    // an expired tombstone was removed
  // The merge stopped (suruyor, yazarken): the index and the entries were not written; note
  // files already prepared for a private room stay so, and the next sync finds them ready.
  bool durdu = false;
};

// Merges `girdiler` (a JSON array; anything else is treated as an empty list and becomes one)
// with the notes of `girdi`, in three phases: each local note, each entry without a local note,
// the expiry of tombstones older than 180 days.
// - The open note is left to its live collaboration: it only gets an entry, once it has a room.
// - Changes to existing index entries (a private room, the entry's fields taken over) are made
//   field by field on a fresh read under the notes lock, so a rename or reminder set meanwhile
//   stays; a note deleted meanwhile is not brought back. New notes are stored whole.
// - A note that moves to a room (a private room of its own, or the entry's room) has its file
//   prepared first, as it is now under its file lock: every item dirty, "seq" 0. Only then does its
//   entry name the room; when the file cannot be written the entry stays as it was and the note
//   waits for a later sync. A note open in the editor meanwhile is not written either.
// - An entry of a note deleted here becomes a tombstone with the deletion's time from
//   `silinenler` (never later than `simdi`), so a copy saved elsewhere after the deletion outlives
//   it; such a tombstone is not expired in the pass that made it.
// - Entries whose id may not name a note file (not_yolu.h), or that are not objects, are skipped
//   and left as they are.
// Store failures are not reported: a file that cannot be written keeps its old content.
BirlestirmeSonucu notlari_birlestir(Depo& depo, nlohmann::json& girdiler,
                                    const BirlestirmeGirdisi& girdi);
