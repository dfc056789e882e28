#include "tuval/katman_cizimi.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "cizim/sayi.h"
#include "model/oge_geometri.h"

namespace {

constexpr double KENAR_PAYI = 2;  // pixels around a box for anti-aliasing and rounding

PikselBolgesi tum_katman(KatmanBoyutu b) { return {0, 0, b.genislik, b.yukseklik}; }

uint32_t piksel_siniri(double v, uint32_t en_cok) {
  return tamsayiya_cevir<uint32_t>(std::clamp(v, 0.0, double(en_cok)));
}

// The pixels an item drawn through `d` (a layer's view transform: scale and offset only) can
// touch: its outer bounds in layer pixels, widened for anti-aliasing and, for text, by its size
// (a glyph may reach beyond the measured box), clipped to the layer. The whole layer for bounds
// that are not finite or not ordered, whatever such an item would draw.
PikselBolgesi oge_bolgesi(const Oge& o, const Donusum& d, KatmanBoyutu boyut) {
  const Kutu k = sinirlar_al(o).dis_kutu;
  const double pay = KENAR_PAYI + (o.tur == OgeTuru::Yazi ? double(o.kalinlik) * d.xx : 0);
  const double x0 = std::floor(d.xx * k.x0 + d.x0 - pay), x1 = std::ceil(d.xx * k.x1 + d.x0 + pay);
  const double y0 = std::floor(d.yy * k.y0 + d.y0 - pay), y1 = std::ceil(d.yy * k.y1 + d.y0 + pay);
  if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1)) ||
      !(x0 <= x1 && y0 <= y1)) {
    return tum_katman(boyut);
  }
  return {piksel_siniri(x0, boyut.genislik), piksel_siniri(y0, boyut.yukseklik),
          piksel_siniri(x1, boyut.genislik), piksel_siniri(y1, boyut.yukseklik)};
}

void bolgeyi_temizle(PikselHaritasi& h, PikselBolgesi b) {
  if (b.bos()) return;
  for (uint32_t y = b.y0; y < b.y1; ++y) {
    auto satir = h.pikseller.begin() + ptrdiff_t(size_t(y) * h.genislik);
    std::fill(satir + b.x0, satir + b.x1, 0u);
  }
}

// The time this frame may spend on the cached layer, and whether it drew anything yet (it always
// draws something, so every frame moves the picture on).
struct KareSuresi {
  std::optional<int64_t> son;  // a.saat_us() at which to stop; absent: no limit
  int64_t butce = 0;           // microseconds a whole frame may spend
  // Whether the time is also looked at before each item (the walk of a full render does that
  // itself, after each item).
  bool oge_basinda = false;
  bool ilerledi = false;
};

KareSuresi kare_suresi(KatmanAraclari& a, bool oge_basinda) {
  if (!a.kare_butcesi_us) return {};
  return {a.saat_us() + *a.kare_butcesi_us, *a.kare_butcesi_us, oge_basinda};
}

size_t oge_agirligi(const Oge& o) {
  return o.tur == OgeTuru::Yazi ? o.yazi.size() : o.noktalar->size() / 3;
}

// Draws `oge` into the picture `o` within the frame's time: whole when it is light (or there is
// no limit), else band after band of pixel rows of its region, from where `o.yarim` stands when
// that is this item at this version. False, with `o.yarim` saying where it stopped, when the time
// ran out first.
bool parcali_ciz(Tuval& t, TuvalOnbellegi& o, const Oge& oge, const Donusum& d,
                 KatmanAraclari& a, KareSuresi& k) {
  const SurumKura surum = {oge.surum, oge.kura};
  // Begun on in an earlier frame (a band of 0 rows: stopped before it began).
  const bool devam = o.yarim && o.yarim->kimlik == oge.kimlik && o.yarim->surum_kura == surum &&
                     o.yarim->bant > 0;
  const size_t agirlik = oge_agirligi(oge);
  if (!k.son || (!devam && agirlik <= PARCALI_CIZIM_ESIGI)) {
    if (k.son && k.oge_basinda && k.ilerledi && a.saat_us() >= *k.son) {
      o.yarim = YarimOge{oge.kimlik, surum, 0, 0};  // not begun: drawn whole when it comes
      return false;
    }
    a.ciz(t.cizici, o.piksel_haritasi, oge, d, std::nullopt);
    k.ilerledi = true;
    o.yarim.reset();
    return true;
  }
  const PikselBolgesi r = oge_bolgesi(oge, d, {o.genislik, o.yukseklik});
  uint32_t satir = devam ? std::max(o.yarim->satir, r.y0) : r.y0;
  uint32_t bant = devam ? o.yarim->bant
                      : uint32_t(std::max<uint64_t>(
                            1, uint64_t(r.y1 - r.y0) * PARCALI_CIZIM_ESIGI / agirlik / 8));
  while (satir < r.y1 && r.x0 < r.x1) {
    const int64_t t0 = a.saat_us();
    if (k.ilerledi && t0 >= *k.son) {
      o.yarim = YarimOge{oge.kimlik, surum, satir, bant};
      return false;
    }
    bant = std::min(bant, r.y1 - satir);
    a.ciz(t.cizici, o.piksel_haritasi, oge, d, PikselKirpmasi{r.x0, satir, r.x1, satir + bant});
    k.ilerledi = true;
    satir += bant;
    // The next band as many rows as fit, at the pace of this one and with a margin, in the time
    // left, or in the next frame's when none is left.
    const int64_t gecen = a.saat_us() - t0, kalan = *k.son - t0 - gecen;
    if (gecen <= 0) {
      bant = bant > UINT32_MAX / 2 ? UINT32_MAX : bant * 2;
    } else {
      const double sure = double(kalan > 0 ? kalan : k.butce);
      bant = uint32_t(std::clamp(double(bant) * sure / double(gecen) * 0.8, 1.0, 1e9));
    }
  }
  o.yarim.reset();
  return true;
}

