#include "tuval/katman.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>

#include "cizim/sayi.h"
#include "model/oge_geometri.h"
#include "tuval/hareket.h"
#include "tuval/secim.h"
#include "tuval/tuval_karesi.h"

namespace {

uint32_t piksele_cevir(float nokta, float oran) {
  const uint32_t p = tamsayiya_cevir<uint32_t>(std::round(double(nokta) * double(oran)));
  return std::max(p, 1u);
}

bool listede_mi(const std::vector<std::string>& sirali, const std::string& k) {
  return std::binary_search(sirali.begin(), sirali.end(), k);
}

// Rule 7 on the new items found by either comparison.
OnbellekKarari yenilere_gore(const TuvalOnbellegi& o, const std::vector<std::string>& yeniler) {
  if (yeniler.empty()) return OnbellekKarari::AYNEN;
  // The item drawn in part is son_cizilen, and every other new id lies above it.
  if (o.yarim && yeniler.front() == o.yarim->kimlik) return OnbellekKarari::ARTIMLI;
  // An item below an already drawn one must be drawn beneath it: only a full render can.
  if (o.son_cizilen && !(yeniler.front() > *o.son_cizilen)) return OnbellekKarari::TAM;
  return OnbellekKarari::ARTIMLI;
}

// Rules 5 to 7 on a cache that matches the view and the gesture ids: one walk over the drawn
// versions and the document's items, both in id order.
OnbellekKarari ogeleri_karsilastir(const TuvalOnbellegi& o, const Belge& b,
                                   const std::vector<std::string>& canli,
                                   std::vector<std::string>& yeniler, size_t& bakilan) {
  auto it = b.ogeler.begin();
  const auto yeni_mi = [&](const std::string& k) {
    ++bakilan;
    if (!listede_mi(canli, k)) yeniler.push_back(k);
  };
  for (const auto& [kimlik, surum_kura] : o.cizilenler) {
    ++bakilan;
    for (; it != b.ogeler.end() && it->first < kimlik; ++it) yeni_mi(it->first);
    if (it == b.ogeler.end() || it->first != kimlik) return OnbellekKarari::TAM;  // gone
    if (SurumKura{it->second.surum, it->second.kura} != surum_kura) return OnbellekKarari::TAM;
    ++it;
  }
  for (; it != b.ogeler.end(); ++it) yeni_mi(it->first);
  return yenilere_gore(o, yeniler);
}

// Rules 5 to 7 on a document that still matches the cache's stamp: no item changed since, so
// every drawn version still holds, and the only items the picture may lack are its `eksikler`
// (sorted, so the new ones come out in id order).
OnbellekKarari eksiklere_bak(const TuvalOnbellegi& o, const Belge& b,
                             const std::vector<std::string>& canli,
                             std::vector<std::string>& yeniler, size_t& bakilan) {
  for (const std::string& k : o.eksikler) {
    ++bakilan;
    if (listede_mi(canli, k) || o.cizilenler.contains(k) || !b.ogeler.contains(k)) continue;
    yeniler.push_back(k);
  }
  return yenilere_gore(o, yeniler);
}

// Rules 5 to 7 on the same document as at the stamp, whose items `yazilanlar` were written since
// (in any order, some more than once): the picture may lack only those and its `eksikler`, and
// only those can have changed.
OnbellekKarari yazilanlara_bak(const TuvalOnbellegi& o, const Belge& b,
                               const std::vector<std::string>& canli,
                               std::vector<std::string> yazilanlar,
                               std::vector<std::string>& yeniler, size_t& bakilan) {
  yazilanlar.insert(yazilanlar.end(), o.eksikler.begin(), o.eksikler.end());
  std::sort(yazilanlar.begin(), yazilanlar.end());
  yazilanlar.erase(std::unique(yazilanlar.begin(), yazilanlar.end()), yazilanlar.end());
  for (const std::string& k : yazilanlar) {
    ++bakilan;
    if (listede_mi(canli, k)) continue;
    const auto oge = b.ogeler.find(k);
    const auto cizilen = o.cizilenler.find(k);
    if (cizilen == o.cizilenler.end()) {
      if (oge != b.ogeler.end()) yeniler.push_back(k);
      continue;
    }
    if (oge == b.ogeler.end()) return OnbellekKarari::TAM;  // gone
    if (SurumKura{oge->second.surum, oge->second.kura} != cizilen->second) {
      return OnbellekKarari::TAM;
    }
  }
  return yenilere_gore(o, yeniler);
}

// Whether the item the picture holds in part is still to be drawn on: the same version, and the
// lowest of the new items.
bool yarim_suruyor_mu(const TuvalOnbellegi& o, const Belge& b,
                      const std::vector<std::string>& yeniler) {
  if (!o.yarim) return true;
  const auto it = b.ogeler.find(o.yarim->kimlik);
  return it != b.ogeler.end() && !it->second.silindi &&
         SurumKura{it->second.surum, it->second.kura} == o.yarim->surum_kura && !yeniler.empty() &&
         yeniler.front() == o.yarim->kimlik;
}

OnbellekKarari ogeler_icin_karar(const TuvalOnbellegi& o, const Belge& b, OnbellekPlani& plan) {
  const OnbellekKarari k = [&] {
    if (o.damga && *o.damga == belge_damgasi_al(b)) {
      return eksiklere_bak(o, b, plan.canli, plan.yeniler, plan.bakilan);
    }
    if (o.damga && o.damga->belge == &b) {
      if (auto yazilanlar = b.ogeler.yazilanlar(o.damga->yazim_sayisi)) {
        return yazilanlara_bak(o, b, plan.canli, std::move(*yazilanlar), plan.yeniler,
                               plan.bakilan);
      }
    }
    return ogeleri_karsilastir(o, b, plan.canli, plan.yeniler, plan.bakilan);
  }();
  if (k != OnbellekKarari::TAM && !yarim_suruyor_mu(o, b, plan.yeniler)) {
    return OnbellekKarari::TAM;
  }
  return k;
}

OnbellekKarari karar_ver(const Tuval& t, const Belge& b, float r, int64_t simdi,
                         OnbellekPlani& plan) {
  if (!t.onbellek) return OnbellekKarari::TAM;
  const TuvalOnbellegi& o = *t.onbellek;
  const KatmanBoyutu boyut = katman_boyutu_hesapla(t.alan, r);
  const bool ayni_boyut = o.genislik == boyut.genislik && o.yukseklik == boyut.yukseklik;
  if (gorunum_hareketli_mi(t, simdi) && o.koyu == t.koyu && ayni_boyut) {
    return OnbellekKarari::AYNEN;
  }
  if (o.resim_geldi) return OnbellekKarari::TAM;
  // Exact comparisons: NaN is never equal, so a NaN view renders again.
  const bool ayni_gorunum = o.yakinlik == t.yakinlik && o.kaydirma == t.kaydirma;
  if (!ayni_gorunum || !ayni_boyut || !(o.piksel_orani == r) || o.koyu != t.koyu) {
    return OnbellekKarari::TAM;
  }
  if (plan.canli_katman != o.canli_kimlikler) return OnbellekKarari::TAM;
  plan.dogrulandi = true;
  return ogeler_icin_karar(o, b, plan);
}

}  // namespace

