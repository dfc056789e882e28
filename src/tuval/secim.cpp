#include "tuval/secim.h"

#include <array>
#include <cmath>
#include <utility>

#include "model/oge_geometri.h"

namespace {

constexpr float PI = 3.1415927f;
constexpr float IKI_PI = 6.2831855f;
constexpr float DONME_ADIMI = PI / 12;          // 15 degrees
constexpr float DONME_MIKNATISI = 0.05235988f;  // 3 degrees
constexpr float DONME_ESIGI = 0.002f;           // radians; less is not recorded
constexpr float OLCEK_ESIGI = 0.01f;
constexpr float OLCEK_EN_AZ = 0.05f;            // smallest factor magnitude
constexpr double TASIMA_ESIGI = 2;              // screen points; less is a click
constexpr double CERCEVE_ESIGI = 6;             // screen points a marquee must span

Konum kutu_merkezi(const Kutu& k) { return {(k.x0 + k.x1) / 2, (k.y0 + k.y1) / 2}; }

void tasima_baslat(Tuval& t, Konum w) {
  t.tasiniyor = true;
  t.tasima_farki = {0, 0};
  t.tasima_baslangici = w;
}

// [BOLUM] press

// Takes a handle of the selection bounds B, or starts a move inside them. False when the press
// is outside all of them.
bool tutamac_al(Tuval& t, const Belge& b, const Kutu& B, Konum q, Konum w) {
  const Konum a = ekrana_cevir(t, kutu_min(B)) - Konum{SECIM_PAYI, SECIM_PAYI};
  const Konum c = ekrana_cevir(t, kutu_max(B)) + Konum{SECIM_PAYI, SECIM_PAYI};
  const Konum m = (a + c) / 2;
  // Corners top-left, top-right, bottom-left, bottom-right; midpoints top, right, bottom, left.
  const std::array<Konum, 4> koseler = {Konum{a.x, a.y}, {c.x, a.y}, {a.x, c.y}, {c.x, c.y}};
  const std::array<Konum, 4> kenarlar = {Konum{m.x, a.y}, {c.x, m.y}, {m.x, c.y}, {a.x, m.y}};
  size_t en_yakin_kose = 0;
  double dk = uzunluk(q - koseler[0]);
  for (size_t i = 1; i < 4; ++i) {
    const double d = uzunluk(q - koseler[i]);
    if (d < dk) dk = d, en_yakin_kose = i;  // strict: the earliest corner wins ties
  }
  double dm = uzunluk(q - kenarlar[0]);
  for (size_t i = 1; i < 4; ++i) dm = std::min(dm, uzunluk(q - kenarlar[i]));

  if (dm < TUTAMAC_ERISIMI && dm < dk) {
    t.donme_merkezi = kutu_merkezi(B);
    t.donme_baslangici = std::atan2(w.y - t.donme_merkezi.y, w.x - t.donme_merkezi.x);
    t.donme_acisi = 0;
    t.donduruluyor = true;
    return true;
  }
  if (dk < TUTAMAC_ERISIMI) {
    const std::array<Konum, 4> B_koseleri = {Konum{B.x0, B.y0}, {B.x1, B.y0}, {B.x0, B.y1},
                                             {B.x1, B.y1}};
    t.tutulan_kose = B_koseleri[en_yakin_kose];
    t.olcek_capasi = B_koseleri[3 - en_yakin_kose];  // the diagonally opposite corner
    t.olcek = {1, 1};
    t.olcekleniyor = true;
    return true;
  }
  const float tol = SECIM_TOLERANSI / t.yakinlik;
  if (!kutu_icinde_mi({B.x0 - tol, B.y0 - tol, B.x1 + tol, B.y1 + tol}, w)) return false;
  if (t.secim.size() == 1) {
    auto it = b.ogeler.find(t.secim[0]);
    if (it != b.ogeler.end() && it->second.tur == OgeTuru::Yazi) {
      t.duzenlenecek_yazi = oge_kopyala(it->second);
    }
  }
  tasima_baslat(t, w);
  return true;
}

// [BOLUM] move

float donme_acisi_hesapla(const Tuval& t, Konum w) {
  const Konum c = t.donme_merkezi;
  float a = std::atan2(w.y - c.y, w.x - c.x) - t.donme_baslangici;
  a = std::fmod(a, IKI_PI);
  if (a > PI) {
    a -= IKI_PI;
  } else if (a <= -PI) {
    a += IKI_PI;
  }
  if (std::abs(a) < 0.0001f) a = 0;
  const float adim = std::round(a / DONME_ADIMI) * DONME_ADIMI;  // half steps away from zero
  return std::abs(a - adim) < DONME_MIKNATISI ? adim : a;
}

float olcek_carpani(float w, float capa, float kose) {
  const float aralik = kose - capa;
  if (std::abs(aralik) < OLCEK_ESIGI) return 1;
  const float f = (w - capa) / aralik;
  if (std::abs(f) < OLCEK_EN_AZ) return f < 0 ? -OLCEK_EN_AZ : OLCEK_EN_AZ;
  return f;
}

// Text and pictures scale uniformly and never mirror.
bool hep_yazi_ya_da_resim(const Tuval& t, const Belge& b) {
  for (const std::string& k : t.secim) {
    auto it = b.ogeler.find(k);
    if (it == b.ogeler.end() || it->second.silindi) continue;
    if (it->second.tur != OgeTuru::Yazi && it->second.tur != OgeTuru::Resim) return false;
  }
  return true;
}

Konum olcek_hesapla(const Tuval& t, const Belge& b, Konum w) {
  Konum s = {olcek_carpani(w.x, t.olcek_capasi.x, t.tutulan_kose.x),
             olcek_carpani(w.y, t.olcek_capasi.y, t.tutulan_kose.y)};
  if (hep_yazi_ya_da_resim(t, b)) {
    const float m = std::fmax(std::abs(s.x), std::abs(s.y));
    s = {m, m};
  }
  return s;
}

// [BOLUM] release

template <typename Donustur>
void secimi_donustur(const Tuval& t, Belge& b, Donustur donustur,
                     const RastgeleKaynak& kaynak) {
  std::vector<OgeDegisimi> ciftler;
  for (Oge& o : secili_ogeler_kopyala(t.secim, b)) {
    Oge sonraki = donustur(o);
    ciftler.push_back({std::move(o), std::move(sonraki)});
  }
  eylem_uygula(b, ciftler, kaynak);
}

void tasima_bitir(Tuval& t, Belge& b, TuvalCiktisi& cikti, const RastgeleKaynak& kaynak) {
  t.tasiniyor = false;
  const Konum d = std::exchange(t.tasima_farki, Konum{0, 0});
  std::optional<Oge> yazi = std::exchange(t.duzenlenecek_yazi, std::nullopt);
  if (uzunluk(d) * t.yakinlik > TASIMA_ESIGI) {
    secimi_donustur(t, b, [d](const Oge& o) { return oge_otele(o, d); }, kaynak);
    return;
  }
  // A click: the first click on a text item selected it, this second one opens it.
  if (yazi) {
    const std::vector<float>& p = *yazi->noktalar;
    if (p.size() >= 2) cikti.yazi_konumu = {p[0], p[1]};
    cikti.yazi_istegi = YaziIstegi::Duzenle;
    cikti.yazi_ogesi = std::move(yazi);
  }
}

void cerceve_bitir(Tuval& t, const Belge& b, Konum q, TuvalCiktisi& cikti) {
  const std::optional<Kutu> R = std::exchange(t.secim_cercevesi, std::nullopt);
  if (R && uzunluk(q - t.basma_konumu) > CERCEVE_ESIGI) {
    for (const auto& [kimlik, oge] : b.ogeler) {
      if (oge.silindi) continue;
      const Kutu k = sinirlar_al(oge).dis_kutu;
      if (R->x0 <= k.x0 && k.x1 <= R->x1 && R->y0 <= k.y0 && k.y1 <= R->y1) {
        t.secim.push_back(kimlik);
      }
    }
  }
  cikti.secim_sayisi = t.secim.size();
}

}  // namespace

