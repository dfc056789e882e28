#include "ortak/esitleme_calistirma.h"

#include <optional>
#include <vector>

#include "depo/ana_anahtar.h"
#include "depo/ayarlar.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/hesap_durumu.h"
#include "hesap/kancalar.h"
#include "ortak/oda_gecisi.h"
#include "ortak/tam_esitleme.h"

std::mutex& ESITLEME_KILIDI = *new std::mutex;

namespace {

// The error's text of a sync: its own error and the room pass's refusals (the changes not sent,
// the items not taken), those that there are, joined by " · "; none for a clean success.
std::optional<std::string> hata_metni(const Sonuc<bool>& sonuc, const std::string& retler) {
  if (sonuc) return retler.empty() ? std::nullopt : std::optional(retler);
  return retler.empty() ? sonuc.hata() : sonuc.hata() + " · " + retler;
}

std::string metinleri_birlestir(const std::string& a, const std::string& b) {
  return a.empty() || b.empty() ? a + b : a + " · " + b;
}

// Under the keyring state's lock: the error of a failed sync replaces the older one; a successful
// sync replaces it with its refusals, or clears it, moves the last sync time and counts a change
// of the notes.
bool sonucu_kaydet(const Sonuc<bool>& sonuc, const std::string& retler, int64_t simdi) {
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard kilit(d.kilit);
  d.hata = hata_metni(sonuc, retler);
  if (!sonuc) return false;
  d.son_esitleme = simdi;
  if (*sonuc) ++d.esitleme_sayaci;
  return *sonuc;
}

}  // namespace

bool esitleme_calistir(Depo& depo, std::string* alinmayan) {
  // The sync belongs to the account signed in now, also while it waits for an earlier one.
  const HesapIsi is(depo);
  if (!is_jetonu(depo)) return false;
  if (!ana_anahtar_var_mi(depo)) return false;
  std::lock_guard kilit(ESITLEME_KILIDI);
  if (!hesap_suruyor_mu(depo)) return false;
  std::vector<AlinmayanNot> alinmayanlar;
  std::vector<GonderilmeyenNot> gonderilmeyenler;
  const Sonuc<bool> sonuc = notlar_esitle(depo, &alinmayanlar, &gonderilmeyenler);
  const std::string ret = alinmayanlar_metni(alinmayanlar);
  const std::string retler = metinleri_birlestir(gonderilmeyenler_metni(gonderilmeyenler), ret);
  bool degisti = false;
  // Signed out meanwhile: nothing of this account's sync is recorded for the one signed in now.
  if (!hesap_surerken(depo, [&] { degisti = sonucu_kaydet(sonuc, retler, depo.saat()); }))
    return false;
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
