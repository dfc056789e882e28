#include "uygulama/sonraki_parcalar.h"

#include "arayuz/durum_mesaji.h"
#include "depo/ayarlar.h"

AnahtarlikHali anahtarlik_hali_oku() {
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard kilit(d.kilit);
  return d.hal;
}

uint64_t esitleme_sayaci_oku() { return 0; }

void acik_not_yaz(std::optional<std::string>) {}

void esitleme_baslat(Depo& depo, EsitlemeYuvasi& yuva,
                     std::optional<std::chrono::steady_clock::time_point>&) {
  if (yuva) return;
  if (!ayar_oku(depo, "anahtarlik_m")) return;
  // Sync set up on this computer can only come from the keyring, which is not built yet; the
  // sync worker starts here once it exists.
}

void hesap_yenile_isi(std::shared_ptr<Depo>) { ekrani_yenile(); }

void oturum_ac_isi(std::shared_ptr<Depo>, YuvaTutamagi<GirisSonucu> yuva) {
  sonucu_koy(std::move(yuva), GirisSonucu(Hata{GIRIS_YOK_METNI}));
}

void cikis_bildir_isi(std::string) {}

void hesap_sil_isi(std::shared_ptr<Depo>) { durum_metni_goster(HESAP_YOK_METNI); }

void oturumu_kapat(Depo& depo) {
  ayar_yaz(depo, "hesap_jeton", nullptr);
  hesap_eposta_yaz(depo, std::nullopt);
  hesap_kimlik_yaz(depo, std::nullopt);
  ayar_yaz(depo, "anahtarlik_m", nullptr);
}

void anahtarlik_ac_isi(AnahtarlikAcmaIstegi istek) {
  sonucu_koy(std::move(istek.sonuc), AnahtarlikIsiSonucu(Hata{ESITLEME_YOK_METNI}));
}

void sifre_degistir_isi(std::string, std::shared_ptr<Depo>, YuvaTutamagi<SifreIsiSonucu> sonuc) {
  sonucu_koy(std::move(sonuc), SifreIsiSonucu(Hata{ESITLEME_YOK_METNI}));
}
