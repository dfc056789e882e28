#include "sifre/zarf.h"

#include "sifre/muhur.h"
#include "sifre/p256.h"
#include "sifre/spki.h"
#include "model/taban64.h"
#include "sifre/turetme.h"
#include "model/metin.h"

Sonuc<Anahtar> zarf_anahtari_turet(const Anahtar& ozel, std::span<const uint8_t> diger_der) {
  if (Sonuc<std::span<const uint8_t>> nokta = p256_spki_oku(diger_der); !nokta) {
    return Hata(nokta.hata());
  }
  if (!p256_skaleri_gecerli_mi(ozel)) return Hata("anahtar boyu");
  Sonuc<Anahtar> x = p256_ortak_x(ozel, diger_der);
  if (!x) return x;
  return alt_anahtar_turet(ZARF_ETIKETI, *x);
}

Sonuc<std::string> zarf_muhurle(std::string_view alici_acik, const nlohmann::json& icerik) {
  const Anahtar gecici = ozel_anahtar_uret();
  const std::optional<std::vector<uint8_t>> alici = taban64_coz(bosluk_kirp(alici_acik));
  if (!alici) return Hata("base64");
  Sonuc<Anahtar> anahtar = zarf_anahtari_turet(gecici, *alici);
  if (!anahtar) return Hata(anahtar.hata());

  std::string icerik_metni;
  try {
    icerik_metni = icerik.dump();  // nlohmann's object is a std::map: keys in ascending byte order
  } catch (const nlohmann::json::exception&) {
    return Hata("json");
  }
  const nlohmann::json zarf = {
      {"d", veri_sifrele(*anahtar, bayt_gorunumu(icerik_metni))},
      {"e", taban64_yaz(acik_anahtar_der_yaz(gecici))},
  };
  return zarf.dump();
}
