#include "editor/paylasim_penceresi.h"

PaylasimDurumu paylasim_penceresi_ac(const std::shared_ptr<Depo>&, const NotKaydi&) {
  return PaylasimDurumu{};
}

PaylasimSonucu paylasim_penceresi_goster(PaylasimDurumu&, ArayuzBaglami&,
                                         const std::shared_ptr<Depo>&, const NotKaydi&,
                                         const std::optional<PaylasimOrtakBilgisi>&, Komutlar&) {
  return paylasim::Kapandi{};
}
