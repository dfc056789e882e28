#include "liste/davet_karti.h"

// Sharing fills this body; without it no invitation ever reaches the list.
void davet_karti_cercevesi_ciz(const GelenDavet&, Depo&, ListeDurumu&, Komutlar&,
                               const std::vector<std::string>&) {}
