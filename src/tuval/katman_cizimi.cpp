#include "tuval/katman_cizimi.h"

#include <algorithm>

namespace {

// A full render: a new pixmap, every visible item drawn by the cache's renderer context, then the
// upload. The new cache replaces the old only once its texture holds the new picture.
bool tam_ciz(Tuval& t, const Belge& b, const OnbellekPlani& plan, float r, KatmanAraclari& a) {
  const KatmanBoyutu boyut = katman_boyutu_hesapla(t.alan, r);
  std::optional<PikselHaritasi> h = piksel_haritasi_olustur(boyut.genislik, boyut.yukseklik);
  if (!h) return false;
  t.cizici.koyu = t.koyu;
  const Donusum d = katman_donusumu(t, r);
  TuvalOnbellegi yeni =
      onbellek_tam_ciz(t, b, plan, r, [&](const Oge& o) { a.ciz(t.cizici, *h, o, d); });
  std::shared_ptr<KatmanDokusu> doku = t.onbellek ? t.onbellek->doku : nullptr;
  if (doku) {
    if (!a.doku.degistir(*doku, *h)) return false;
  } else {
    doku = a.doku.olustur(ONBELLEK_DOKUSU, *h);
    if (!doku) return false;
  }
  yeni.doku = std::move(doku);
  yeni.piksel_haritasi = std::move(*h);
  t.onbellek = std::move(yeni);
  return true;
}

void artimli_ciz(Tuval& t, const Belge& b, const OnbellekPlani& plan, float r,
                 KatmanAraclari& a) {
  TuvalOnbellegi& o = *t.onbellek;
  t.cizici.koyu = t.koyu;
  const Donusum d = katman_donusumu(t, r);
  onbellek_artimli_ciz(o, b, plan,
                       [&](const Oge& oge) { a.ciz(t.cizici, o.piksel_haritasi, oge, d); });
  // The pixmap now holds items the texture lacks: only a new full render brings them together.
  if (!o.doku || !a.doku.degistir(*o.doku, o.piksel_haritasi)) t.onbellek.reset();
}

// The live pixmap at the layer's size, transparent: cleared in place when the size is the same.
bool canli_haritasini_hazirla(PikselHaritasi& h, KatmanBoyutu boyut) {
  const bool ayni = h.genislik == boyut.genislik && h.yukseklik == boyut.yukseklik;
  if (ayni && piksel_haritasi_gecerli(h)) {
    std::fill(h.pikseller.begin(), h.pikseller.end(), 0u);
    return true;
  }
  std::optional<PikselHaritasi> yeni = piksel_haritasi_olustur(boyut.genislik, boyut.yukseklik);
  if (!yeni) return false;
  h = std::move(*yeni);
  return true;
}

}  // namespace

Donusum katman_donusumu(const Tuval& t, float piksel_orani) {
  const double r = piksel_orani, z = double(t.yakinlik) * r;
  return {z, 0, 0, z, double(t.kaydirma.x) * r, double(t.kaydirma.y) * r};
}

uint32_t katman_en_buyuk_kenari(DokuAktarimi& d) {
  return std::min(d.en_buyuk_boyut(), PIKSEL_HARITASI_EN_BUYUK_KENAR);
}

OnbellekKarari onbellek_katmanini_ciz(Tuval& t, const Belge& b, float piksel_orani, int64_t simdi,
                                      KatmanAraclari& a) {
  const OnbellekPlani plan =
      onbellek_plani_yap(t, b, piksel_orani, katman_en_buyuk_kenari(a.doku), simdi);
  switch (plan.karar) {
    case OnbellekKarari::TAM:
      return tam_ciz(t, b, plan, piksel_orani, a) ? OnbellekKarari::TAM : OnbellekKarari::AYNEN;
    case OnbellekKarari::ARTIMLI:
      artimli_ciz(t, b, plan, piksel_orani, a);
      return OnbellekKarari::ARTIMLI;
    case OnbellekKarari::AYNEN: break;
  }
  return OnbellekKarari::AYNEN;
}

bool canli_katmani_ciz(Tuval& t, const Belge& b, float piksel_orani, KatmanAraclari& a) {
  const std::vector<Oge> ogeler = canli_katman_ogeleri_al(t, b);
  if (ogeler.empty()) return false;
  const KatmanBoyutu boyut = katman_boyutu_hesapla(t.alan, piksel_orani);
  if (!katman_bayt_sayisi(boyut, katman_en_buyuk_kenari(a.doku))) return false;
  if (!canli_haritasini_hazirla(t.canli_haritasi, boyut)) return false;
  CiziciBaglami baglam;
  baglam.koyu = t.koyu;
  const Donusum d = katman_donusumu(t, piksel_orani);
  for (const Oge& o : ogeler) a.ciz(baglam, t.canli_haritasi, o, d);
  if (t.canli_doku) return a.doku.degistir(*t.canli_doku, t.canli_haritasi);
  t.canli_doku = a.doku.olustur(CANLI_DOKU, t.canli_haritasi);
  return t.canli_doku != nullptr;
}
