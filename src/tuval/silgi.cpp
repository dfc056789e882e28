#include "tuval/silgi.h"

#include <utility>

#include "cizim/sayi.h"
#include "model/oge_geometri.h"

void silgi_isabetleri_topla(const Belge& b, float r, Konum c,
                            std::map<std::string, Oge>& silinenler) {
  for (const auto& [kimlik, oge] : b.ogeler) {
    if (oge.silindi || silinenler.contains(kimlik)) continue;
    if (oge_isabet_denetle(oge, c.x, c.y, r)) silinenler.emplace(kimlik, oge_kopyala(oge));
  }
}

void silgi_ilerlet(Tuval& t, const Belge& b, Konum w) {
  const float r = SILGI_YARICAPI / t.yakinlik;
  std::map<std::string, Oge> silinenler = std::exchange(t.silinenler, {});
  if (t.son_silgi_konumu) {
    const Konum s = *t.son_silgi_konumu;
    const Konum fark = w - s;
    int32_t n = tamsayiya_cevir<int32_t>(uzunluk(fark) / (0.7 * r));
    if (n < 2) n = 1;
    for (int32_t i = 1; i <= n; ++i) {
      silgi_isabetleri_topla(b, r, s + fark * float(i) / float(n), silinenler);
    }
  } else {
    silgi_isabetleri_topla(b, r, w, silinenler);
  }
  t.silinenler = std::move(silinenler);
  t.son_silgi_konumu = w;
}

void silgi_bitir(Tuval& t, Belge& b, const RastgeleKaynak& kaynak) {
  std::vector<OgeDegisimi> ciftler;
  for (auto& [kimlik, kopya] : t.silinenler) {
    Oge mezar = oge_kopyala(kopya);
    mezar.silindi = true;
    mezar.sinirlar.reset();
    ciftler.push_back({std::move(kopya), std::move(mezar)});
  }
  t.silinenler.clear();
  t.silgi_imleci.reset();
  if (!ciftler.empty()) eylem_uygula(b, ciftler, kaynak);
}
