// The selection bounds and the operations on the selection as a whole.
#include <utility>

#include "model/kimlik.h"
#include "model/oge_geometri.h"
#include "tuval/secim.h"

namespace {

constexpr float COGALTMA_KAYMASI = 20;  // world units right and down

Kutu olcekli_kutu(const Kutu& k, Konum capa, Konum s) {
  const Konum a = (kutu_min(k) - capa);
  const Konum c = (kutu_max(k) - capa);
  const Konum p = Konum{a.x * s.x, a.y * s.y} + capa;
  const Konum r = Konum{c.x * s.x, c.y * s.y} + capa;
  return {std::fmin(p.x, r.x), std::fmin(p.y, r.y), std::fmax(p.x, r.x), std::fmax(p.y, r.y)};
}

}  // namespace

Oge oge_otele(const Oge& o, Konum fark) {
  std::vector<float> p = *o.noktalar;
  for (size_t i = 0; i + 1 < p.size(); i += 3) {
    p[i] += fark.x;
    p[i + 1] += fark.y;
  }
  return oge_noktalari_degistir(o, nokta_listesi_olustur(std::move(p)));
}

std::vector<Oge> secili_ogeler_kopyala(const std::vector<std::string>& kimlikler, const Belge& b) {
  std::vector<Oge> ogeler;
  ogeler.reserve(kimlikler.size());
  for (const std::string& k : kimlikler) {
    auto it = b.ogeler.find(k);
    if (it != b.ogeler.end() && !it->second.silindi) ogeler.push_back(oge_kopyala(it->second));
  }
  return ogeler;
}

std::optional<Kutu> secim_siniri_hesapla(const Tuval& t, const Belge& b) {
  std::optional<Kutu> B;
  for (const std::string& k : t.secim) {
    auto it = b.ogeler.find(k);
    if (it == b.ogeler.end() || it->second.silindi || it->second.noktalar->size() < 3) continue;
    const Oge& o = it->second;
    const Kutu s = t.donduruluyor ? sinirlar_al(oge_dondur(o, t.donme_merkezi.x,
                                                           t.donme_merkezi.y, t.donme_acisi))
                                        .dis_kutu
                                  : sinirlar_al(o).dis_kutu;
    B = B ? kutu_birlestir(*B, s) : s;
  }
  if (!B || t.donduruluyor) return B;
  if (t.tasiniyor) {
    B = Kutu{B->x0 + t.tasima_farki.x, B->y0 + t.tasima_farki.y, B->x1 + t.tasima_farki.x,
             B->y1 + t.tasima_farki.y};
  } else if (t.olcekleniyor) {
    B = olcekli_kutu(*B, t.olcek_capasi, t.olcek);
  }
  return B;
}

void secim_sil(Tuval& t, Belge& b, TuvalCiktisi& cikti, const RastgeleKaynak& kaynak) {
  std::vector<OgeDegisimi> ciftler;
  for (Oge& o : secili_ogeler_kopyala(t.secim, b)) {
    Oge mezar = oge_kopyala(o);
    mezar.silindi = true;
    mezar.sinirlar.reset();
    ciftler.push_back({std::move(o), std::move(mezar)});
  }
  eylem_uygula(b, ciftler, kaynak);
  t.secim.clear();
  cikti.secim_sayisi = 0;
}

void secim_cogalt(Tuval& t, Belge& b, TuvalCiktisi& cikti, const RastgeleKaynak& kaynak) {
  std::vector<OgeDegisimi> ciftler;
  std::vector<std::string> yeni_secim;
  for (const Oge& kaynak_oge : secili_ogeler_kopyala(t.secim, b)) {
    Oge kopya = oge_olustur(kimlik_uret(), kaynak_oge.tur, kaynak_oge.renk, kaynak_oge.kalinlik,
                            kaynak_oge.noktalar, kaynak_oge.yazi);
    kopya.aci = kaynak_oge.aci;
    kopya.gorsel = kaynak_oge.gorsel;  // shared, not copied: the same picture
    kopya = oge_otele(kopya, {COGALTMA_KAYMASI, COGALTMA_KAYMASI});
    yeni_secim.push_back(kopya.kimlik);
    ciftler.push_back({std::nullopt, std::move(kopya)});
  }
  t.secim = std::move(yeni_secim);
  eylem_uygula(b, ciftler, kaynak);
  cikti.secim_sayisi = t.secim.size();
}
