#include "ortak/oda_kapatma.h"

#include "depo/ayarlar.h"

void oda_kapatma_planla(Depo& depo, const OdaAnahtari& oda) {
  kapatilacak_odaya_ekle(depo, oda_jetonu_yaz(oda));
}
