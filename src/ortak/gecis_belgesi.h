// Which notes the room pass has to read: a note whose file holds no dirty items and whose room is
// not ahead of its "seq" needs no request and no write, and a sync that finds every note so reads
// no note file at all. A note the sync's merge has just read or written for a new room (every
// item dirty) is taken from what the merge kept of it, not read again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "belge/belge.h"
#include "belge/belge_dosyasi.h"
#include "depo/depo.h"
#include "depo/dosya.h"

// The note documents one sync has read or written, each with the identity of its file, for a
// later step of the same sync to take instead of reading the file again, while the file keeps
// that identity. They hold at most OKUNANLAR_SINIRI bytes (as belge_boyutu counts them): a note
// past that is read again when it is needed. One sync's own, on its worker: no lock.
inline constexpr size_t OKUNANLAR_SINIRI = size_t{128} << 20;

class OkunanBelgeler {
 public:
  // Keeps `b` for the note, in place of what was kept of it before; nothing when it does not fit.
  void koy(const std::string& kimlik, OkunanBelge b);
  // What was kept of the note, taken out; absent when nothing was.
  std::optional<OkunanBelge> al(const std::string& kimlik);

 private:
  struct Kayit {
    OkunanBelge belge;
    size_t boyut = 0;
  };
  std::unordered_map<std::string, Kayit> kayitlar_;
  size_t toplam_ = 0;
};

// The note's document as the room pass read it, with the identity of its file when that had
// settled (belge_yukle_ozetle): while the file keeps it, the document is what the file holds.
struct GecisBelgesi {
  Belge belge;
  std::optional<DosyaKimligi> dosya;
};

// The note's document for the room pass, or absent when it has nothing to push (no dirty items)
// and nothing to pull (the room's `sunucu_seq` is not ahead of its "seq"). What `okunanlar` kept
// of the note is taken while the file is still the one it was kept from; otherwise nothing to do
// is known without reading the file while the file is the one its kept summary was learnt from
// (depo/not_ozetleri.h); otherwise the file is read, and what it holds is kept for the next pass.
std::optional<GecisBelgesi> gecis_belgesi(Depo& depo, const std::string& kimlik,
                                          int64_t sunucu_seq, OkunanBelgeler* okunanlar = nullptr);
