#include "depo/ana_anahtar.h"

#include <algorithm>

#include "model/taban64.h"
#include "model/metin.h"

void ana_anahtar_yaz(Depo& depo, const AnaAnahtar& anahtar) {
  std::optional<Baytlar> blob;
  if (depo.veri_koruma.koru) blob = depo.veri_koruma.koru(anahtar);
  ayar_yaz(depo, "anahtarlik_m",
           blob ? nlohmann::json(taban64_yaz(*blob)) : nlohmann::json());
}

SaklananAnahtar ana_anahtar_bul(Depo& depo) {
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
