#include "tuval/tuval_karesi.h"

#include <algorithm>

#include "tuval/gorunum.h"
#include "tuval/hareket.h"

namespace {

constexpr float SIGDIRMA_EN_AZ_GENISLIK = 10;  // points; the first layout pass is narrower
constexpr int64_t GORUNUM_HAREKET_MS = 150;

void secimi_temizle(Tuval& t, const Belge& b, TuvalCiktisi& cikti) {
  const size_t once = t.secim.size();
  std::erase_if(t.secim, [&](const std::string& k) {
    auto it = b.ogeler.find(k);
    return it == b.ogeler.end() || it->second.silindi;
  });
  if (t.secim.size() != once) cikti.secim_sayisi = t.secim.size();
}

// [BOLUM] events

struct OlayIsleyici {
  Tuval& t;
  Belge& b;
  const TuvalGirdisi& g;
  int64_t simdi;
  TuvalCiktisi& cikti;
  const RastgeleKaynak& kaynak;

  void operator()(const IsaretciHareketi& h) {
    const Konum q = h.konum;
    switch (t.durum) {
      case IsaretciDurumu::Bosta:
        if (kutu_icinde_mi(t.alan, q)) cikti.isaretci = IsaretciBilgisi{dunyaya_cevir(t, q), false};
        break;
      case IsaretciDurumu::Kaydirma:
        t.kaydirma = t.kaydirma + (q - t.son_kaydirma_konumu);
        t.son_kaydirma_konumu = q;
        t.son_gorunum_degisimi = simdi;
        break;
      case IsaretciDurumu::Hareket:
        hareket_ilerlet(t, b, q, simdi, kaynak);
        cikti.isaretci = IsaretciBilgisi{dunyaya_cevir(t, q), true};
        break;
    }
  }

  void operator()(const DugmeDegisimi& d) {
    if (d.basildi) {
      basildi(d);
    } else {
      birakildi(d);
    }
  }

  void basildi(const DugmeDegisimi& d) {
    if (!kutu_icinde_mi(t.alan, d.konum) || !g.alan_uzerinde) return;
    if (d.dugme == IsaretciDugmesi::IKINCIL || d.dugme == IsaretciDugmesi::ORTA) {
      if (t.durum == IsaretciDurumu::Hareket) canli_iz_iptal_et(t, b, kaynak);
      t.durum = IsaretciDurumu::Kaydirma;
      t.son_kaydirma_konumu = d.konum;
    } else if (d.dugme == IsaretciDugmesi::BIRINCIL && t.durum == IsaretciDurumu::Bosta) {
      basma_isle(t, b, d.konum, t.basinc_var, cikti);
    }
  }

  // Releases count wherever the pointer is, outside the canvas and the window too.
  void birakildi(const DugmeDegisimi& d) {
    const bool kaydirma_dugmesi =
        d.dugme == IsaretciDugmesi::IKINCIL || d.dugme == IsaretciDugmesi::ORTA;
    if (t.durum == IsaretciDurumu::Kaydirma && kaydirma_dugmesi) {
      t.durum = IsaretciDurumu::Bosta;
      t.son_gorunum_degisimi = simdi;
    } else if (t.durum == IsaretciDurumu::Hareket && d.dugme == IsaretciDugmesi::BIRINCIL) {
      t.durum = IsaretciDurumu::Bosta;
      hareket_bitir(t, b, d.konum, cikti, kaynak);
      cikti.isaretci = IsaretciBilgisi{dunyaya_cevir(t, d.konum), false};
      t.basinc_var = false;
    }
  }

  // Leaving the window ends panning only; a tool gesture goes on until its release.
  void operator()(const IsaretciAyrildi&) {
    if (t.durum == IsaretciDurumu::Kaydirma) t.durum = IsaretciDurumu::Bosta;
  }