// The full render to carry on in this frame: the one under way when it still renders what this
// frame would, else a new one with a zeroed pixmap. False when no pixmap could be had.
bool hazirlanani_al(Tuval& t, const Belge& b, const OnbellekPlani& plan, float r) {
  if (t.hazirlanan && hazirlanan_gecerli_mi(*t.hazirlanan, t, b, plan, r)) return true;
  t.hazirlanan.reset();  // its pixmap goes before the new one is made
  const KatmanBoyutu boyut = katman_boyutu_hesapla(t.alan, r);
  std::optional<PikselHaritasi> h = piksel_haritasi_olustur(boyut.genislik, boyut.yukseklik);
  if (!h) return false;
  t.cizici.tur_basi = t.cizici.saat;
  t.hazirlanan = onbellek_tam_baslat(t, b, plan, r);
  t.hazirlanan->yeni.piksel_haritasi = std::move(*h);
  return true;
}

// A full render: every visible item drawn by the cache's renderer context into the new pixmap,
// within the frame budget, then the upload. The new cache replaces the old only once its texture
// holds the whole new picture. False while the render goes on, and when it could not be had.
bool tam_ciz(Tuval& t, const Belge& b, const OnbellekPlani& plan, float r, KatmanAraclari& a) {
  if (!hazirlanani_al(t, b, plan, r)) return false;
  HazirlananOnbellek& h = *t.hazirlanan;
  t.cizici.koyu = t.koyu;
  const Donusum d = katman_donusumu(t, r);
  KareSuresi k = kare_suresi(a, false);
  std::function<bool()> dur;
  if (k.son) dur = [&a, &k] { return a.saat_us() >= *k.son; };
  const auto ciz = [&](const Oge& o) { return parcali_ciz(t, h.yeni, o, d, a, k); };
  if (!onbellek_tam_ilerlet(h, b, plan, ciz, dur)) return false;
  TuvalOnbellegi yeni = std::move(h.yeni);
  t.hazirlanan.reset();
  std::shared_ptr<KatmanDokusu> doku = t.onbellek ? t.onbellek->doku : nullptr;
  if (doku) {
    if (!a.doku.degistir(*doku, yeni.piksel_haritasi)) return false;
  } else {
    doku = a.doku.olustur(ONBELLEK_DOKUSU, yeni.piksel_haritasi);
    if (!doku) return false;
  }
  yeni.doku = std::move(doku);
  t.onbellek = std::move(yeni);
  return true;
}

void artimli_ciz(Tuval& t, const Belge& b, const OnbellekPlani& plan, float r,
                 KatmanAraclari& a) {
  TuvalOnbellegi& o = *t.onbellek;
  t.cizici.koyu = t.koyu;
  const Donusum d = katman_donusumu(t, r);
  const KatmanBoyutu boyut = {o.genislik, o.yukseklik};
  PikselBolgesi bolge;
  KareSuresi k = kare_suresi(a, true);
  onbellek_artimli_ilerlet(o, b, plan, [&](const Oge& oge) {
    bolge = bolgeleri_birlestir(bolge, oge_bolgesi(oge, d, boyut));
    return parcali_ciz(t, o, oge, d, a, k);
  });
  // The pixmap now holds items the texture lacks: only a new full render brings them together.
  if (!o.doku || !a.doku.bolge_degistir(*o.doku, o.piksel_haritasi, bolge)) t.onbellek.reset();
}

