// The shell's calls into note sync, which comes with its own layer later: the list's sync
// counter, the record of the note open in the editor, and the sync starter. The counter and the
// record are fields of the real keyring and account state; the starter does the safe minimum
// until the sync worker exists: it starts nothing (so nothing reports a sync that did not run).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "depo/depo.h"

// `esitleme_sayaci` of the keyring and account state: raised by a sync that changed notes and by
// accepting an invitation.
uint64_t esitleme_sayaci_oku();

// Sets `acik_not` (the note open in the editor, which a full sync leaves to the live
// collaboration); none clears it.
void acik_not_yaz(std::optional<std::string> kimlik);

// The sync status cell: 2 running, 1 finished and notes changed, 0 finished without changes.
struct EsitlemeHucresi {
  std::mutex kilit;
  uint8_t deger = 2;
};
using EsitlemeYuvasi = std::shared_ptr<EsitlemeHucresi>;

// Starts one background sync: nothing while `yuva` holds a cell or the setting "anahtarlik_m" is
// absent (sync not set up on this computer); otherwise sets `son_esitleme` to now, puts a new
// cell holding 2 into `yuva` and starts the sync worker with it.
void esitleme_baslat(Depo& depo, EsitlemeYuvasi& yuva,
                     std::optional<std::chrono::steady_clock::time_point>& son_esitleme);
