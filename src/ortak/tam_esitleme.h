// One full sync of the notebook on this computer: the keyring read from the server, its note
// entries merged with the local notes, the keyring written back when they changed (retried when
// another computer wrote it meanwhile), then the room pass and the invitation exchange.
#pragma once

#include <functional>
#include <vector>

#include "depo/depo.h"
#include "model/sonuc.h"
#include "ortak/oda_gecisi.h"

// True when the notes on this computer changed (here or in the room pass). Runs on a worker with
// the single-sync lock held (esitleme_calistir); never on the UI thread. `alinmayanlar` receives
// the notes whose received items the room pass refused, `gonderilmeyenler` those whose changes a
// room refused (odalar_esitle), also when it then fails.
// The sync belongs to the account of the calling thread's job (HesapIsi): its requests carry that
// token, and once the account has been signed out or the keyring closed here it writes nothing
// more into the settings, the notes index or the keyring state, sends nothing more, and ends at
// its next step (a note of the merge, a batch of the room pass) with HESAP_DEGISTI_METNI. A notes index that is there but cannot be read
// ends it before the merge, with that error's text ("notlar.json okunamıyor").
Sonuc<bool> notlar_esitle(Depo& depo, std::vector<AlinmayanNot>* alinmayanlar = nullptr,
                          std::vector<GonderilmeyenNot>* gonderilmeyenler = nullptr);

// For tests: `kanca` runs on the sync's thread before each note of the merge, with no lock held
// (a test holds the sync there); none by default.
void birlestirme_adimi_kancasi_yaz(std::function<void()> kanca);