KatmanBoyutu katman_boyutu_hesapla(const Kutu& alan, float piksel_orani) {
  return {piksele_cevir(kutu_genisligi(alan), piksel_orani),
          piksele_cevir(kutu_yuksekligi(alan), piksel_orani)};
}

std::optional<uint64_t> katman_bayt_sayisi(KatmanBoyutu boyut, uint32_t en_buyuk_doku) {
  if (boyut.genislik >= KATMAN_EN_BUYUK_GENISLIK) return std::nullopt;
  if (boyut.genislik > en_buyuk_doku || boyut.yukseklik > en_buyuk_doku) return std::nullopt;
  // Below 2^29 * 2^32 * 4 = 2^63: no overflow.
  return uint64_t{boyut.genislik} * uint64_t{boyut.yukseklik} * 4u;
}

std::vector<std::string> canli_katman_kimlikleri_al(const Tuval& t) {
  std::set<std::string> kimlikler;
  for (const auto& [kimlik, oge] : t.silinenler) kimlikler.insert(kimlik);
  if (t.tasiniyor || t.olcekleniyor || t.donduruluyor) {
    kimlikler.insert(t.secim.begin(), t.secim.end());
  }
  return {kimlikler.begin(), kimlikler.end()};
}

OnbellekPlani onbellek_plani_yap(const Tuval& t, const Belge& b, float piksel_orani,
                                 uint32_t en_buyuk_doku, int64_t simdi) {
  OnbellekPlani plan;
  plan.canli_katman = canli_katman_kimlikleri_al(t);
  plan.canli = plan.canli_katman;
  if (t.canli_kimlik && !listede_mi(plan.canli, *t.canli_kimlik)) {
    plan.canli.insert(std::upper_bound(plan.canli.begin(), plan.canli.end(), *t.canli_kimlik),
                      *t.canli_kimlik);
  }
  plan.karar = karar_ver(t, b, piksel_orani, simdi, plan);
  const KatmanBoyutu boyut = katman_boyutu_hesapla(t.alan, piksel_orani);
  if (plan.karar == OnbellekKarari::TAM && !katman_bayt_sayisi(boyut, en_buyuk_doku)) {
    plan.karar = OnbellekKarari::AYNEN;
  }
  if (plan.karar != OnbellekKarari::ARTIMLI) plan.yeniler.clear();
  if (plan.karar != OnbellekKarari::AYNEN) plan.dogrulandi = false;
  return plan;
}

