#include "tuval/ust_katman.h"

#include <algorithm>
#include <cmath>

#include "cizim/sayi.h"
#include "tuval/secim.h"
#include "tuval/silgi.h"

namespace {

constexpr uint32_t SILGI_DOLGUSU = 0x30808080;  // grey at alpha 48
constexpr uint32_t SILGI_CIZGISI_ACIK = 0xFF606060, SILGI_CIZGISI_KOYU = 0xFFDCDCDC;
constexpr float KALEM_ONIZLEME_EN_AZ = 2.5f;  // points
constexpr Konum ETIKET_KAYMASI = {9.8f, 12.6f};

std::optional<SecimKutusu> secim_kutusu(const Tuval& t, const Belge& b) {
  const std::optional<Kutu> B = secim_siniri_hesapla(t, b);
  if (!B) return std::nullopt;
  const Konum a = ekrana_cevir(t, kutu_min(*B)) - Konum{SECIM_PAYI, SECIM_PAYI};
  const Konum c = ekrana_cevir(t, kutu_max(*B)) + Konum{SECIM_PAYI, SECIM_PAYI};
  const Konum m = (a + c) / 2;
  SecimKutusu s;
  s.kutu = {a.x, a.y, c.x, c.y};
  s.koseler = {Konum{a.x, a.y}, {c.x, a.y}, {a.x, c.y}, {c.x, c.y}};
  s.kenarlar = {Konum{m.x, a.y}, {c.x, m.y}, {m.x, c.y}, {a.x, m.y}};
  const bool tutamaclar = t.arac == Arac::SEC && !t.tasiniyor;
  s.kose_tutamaclari = tutamaclar && !t.donduruluyor;
  s.kenar_tutamaclari = tutamaclar && !t.olcekleniyor;
  return s;
}

AracDairesi silgi_dairesi(const Tuval& t, Konum merkez) {
  return {AracDairesi::Tur::SILGI, merkez, SILGI_YARICAPI, SILGI_DOLGUSU,
          t.koyu ? SILGI_CIZGISI_KOYU : SILGI_CIZGISI_ACIK, false};
}

// During a gesture only the eraser shows its circle; otherwise the current tool at the pointer.
std::optional<AracDairesi> arac_dairesi(const Tuval& t) {
  if (t.durum == IsaretciDurumu::Hareket) {
    if (t.hareket_araci == Arac::SILGI && t.silgi_imleci) return silgi_dairesi(t, *t.silgi_imleci);
    return std::nullopt;
  }
  if (!t.isaretci) return std::nullopt;
  if (t.arac == Arac::SILGI) return silgi_dairesi(t, *t.isaretci);
  if (t.arac != Arac::KALEM && t.arac != Arac::FOSFOR) return std::nullopt;
  const float r = std::fmax(t.arac_kalinligi * t.yakinlik / 2, KALEM_ONIZLEME_EN_AZ);
  return AracDairesi{AracDairesi::Tur::KALEM, *t.isaretci, r, 0, t.arac_rengi, t.koyu};
}

void uzak_imlecler(const Tuval& t, const Belge& b, int64_t simdi_ms, UstKatmanlar& u) {
  // The age test never subtracts the peer-supplied time: simdi_ms >= 0, so this cannot overflow.
  const int64_t en_eski = simdi_ms - IMLEC_OMRU_MS;
  const Kutu sinir = {t.alan.x0 - IMLEC_PAYI, t.alan.y0 - IMLEC_PAYI, t.alan.x1 + IMLEC_PAYI,
                      t.alan.y1 + IMLEC_PAYI};
  for (const auto& [kisi, imlec] : b.imlecler) {
    if (imlec.zaman < en_eski) continue;
    const Konum s = ekrana_cevir(t, {imlec.x, imlec.y});
    if (!kutu_icinde_mi(sinir, s)) continue;  // NaN positions are outside too
    UzakImlecCizimi c;
    c.konum = s;
    c.renk = 0xFF000000u | (static_cast<uint32_t>(imlec.renk) & 0x00FFFFFFu);
    c.ok = {s, s + Konum{3.5f, 14}, s + Konum{6.3f, 7.7f}, s + Konum{13.3f, 8.4f}};
    c.etiket = s + ETIKET_KAYMASI;
    c.ad = imlec.ad;
    u.imlecler.push_back(std::move(c));
  }
}

// Length of an axis-aligned edge, in double: the float difference of far-apart corners could
// overflow to infinity.
double kenar_uzunlugu(Konum a, Konum b) {
  return std::abs(double(b.x) - double(a.x)) + std::abs(double(b.y) - double(a.y));
}

// Dashes along one edge from a to b (axis-aligned) whose pattern starts `faz` points into a
// period; only the part of the edge inside `kirpma` is walked, in coordinates near it, so that
// far-away corners (items may lie anywhere in float range) neither lose the visible part to
// rounding nor make the walk long.
void kenar_kesikleri(Konum a, Konum b, double faz, const Kutu& kirpma,
                     std::vector<std::pair<Konum, Konum>>& parcalar) {
  const double L = kenar_uzunlugu(a, b);
  if (!(L > 0) || !std::isfinite(L)) return;
  const bool yatay = a.y == b.y;
  const double p = yatay ? a.x : a.y, q = yatay ? b.x : b.y;
  const double sabit = yatay ? a.y : a.x;
  if (!(sabit >= (yatay ? kirpma.y0 : kirpma.x0) && sabit <= (yatay ? kirpma.y1 : kirpma.x1))) {
    return;
  }
  const double v0 = std::max(std::min(p, q), double(yatay ? kirpma.x0 : kirpma.y0));
  const double v1 = std::min(std::max(p, q), double(yatay ? kirpma.x1 : kirpma.y1));
  if (!(v0 < v1)) return;
  const bool ileri = q > p;
  const double gorunen = v1 - v0;
  const double donem = KESIK_UZUNLUGU + KESIK_ARALIGI;
  // The pattern's phase where the visible part begins, walking from a.
  const double bas_faz = std::fmod(faz + (ileri ? v0 - p : p - v1), donem);
  const auto nokta = [&](double t) {
    const float v = floata_cevir(ileri ? v0 + t : v1 - t);
    return yatay ? Konum{v, a.y} : Konum{a.x, v};
  };
  const int64_t en_cok = tamsayiya_cevir<int64_t>(gorunen / donem + 2);
  for (int64_t i = 0; i < en_cok; ++i) {
    const double t0 = -bas_faz + double(i) * donem;
    if (!(t0 < gorunen)) break;
    const double d0 = std::max(t0, 0.0), d1 = std::min(t0 + KESIK_UZUNLUGU, gorunen);
    if (d0 < d1) parcalar.push_back({nokta(d0), nokta(d1)});
  }
}

}  // namespace

