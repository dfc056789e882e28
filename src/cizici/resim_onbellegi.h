// Decoded picture items shared by the whole process: the canvas's decoder, the thumbnail jobs and
// the PNG export all draw a picture item from one decoding of its text, kept here while it fits
// a memory budget. A text that cannot be decoded is remembered as such, so it costs its
// (bounded) work once per run and not at every open, thumbnail or export.
//
// Entries are keyed by the text's content (its hash, then the text itself), not by the shared
// text object: the editor's document, a thumbnail job's fresh load and the export's copies hold
// equal texts in different objects. The decoded pixmaps are immutable and shared: a renderer
// context that keeps one holds the same memory as the cache, and it outlives its eviction here.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "cizici/resim.h"
#include "cizici/resim_coz.h"
#include "model/oge.h"

// A decoded picture item, premultiplied, at most SIGDIRMA_ILK_KENAR on its longer side. Null:
// the picture cannot be decoded.
using OrtakResim = std::shared_ptr<const PikselHaritasi>;

// Decodes a picture text; nothing when it was given up through `vazgecildi` (which then says
// nothing about the picture). Any thread.
using ResimMetniCozucu =
    std::function<std::optional<OrtakResim>(const std::string& metin, const VazgecmeIsareti*)>;

// Bytes of decoded pixels (and of the texts kept to compare keys) the process-wide cache holds
// beyond the entry just added: about a dozen pictures of the largest fitted size.
inline constexpr size_t ORTAK_RESIM_BUTCESI = size_t{128} << 20;

struct ResimOnbellegi {
  struct Girdi {
    GorselVeri metin;            // the text decoded (compared on a hash match)
    OrtakResim resim;            // null: cannot be decoded (once `cozuluyor` is false)
    bool cozuluyor = true;       // a thread decodes it now; others asking for it wait
    uint64_t son_kullanim = 0;   // `saat` when last asked for
  };
  ResimMetniCozucu coz;  // set at creation, only read after
  size_t butce = ORTAK_RESIM_BUTCESI;
  std::mutex kilit;               // guards everything below
  std::condition_variable kosul;  // an entry stopped being decoded
  std::unordered_multimap<size_t, Girdi> girdiler;  // by the text's hash
  size_t bayt = 0;                // cost of the finished entries
  uint64_t saat = 0;
  size_t bekleyen = 0;            // threads waiting for another's decoding
};

// The picture of `metin`: from the cache, or decoded here once (a thread asking while another
// decodes the same text waits for that decoding). A decoding given up through `vazgecildi` is not
// remembered, and one waiting for it takes over. Adding an entry drops the least recently asked
// for until the rest fit the budget.
OrtakResim onbellekten_coz(ResimOnbellegi& o, const GorselVeri& metin,
                           const VazgecmeIsareti* vazgecildi = nullptr);

// The process-wide cache (never destroyed: detached workers may still use it at exit), decoding
// with resim_metni_coz.
ResimOnbellegi& ortak_resim_onbellegi();

// Base64 text to bytes, decoded (bounded in size and in work, see resim_coz.h), reduced to at
// most SIGDIRMA_ILK_KENAR on its longer side and premultiplied. Not cached.
std::optional<OrtakResim> resim_metni_coz(const std::string& metin,
                                          const VazgecmeIsareti* vazgecildi);

// A picture item's text as the item renderer draws it, through the process-wide cache.
OrtakResim gorsel_coz(const GorselVeri& gorsel, const VazgecmeIsareti* vazgecildi = nullptr);
OrtakResim resim_ogesi_coz(const std::string& metin);
