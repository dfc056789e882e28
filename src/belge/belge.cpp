#include "belge/belge.h"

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

int32_t sonraki_surum(int32_t surum) {
  return static_cast<int32_t>(static_cast<uint32_t>(surum) + 1u);
}

// The received item beats the stored one: a higher version, or the same version and a lower
// tie-break. Equal version and tie-break is the same item.
bool gelen_kazanir(const Oge& gelen, const Oge& mevcut) {
  if (gelen.surum != mevcut.surum) return gelen.surum > mevcut.surum;
  return gelen.kura < mevcut.kura;
}

}  // namespace

Oge oge_uygula(Belge& b, const Oge& oge, const RastgeleKaynak& kaynak) {
  auto eski = b.ogeler.find(oge.kimlik);
  const int32_t surum = eski == b.ogeler.end() ? 1 : sonraki_surum(eski->second.surum);

  Oge yeni = oge_kopyala(oge);
  if (yeni.silindi) {
    yeni.noktalar = nokta_listesi_olustur({});
    yeni.yazi.clear();
    yeni.gorsel = gorsel_veri_olustur({});
  }
  yeni.sinirlar.reset();
  yeni.surum = surum;
  yeni.kura = kura_cek(kaynak);

  b.kirli.insert(yeni.kimlik);
  Oge& saklanan = b.ogeler.insert_or_assign(yeni.kimlik, std::move(yeni)).first->second;
  return oge_kopyala(saklanan);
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

std::set<std::string> gelen_ogeler_birlestir(Belge& b, const std::vector<Oge>& gelenler) {
  std::set<std::string> degisenler;
  for (const Oge& gelen : gelenler) {
    auto mevcut = b.ogeler.find(gelen.kimlik);
    if (mevcut == b.ogeler.end()) {
      b.ogeler.emplace(gelen.kimlik, oge_kopyala(gelen));
    } else if (gelen_kazanir(gelen, mevcut->second)) {
      mevcut->second = oge_kopyala(gelen);
    } else {
      continue;
    }
    degisenler.insert(gelen.kimlik);
  }
  if (!degisenler.empty()) ++b.degisiklik_sayaci;
  return degisenler;
}

std::vector<Oge> kirli_ogeler_bosalt(Belge& b) {
  // std::set iterates in byte order of the ids, so the copies come out sorted.
  const std::set<std::string> kimlikler = std::exchange(b.kirli, {});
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
