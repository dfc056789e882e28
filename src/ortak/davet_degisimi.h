// The invitation exchange at the end of a full sync: invitations this account sent are completed
// for invitees who have published their key, and invitations addressed to this account are opened
// and handed to the notes list as cards.
#pragma once

#include <variant>

#include "depo/depo.h"
#include "model/bayt.h"
#include "model/sonuc.h"

// Runs after the keyring pass and the room pass succeeded, on the sync worker, with the keyring
// master key. Its failure never fails the sync: the caller ignores the result. Errors, each of
// which leaves the invitation list as it was: "kasa yok" (no vault cached), "kasa.ozel", the
// opening's texts for the private key, a text of the PKCS#8 reader, and the texts of the
// "davetler" request. Once "davetler" answered, the list is replaced whatever the elements hold,
// and an envelope is sealed only for a room of a note shared from this account.
Sonuc<std::monostate> davetler_isle(Depo& depo, const Anahtar& ana);
