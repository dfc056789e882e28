// The queue of rooms to close for everyone (setting "kapatilacak_odalar") and the closer, the
// worker that sends their close requests. An entry is the room's token (room id "." room key
// text), enough to derive the access value again; it stays queued until a close request for it
// was answered, so a room queued without network is closed by a later run.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>

#include "depo/depo.h"
#include "sifre/oda_anahtari.h"

// Held by a closer for its whole run: one closer at a time, and one that waited reads the queue
// afresh. Taken before the settings lock, never after it. Process-wide and never destroyed:
// detached closers may outlive main.
extern std::mutex& ODA_KAPATMA_KILIDI;

// Read timeout of one close request, 15 s; tests shorten it.
std::chrono::milliseconds oda_kapatma_zaman_asimi();
void oda_kapatma_zaman_asimi_yaz(std::chrono::milliseconds sure);

// UI thread: appends the room's token to the queue unless an entry is the same text, stores the
// queue (also when nothing was appended) in one settings operation, and starts a detached closer
// with this handle of the store, every time.
void oda_kapatma_planla(std::shared_ptr<Depo> depo, const OdaAnahtari& oda);

// Closer, a detached thread body that releases `depo` when it ends. Waits for
// ODA_KAPATMA_KILIDI, reads the queue once and works through that copy in order: an entry that
// holds no room token is dropped without a request; otherwise {"islem": "kapat", "oda", "yetki"}
// (no account token) goes to the room API. Any answer from 200 to 499 ends the entry; no answer,
// or 500 and above, keeps it for a later run. Entries leave the queue one by one in single
// settings operations, so rooms queued meanwhile are never dropped. Reports nothing.
void oda_kapat_isi(std::shared_ptr<Depo> depo);