void secim_basla(Tuval& t, const Belge& b, Konum q, Konum w, TuvalCiktisi& cikti) {
  const std::optional<Kutu> B = secim_siniri_hesapla(t, b);
  t.duzenlenecek_yazi.reset();
  if (B && tutamac_al(t, b, *B, q, w)) return;
  // Pick the topmost item (greatest id) under the press.
  t.secim.clear();
  const float tol = SECIM_TOLERANSI / t.yakinlik;
  for (auto it = b.ogeler.rbegin(); it != b.ogeler.rend(); ++it) {
    if (oge_isabet_denetle(it->second, w.x, w.y, tol)) {
      t.secim = {it->first};
      tasima_baslat(t, w);
      cikti.secim_sayisi = 1;
      return;
    }
  }
  t.secim_cercevesi = Kutu{w.x, w.y, w.x, w.y};
  cikti.secim_sayisi = 0;
}

void secim_ilerlet(Tuval& t, const Belge& b, Konum w) {
  if (t.donduruluyor) {
    t.donme_acisi = donme_acisi_hesapla(t, w);
  } else if (t.olcekleniyor) {
    t.olcek = olcek_hesapla(t, b, w);
  } else if (t.tasiniyor) {
    t.tasima_farki = w - t.tasima_baslangici;
  } else if (t.secim_cercevesi) {
    const Konum p = dunyaya_cevir(t, t.basma_konumu);
    t.secim_cercevesi = Kutu{std::min(p.x, w.x), std::min(p.y, w.y), std::max(p.x, w.x),
                             std::max(p.y, w.y)};
  }
}

void secim_bitir(Tuval& t, Belge& b, Konum q, TuvalCiktisi& cikti,
                 const RastgeleKaynak& kaynak) {
  if (t.donduruluyor) {
    t.donduruluyor = false;
    const float a = std::exchange(t.donme_acisi, 0.0f);
    const Konum c = t.donme_merkezi;
    if (std::abs(a) > DONME_ESIGI) {
      secimi_donustur(t, b, [&](const Oge& o) { return oge_dondur(o, c.x, c.y, a); }, kaynak);
    }
  } else if (t.olcekleniyor) {
    t.olcekleniyor = false;
    const Konum s = std::exchange(t.olcek, Konum{1, 1});
    const Konum c = t.olcek_capasi;
    if (std::abs(s.x - 1) > OLCEK_ESIGI || std::abs(s.y - 1) > OLCEK_ESIGI) {
      secimi_donustur(t, b, [&](const Oge& o) { return oge_olcekle(o, c.x, c.y, s.x, s.y); },
                      kaynak);
    }
  } else if (t.tasiniyor) {
    tasima_bitir(t, b, cikti, kaynak);
  } else {
    cerceve_bitir(t, b, q, cikti);
  }
}
