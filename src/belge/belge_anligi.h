// A copy of what a document's note file holds (its items, its dirty set and `seq`), kept by one
// reader between its writes: the open note's writer. The copy is brought up to date under the
// document's lock in steps of a bounded number of items, and an update copies only what changed
// since the last one (izlenen_kap.h), so the lock is held briefly whatever the document's size.
// Only a first copy, or one after the document was replaced, goes over every item, in steps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "belge/belge.h"

// A number no other reader of any document uses.
uint64_t belge_okuyucusu_uret();

struct BelgeAnligi {
  // The number the copied document keeps its notes for; a new one whenever the copy starts over,
  // so a document copied earlier never takes this copy for its own. 0: none yet.
  uint64_t okuyucu = 0;
  Belge belge;  // the items, the dirty set and seq as last copied; nothing else is kept
  KopyaIzi ogeler_izi;
  KopyaIzi kirli_izi;
  // What the copy held when it had to start over, for the caller to free without the lock.
  std::map<std::string, Oge> eski_ogeler;
  std::set<std::string> eski_kirli;

  BelgeAnligi() = default;
  BelgeAnligi(const BelgeAnligi&) = delete;
  BelgeAnligi& operator=(const BelgeAnligi&) = delete;
};

// With the document's lock held: brings `a` closer to `b`, copying at most about `butce` items
// and ids. True when `a.belge` holds exactly b's items, dirty set and seq, as a full copy made
// now would; false when more steps are needed (the lock may be let go in between: whatever
// changes meanwhile is copied by the later steps).
bool belge_anligi_ilerlet(Belge& b, BelgeAnligi& a, size_t butce);

// Frees what the copy gave up, without the document's lock.
void belge_anligi_eskilerini_birak(BelgeAnligi& a);
