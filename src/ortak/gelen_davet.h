// Invitations addressed to this account, shown as cards in the notes list: accepting one makes
// (or finds) the room's note, rejecting one deletes it at the server.
#pragma once

#include <string>
#include <variant>

#include "depo/depo.h"
#include "hesap/anahtarlik_durumu.h"
#include "model/sonuc.h"

// Acceptance, on a worker (it waits for the server; never on the frame loop): the first note of
// the index with the invitation's room, else a new note for it (owned by the inviter, mode "h");
// then "davet_sil" (its outcome is ignored), the invitation's entries leave the list and the sync
// counter is raised. Other invitations listed to the same room are deleted and leave the list
// with it. A refusal of access recorded for the invitation's room is forgotten (see
// erisim_kaydi.h), so the room is pushed and pulled again. Gives the id of the note to open; when
// the new note's entry cannot be written, "Kaydedilemedi: {}" and nothing else is done (the
// invitation stays, at the server and in the list).
Sonuc<std::string> davet_kabul_et(Depo& depo, const GelenDavet& davet);

// Rejection, on a worker: "davet_sil"; on success the invitation's entries leave the list. A
// failure gives its text and leaves the list alone.
Sonuc<std::monostate> davet_reddet(Depo& depo, const GelenDavet& davet);
