// The queue of rooms to close for everyone (setting "kapatilacak_odalar") and the closer, the
// worker that sends their close requests. An entry is the room's token (room id "." room key
// text), enough to derive the access value again; it stays queued until a close request for it
// was answered, so a room queued without network is closed by a later run.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>

#include "depo/depo.h"
#include "sifre/oda_anahtari.h"

// Held by a closer for its whole run: one closer at a time, and one that waited reads the queue
// afresh. Lock order: ODA_KAPATMA_KILIDI, then the holds of oda_kapatmayi_ayir (held by a
// closer only while it decides on one entry), then the store's notes lock, then its settings
// lock; none of them is taken while a later one is held. Process-wide and never destroyed:
// detached closers may outlive main.
extern std::mutex& ODA_KAPATMA_KILIDI;

// Read timeout of one close request, 15 s; tests shorten it.
std::chrono::milliseconds oda_kapatma_zaman_asimi();
void oda_kapatma_zaman_asimi_yaz(std::chrono::milliseconds sure);

// UI thread: appends the room's token to the queue unless an entry is the same text, stores the
// queue (also when nothing was appended) in one settings operation, and starts a detached closer
// with this handle of the store, every time. For a room that no note in the index names any
// more: the closer drops, unsent, an entry whose room a note still names. A change that frees the
// room only by a later index write queues it with oda_kapatmayi_ayir instead.
void oda_kapatma_planla(std::shared_ptr<Depo> depo, const OdaAnahtari& oda);

// A room's close queued ahead of the index write it goes with (a note's deletion, or the note
// leaving the room), so that no moment exists on disk where the note is gone from the room and
// the close is not queued. Until the write is settled the entry is held back: this process's
// closers keep it in the queue without sending it, so a close is never sent for a change that
// then fails. The hold lives in this process only; on disk, the index still naming the room is
// what keeps its close from being sent (oda_kapat_isi).
struct AyrilanOdaKapatma {
  std::string giris;      // the queue entry: the room's token
  bool eklendi = false;   // appended by this call (not queued before)
  std::error_code hata;   // the queue could not be stored: nothing was queued, nothing is held
};

// UI thread: appends the room's token to the queue as oda_kapatma_planla does, holds it back
// from closers and starts none. When the settings cannot be written, the entry is taken out of
// the map again and the error given.
AyrilanOdaKapatma oda_kapatmayi_ayir(Depo& depo, const OdaAnahtari& oda);

// The change went through: the entry is no longer held, and a detached closer starts with this
// handle of the store.
void ayrilan_oda_kapatmayi_baslat(std::shared_ptr<Depo> depo, const AyrilanOdaKapatma& ayrilan);

// The change failed: the entry leaves the queue again when this call had appended it (a room
// queued before stays queued), and is no longer held. Gives the error of the settings write.
std::error_code ayrilan_oda_kapatmayi_geri_al(Depo& depo, const AyrilanOdaKapatma& ayrilan);

// Closer, a detached thread body that releases `depo` when it ends. Waits for
// ODA_KAPATMA_KILIDI, reads the queue once and works through that copy in order: an entry that
// holds no room token is dropped without a request; an entry held back (oda_kapatmayi_ayir) is
// skipped and stays. Otherwise the notes index is read when the entry's turn comes: while it
// cannot be read the entry stays unsent; while a note in it names the entry's room, the entry
// is dropped unsent (the change that queued it never finished, and that note and the others in
// the room keep it); else {"islem": "kapat", "oda", "yetki"} (no account token) goes to the
// room API. Any answer from 200 to 499 ends the entry; no answer, or 500 and above, keeps it
// for a later run. Entries leave the queue one by one in single settings operations, so rooms
// queued meanwhile are never dropped. Reports nothing.
void oda_kapat_isi(std::shared_ptr<Depo> depo);
