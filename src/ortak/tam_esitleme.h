// One full sync of the notebook on this computer: the keyring read from the server, its note
// entries merged with the local notes, the keyring written back when they changed (retried when
// another computer wrote it meanwhile), then the room pass and the invitation exchange.
#pragma once

#include <vector>

#include "depo/depo.h"
#include "model/sonuc.h"
#include "ortak/oda_gecisi.h"

// True when the notes on this computer changed (here or in the room pass). Runs on a worker with
// the single-sync lock held (esitleme_calistir); never on the UI thread. `alinmayanlar` receives
// the notes whose received items the room pass refused (odalar_esitle), also when it then fails.
Sonuc<bool> notlar_esitle(Depo& depo, std::vector<AlinmayanNot>* alinmayanlar = nullptr);
