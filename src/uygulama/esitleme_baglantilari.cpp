#include "uygulama/esitleme_baglantilari.h"

#include "depo/ana_anahtar.h"
#include "depo/ayarlar.h"
#include "editor/editor_acma.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/kancalar.h"
#include "uygulama/servisler.h"

uint64_t esitleme_sayaci_oku() {
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard kilit(d.kilit);
  return d.esitleme_sayaci;
}

void acik_not_yaz(std::optional<std::string> kimlik) {
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard kilit(d.kilit);
  d.acik_not = std::move(kimlik);
}

namespace {

// Counts the sync in `esitleme_suruyor` for as long as it runs, so the account panel can say so.
void suruyor_ekle(int fark) {
  {
    AnahtarlikDurumu& d = anahtarlik_durumu();
    std::lock_guard kilit(d.kilit);
    d.esitleme_suruyor = static_cast<unsigned>(static_cast<int>(d.esitleme_suruyor) + fark);
  }
  kanca_ekrani_yenile();
}

}  // namespace

void esitleme_isini_calistir(const std::shared_ptr<Depo>& depo, EsitlemeYuvasi hucre) {
  suruyor_ekle(1);
  kapanan_notlari_bekle();
  esitleme_isi(depo, std::move(hucre));
  suruyor_ekle(-1);
}

void esitleme_baslat(const std::shared_ptr<Depo>& depo, EsitlemeYuvasi& yuva,
                     std::optional<std::chrono::steady_clock::time_point>& son_esitleme) {
  if (yuva) return;
  if (!ana_anahtar_var_mi(*depo)) return;
  son_esitleme = uygulama_servisleri().saat();
  yuva = std::make_shared<EsitlemeHucresi>();
  uygulama_servisleri().is_baslat([depo, hucre = yuva] { esitleme_isini_calistir(depo, hucre); });
}
