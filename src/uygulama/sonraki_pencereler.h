// Contents of the dialog host's windows that belong to the keyring and to joining shared notes,
// which come with their own layers later. Until then each shows what it can and says plainly
// that the rest is not available yet; none of them starts anything.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "arayuz/arayuz_baglami.h"
#include "arayuz/komut.h"
#include "depo/depo.h"
#include "sifre/oda_anahtari.h"

// Body of "esitleme": the password form; sets `gonder` when submitted.
void esitleme_sifresi_formu_ciz(ArayuzBaglami& ui, bool kur, std::string& sifre,
                                std::string& sifre_tekrar, std::string& kurtarma_kodu,
                                uint8_t& kip, std::optional<std::string>& hata, bool& gonder);
// Buttons of "esitleme"; clear `acik` to close.
void esitleme_sifresi_dugmeleri_ciz(bool calisiyor, bool kur, bool& gonder, bool& acik);

// Body and buttons of "kurtarma", the new recovery code shown once.
void kurtarma_kodu_metni_ciz(ArayuzBaglami& ui, const std::string& kod);
void kurtarma_kodu_dugmeleri_ciz(const std::string& kod, Depo& depo, bool& acik);

// Body and buttons of "sifre-degistir".
void sifre_degistirme_formu_ciz(ArayuzBaglami& ui, std::string& yeni, std::string& yeni_tekrar,
                                std::optional<std::string>& hata);
void sifre_degistirme_dugmeleri_ciz(bool calisiyor, bool& gonder, bool& acik);

// Body of "katil": the link field bound to `baglanti`; gives the link it holds, if any.
std::optional<OdaAnahtari> katilma_icerigi_ciz(ArayuzBaglami& ui, std::string& baglanti);
// Buttons of "katil".
void katilma_dugmeleri_ciz(const std::optional<OdaAnahtari>& anahtar, Komutlar& komutlar,
                           bool& acik);
