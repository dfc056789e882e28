#include "ortak/esitleme_calistirma.h"

#include <optional>
#include <vector>

#include "depo/ana_anahtar.h"
#include "depo/ayarlar.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/kancalar.h"
#include "ortak/oda_gecisi.h"
#include "ortak/tam_esitleme.h"

std::mutex& ESITLEME_KILIDI = *new std::mutex;

namespace {

// The error's text of a sync: its own error, the room pass's refusals, or both.
std::optional<std::string> hata_metni(const Sonuc<bool>& sonuc, const std::string& alinmayan) {
  if (sonuc) return alinmayan.empty() ? std::nullopt : std::optional(alinmayan);
  return alinmayan.empty() ? sonuc.hata() : sonuc.hata() + " · " + alinmayan;
}

// Under the keyring state's lock: the error of a failed sync replaces the older one; a successful
// sync replaces it with its refusals, or clears it, moves the last sync time and counts a change
// of the notes.
bool sonucu_kaydet(const Sonuc<bool>& sonuc, const std::string& alinmayan, int64_t simdi) {
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard kilit(d.kilit);
  d.hata = hata_metni(sonuc, alinmayan);
  if (!sonuc) return false;
  d.son_esitleme = simdi;
  if (*sonuc) ++d.esitleme_sayaci;
  return *sonuc;
}

}  // namespace

bool esitleme_calistir(Depo& depo, std::string* alinmayan) {
  if (!ayar_metni_oku(depo, "hesap_jeton")) return false;
  if (!ana_anahtar_var_mi(depo)) return false;
  std::lock_guard kilit(ESITLEME_KILIDI);
  std::vector<AlinmayanNot> alinmayanlar;
  const Sonuc<bool> sonuc = notlar_esitle(depo, &alinmayanlar);
  const std::string ret = alinmayanlar_metni(alinmayanlar);
  const bool degisti = sonucu_kaydet(sonuc, ret, depo.saat());
  if (alinmayan) *alinmayan = ret;
  kanca_ekrani_yenile();
  return degisti;
}

void esitleme_isi(std::shared_ptr<Depo> depo, EsitlemeYuvasi hucre) {
  std::string alinmayan;
  const bool degisti = esitleme_calistir(*depo, &alinmayan);
  depo.reset();
  {
    std::lock_guard kilit(hucre->kilit);
    hucre->deger = degisti ? 1 : 0;
    hucre->alinmayan = std::move(alinmayan);
  }
  kanca_ekrani_yenile();
  hucre.reset();
}
