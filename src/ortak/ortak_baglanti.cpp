#include "ortak/ortak_baglanti.h"

void ortak_baglanti_yurut(std::shared_ptr<OrtakDurum> ortak) {
  if (ortak->durdur.load()) return;
  baglanti_durumu_yaz(*ortak, BaglantiDurumu::Kopuk, std::nullopt);
}
