// The items a received message could not take within its inflate budget, asked for again over
// the room API in parts small enough for each reply: the budget bounds what one message costs,
// not which items arrive. Both live transports use it: the WebSocket session after a "veri" it
// could not take whole, the long polls after such a reply.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "ortak/oda_api.h"
#include "ortak/ortak_durum.h"

// The most items one reply of the asking is asked for as it grows again after a part that fit.
inline constexpr size_t EKSIK_EN_COK = 4096;

// Requests one round of asking sends at most, whatever they bring (an empty page counts): a
// message's items take a few dozen parts at most, and a server that keeps answering "devam" with
// nothing, a step further each time, costs a bounded number of requests before the caller's own
// pace takes over.
inline constexpr int EKSIK_SAYFA_SINIRI = 100;

// How one round of asking ended.
struct EksikAlimi {
  std::optional<OdaHatasi> hata;  // a request failed
  // EKSIK_SAYFA_SINIRI requests went out before the round reached its end: the document's "seq"
  // stands before what is still to come, and the caller asks again at its own pace.
  bool yarim = false;
};

// Asks with "al" from the document's "seq", at most `en_cok` items a reply ("en_cok"), and merges
// each reply with gelen_veri_isle under a budget of `butce` bytes: a reply cut again is asked for
// again with the smaller limit it names, a reply that fit raises the limit again (doubling, at
// most EKSIK_EN_COK), and a reply of more items than asked (a server that does not keep to the
// limit) is taken item by item. Ends once the document's "seq" has reached `hedef` (when given),
// the room has no more ("devam" not true, or "seq" not moving on), the stop flag is set, or
// EKSIK_SAYFA_SINIRI requests went out; so each item is either taken or refused on its own (an
// item alone past the budget or the note's cap).
EksikAlimi eksik_ogeleri_al(OrtakDurum& ortak, size_t en_cok, std::optional<int64_t> hedef,
                            std::chrono::milliseconds zaman_asimi, size_t butce);
