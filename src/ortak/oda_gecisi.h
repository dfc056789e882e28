// The room pass of the full sync, over HTTP: for every note with a room except the one open in
// the editor, push the items changed here (the note file's dirty set) to the room and pull what
// others added since the note's "seq"; a note whose room was closed by its sharer is detached and
// becomes a private note again. Works on the note files, never on the open document.
//
// The network part works on a copy of the note's file, and can take minutes; meanwhile the user
// may open the note, draw and close it, or delete it. So the pass never writes that copy back:
// once a note's requests are done, it loads the file as it is now under the note's file lock
// (which the editor's writer takes too) and applies only its own results to it: the received
// items by the room's merge rule, the dirty ids whose items reached the room unchanged since, and
// the room's new "seq". It writes nothing for a note that is open in the editor now, has left the
// index, or has moved to another room: the ids it sent then stay dirty and go out again.
//
// A room that turns this account away ("hesap", "yetki": a member removed from a room open only to
// invited accounts) is recorded (erisim_kaydi.h) and left out of every later pass until something
// changes; the items sent before stay dirty in the file. A room that refuses items as full keeps
// them dirty as well, and the next pass offers them again.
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
// lock held; holds no lock across a request. Takes the account-state lock and the notes lock one
// at a time, never together, either alone or under one note's file lock.
Sonuc<bool> odalar_esitle(Depo& depo);

// The read timeout of the pass's "gonder" and "al" requests: 30 s, which tests shorten.
std::chrono::milliseconds oda_gecisi_suresi();
void oda_gecisi_suresi_yaz(std::chrono::milliseconds sure);
