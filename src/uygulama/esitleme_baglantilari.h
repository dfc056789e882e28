// The shell's calls into note sync: the list's sync counter, the record of the note open in the
// editor, and the starter of the sync worker whose status cell the frame loop watches.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "depo/depo.h"
#include "ortak/esitleme_calistirma.h"

// What "Şimdi eşitle" says when no sync could start because no key is kept on this computer.
inline constexpr const char* ANAHTARSIZ_ESITLEME_METNI =
    "Eşitlenemedi: anahtarlık bu bilgisayarda açık değil";

// `esitleme_sayaci` of the keyring and account state: raised by a sync that changed notes and by
// accepting an invitation.
uint64_t esitleme_sayaci_oku();

// Sets `acik_not` (the note open in the editor, which a full sync leaves to the live
// collaboration); none clears it.
void acik_not_yaz(std::optional<std::string> kimlik);

// The body of a sync worker. A note the user just left is still written by its closing job, with
// `acik_not` already cleared: a sync that ran meanwhile would merge into the note's file and then
// see its received items overwritten by the editor's copy, after "seq" had moved past them. So
// the sync waits for every closing job first.
void esitleme_isini_calistir(const std::shared_ptr<Depo>& depo, EsitlemeYuvasi hucre);

// Starts one background sync: nothing while `yuva` holds a cell (a sync started from here has not
// been taken by the frame loop yet) or no master key is kept, in "anahtarlik_m" or in memory
// (sync not set up on this computer); otherwise sets `son_esitleme` to now, puts a new cell holding 2 into `yuva` and
// starts esitleme_isini_calistir with it and a handle of the store on a detached worker.
void esitleme_baslat(const std::shared_ptr<Depo>& depo, EsitlemeYuvasi& yuva,
                     std::optional<std::chrono::steady_clock::time_point>& son_esitleme);