TuvalOnbellegi onbellek_tam_ciz(const Tuval& t, const Belge& b, const OnbellekPlani& plan,
                                float piksel_orani, const OgeCizimi& ciz) {
  HazirlananOnbellek h = onbellek_tam_baslat(t, b, plan, piksel_orani);
  onbellek_tam_ilerlet(h, b, plan, [&ciz](const Oge& o) {
    ciz(o);
    return true;
  });
  return std::move(h.yeni);
}

HazirlananOnbellek onbellek_tam_baslat(const Tuval& t, const Belge& b, const OnbellekPlani& plan,
                                       float piksel_orani) {
  HazirlananOnbellek h;
  TuvalOnbellegi& o = h.yeni;
  const KatmanBoyutu boyut = katman_boyutu_hesapla(t.alan, piksel_orani);
  o.genislik = boyut.genislik;
  o.yukseklik = boyut.yukseklik;
  o.yakinlik = t.yakinlik;
  o.kaydirma = t.kaydirma;
  o.piksel_orani = piksel_orani;
  o.koyu = t.koyu;
  o.canli_kimlikler = plan.canli_katman;
  h.gorunur0 = Konum{0, 0} - t.kaydirma / t.yakinlik;
  const Konum boy = {kutu_genisligi(t.alan), kutu_yuksekligi(t.alan)};
  h.gorunur1 = (boy - t.kaydirma) / t.yakinlik;
  h.baslangic = belge_damgasi_al(b);
  return h;
}

bool hazirlanan_gecerli_mi(const HazirlananOnbellek& h, const Tuval& t, const Belge& b,
                           const OnbellekPlani& plan, float piksel_orani) {
  const auto ayni = [](float x, float y) { return x == y || (std::isnan(x) && std::isnan(y)); };
  const TuvalOnbellegi& o = h.yeni;
  if (o.yarim) {
    const auto it = b.ogeler.find(o.yarim->kimlik);
    if (it == b.ogeler.end() || it->second.silindi ||
        SurumKura{it->second.surum, it->second.kura} != o.yarim->surum_kura) {
      return false;
    }
  }
  const KatmanBoyutu boyut = katman_boyutu_hesapla(t.alan, piksel_orani);
  return o.genislik == boyut.genislik && o.yukseklik == boyut.yukseklik &&
         ayni(o.yakinlik, t.yakinlik) && ayni(o.kaydirma.x, t.kaydirma.x) &&
         ayni(o.kaydirma.y, t.kaydirma.y) && ayni(o.piksel_orani, piksel_orani) &&
         o.koyu == t.koyu && o.canli_kimlikler == plan.canli_katman;
}

namespace {

// Whether the item's outer bounds meet the visible world rectangle; touching counts as meeting.
bool gorunur_mu(const HazirlananOnbellek& h, const Oge& oge) {
  const Kutu k = sinirlar_al(oge).dis_kutu;
  return !(k.x1 < h.gorunur0.x || k.x0 > h.gorunur1.x || k.y1 < h.gorunur0.y ||
           k.y0 > h.gorunur1.y);
}

// The last steps of a full render once the walk has passed every item of `b`.
void tam_cizimi_bitir(HazirlananOnbellek& h, const Belge& b,
                      const std::vector<std::string>& canli) {
  TuvalOnbellegi& o = h.yeni;
  // As in a render in one go: what is on the live list now is not recorded, so it counts as new
  // once it leaves the list (the walk recorded none that were on the list when it passed them).
  for (const std::string& k : canli) o.cizilenler.erase(k);
  for (auto it = b.ogeler.rbegin(); it != b.ogeler.rend(); ++it) {
    if (!listede_mi(canli, it->first)) {
      o.son_cizilen = it->first;
      break;
    }
  }
  // A document changed during the walk may hold changes behind it: no stamp, so the next decision
  // compares the items.
  if (belge_damgasi_al(b) == h.baslangic) onbellek_damgala(o, b, canli);
}

}  // namespace

