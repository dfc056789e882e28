// The room pass of the full sync, over HTTP: for every note with a room except the one open in
// the editor, push the items changed here (the note file's dirty set) to the room and pull what
// others added since the note's "seq"; a note whose room was closed by its sharer is detached and
// becomes a private note again. Works on the note files, never on the open document.
//
// The open note belongs to its live collaboration client. The pass looks at `acik_not` when it
// starts, before each note, and again right before it writes a note file: a note the user opened
// meanwhile is neither written nor changed in the index (the ids drained from its dirty set stay
// dirty in the file on disk, which the pass never replaced).
//
// Index entries change field by field, each by a fresh read-change-write under the notes lock, so
// a rename or a reminder set while the pass runs is kept.
#pragma once

#include <chrono>

#include "depo/depo.h"
#include "model/sonuc.h"

// True when a note received items that changed it or was detached from a closed room; the error
// text of "seqler", or "İnternet bağlantısı yok" when a push got no answer. Without an account
// token nothing is sent and the result is false. Runs on the sync worker with the single-sync
// lock held; takes the account-state lock and the notes lock one at a time, never together.
Sonuc<bool> odalar_esitle(Depo& depo);

// The read timeout of the pass's "gonder" and "al" requests: 30 s, which tests shorten.
std::chrono::milliseconds oda_gecisi_suresi();
void oda_gecisi_suresi_yaz(std::chrono::milliseconds sure);
