// The content of one incoming invitation card, drawn inside the frame the notes list makes for
// it. It belongs to sharing, which comes later (with the account layer that fills the
// invitations); until then there are no invitations and the body draws nothing.
#pragma once

#include <string>
#include <vector>

#include "arayuz/komut.h"
#include "depo/depo.h"
#include "hesap/anahtarlik_durumu.h"
#include "liste/liste_durumu.h"

// The invitation's sentence and its buttons, full width. Accepting raises `liste_nesli` and
// clears `liste_anahtari` of `liste`; it takes the lock of anahtarlik_durumu() itself.
void davet_karti_cercevesi_ciz(const GelenDavet& davet, Depo& depo, ListeDurumu& liste,
                               Komutlar& komutlar, const std::vector<std::string>& favoriler);
