// A note entry for the sharing window's tests.
#pragma once

#include <optional>
#include <string>

#include "depo/not_kaydi.h"
#include "sifre/oda_anahtari.h"

// Note "not00001" titled "Gezi" with share mode `mod`; with a fresh room when `odali`.
inline NotKaydi paylasim_notu(std::optional<std::string> mod, bool sahip = true,
                              bool odali = true) {
  NotKaydi k;
  k.kimlik = "not00001";
  k.baslik = "Gezi";
  if (odali) {
    const OdaAnahtari oda = oda_anahtari_uret();
    k.oda = oda.oda;
    k.oda_anahtari = oda_anahtar_metni_yaz(oda);
  }
  k.paylasim_modu = std::move(mod);
  k.oda_sahibi = sahip;
  return k;
}