bool onbellek_tam_ilerlet(HazirlananOnbellek& h, const Belge& b, const OnbellekPlani& plan,
                          const ParcaliOgeCizimi& ciz, const std::function<bool()>& dur) {
  TuvalOnbellegi& o = h.yeni;
  // The item drawn in part goes on first: one that came in before it since lies behind the walk
  // (it is not recorded, so the next decision finds it, as any item changed behind the walk).
  auto it = o.yarim                ? b.ogeler.find(o.yarim->kimlik)
            : h.son_gecilen ? b.ogeler.upper_bound(*h.son_gecilen)
                            : b.ogeler.begin();
  for (; it != b.ogeler.end(); ++it) {
    const auto& [kimlik, oge] = *it;
    if (!listede_mi(plan.canli, kimlik)) {
      if (!oge.silindi && gorunur_mu(h, oge) && !ciz(oge)) return false;
      o.cizilenler.emplace_hint(o.cizilenler.end(), kimlik, SurumKura{oge.surum, oge.kura});
    }
    h.son_gecilen = kimlik;
    if (dur && std::next(it) != b.ogeler.end() && dur()) return false;
  }
  tam_cizimi_bitir(h, b, plan.canli);
  return true;
}

void onbellek_artimli_ilerlet(TuvalOnbellegi& o, const Belge& b, const OnbellekPlani& plan,
                              const ParcaliOgeCizimi& ciz) {
  auto kimlik = plan.yeniler.begin();
  for (; kimlik != plan.yeniler.end(); ++kimlik) {
    auto it = b.ogeler.find(*kimlik);
    if (it == b.ogeler.end()) continue;
    if (!it->second.silindi && !ciz(it->second)) {
      o.son_cizilen = *kimlik;  // new items arriving below it need a full render
      break;
    }
    o.cizilenler[*kimlik] = SurumKura{it->second.surum, it->second.kura};
    o.son_cizilen = *kimlik;
  }
  onbellek_damgala(o, b, plan.canli);
  // What is left undrawn is what the picture may lack besides the live ids.
  std::vector<std::string> eksikler;
  std::set_union(o.eksikler.begin(), o.eksikler.end(), kimlik, plan.yeniler.end(),
                 std::back_inserter(eksikler));
  o.eksikler = std::move(eksikler);
}

void onbellek_artimli_ciz(TuvalOnbellegi& o, const Belge& b, const OnbellekPlani& plan,
                          const OgeCizimi& ciz) {
  onbellek_artimli_ilerlet(o, b, plan, [&ciz](const Oge& oge) {
    ciz(oge);
    return true;
  });
}

void onbellek_damgala(TuvalOnbellegi& o, const Belge& b, const std::vector<std::string>& canli) {
  o.damga = belge_damgasi_al(b);
  o.eksikler.clear();
  for (const std::string& k : canli) {
    if (b.ogeler.contains(k)) o.eksikler.push_back(k);
  }
}

void onbellek_degisimini_bildir(Tuval& t, const Belge& b, const BelgeDamgasi& once,
                                const std::string& kimlik) {
  if (!t.onbellek || t.onbellek->damga != once) return;
  TuvalOnbellegi& o = *t.onbellek;
  // A drawn item changed: only a comparison of the items notices that the picture is stale.
  if (o.cizilenler.contains(kimlik)) {
    o.damga.reset();
    return;
  }
  o.damga = belge_damgasi_al(b);
  const auto yer = std::lower_bound(o.eksikler.begin(), o.eksikler.end(), kimlik);
  if (yer == o.eksikler.end() || *yer != kimlik) o.eksikler.insert(yer, kimlik);
}

Kutu onbellek_ekran_dikdortgeni(const Tuval& t, const TuvalOnbellegi& o) {
  const float f = t.yakinlik / o.yakinlik;
  const Konum sol_ust = kutu_min(t.alan) + t.kaydirma - o.kaydirma * f;
  const Konum boy = Konum{float(o.genislik), float(o.yukseklik)} / o.piksel_orani * f;
  return {sol_ust.x, sol_ust.y, sol_ust.x + boy.x, sol_ust.y + boy.y};
}

std::vector<Oge> canli_katman_ogeleri_al(const Tuval& t, const Belge& b) {
  std::vector<Oge> ogeler;
  if (t.tasiniyor || t.olcekleniyor || t.donduruluyor) {
    for (const Oge& o : secili_ogeler_kopyala(t.secim, b)) {
      Oge d = t.tasiniyor      ? oge_otele(o, t.tasima_farki)
              : t.olcekleniyor ? oge_olcekle(o, t.olcek_capasi.x, t.olcek_capasi.y, t.olcek.x,
                                             t.olcek.y)
                               : oge_dondur(o, t.donme_merkezi.x, t.donme_merkezi.y,
                                            t.donme_acisi);
      d.surum = 0;
      d.sinirlar.reset();
      ogeler.push_back(std::move(d));
    }
  }
  if (std::optional<Oge> canli = canli_iz_ogeye_cevir(t)) ogeler.push_back(std::move(*canli));
  return ogeler;
}
