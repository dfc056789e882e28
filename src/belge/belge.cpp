#include "belge/belge.h"

#include <limits>
#include <utility>

namespace {

// 4 bytes of the source read as a little-endian 32-bit number. The conversion to int32_t is
// modular (C++20), so the top byte decides the sign.
int32_t kura_cek(const RastgeleKaynak& kaynak) {
  const std::vector<uint8_t> bayt = kaynak(4);
  uint32_t u = 0;
  for (size_t i = 0; i < 4 && i < bayt.size(); ++i) u |= static_cast<uint32_t>(bayt[i]) << (8 * i);
  return static_cast<int32_t>(u);
}

constexpr int32_t EN_YUKSEK_SURUM = std::numeric_limits<int32_t>::max();
constexpr int32_t EN_DUSUK_KURA = std::numeric_limits<int32_t>::min();

// Per item, beyond its points, texts and picture: the Oge record, its map node and key, and the
// control blocks of its shared lists.
constexpr size_t OGE_SABIT_BOYUTU = 256;

// The id that carries the changes of `kimlik` now: itself, or the end of its chain of moves.
std::string guncel_kimlik(const Belge& b, const std::string& kimlik) {
  std::string k = kimlik;
  for (auto it = b.yeni_kimlikler.find(k); it != b.yeni_kimlikler.end();
       it = b.yeni_kimlikler.find(k)) {
    k = it->second;
  }
  return k;
}

// Stores `yeni` under its id with version `surum` and a fresh tie-break, as oge_uygula's result.
Oge sakla(Belge& b, Oge yeni, int32_t surum, int32_t kura) {
  if (yeni.silindi) {
    yeni.noktalar = nokta_listesi_olustur({});
    yeni.yazi.clear();
    yeni.gorsel = gorsel_veri_olustur({});
  }
  yeni.sinirlar.reset();
  yeni.surum = surum;
  yeni.kura = kura;
  b.kirli.insert(yeni.kimlik);
  const Oge& saklanan = b.ogeler.insert_or_assign(yeni.kimlik, std::move(yeni)).first->second;
  return oge_kopyala(saklanan);
}

// A change of an item that holds the top version (see oge_uygula).
Oge tavandaki_ogeyi_degistir(Belge& b, const Oge& mevcut, const Oge& oge,
                             const RastgeleKaynak& kaynak) {
  Oge sonuc = oge_kopyala(mevcut);
  if (!mevcut.silindi && mevcut.kura > EN_DUSUK_KURA) {
    Oge mezar = oge_kopyala(mevcut);
    mezar.silindi = true;
    sonuc = sakla(b, std::move(mezar), EN_YUKSEK_SURUM, EN_DUSUK_KURA);
  }
  if (oge.silindi) return sonuc;
  std::string kimlik = kimlik_uret();
  while (b.ogeler.contains(kimlik)) kimlik = kimlik_uret();
  b.yeni_kimlikler.insert_or_assign(mevcut.kimlik, kimlik);
  Oge yeni = oge_kopyala(oge);
  yeni.kimlik = std::move(kimlik);
  return sakla(b, std::move(yeni), 1, kura_cek(kaynak));
}

// The received item beats the stored one: a higher version, or the same version and a lower
// tie-break. Equal version and tie-break is the same item.
bool gelen_kazanir(const Oge& gelen, const Oge& mevcut) {
  if (gelen.surum != mevcut.surum) return gelen.surum > mevcut.surum;
  return gelen.kura < mevcut.kura;
}

}  // namespace

