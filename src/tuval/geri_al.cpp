#include "tuval/geri_al.h"

#include "belge/geri_al.h"

void eylem_geri_al(Tuval& t, Belge& b, TuvalCiktisi& cikti, const RastgeleKaynak& kaynak) {
  t.secim.clear();
  cikti.secim_sayisi = 0;
  belge_geri_al(b, kaynak);
}

void eylem_yinele(Tuval& t, Belge& b, TuvalCiktisi& cikti, const RastgeleKaynak& kaynak) {
  t.secim.clear();
  cikti.secim_sayisi = 0;
  belge_yinele(b, kaynak);
}
