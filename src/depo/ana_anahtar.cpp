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

std::optional<AnaAnahtar> ana_anahtar_oku(Depo& depo) {
  const auto metin = ayar_metni_oku(depo, "anahtarlik_m");
  if (!metin || !depo.veri_koruma.coz) return std::nullopt;
  const auto blob = taban64_coz(bosluk_kirp(*metin));
  if (!blob) return std::nullopt;
  const auto acik = depo.veri_koruma.coz(*blob);
  if (!acik || acik->size() != AnaAnahtar{}.size()) return std::nullopt;
  AnaAnahtar anahtar;
  std::copy(acik->begin(), acik->end(), anahtar.begin());
  return anahtar;
}
