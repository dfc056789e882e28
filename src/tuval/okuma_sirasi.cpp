#include "tuval/okuma_sirasi.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <string>
#include <vector>

#include "model/oge_geometri.h"
#include "tuval/gorunum.h"

namespace {

struct SiraOgesi {
  const std::string* kimlik;
  Kutu sinir;
  float satir;  // floor of the vertical centre over the row height
};

// Both parts of the key compare in the total order of floats, so NaN bounds sort consistently.
bool okuma_sirasinda_once(const SiraOgesi& a, const SiraOgesi& b) {
  const std::strong_ordering s = std::strong_order(a.satir, b.satir);
  if (s != 0) return s < 0;
  return std::strong_order(a.sinir.x0, b.sinir.x0) < 0;
}

std::vector<SiraOgesi> okuma_sirasi_al(const Belge& b) {
  std::vector<SiraOgesi> liste;
  for (const auto& [kimlik, oge] : b.ogeler) {
    if (oge.silindi) continue;
    const Kutu k = sinirlar_al(oge).dis_kutu;
    liste.push_back({&kimlik, k, std::floor(((k.y0 + k.y1) / 2) / OKUMA_SATIRI)});
  }
  std::stable_sort(liste.begin(), liste.end(), okuma_sirasinda_once);
  return liste;
}

void ogeyi_goster(Tuval& t, const Kutu& k) {
  const float W = kutu_genisligi(t.alan);
  const float H = std::max(kutu_yuksekligi(t.alan) - t.ust_bosluk - t.alt_bosluk, 1.0f);
  const float w = k.x1 - k.x0, h = k.y1 - k.y0;
  const float E = std::fmin((W - 48) / std::max(w, 1.0f), (H - 48) / std::max(h, 1.0f));
  if (t.yakinlik > E) t.yakinlik = std::max(E, YAKINLIK_EN_AZ);
  const Konum merkez = {(k.x0 + k.x1) / 2, (k.y0 + k.y1) / 2};
  t.kaydirma = Konum{W / 2, t.ust_bosluk + H / 2} - merkez * t.yakinlik;
}

}  // namespace

std::optional<SiraKonumu> komsu_oge_sec(Tuval& t, const Belge& b, int yon, TuvalCiktisi& cikti) {
  const std::vector<SiraOgesi> liste = okuma_sirasi_al(b);
  cikti.okuma_sirasiyla = true;
  if (liste.empty()) {
    t.secim.clear();
    cikti.secim_sayisi = 0;
    return std::nullopt;
  }
  const size_t n = liste.size();
  size_t yeni = yon >= 0 ? 0 : n - 1;
  if (t.secim.size() == 1) {
    auto it = std::find_if(liste.begin(), liste.end(),
                           [&](const SiraOgesi& s) { return *s.kimlik == t.secim[0]; });
    if (it != liste.end()) {
      const size_t j = static_cast<size_t>(it - liste.begin());
      yeni = yon >= 0 ? (j + 1) % n : (j + n - 1) % n;
    }
  }
  t.secim = {*liste[yeni].kimlik};
  cikti.secim_sayisi = 1;
  ogeyi_goster(t, liste[yeni].sinir);
  return SiraKonumu{yeni + 1, n};
}
