#include "uygulama/komut_satiri.h"

#include "sifre/oda_anahtari.h"
#include "model/metin.h"

std::optional<std::string> baglanti_argumani_bul(std::span<const std::string> argumanlar) {
  for (const auto& a : argumanlar) {
    if (utf8_gecerli_mi(a) && oda_baglantisi_bul(a)) return a;
  }
  return std::nullopt;
}
