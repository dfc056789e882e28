#include "belge/geri_al.h"

#include <utility>

// The copies kept in an action are never updated by undo or redo: each re-applied state gets its
// version from whatever is stored now.

bool belge_geri_al(Belge& b, const RastgeleKaynak& kaynak) {
  if (b.geri.empty()) return false;
  Eylem eylem = std::move(b.geri.back());
  b.geri.pop_back();
  for (auto it = eylem.degisimler.rbegin(); it != eylem.degisimler.rend(); ++it) {
    if (it->onceki) {
      oge_uygula(b, *it->onceki, kaynak);
    } else {
      Oge mezar = oge_kopyala(it->sonraki);
      mezar.silindi = true;
      mezar.sinirlar.reset();
      oge_uygula(b, mezar, kaynak);
    }
  }
  b.ileri.push_back(std::move(eylem));
  ++b.degisiklik_sayaci;
  return true;
}

bool belge_yinele(Belge& b, const RastgeleKaynak& kaynak) {
  if (b.ileri.empty()) return false;
  Eylem eylem = std::move(b.ileri.back());
  b.ileri.pop_back();
  for (const OgeDegisimi& d : eylem.degisimler) oge_uygula(b, d.sonraki, kaynak);
  b.geri.push_back(std::move(eylem));
  ++b.degisiklik_sayaci;
  return true;
}
