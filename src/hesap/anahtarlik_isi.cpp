// The job of the sync password window: create the keyring, or open it with the password or with
// the recovery code (and then set the new password), then run one full sync.
#include "hesap/anahtarlik.h"
#include "hesap/hesap_durumu.h"
#include "hesap/kancalar.h"
#include "hesap/kasa.h"

namespace {

// The master key the typed secret opens in the vault read from the server. A vault that asks for
// more rounds than KDF_TUR_SINIRI is refused as such, before anything is derived; every other
// failure is the secret's.
Sonuc<Anahtar> kasadan_anahtar(const AnahtarlikAcmaIstegi& istek, const nlohmann::json& kasa) {
  if (!kasa_turu_oku(kasa, istek.kurtarma ? "kyin" : "yin")) return Hata(KASA_TURU_FAZLA_METNI);
  if (istek.kurtarma) {
    std::string kod = kurtarma_kodu_temizle(istek.kurtarma_kodu);
    auto ana = kasayi_ac(kasa, kod, "ktuz", "kyin", "km");
    std::fill(kod.begin(), kod.end(), '\0');
    if (!ana) return Hata(KOD_YANLIS_METNI);
    return ana;
  }
  auto ana = kasayi_ac(kasa, istek.sifre, "tuz", "yin", "m");
  if (!ana) return Hata(SIFRE_YANLIS_METNI);
  return ana;
}

AnahtarlikIsiSonucu isi_yap(const AnahtarlikAcmaIstegi& istek) {
  Depo& depo = *istek.depo;
  const HesapIsi is(depo);  // the job, and the sync it runs, belong to this account
  if (istek.kur) {
    // A code that may guard a keyring on the server is shown at once even when the set-up's
    // outcome is unknown; the state, left as it was, tells the window so.
    std::string belirsiz_kod;
    auto kod = anahtarlik_kur(depo, istek.sifre, &belirsiz_kod);
    if (kod) return std::optional<std::string>(std::move(*kod));
    if (!belirsiz_kod.empty()) return std::optional<std::string>(std::move(belirsiz_kod));
    return Hata(kod.hata());
  }
  auto kasa = anahtarlik_oku(depo);
  if (!kasa) return Hata(kasa.hata());
  auto ana = kasadan_anahtar(istek, *kasa);
  if (!ana) return Hata(ana.hata());
  auto acildi = anahtarlik_ac(depo, *ana);
  if (!acildi) return Hata(acildi.hata());
  if (istek.kurtarma) {
    // The recovery fields stay as they are, so the code keeps working after the new password.
    auto degisti = anahtarlik_sifresi_degistir(depo, istek.sifre);
    if (!degisti) return Hata(degisti.hata());
  }
  kanca_esitleme_calistir(depo);
  return std::optional<std::string>();
}

}  // namespace

void anahtarlik_ac_isi(AnahtarlikAcmaIstegi istek) {
  AnahtarlikIsiSonucu sonuc = isi_yap(istek);
  std::fill(istek.sifre.begin(), istek.sifre.end(), '\0');
  std::fill(istek.kurtarma_kodu.begin(), istek.kurtarma_kodu.end(), '\0');
  istek.depo.reset();
  if (istek.sonuc) istek.sonuc(std::move(sonuc));
}
