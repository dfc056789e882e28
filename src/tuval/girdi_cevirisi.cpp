#include "tuval/girdi_cevirisi.h"

#include <cmath>

namespace {

Konum konum(ImVec2 v) { return {v.x, v.y}; }

float sonlu_carpan(float f) { return std::isfinite(f) ? f : 1.0f; }

IsaretciDugmesi dugme_cevir(FareDugmesi d) {
  switch (d) {
    case FareDugmesi::BIRINCIL: return IsaretciDugmesi::BIRINCIL;
    case FareDugmesi::IKINCIL: return IsaretciDugmesi::IKINCIL;
    case FareDugmesi::ORTA: return IsaretciDugmesi::ORTA;
  }
  return IsaretciDugmesi::DIGER;
}

DokunmaAsamasi asama_cevir(DokunmaEvresi e) {
  switch (e) {
    case DokunmaEvresi::BASLADI: return DokunmaAsamasi::BASLANGIC;
    case DokunmaEvresi::HAREKET: return DokunmaAsamasi::HAREKET;
    case DokunmaEvresi::BITTI: return DokunmaAsamasi::BITIS;
    case DokunmaEvresi::IPTAL: return DokunmaAsamasi::IPTAL;
  }
  return DokunmaAsamasi::IPTAL;
}

struct OlayCevirici {
  std::vector<TuvalOlayi>& hedef;
  void operator()(const ImlecHareketi& h) { hedef.push_back(IsaretciHareketi{konum(h.konum)}); }
  void operator()(const DugmeOlayi& d) {
    hedef.push_back(DugmeDegisimi{konum(d.konum), dugme_cevir(d.dugme), d.basildi});
  }
  void operator()(const ImlecGitti&) { hedef.push_back(IsaretciAyrildi{}); }
  void operator()(const DokunmaOlayi& d) {
    hedef.push_back(DokunmaOlcumu{asama_cevir(d.evre), d.kuvvet});
  }
  void operator()(const TusOlayi&) {}
  void operator()(const MetinOlayi&) {}
};

}  // namespace

TuvalGirdisi tuval_girdisi_cevir(const KareGirdisi& g, const Kutu& alan, bool alan_uzerinde,
                                 bool girdi_acik) {
  TuvalGirdisi t;
  t.alan = alan;
  t.piksel_orani = g.nokta_basina_piksel;
  t.alan_uzerinde = alan_uzerinde;
  t.girdi_acik = girdi_acik;
  if (g.imlec) t.isaretci = konum(*g.imlec);
  OlayCevirici cevirici{t.olaylar};
  for (const GirdiOlayi& o : g.olaylar) std::visit(cevirici, o);
  t.kaydirma_farki = konum(g.kaydirma);
  t.yakinlastirma = sonlu_carpan(g.yakinlastirma);
  if (g.iki_parmak) {
    t.iki_parmak = IkiParmakJesti{konum(g.iki_parmak->merkez),
                                  sonlu_carpan(g.iki_parmak->yakinlastirma),
                                  konum(g.iki_parmak->kayma)};
  }
  t.ctrl = g.ctrl;
  return t;
}
