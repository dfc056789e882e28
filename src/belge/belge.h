// One note's content in memory: its items by id, the dirty set of items still to reach the note's
// room, the undo and redo queues, the remote cursors of live collaboration and a change counter.
//
// Every local change of an item goes through oge_uygula (a new version with a fresh random
// tie-break); items received from the room go through gelen_ogeler_birlestir (the higher version
// wins, then the lower tie-break). With these two rules every participant ends with the same item
// for every id, whatever order the changes arrive in.
//
// Locking: a Belge has no lock of its own, so it stays a plain value that workers can load, copy
// and drop (thumbnails, the full sync). The note open in the editor lives in a PaylasilanBelge,
// shared by the editor, its canvas and the live collaboration thread; every operation below takes
// the document by reference and expects the caller to hold that holder's `kilit`.
//
// The items and the dirty set can be written only through members that note the ids written
// (izlenen_kap.h): the open note's writer copies only those at its next save (belge_anligi.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "belge/izlenen_kap.h"
#include "model/kimlik.h"
#include "model/oge.h"

size_t oge_boyutu(const Oge& o);  // below
struct OgeBoyutu {
  size_t operator()(const Oge& o) const { return oge_boyutu(o); }
};

// Items by id, and sets of ids, that note every key written (see izlenen_kap.h); the items also
// keep the sum of their sizes (belge_boyutu).
using OgeHaritasi = IzlenenKap<std::map<std::string, Oge>, OgeBoyutu>;
using KimlikKumesi = IzlenenKap<std::set<std::string>>;

// A remote participant's cursor, as last received from the room.
struct UzakImlec {
  std::string ad;     // display name, at most 24 characters
  int64_t zaman = 0;  // ms since 1970 when the cursor was last reported
  int32_t renk = 0;   // ARGB colour as a signed value (opaque colours are negative)
  float x = 0;        // canvas units
  float y = 0;
  bool c = false;     // the pointer is pressed
};

// One change of one item. `onceki` is absent when the item did not exist or was a tombstone
// before the change; `sonraki` is the item as stored, with the version and tie-break it got.
struct OgeDegisimi {
  std::optional<Oge> onceki;
  Oge sonraki;
};

// One undoable action: changes applied together and undone together.
struct Eylem {
  std::vector<OgeDegisimi> degisimler;
};

inline constexpr size_t GERI_EN_COK_EYLEM = 300;

struct Belge {
  std::deque<Eylem> geri;    // undo queue, oldest first, at most GERI_EN_COK_EYLEM actions
  std::deque<Eylem> ileri;   // redo queue, oldest first; emptied by every new action
  KimlikKumesi kirli;        // ids changed here and not yet sent to the room; stored in the file
  std::map<std::string, UzakImlec> imlecler;  // person id -> cursor; runtime only, never stored
  OgeHaritasi ogeler;        // id -> item in byte order of ids; tombstones included
  int64_t seq = 0;                    // last room sequence number seen; stored in the file
  uint64_t degisiklik_sayaci = 0;     // bumped on every change; the editor saves when it moves
  // Ids whose item holds the top version and can take no further one, each mapped to the id that
  // carries its later local changes (see oge_uygula). Runtime only, never stored.
  std::map<std::string, std::string> yeni_kimlikler;
};

// The open note's document with the one mutex that guards it. Shared by std::shared_ptr between
// the editor, the canvas (which holds `kilit` for its whole frame) and the collaboration thread.
struct PaylasilanBelge {
  std::mutex kilit;
  Belge belge;
};

// Applies one local change and gives a copy of the stored item. The version becomes the stored
// item's version + 1, or 1 for a new id; the tie-break becomes 4 bytes of `kaynak` read
// little-endian. A deleted item is stored as a tombstone without points, text or picture data.
// The id joins `kirli`. The change counter is left to the caller.
//
// Versions never wrap: a version past INT32_MAX would come out negative, and every peer would
// drop the change. An id whose stored item holds INT32_MAX takes no further version, so:
//   - a live item there is deleted with a tombstone at INT32_MAX and the lowest tie-break
//     (INT32_MIN), which beats it everywhere, unless it already holds that tie-break;
//   - a deletion is then done; any other change is stored as a new item with a new id (version
//     1), which every peer takes, and the old id is mapped to it in `yeni_kimlikler`, so that
//     later changes of the old id (undo, redo, further edits) follow it there.
// The result then carries the new id. Changes of an id that was moved on always go to the id it
// maps to.
Oge oge_uygula(Belge& b, const Oge& oge, const RastgeleKaynak& kaynak = rastgele_bayt_uret);

// Applies (once, sonraki) pairs as one undoable action: each `sonraki` through oge_uygula, each
// `once` recorded as the action's before-state (absent when it is absent or a tombstone). The
// action joins `geri` (the oldest dropped beyond GERI_EN_COK_EYLEM), `ileri` is emptied and the
// change counter goes up by 1. An empty list changes nothing.
void eylem_uygula(Belge& b, const std::vector<OgeDegisimi>& ciftler,
                  const RastgeleKaynak& kaynak = rastgele_bayt_uret);

// The most a note may hold, as belge_boyutu counts it, once items from the room are merged: well
// above the largest notes drawn by hand (100,000 strokes of 100 points count about 150 MB, and
// hundreds of pictures at the item reader's cap still fit), and a bound on what peers can make
// every participant hold in memory and on disk.
inline constexpr size_t BELGE_BOYUT_SINIRI = size_t{512} << 20;

// What an item holds in memory, in bytes, as the note's size cap counts it: its points, texts and
// picture data, plus a fixed share for the record and its place in the map.
size_t oge_boyutu(const Oge& o);
// The sum of oge_boyutu over the items of the note, tombstones included.
size_t belge_boyutu(const Belge& b);

// What a merge of received items did.
struct GelenBirlesmesi {
  std::set<std::string> degisenler;  // ids whose item changed
  size_t reddedilen = 0;  // items refused because the note would have grown past its size cap
};

// Merges items received from the room: an item is stored exactly as received when its id is new,
// or its version is higher than the stored one's, or equal with a lower tie-break (both signed).
// An item that would make the note larger than `sinir` (as belge_boyutu counts it) is refused
// and counted, and the item stored under its id stays as it is; an item that makes the note no
// larger is always taken, so a note past the cap still takes deletions and smaller versions.
// `kirli` and the undo queue are not touched. The counter goes up by 1 when anything changed.
GelenBirlesmesi gelen_ogeler_sinirli_birlestir(Belge& b, const std::vector<Oge>& gelenler,
                                                 size_t sinir = BELGE_BOYUT_SINIRI);

// The same merge under BELGE_BOYUT_SINIRI; gives the ids whose item changed.
std::set<std::string> gelen_ogeler_birlestir(Belge& b, const std::vector<Oge>& gelenler);

// Empties `kirli` and gives copies of the items it named, sorted by id; ids without an item are
// dropped. Senders that fail put the ids back into `kirli` themselves.
std::vector<Oge> kirli_ogeler_bosalt(Belge& b);

// Copies of the items that are not tombstones, in id order.
std::vector<Oge> silinmemis_ogeler_al(const Belge& b);
