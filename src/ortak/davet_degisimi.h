// The invitation exchange at the end of a full sync: invitations this account sent are completed
// for invitees who have published their key, and invitations addressed to this account are opened
// and handed to the notes list as cards.
#pragma once

#include <variant>

#include "depo/depo.h"
#include "model/bayt.h"
#include "model/sonuc.h"

// Runs after the keyring pass and the room pass succeeded, on the sync worker, with the keyring
// master key. Its failure never fails the sync: the caller ignores the result.
Sonuc<std::monostate> davetler_isle(Depo& depo, const Anahtar& ana);
