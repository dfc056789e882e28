#include "editor/kisayollar.h"

#include "editor/arac_ayari.h"
#include "editor/kaydetme.h"
#include "editor/resim_ekle.h"
#include "tuval/geri_al.h"
#include "tuval/gorunum.h"
#include "tuval/okuma_sirasi.h"
#include "tuval/secim.h"
#include "tuval/tuval_girdisi.h"

namespace {

// A move, scale, rotation or marquee of the select tool is under way.
bool secim_donusumu_suruyor(const Tuval& t) {
  return t.durum == IsaretciDurumu::Hareket && t.hareket_araci == Arac::SEC;
}

void yakinlastir(Tuval& t, float carpan) {
  const Konum merkez{(t.alan.x0 + t.alan.x1) / 2, (t.alan.y0 + t.alan.y1) / 2};
  gorunum_yakinlastir(t, merkez, carpan);
  t.son_gorunum_degisimi = tuval_saati_ms();
}

void tumunu_sec(EditorDurumu& e, TuvalCiktisi& cikti, Depo& depo) {
  if (secim_donusumu_suruyor(e.tuval)) return;  // the transform would apply to the new selection
  if (e.tuval.durum == IsaretciDurumu::Bosta) arac_sec(e, Arac::SEC, cikti, depo);
  std::lock_guard kilit(e.belge->kilit);
  e.tuval.secim.clear();
  for (const auto& [kimlik, oge] : e.belge->belge.ogeler)
    if (!oge.silindi) e.tuval.secim.push_back(kimlik);
  cikti.secim_sayisi = e.tuval.secim.size();
}

void ctrl_tusu(EditorDurumu& e, int32_t tus, bool shift, TuvalCiktisi& cikti, Depo& depo) {
  Belge& b = e.belge->belge;
  switch (tus) {
    case 'a': tumunu_sec(e, cikti, depo); return;
    case 's': kaydet_ve_bildir(e, depo); return;
    case 'v': panodan_resim_yapistir(e); return;
    default: break;
  }
  std::lock_guard kilit(e.belge->kilit);
  switch (tus) {
    case '-': yakinlastir(e.tuval, UZAKLASTIRMA_ADIMI); break;
    case '+':
    case '=': yakinlastir(e.tuval, YAKINLASTIRMA_ADIMI); break;
    case '0': gorunum_sigdir(e.tuval, b, true); break;
    case 'd': secim_cogalt(e.tuval, b, cikti); break;
    case 'z': shift ? eylem_yinele(e.tuval, b, cikti) : eylem_geri_al(e.tuval, b, cikti); break;
    case 'y': eylem_yinele(e.tuval, b, cikti); break;
    default: break;
  }
}

std::optional<Arac> arac_tusu(int32_t tus) {
  switch (tus) {
    case 'v': return Arac::SEC;
    case 'p': return Arac::KALEM;
    case 'h': return Arac::FOSFOR;
    case 'e': return Arac::SILGI;
    case 'l': return Arac::CIZGI;
    case 'a': return Arac::OK;
    case 'r': return Arac::DIKDORTGEN;
    case 'o': return Arac::ELIPS;
    case 't': return Arac::YAZI;
    default: return std::nullopt;
  }
}

void escape_tusu(EditorDurumu& e, TuvalCiktisi& cikti, Komutlar& komutlar) {
  if (e.secim_sayisi != 0) {
    e.tuval.secim.clear();
    cikti.secim_sayisi = 0;
  } else if (e.tuval.durum == IsaretciDurumu::Bosta) {
    komutlar.push_back(komut::ListeyeDon{});
  }
}

void duz_tus(EditorDurumu& e, int32_t tus, bool shift, TuvalCiktisi& cikti, Depo& depo,
             Komutlar& komutlar, bool acilir_acikti) {
  if (tus == TUS_ESC) {
    if (!acilir_acikti) escape_tusu(e, cikti, komutlar);
  } else if (tus == TUS_SEKME) {
    if (e.tuval.arac != Arac::SEC) return;
    std::lock_guard kilit(e.belge->kilit);
    e.sekme_konumu = komsu_oge_sec(e.tuval, e.belge->belge, shift ? -1 : 1, cikti);
  } else if (tus == TUS_GERI_SIL || tus == TUS_SIL) {
    if (e.secim_sayisi == 0) return;
    std::lock_guard kilit(e.belge->kilit);
    secim_sil(e.tuval, e.belge->belge, cikti);
  } else if (tus >= '1' && tus <= '4') {
    e.kalinlik_adimi = static_cast<uint32_t>(tus - '1');
    arac_ayari_kaydet(e, depo);
  } else if (auto arac = arac_tusu(tus)) {
    arac_sec(e, *arac, cikti, depo);
  }
}

}  // namespace

void kisayollari_isle(EditorDurumu& e, const KareGirdisi& girdi, TuvalCiktisi& cikti, Depo& depo,
                      Komutlar& komutlar, bool acilir_acikti) {
  // Each key with the modifiers it was pressed with: the frame's end state can differ when a
  // chord is pressed and released within one frame.
  for (const GirdiOlayi& olay : girdi.olaylar) {
    const auto* t = std::get_if<TusOlayi>(&olay);
    if (!t || !t->basildi || t->tekrar) continue;
    if (t->ctrl)
      ctrl_tusu(e, t->tus, t->shift, cikti, depo);
    else
      duz_tus(e, t->tus, t->shift, cikti, depo, komutlar, acilir_acikti);
  }
}
