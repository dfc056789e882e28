#include "tuval/hareket.h"

#include <algorithm>

#include "model/kimlik.h"
#include "model/oge_geometri.h"
#include "tuval/katman.h"
#include "tuval/secim.h"
#include "tuval/silgi.h"

namespace {

constexpr double BIRLESTIRME_MESAFESI = 1.2;  // screen points: nearer samples merge
constexpr double SEKIL_EN_AZ = 6;             // screen points a shape must span to be kept
constexpr double YAZI_TIKLAMA_SINIRI = 12;    // screen points a text click may drag
constexpr float YAZI_TOLERANSI = 8;           // screen points

// Pressure of a new point: the last reported force when the gesture started after one.
float yeni_basinc(const Tuval& t) {
  if (!t.kalem_girdisi) return 1;
  return std::clamp(t.basinc_var ? t.basinc : 1.0f, 0.05f, 1.0f);
}

Konum son_nokta(const std::vector<float>& n) { return {n[n.size() - 3], n[n.size() - 2]}; }

bool son_noktaya_yakin_mi(const Tuval& t, Konum w) {
  const std::vector<float>& n = t.canli_noktalar;
  return n.size() >= 3 && uzunluk(w - son_nokta(n)) * t.yakinlik < BIRLESTIRME_MESAFESI;
}

// Stores a tombstone of the live item so that peers drop what they were shown; no undo action.
void mezar_yaz(Tuval& t, Belge& b, const Oge& oge, const RastgeleKaynak& kaynak) {
  const BelgeDamgasi once = belge_damgasi_al(b);
  Oge mezar = oge_kopyala(oge);
  mezar.silindi = true;
  mezar.sinirlar.reset();
  oge_uygula(b, mezar, kaynak);
  ++b.degisiklik_sayaci;
  onbellek_degisimini_bildir(t, b, once, oge.kimlik);
}

// Stores the finished live item as one undoable action.
void canli_ogeyi_kaydet(Tuval& t, Belge& b, const Oge& oge, const RastgeleKaynak& kaynak) {
  const BelgeDamgasi once = belge_damgasi_al(b);
  eylem_uygula(b, {{std::nullopt, oge}}, kaynak);
  onbellek_degisimini_bildir(t, b, once, oge.kimlik);
}

void canli_yaz(Tuval& t, Belge& b, int64_t simdi, const RastgeleKaynak& kaynak) {
  if (!t.ortak) return;
  if (t.son_canli_yazim && simdi - *t.son_canli_yazim < CANLI_YAZIM_ARALIGI_MS) return;
  t.son_canli_yazim = simdi;
  const std::optional<Oge> oge = canli_iz_ogeye_cevir(t);
  if (!oge) return;
  const BelgeDamgasi once = belge_damgasi_al(b);
  oge_uygula(b, *oge, kaynak);
  ++b.degisiklik_sayaci;
  onbellek_degisimini_bildir(t, b, once, oge->kimlik);
  t.canli_yazildi = true;
}

void canli_iz_baslat(Tuval& t, OgeTuru tur, Konum w) {
  t.canli_kimlik = kimlik_uret();
  t.canli_renk = t.arac_rengi;
  t.canli_tur = tur;
  t.canli_kalinlik = t.arac_kalinligi;
  t.canli_noktalar.clear();
  t.canli_noktalar.insert(t.canli_noktalar.end(), {w.x, w.y, yeni_basinc(t)});
  if (tur != OgeTuru::Kalem && tur != OgeTuru::Fosfor) {
    t.canli_noktalar.insert(t.canli_noktalar.end(), {w.x, w.y, 1.0f});
  }
}

// [BOLUM] move steps

void iz_ilerlet(Tuval& t, Konum w) {
  std::vector<float>& n = t.canli_noktalar;
  if (n.size() >= OGE_EN_COK_NOKTA_SAYISI) return;
  const float p = yeni_basinc(t);
  if (son_noktaya_yakin_mi(t, w)) {
    n.back() = std::max(n.back(), p);
  } else {
    n.insert(n.end(), {w.x, w.y, p});
  }
}

void sekil_ucunu_tasi(Tuval& t, Konum w) {
  if (t.canli_noktalar.size() < 6) return;
  t.canli_noktalar[3] = w.x;
  t.canli_noktalar[4] = w.y;
}

// [BOLUM] release steps

void iz_bitir(Tuval& t, Belge& b, Konum w, const RastgeleKaynak& kaynak) {
  std::vector<float>& n = t.canli_noktalar;
  const float p = !t.kalem_girdisi ? 1.0f : n.empty() ? 1.0f : n.back();
  if (n.size() < OGE_EN_COK_NOKTA_SAYISI && !son_noktaya_yakin_mi(t, w)) {
    n.insert(n.end(), {w.x, w.y, p});
  }
  const std::optional<Oge> oge = canli_iz_ogeye_cevir(t);
  t.canli_kimlik.reset();
  if (oge) canli_ogeyi_kaydet(t, b, *oge, kaynak);
}

void sekil_bitir(Tuval& t, Belge& b, Konum q, Konum w, const RastgeleKaynak& kaynak) {
  sekil_ucunu_tasi(t, w);
  const std::optional<Oge> oge = canli_iz_ogeye_cevir(t);
  const double d = uzunluk(q - t.basma_konumu);
  t.canli_kimlik.reset();
  if (!oge) return;
  if (d < SEKIL_EN_AZ) {
    if (t.canli_yazildi) mezar_yaz(t, b, *oge, kaynak);
    return;
  }
  canli_ogeyi_kaydet(t, b, *oge, kaynak);
}

// A click opens the topmost text item under it, or asks for a new text there.
void yazi_bitir(const Tuval& t, const Belge& b, Konum q, Konum w, TuvalCiktisi& cikti) {
  if (uzunluk(q - t.basma_konumu) >= YAZI_TIKLAMA_SINIRI) return;
  cikti.yazi_konumu = w;
  cikti.yazi_istegi = YaziIstegi::Yeni;
  const float tolerans = YAZI_TOLERANSI / t.yakinlik;
  for (auto it = b.ogeler.rbegin(); it != b.ogeler.rend(); ++it) {
    const Oge& o = it->second;
    if (o.tur == OgeTuru::Yazi && oge_isabet_denetle(o, w.x, w.y, tolerans)) {
      cikti.yazi_istegi = YaziIstegi::Duzenle;
      cikti.yazi_ogesi = oge_kopyala(o);
      return;
    }
  }
}

}  // namespace