std::vector<std::pair<Konum, Konum>> kesikli_cerceve_parcalari(const Kutu& k,
                                                               const Kutu& kirpma) {
  const std::array<Konum, 5> kose = {Konum{k.x0, k.y0}, {k.x1, k.y0}, {k.x1, k.y1}, {k.x0, k.y1},
                                     {k.x0, k.y0}};
  std::vector<std::pair<Konum, Konum>> parcalar;
  double faz = 0;  // how far into a dash period the next edge starts
  for (size_t i = 0; i < 4; ++i) {
    kenar_kesikleri(kose[i], kose[i + 1], faz, kirpma, parcalar);
    const double L = kenar_uzunlugu(kose[i], kose[i + 1]);
    if (std::isfinite(L)) faz = std::fmod(faz + L, double(KESIK_UZUNLUGU + KESIK_ARALIGI));
  }
  return parcalar;
}

UstKatmanlar ust_katmanlari_hesapla(const Tuval& t, const Belge& b, int64_t simdi_ms) {
  UstKatmanlar u;
  u.secim = secim_kutusu(t, b);
  if (t.secim_cercevesi) {
    const Konum a = ekrana_cevir(t, kutu_min(*t.secim_cercevesi));
    const Konum c = ekrana_cevir(t, kutu_max(*t.secim_cercevesi));
    u.cerceve = Kutu{a.x, a.y, c.x, c.y};
  }
  u.arac_dairesi = arac_dairesi(t);
  uzak_imlecler(t, b, simdi_ms, u);
  return u;
}
