/*
 * Holds the one process-wide keyring record and every access to it, each taking the record's mutex
 * only to copy or set fields. Changes of `hal` go through hal_yaz, which also clears the key store
 * flags and the unanswered-check count. The writers for the interface ask for a repaint only after
 * the mutex is released; anahtarlik_kilitle and the reset ask for none.
 */
#include "hesap/anahtarlik_durumu.h"

#include "depo/ana_anahtar.h"
#include "hesap/kancalar.h"

namespace {

// Writes `hal` and clears what an earlier answer of the key store left (locked, not answering):
// every write of `hal` but those of the key store's answers does so.
void hal_yaz(AnahtarlikDurumu& d, AnahtarlikHali hal) {
  d.hal = hal;
  d.anahtar_deposu_kilitli = false;
  d.anahtar_deposu_cevapsiz = false;
  d.cevapsiz_denetim = 0;
}

}  // namespace

AnahtarlikDurumu& anahtarlik_durumu() {
  // Allocated with new and never deleted, so no destructor runs at exit while detached workers may
  // still lock it.
  static AnahtarlikDurumu& durum = *new AnahtarlikDurumu;
  return durum;
}

void anahtarlik_durumu_yaz(AnahtarlikHali hal) {
  {
    AnahtarlikDurumu& d = anahtarlik_durumu();
    std::lock_guard kilit(d.kilit);
    hal_yaz(d, hal);
  }
  kanca_ekrani_yenile();
}

void anahtar_deposu_kilitli_yaz() {
  {
    AnahtarlikDurumu& d = anahtarlik_durumu();
    std::lock_guard kilit(d.kilit);
    hal_yaz(d, AnahtarlikHali::Kilitli);
    // hal_yaz has just cleared this flag, so it must be set after that call.
    d.anahtar_deposu_kilitli = true;
  }
  kanca_ekrani_yenile();
}

void anahtar_deposu_cevapsiz_yaz() {
  {
    AnahtarlikDurumu& d = anahtarlik_durumu();
    std::lock_guard kilit(d.kilit);
    // An open keyring neither counts the check nor repaints.
    if (d.hal == AnahtarlikHali::Acik) return;
    // With the limit 2: the first unanswered check makes the count 1 and only sets `hata` while
    // undecided; the second makes it 2 and locks. Any hal_yaz resets the count, so the checks must
    // come in a row.
    if (++d.cevapsiz_denetim < CEVAPSIZ_DENETIM_SINIRI) {
      if (d.hal == AnahtarlikHali::Bilinmiyor) d.hata = ANAHTAR_DEPOSU_CEVAPSIZ_METNI;
      return;
    }
    // Fields are set directly, not through hal_yaz, so the count is kept and later unanswered
    // checks keep the state Kilitli.
    d.hal = AnahtarlikHali::Kilitli;
    d.anahtar_deposu_kilitli = false;
    d.anahtar_deposu_cevapsiz = true;
  }
  kanca_ekrani_yenile();
}

bool anahtar_deposu_cevapsiz_mi() {
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard kilit(d.kilit);
  return d.anahtar_deposu_cevapsiz;
}

bool anahtar_deposu_kilitli_mi() {
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard kilit(d.kilit);
  return d.anahtar_deposu_kilitli;
}

AnahtarlikHali anahtarlik_hali_oku() {
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard kilit(d.kilit);
  return d.hal;
}

std::optional<nlohmann::json> kasa_kopyala() {
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard kilit(d.kilit);
  // The record's vault is copied out under the lock, so the caller holds its own value after the
  // mutex is released.
  return d.kasa;
}

void kasa_sakla(nlohmann::json kasa) {
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard kilit(d.kilit);
  d.kasa = std::move(kasa);
}

void anahtarlik_kilitle(Depo& depo) {
  ana_anahtar_sil(depo);
  ayar_yaz(depo, "esitleme_silinme", 0);
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard kilit(d.kilit);
  d.kasa.reset();
  d.davetler.clear();
  d.favoriler.clear();
  // Read under the mutex, so a sign-in finishing meanwhile cannot leave a stale OturumYok.
  hal_yaz(d, ayar_metni_oku(depo, "hesap_jeton") ? AnahtarlikHali::Kilitli
                                                 : AnahtarlikHali::OturumYok);
}

void anahtarlik_durumu_sifirla() {
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard kilit(d.kilit);
  d.davetler.clear();
  d.favoriler.clear();
  d.hata.reset();
  d.acik_not.reset();
  d.kasa.reset();
  d.son_esitleme = 0;
  d.esitleme_sayaci = 0;
  hal_yaz(d, AnahtarlikHali::Bilinmiyor);
  d.esitleme_suruyor = 0;
}

bool anahtarlik_acik_mi() { return anahtarlik_hali_oku() == AnahtarlikHali::Acik; }

std::optional<std::string> acik_not_oku() {
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard kilit(d.kilit);
  return d.acik_not;
}

bool simdi_acik_mi(const std::string& kimlik) {
  const std::optional<std::string> acik = acik_not_oku();
  // With no note open nothing matches, even an empty `kimlik`.
  return acik && *acik == kimlik;
}