Oge oge_uygula(Belge& b, const Oge& oge, const RastgeleKaynak& kaynak) {
  std::string kimlik = guncel_kimlik(b, oge.kimlik);
  auto eski = b.ogeler.find(kimlik);
  if (eski == b.ogeler.end()) {
    Oge yeni = oge_kopyala(oge);
    yeni.kimlik = std::move(kimlik);
    return sakla(b, std::move(yeni), 1, kura_cek(kaynak));
  }
  if (eski->second.surum == EN_YUKSEK_SURUM) {
    return tavandaki_ogeyi_degistir(b, oge_kopyala(eski->second), oge, kaynak);
  }
  const int32_t surum = eski->second.surum + 1;  // below the top: cannot overflow
  Oge yeni = oge_kopyala(oge);
  yeni.kimlik = std::move(kimlik);
  return sakla(b, std::move(yeni), surum, kura_cek(kaynak));
}

void eylem_uygula(Belge& b, const std::vector<OgeDegisimi>& ciftler, const RastgeleKaynak& kaynak) {
  if (ciftler.empty()) return;
  Eylem eylem;
  eylem.degisimler.reserve(ciftler.size());
  for (const OgeDegisimi& cift : ciftler) {
    std::optional<Oge> onceki;
    if (cift.onceki && !cift.onceki->silindi) onceki = oge_kopyala(*cift.onceki);
    eylem.degisimler.push_back({std::move(onceki), oge_uygula(b, cift.sonraki, kaynak)});
  }
  b.geri.push_back(std::move(eylem));
  while (b.geri.size() > GERI_EN_COK_EYLEM) b.geri.pop_front();
  b.ileri.clear();
  ++b.degisiklik_sayaci;
}

size_t oge_boyutu(const Oge& o) {
  return OGE_SABIT_BOYUTU + o.kimlik.size() + o.yazi.size() + o.noktalar->size() * sizeof(float) +
         o.gorsel->size();
}

size_t belge_boyutu(const Belge& b) { return b.ogeler.olcu_toplami(); }

GelenBirlesmesi gelen_ogeler_sinirli_birlestir(Belge& b, const std::vector<Oge>& gelenler,
                                                 size_t sinir) {
  GelenBirlesmesi sonuc;
  size_t toplam = belge_boyutu(b);
  for (const Oge& gelen : gelenler) {
    auto mevcut = b.ogeler.find(gelen.kimlik);
    if (mevcut != b.ogeler.end() && !gelen_kazanir(gelen, mevcut->second)) continue;
    const size_t eski = mevcut == b.ogeler.end() ? 0 : oge_boyutu(mevcut->second);
    const size_t yeni = oge_boyutu(gelen);
    // Refused when toplam - eski + yeni would pass sinir; toplam holds eski, so nothing wraps.
    if (yeni > eski && (yeni > sinir || toplam - eski > sinir - yeni)) {
      ++sonuc.reddedilen;
      continue;
    }
    toplam = toplam - eski + yeni;
    b.ogeler.insert_or_assign(mevcut, gelen.kimlik, oge_kopyala(gelen));
    sonuc.degisenler.insert(gelen.kimlik);
  }
  if (!sonuc.degisenler.empty()) ++b.degisiklik_sayaci;
  return sonuc;
}

std::set<std::string> gelen_ogeler_birlestir(Belge& b, const std::vector<Oge>& gelenler) {
  return gelen_ogeler_sinirli_birlestir(b, gelenler).degisenler;
}

std::vector<Oge> kirli_ogeler_bosalt(Belge& b) {
  // std::set iterates in byte order of the ids, so the copies come out sorted.
  const std::set<std::string> kimlikler = b.kirli.bosalt();
  std::vector<Oge> ogeler;
  ogeler.reserve(kimlikler.size());
  for (const std::string& k : kimlikler) {
    auto it = b.ogeler.find(k);
    if (it != b.ogeler.end()) ogeler.push_back(oge_kopyala(it->second));
  }
  return ogeler;
}

std::vector<Oge> silinmemis_ogeler_al(const Belge& b) {
  std::vector<Oge> ogeler;
  for (const auto& [kimlik, oge] : b.ogeler) {
    if (!oge.silindi) ogeler.push_back(oge_kopyala(oge));
  }
  return ogeler;
}
