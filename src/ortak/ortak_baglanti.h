// The live collaboration thread of the note open in the editor. It prefers a WebSocket session;
// after three failed attempts in a row it falls back to HTTP long polling for a fixed phase, with
// a sender thread that pushes local changes meanwhile, then tries the WebSocket again. It ends
// when the editor sets the stop flag, the room turns out to be closed, or the room turns this
// user away (then, and when it had done so before, nothing is sent to it and the thread ends at
// once; the note and every change stay on this computer).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "ortak/ortak_durum.h"

// Body of the collaboration thread, started detached by the editor with its own handle of the
// state; it lets go of the handle when it ends.
void ortak_baglanti_yurut(std::shared_ptr<OrtakDurum> ortak);

// How the sender thread of a long-polling phase ended.
enum class GondericiSonu : uint8_t {
  Bitti,      // the phase's deadline or the stop flag
  Kapali,     // a push found the room closed by its sharer
  Erisimsiz,  // the room turned this user away (recorded, and in the status)
};

// Body of the sender thread of one long-polling phase: pushes batches until `son`, the stop flag,
// a push that finds the room closed, or the room turning the user away (by a push of its own or
// a poll). A failed push puts its items back and waits a back-off that doubles up to its cap; a
// push refused as full keeps them dirty and holds items back for a growing wait as well.
GondericiSonu ortak_gonderici_yurut(std::shared_ptr<OrtakDurum> ortak,
                                   std::chrono::steady_clock::time_point son);

// The room turned the user away: recorded for the room and the account signed in (so that neither
// the live client nor the room pass asks it again), and said in the status for good.
void odanin_reddini_isle(OrtakDurum& ortak);

// The wait before the next WebSocket attempt, `deneme` being the count of failed attempts in a
// row after this one (0 after a good one): `taban` times 2 to the power of `deneme`; none from
// the third failure on, which starts long polling at once.
std::optional<std::chrono::milliseconds> yeniden_baglanma_beklemesi(unsigned deneme,
                                                                    std::chrono::milliseconds taban);

// The pause after a poll reply and the new idle streak. `devam`: the server has more at once and
// its sequence number moved forward (no pause, streak kept); `yeni`: the reply brought news
// (30 ms, streak 0); otherwise the streak grows and a reply the server held for `sure` of 1 s or
// more is followed at once, a quick one after 500 ms (streak 1 to 7), 1000 ms (8 to 39) or
// 2000 ms. Whatever the pause, no poll starts within 30 ms of the start of the one before.
std::chrono::milliseconds yoklama_duraklamasi(bool devam, bool yeni, std::chrono::milliseconds sure,
                                              uint32_t& bos_seri);
