#include "depo/ana_anahtar.h"

#include <algorithm>

#include "model/taban64.h"
#include "model/metin.h"

namespace {

void bellek_anahtari_yaz(Depo& depo, const std::optional<AnaAnahtar>& anahtar) {
  std::lock_guard kilit(depo.bellek_anahtari_kilidi);
  if (depo.bellek_anahtari) depo.bellek_anahtari->fill(0);
  depo.bellek_anahtari = anahtar;
}

std::optional<AnaAnahtar> bellek_anahtari_oku(Depo& depo) {
  std::lock_guard kilit(depo.bellek_anahtari_kilidi);
  return depo.bellek_anahtari;
}

}  // namespace

std::optional<Baytlar> ana_anahtar_sar(Depo& depo, const AnaAnahtar& anahtar) {
  if (!depo.veri_koruma.koru) return std::nullopt;
  return depo.veri_koruma.koru(anahtar);
}

bool ana_anahtar_sarilmisi_yaz(Depo& depo, const AnaAnahtar& anahtar,
                               const std::optional<Baytlar>& blob, std::error_code* yazma_hatasi) {
  if (yazma_hatasi) yazma_hatasi->clear();
  if (!blob) {
    bellek_anahtari_yaz(depo, anahtar);
    return false;
  }
  // All or nothing: a key in the map that the file lacks would be written out by some later,
  // unrelated settings write, or be gone at the next start without a word.
  if (std::error_code hata = ayar_kesin_yaz(depo, "anahtarlik_m", taban64_yaz(*blob))) {
    bellek_anahtari_yaz(depo, anahtar);
    if (yazma_hatasi) *yazma_hatasi = hata;
    return false;
  }
  bellek_anahtari_yaz(depo, std::nullopt);
  return true;
}

bool ana_anahtar_yaz(Depo& depo, const AnaAnahtar& anahtar, std::error_code* yazma_hatasi) {
  return ana_anahtar_sarilmisi_yaz(depo, anahtar, ana_anahtar_sar(depo, anahtar), yazma_hatasi);
}

void ana_anahtar_sil(Depo& depo) {
  ayar_yaz(depo, "anahtarlik_m", nullptr);
  bellek_anahtari_yaz(depo, std::nullopt);
}

bool ana_anahtar_var_mi(Depo& depo) {
  return ana_anahtar_bellekte_mi(depo) || ayar_oku(depo, "anahtarlik_m").has_value();
}

bool ana_anahtar_bellekte_mi(Depo& depo) { return bellek_anahtari_oku(depo).has_value(); }

SaklananAnahtar ana_anahtar_bul(Depo& depo) {
  if (auto bellekte = bellek_anahtari_oku(depo)) return {*bellekte, false, false};
  const auto metin = ayar_metni_oku(depo, "anahtarlik_m");
  if (!metin || !depo.veri_koruma.coz) return {};
  const auto blob = taban64_coz(bosluk_kirp(*metin));
  if (!blob) return {};
  const auto acik = depo.veri_koruma.coz(*blob);
  if (acik && acik->empty()) {
    return {std::nullopt, true, depo.veri_koruma.kilitli_mi && depo.veri_koruma.kilitli_mi()};
  }
  if (!acik || acik->size() != AnaAnahtar{}.size()) return {};
  AnaAnahtar anahtar;
  std::copy(acik->begin(), acik->end(), anahtar.begin());
  return {anahtar, false, false};
}

bool anahtar_deposunun_kilidini_ac(Depo& depo) {
  return depo.veri_koruma.kilidi_ac && depo.veri_koruma.kilidi_ac();
}

std::optional<AnaAnahtar> ana_anahtar_oku(Depo& depo) { return ana_anahtar_bul(depo).anahtar; }
