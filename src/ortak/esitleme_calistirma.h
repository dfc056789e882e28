// Running full syncs: one at a time, on worker threads, with the outcome recorded in the keyring
// and account state and handed to the interface through a status cell.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "depo/depo.h"

// The sync status cell shared by the application and one worker: 2 running, 1 finished and the
// notes changed, 0 finished without changes, failed or did not run.
struct EsitlemeHucresi {
  std::mutex kilit;
  uint8_t deger = 2;
};
using EsitlemeYuvasi = std::shared_ptr<EsitlemeHucresi>;

// One sync run to its end on the calling worker: nothing without an account token or a stored
// master key; otherwise waits for the single-sync lock, runs the full sync, records its error or
// time and change count, and asks for a repaint. True only when a sync ran, succeeded and changed
// the notes.
bool esitleme_calistir(Depo& depo);

// Worker body: esitleme_calistir, then the cell gets 1 or 0 and a repaint is asked for.
void esitleme_isi(std::shared_ptr<Depo> depo, EsitlemeYuvasi hucre);
