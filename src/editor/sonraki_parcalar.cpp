/*
 * Both sharing-window calls ignore their arguments: opening gives a default-constructed state, and
 * every frame reports the window closed.
 */
#include "editor/sonraki_parcalar.h"

PaylasimDurumu paylasim_penceresi_ac(Depo&, const NotKaydi&) { return PaylasimDurumu{}; }

PaylasimSonucu paylasim_penceresi_goster(PaylasimDurumu&, ArayuzBaglami&, Depo&, const NotKaydi&,
                                         const std::optional<PaylasimOrtakBilgisi>&, Komutlar&) {
  return paylasim::Kapandi{};
}