void basma_isle(Tuval& t, const Belge& b, Konum q, bool kalem_girdisi, TuvalCiktisi& cikti) {
  t.durum = IsaretciDurumu::Hareket;
  t.kalem_girdisi = kalem_girdisi;
  t.basma_konumu = q;
  t.hareket_konumu = q;
  t.hareket_araci = t.arac;
  t.canli_yazildi = false;
  const Konum w = dunyaya_cevir(t, q);
  if (const std::optional<OgeTuru> tur = arac_ogetur(t.arac)) {
    canli_iz_baslat(t, *tur, w);
  } else if (t.arac == Arac::SILGI) {
    t.silinenler.clear();
    t.son_silgi_konumu.reset();
    t.silgi_imleci = q;
    silgi_ilerlet(t, b, w);
  } else if (t.arac == Arac::SEC) {
    secim_basla(t, b, q, w, cikti);
  }
  cikti.isaretci = IsaretciBilgisi{w, true};
}

void hareket_ilerlet(Tuval& t, Belge& b, Konum q, int64_t simdi, const RastgeleKaynak& kaynak) {
  const Konum w = dunyaya_cevir(t, q);
  t.hareket_konumu = q;
  switch (t.hareket_araci) {
    case Arac::KALEM:
    case Arac::FOSFOR:
      iz_ilerlet(t, w);
      canli_yaz(t, b, simdi, kaynak);
      break;
    case Arac::CIZGI:
    case Arac::OK:
    case Arac::DIKDORTGEN:
    case Arac::ELIPS:
      sekil_ucunu_tasi(t, w);
      canli_yaz(t, b, simdi, kaynak);
      break;
    case Arac::SILGI:
      silgi_ilerlet(t, b, w);
      t.silgi_imleci = q;
      break;
    case Arac::SEC: secim_ilerlet(t, b, w); break;
    case Arac::YAZI: break;
  }
}

void hareket_bitir(Tuval& t, Belge& b, Konum q, TuvalCiktisi& cikti,
                   const RastgeleKaynak& kaynak) {
  const Konum w = dunyaya_cevir(t, q);
  switch (t.hareket_araci) {
    case Arac::KALEM:
    case Arac::FOSFOR: iz_bitir(t, b, w, kaynak); break;
    case Arac::CIZGI:
    case Arac::OK:
    case Arac::DIKDORTGEN:
    case Arac::ELIPS: sekil_bitir(t, b, q, w, kaynak); break;
    case Arac::SILGI: silgi_bitir(t, b, kaynak); break;
    case Arac::SEC: secim_bitir(t, b, q, cikti, kaynak); break;
    case Arac::YAZI: yazi_bitir(t, b, q, w, cikti); break;
  }
}

void hareket_yarida_bitir(Tuval& t, Belge& b, TuvalCiktisi& cikti,
                          const RastgeleKaynak& kaynak) {
  t.durum = IsaretciDurumu::Bosta;
  TuvalCiktisi birakma;
  hareket_bitir(t, b, t.hareket_konumu, birakma, kaynak);
  if (birakma.secim_sayisi) cikti.secim_sayisi = birakma.secim_sayisi;
  t.basinc_var = false;
}

std::optional<Oge> canli_iz_ogeye_cevir(const Tuval& t) {
  if (!t.canli_kimlik || t.canli_noktalar.empty()) return std::nullopt;
  Oge o = oge_olustur(*t.canli_kimlik, t.canli_tur, t.canli_renk, t.canli_kalinlik,
                      nokta_listesi_olustur(t.canli_noktalar), "");
  o.surum = 0;
  return o;
}

void canli_iz_iptal_et(Tuval& t, Belge& b, const RastgeleKaynak& kaynak) {
  const std::optional<Oge> oge = canli_iz_ogeye_cevir(t);
  t.canli_kimlik.reset();
  if (oge && t.canli_yazildi) mezar_yaz(t, b, *oge, kaynak);
  t.silinenler.clear();
  t.silgi_imleci.reset();
  t.secim_cercevesi.reset();
  t.tasiniyor = t.olcekleniyor = t.donduruluyor = false;
  t.durum = IsaretciDurumu::Bosta;
}
