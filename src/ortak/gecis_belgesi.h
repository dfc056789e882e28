// Which notes the room pass has to read: a note whose file holds no dirty items and whose room is
// not ahead of its "seq" needs no request and no write, and a sync that finds every note so reads
// no note file at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "belge/belge.h"
#include "depo/depo.h"
#include "depo/dosya.h"

// The note's document as the room pass read it, with the identity of its file when that had
// settled (belge_yukle_ozetle): while the file keeps it, the document is what the file holds.
struct GecisBelgesi {
  Belge belge;
  std::optional<DosyaKimligi> dosya;
};

// The note's document for the room pass, or absent when it has nothing to push (no dirty items)
// and nothing to pull (the room's `sunucu_seq` is not ahead of its "seq"). That is known without
// reading the file while the file is the one its kept summary was learnt from
// (depo/not_ozetleri.h); otherwise the file is read, and what it holds is kept for the next pass.
std::optional<GecisBelgesi> gecis_belgesi(Depo& depo, const std::string& kimlik,
                                          int64_t sunucu_seq);