// The live pixmap at the layer's size, transparent. One of the same size is cleared in place,
// only where the last frame drew (t.canli_kirli); a new one is made otherwise. Gives the region
// that now differs from what the texture holds, or none when no pixmap could be had.
std::optional<PikselBolgesi> canli_haritasini_hazirla(Tuval& t, KatmanBoyutu boyut) {
  PikselHaritasi& h = t.canli_haritasi;
  const bool ayni = h.genislik == boyut.genislik && h.yukseklik == boyut.yukseklik;
  if (ayni && piksel_haritasi_gecerli(h)) {
    bolgeyi_temizle(h, t.canli_kirli);
    return t.canli_kirli;
  }
  std::optional<PikselHaritasi> yeni = piksel_haritasi_olustur(boyut.genislik, boyut.yukseklik);
  if (!yeni) return std::nullopt;
  h = std::move(*yeni);
  return tum_katman(boyut);
}

}  // namespace

int64_t katman_saati_us() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

Donusum katman_donusumu(const Tuval& t, float piksel_orani) {
  const double r = piksel_orani, z = double(t.yakinlik) * r;
  return {z, 0, 0, z, double(t.kaydirma.x) * r, double(t.kaydirma.y) * r};
}

uint32_t katman_en_buyuk_kenari(DokuAktarimi& d) {
  return std::min(d.en_buyuk_boyut(), PIKSEL_HARITASI_EN_BUYUK_KENAR);
}

OnbellekKarari onbellek_katmanini_ciz(Tuval& t, const Belge& b, float piksel_orani, int64_t simdi,
                                      KatmanAraclari& a) {
  // Pictures decoded since the last frame: what was drawn as their boxes is drawn again, also a
  // full render under way that may have passed them.
  if (resim_cozumlerini_al(t.cizici)) {
    if (t.onbellek) t.onbellek->resim_geldi = true;
    t.hazirlanan.reset();
  }
  const OnbellekPlani plan =
      onbellek_plani_yap(t, b, piksel_orani, katman_en_buyuk_kenari(a.doku), simdi);
  if (plan.karar != OnbellekKarari::TAM) t.hazirlanan.reset();
  switch (plan.karar) {
    case OnbellekKarari::TAM:
      return tam_ciz(t, b, plan, piksel_orani, a) ? OnbellekKarari::TAM : OnbellekKarari::AYNEN;
    case OnbellekKarari::ARTIMLI:
      artimli_ciz(t, b, plan, piksel_orani, a);
      return OnbellekKarari::ARTIMLI;
    case OnbellekKarari::AYNEN:
      if (plan.dogrulandi) onbellek_damgala(*t.onbellek, b, plan.canli);
      break;
  }
  return OnbellekKarari::AYNEN;
}

bool canli_katmani_ciz(Tuval& t, const Belge& b, float piksel_orani, KatmanAraclari& a) {
  const std::vector<Oge> ogeler = canli_katman_ogeleri_al(t, b);
  if (ogeler.empty()) return false;
  const KatmanBoyutu boyut = katman_boyutu_hesapla(t.alan, piksel_orani);
  if (!katman_bayt_sayisi(boyut, katman_en_buyuk_kenari(a.doku))) return false;
  const std::optional<PikselBolgesi> eski = canli_haritasini_hazirla(t, boyut);
  if (!eski) return false;
  // The cached layer's context: a picture being moved is not decoded again every frame.
  t.cizici.koyu = t.koyu;
  const Donusum d = katman_donusumu(t, piksel_orani);
  PikselBolgesi yeni;
  for (const Oge& o : ogeler) {
    a.ciz(t.cizici, t.canli_haritasi, o, d, std::nullopt);
    yeni = bolgeleri_birlestir(yeni, oge_bolgesi(o, d, boyut));
  }
  t.canli_kirli = yeni;
  const PikselHaritasi& h = t.canli_haritasi;
  bool yuklendi = false;
  if (!t.canli_doku) {
    t.canli_doku = a.doku.olustur(CANLI_DOKU, h);
    yuklendi = t.canli_doku != nullptr;
  } else if (t.canli_doku->genislik == h.genislik && t.canli_doku->yukseklik == h.yukseklik) {
    yuklendi = a.doku.bolge_degistir(*t.canli_doku, h, bolgeleri_birlestir(*eski, yeni));
  } else {
    yuklendi = a.doku.degistir(*t.canli_doku, h);
  }
  // The texture may now hold anything: the next frame clears and sends the whole layer.
  if (!yuklendi) t.canli_kirli = tum_katman(boyut);
  return yuklendi;
}
