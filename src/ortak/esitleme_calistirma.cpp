#include "ortak/esitleme_calistirma.h"

#include "depo/ayarlar.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/kancalar.h"
#include "ortak/tam_esitleme.h"

std::mutex& ESITLEME_KILIDI = *new std::mutex;

namespace {

// Under the keyring state's lock: the error of a failed sync replaces the older one; a successful
// sync clears it, moves the last sync time and counts a change of the notes.
bool sonucu_kaydet(const Sonuc<bool>& sonuc, int64_t simdi) {
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard kilit(d.kilit);
  if (!sonuc) {
    d.hata = sonuc.hata();
    return false;
  }
  d.hata.reset();
  d.son_esitleme = simdi;
  if (*sonuc) ++d.esitleme_sayaci;
  return *sonuc;
}

}  // namespace

bool esitleme_calistir(Depo& depo) {
  if (!ayar_metni_oku(depo, "hesap_jeton")) return false;
  if (!ayar_oku(depo, "anahtarlik_m")) return false;
  std::lock_guard kilit(ESITLEME_KILIDI);
  const Sonuc<bool> sonuc = notlar_esitle(depo);
  const bool degisti = sonucu_kaydet(sonuc, depo.saat());
  kanca_ekrani_yenile();
  return degisti;
}

void esitleme_isi(std::shared_ptr<Depo> depo, EsitlemeYuvasi hucre) {
  const bool degisti = esitleme_calistir(*depo);
  depo.reset();
  {
    std::lock_guard kilit(hucre->kilit);
    hucre->deger = degisti ? 1 : 0;
  }
  kanca_ekrani_yenile();
  hucre.reset();
}
