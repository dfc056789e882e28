// The queue of rooms to close for everyone (setting "kapatilacak_odalar").
#pragma once

#include "depo/depo.h"
#include "sifre/oda_anahtari.h"

// Queues the room to be closed: its token (room id, ".", room key text) joins
// "kapatilacak_odalar" unless it is there already. The closing worker that sends the close
// requests is not built yet; queued rooms stay in the setting until it is, nothing is lost.
// Never fails visibly.
void oda_kapatma_planla(Depo& depo, const OdaAnahtari& oda);
