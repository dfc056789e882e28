// Running full syncs: one at a time, on worker threads, with the outcome recorded in the keyring
// and account state and handed to the interface through a status cell.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "depo/depo.h"

// The sync status cell shared by the application and one worker: 2 running, 1 finished and the
// notes changed, 0 finished without changes, failed or did not run.
struct EsitlemeHucresi {
  std::mutex kilit;
  uint8_t deger = 2;
  std::string alinmayan;  // set with `deger`: the room pass's refusals (alinmayanlar_metni)
};
using EsitlemeYuvasi = std::shared_ptr<EsitlemeHucresi>;

// Held for one whole sync, its room pass and the recording of its outcome included: one sync at
// a time, and a second one waits for it (it is not skipped). Taken before the keyring state's
// lock, the settings lock and the notes lock. Process-wide and never destroyed: detached syncs
// may outlive main.
extern std::mutex& ESITLEME_KILIDI;

// One sync run to its end on the calling worker (never the UI thread), for the account signed in
// when it is called (HesapIsi): nothing without an account token or a stored master key;
// otherwise waits for ESITLEME_KILIDI, runs the full sync, records its error, or its time (ms since
// 1970) and a raised change count, and asks for a repaint while still holding the lock. Changes a
// room refused and received items the room pass refused are recorded as the error's text too
// (gonderilmeyenler_metni, then alinmayanlar_metni, after the error's own text when the sync
// failed): a successful sync that left some behind does not pass for one that carried everything.
// A sync whose account was signed out before it ended records nothing and returns false. True
// only when a sync ran, succeeded and changed the notes; `alinmayan` receives the text of the
// received items refused (they do not come again), empty for none.
bool esitleme_calistir(Depo& depo, std::string* alinmayan = nullptr);

// Worker body: esitleme_calistir, then the cell gets 1 or 0 and the text of the refusals, and a
// repaint is asked for. Releases
// the store before the cell is set and the cell at its end.
void esitleme_isi(std::shared_ptr<Depo> depo, EsitlemeYuvasi hucre);
