#include "uygulama/esitleme_baglantilari.h"

#include "depo/ayarlar.h"
#include "hesap/anahtarlik_durumu.h"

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

void esitleme_baslat(Depo& depo, EsitlemeYuvasi& yuva,
                     std::optional<std::chrono::steady_clock::time_point>&) {
  if (yuva) return;
  if (!ayar_oku(depo, "anahtarlik_m")) return;
  // Sync is set up on this computer, but the sync worker is not built yet; it starts here once it
  // exists. Until then no cell is made, so the shell watches no sync that does not run.
}
