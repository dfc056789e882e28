// The live collaboration thread of the note open in the editor.
#pragma once

#include <memory>

#include "ortak/ortak_durum.h"

// Body of the live collaboration thread, started detached by the editor with its own handle of
// the state. Runs until it sees the stop flag or finds the room closed, keeping the status block
// current. The room protocol (WebSocket, long polling, presence, cursors, item exchange) is not
// built yet: the body reports the connection as failed, without a message, and ends at once, so
// the header never claims a connection that does not exist.
void ortak_baglanti_yurut(std::shared_ptr<OrtakDurum> ortak);