  void operator()(const DokunmaOlcumu& d) {
    const bool suruyor =
        d.asama == DokunmaAsamasi::BASLANGIC || d.asama == DokunmaAsamasi::HAREKET;
    if (suruyor && d.kuvvet && *d.kuvvet > 0) {
      t.basinc_var = true;
      t.basinc = *d.kuvvet;
    }
  }
};

// [BOLUM] view input

// Pinch: aborts a tool gesture and zooms and pans with the fingers. True when it happened.
bool iki_parmak_isle(Tuval& t, Belge& b, const TuvalGirdisi& g, int64_t simdi,
                     const RastgeleKaynak& kaynak) {
  if (!g.iki_parmak) return false;
  if (t.durum == IsaretciDurumu::Hareket) canli_iz_iptal_et(t, b, kaynak);
  gorunum_yakinlastir(t, g.iki_parmak->merkez, g.iki_parmak->yakinlastirma);
  t.kaydirma = t.kaydirma + g.iki_parmak->kayma;
  t.son_gorunum_degisimi = simdi;
  return true;
}

void tekerlek_isle(Tuval& t, const TuvalGirdisi& g, int64_t simdi) {
  if (!g.alan_uzerinde) return;
  if (g.yakinlastirma == 1.0f) {
    if (g.kaydirma_farki == Konum{0, 0} || g.ctrl) return;
    t.kaydirma = t.kaydirma + g.kaydirma_farki;
    t.son_gorunum_degisimi = simdi;
  } else if (g.isaretci) {
    gorunum_yakinlastir(t, *g.isaretci, g.yakinlastirma);
    t.son_gorunum_degisimi = simdi;
  }
}

void girdiyi_isle(Tuval& t, Belge& b, const TuvalGirdisi& g, int64_t simdi, TuvalCiktisi& cikti,
                  const RastgeleKaynak& kaynak) {
  const bool ustunde = g.alan_uzerinde || t.durum != IsaretciDurumu::Bosta;
  t.isaretci.reset();
  if (g.isaretci && kutu_icinde_mi(t.alan, *g.isaretci) && ustunde) t.isaretci = g.isaretci;
  if (iki_parmak_isle(t, b, g, simdi, kaynak)) return;  // the frame's pointer events are dropped
  tekerlek_isle(t, g, simdi);
  OlayIsleyici isleyici{t, b, g, simdi, cikti, kaynak};
  for (const TuvalOlayi& olay : g.olaylar) std::visit(isleyici, olay);
}

// [BOLUM] input cut off

// The gesture's button is known to be up although its release never came.
bool birakma_kayboldu(const Tuval& t, const TuvalGirdisi& g) {
  if (!g.basili) return false;
  switch (t.durum) {
    case IsaretciDurumu::Bosta: return false;
    case IsaretciDurumu::Hareket: return !g.basili->birincil;
    case IsaretciDurumu::Kaydirma: return !g.basili->ikincil && !g.basili->orta;
  }
  return false;
}

}  // namespace

void kesilen_hareketi_bitir(Tuval& t, Belge& b, int64_t simdi, TuvalCiktisi& cikti,
                            const RastgeleKaynak& kaynak) {
  if (t.durum == IsaretciDurumu::Kaydirma) {
    t.durum = IsaretciDurumu::Bosta;
    t.son_gorunum_degisimi = simdi;
  } else if (t.durum == IsaretciDurumu::Hareket) {
    hareket_yarida_bitir(t, b, cikti, kaynak);
  }
}

bool gorunum_hareketli_mi(const Tuval& t, int64_t simdi) {
  if (t.durum == IsaretciDurumu::Kaydirma) return true;
  return t.son_gorunum_degisimi && simdi - *t.son_gorunum_degisimi < GORUNUM_HAREKET_MS;
}

TuvalKaresi tuval_karesi_isle(Tuval& t, Belge& b, const TuvalGirdisi& g, int64_t simdi,
                              TuvalCiktisi& cikti, const RastgeleKaynak& kaynak) {
  t.alan = g.alan;
  if (!t.ilk_sigdirma_yapildi && kutu_genisligi(t.alan) > SIGDIRMA_EN_AZ_GENISLIK) {
    t.ilk_sigdirma_yapildi = true;
    gorunum_sigdir(t, b, false);
  }
  secimi_temizle(t, b, cikti);
  if (g.girdi_acik) girdiyi_isle(t, b, g, simdi, cikti, kaynak);
  if (!g.girdi_acik || birakma_kayboldu(t, g)) kesilen_hareketi_bitir(t, b, simdi, cikti, kaynak);

  TuvalKaresi kare;
  if (t.son_gorunum_degisimi && simdi - *t.son_gorunum_degisimi < GORUNUM_YERLESME_MS) {
    kare.yeniden_cizim_ms = YENIDEN_CIZIM_GECIKMESI_MS;
  }
  return kare;
}
