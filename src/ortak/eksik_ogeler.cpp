#include "ortak/eksik_ogeler.h"

#include <algorithm>
#include <mutex>

#include "model/metin.h"
#include "ortak/oda_ogeleri.h"
#include "ortak/ortak_soket.h"

using nlohmann::json;

namespace {

int64_t belge_seq(OrtakDurum& ortak) {
  std::lock_guard kilit(ortak.belge->kilit);
  return ortak.belge->belge.seq;
}

}  // namespace

EksikAlimi eksik_ogeleri_al(OrtakDurum& ortak, size_t en_cok, std::optional<int64_t> hedef,
                            std::chrono::milliseconds zaman_asimi, size_t butce) {
  en_cok = std::clamp<size_t>(en_cok, 1, EKSIK_EN_COK);
  for (int sayfa = 0;; ++sayfa) {
    if (ortak.durdur.load()) return {};
    const int64_t sonra = belge_seq(ortak);
    if (hedef && sonra >= *hedef) return {};
    if (sayfa >= EKSIK_SAYFA_SINIRI) return {.hata = std::nullopt, .yarim = true};
    json govde = {{"islem", "al"}, {"sonra", sonra}, {"istemci", ISTEMCI_ADI}, {"en_cok", en_cok}};
    auto yanit = oda_api_cagir(ortak, std::move(govde), zaman_asimi);
    if (!yanit) return {.hata = yanit.hata(), .yarim = false};
    AcmaButcesi acma{.kalan = butce};
    const GelenSonucu gelen = gelen_veri_isle(ortak, *yanit, simdi_ms(), &acma, en_cok);
    if (gelen.yeniden_sor) {
      en_cok = *gelen.yeniden_sor;  // smaller than before: each cut narrows the part
      continue;
    }
    const json* devam = yanit->is_object() ? json_alani(*yanit, "devam") : nullptr;
    const std::optional<int64_t> seq =
        yanit->is_object() ? int64_oku(json_alani(*yanit, "seq")) : std::nullopt;
    if (!devam || *devam != true || !seq || *seq <= sonra) return {};
    en_cok = std::min(en_cok * 2, EKSIK_EN_COK);
  }
}
