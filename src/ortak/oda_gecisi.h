// The room pass of the full sync, over HTTP: for every note with a room except the one open in
// the editor, push the items changed here (the note file's dirty set) to the room and pull what
// others added since the note's "seq"; a note whose room was closed by its sharer is detached and
// becomes a private note again. Works on the note files, never on the open document.
#pragma once

#include "depo/depo.h"
#include "model/sonuc.h"

// True when a note received items that changed it or was detached from a closed room; the error
// text of "seqler", or "İnternet bağlantısı yok" when a push got no answer. Without an account
// token nothing is sent and the result is false.
Sonuc<bool> odalar_esitle(Depo& depo);
