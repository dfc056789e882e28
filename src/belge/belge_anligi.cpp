#include "belge/belge_anligi.h"

#include <atomic>

uint64_t belge_okuyucusu_uret() {
  static std::atomic<uint64_t> sonraki{1};
  return sonraki.fetch_add(1, std::memory_order_relaxed);
}

bool belge_anligi_ilerlet(Belge& b, BelgeAnligi& a, size_t butce) {
  // Another document, a replaced one, or one another reader took since: both start over.
  if (a.okuyucu == 0 || !b.ogeler.okuyucusu_mu(a.okuyucu) || !b.kirli.okuyucusu_mu(a.okuyucu))
    a.okuyucu = belge_okuyucusu_uret();
  const size_t ogeler =
      b.ogeler.kopyaya_aktar(a.belge.ogeler, a.okuyucu, a.ogeler_izi, butce, a.eski_ogeler);
  // Run even with no budget left: a first step must make the dirty set note its changes too.
  b.kirli.kopyaya_aktar(a.belge.kirli, a.okuyucu, a.kirli_izi, butce - ogeler, a.eski_kirli);
  if (!b.ogeler.guncel_mi(a.okuyucu, a.ogeler_izi) || !b.kirli.guncel_mi(a.okuyucu, a.kirli_izi))
    return false;
  a.belge.seq = b.seq;
  return true;
}

void belge_anligi_eskilerini_birak(BelgeAnligi& a) {
  a.eski_ogeler = {};
  a.eski_kirli = {};
}
