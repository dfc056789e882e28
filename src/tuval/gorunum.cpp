#include "tuval/gorunum.h"

#include <algorithm>
#include <cmath>

#include "model/oge_geometri.h"

void gorunum_yakinlastir(Tuval& t, Konum merkez, float carpan) {
  const float eski = t.yakinlik;
  const float yeni = std::clamp(eski * carpan, YAKINLIK_EN_AZ, YAKINLIK_EN_COK);
  const Konum yerel = merkez - kutu_min(t.alan);
  const Konum dunya = (yerel - t.kaydirma) / eski;
  t.yakinlik = yeni;
  t.kaydirma = yerel - dunya * yeni;
}

namespace {

// Union of the outer bounds of every item that is not deleted and holds a point.
std::optional<Kutu> icerik_siniri(const Belge& b) {
  std::optional<Kutu> sinir;
  for (const auto& [kimlik, oge] : b.ogeler) {
    if (oge.silindi || oge.noktalar->size() < 3) continue;
    const Kutu k = sinirlar_al(oge).dis_kutu;
    sinir = sinir ? kutu_birlestir(*sinir, k) : k;
  }
  return sinir;
}

void iki_eksene_sigdir(Tuval& t, const Kutu& k, float W, float H) {
  const float cw = std::max(k.x1 - k.x0, 1.0f), ch = std::max(k.y1 - k.y0, 1.0f);
  // fmin: a NaN second term yields the first.
  const float z = std::clamp(std::fmin((W - 48) / cw, (H - 48) / ch), YAKINLIK_EN_AZ, 2.0f);
  t.yakinlik = z;
  t.kaydirma = {(W - (k.x1 - k.x0) * z) / 2 - k.x0 * z,
                t.ust_bosluk + (H - (k.y1 - k.y0) * z) / 2 - k.y0 * z};
}

// The note opens at its natural size (up to 1:1), its left edge 64 points in and its top 16
// below the covered band when that shows the start of the content; otherwise with the content's
// top-left corner at (24, 24) inside the uncovered part.
void genislige_sigdir(Tuval& t, const Kutu& k, float W, float H) {
  const float cw = std::max(k.x1 - k.x0, 1.0f);
  const float z = std::max(std::min((W - 48) / cw, 1.0f), 0.35f);
  t.yakinlik = z;
  t.kaydirma.x = (k.x0 * z + 64 >= 0 && k.x1 * z + 64 <= W) ? 64 : 24 - k.x0 * z;
  const float ust = t.ust_bosluk + 16 + k.y0 * z;
  t.kaydirma.y = (t.ust_bosluk <= ust && ust < t.ust_bosluk + H / 2)
                     ? t.ust_bosluk + 16
                     : t.ust_bosluk + 24 - k.y0 * z;
}

}  // namespace

void gorunum_sigdir(Tuval& t, const Belge& b, bool iki_eksen) {
  const std::optional<Kutu> k = icerik_siniri(b);
  if (!k) {
    t.yakinlik = 1;
    t.kaydirma = {64, t.ust_bosluk + 16};
    return;
  }
  const float W = std::max(kutu_genisligi(t.alan), 1.0f);
  const float H =
      std::max(std::max(kutu_yuksekligi(t.alan), 1.0f) - t.ust_bosluk - t.alt_bosluk, 1.0f);
  if (iki_eksen) {
    iki_eksene_sigdir(t, *k, W, H);
  } else {
    genislige_sigdir(t, *k, W, H);
  }
}
