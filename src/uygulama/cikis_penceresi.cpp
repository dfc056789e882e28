#include "uygulama/cikis_penceresi.h"

#include "arayuz/durum_mesaji.h"
#include "arayuz/pencere_yardimcisi.h"
#include "pencereler/anahtarlik_pencereleri.h"
#include "uygulama/servisler.h"

namespace {

// Reads what is kept for the account, on a worker (the key store may keep it waiting).
void okumayi_baslat(pencere::Cikis& p, const std::shared_ptr<Depo>& depo) {
  p.okunan.reset();
  p.is = sonuc_yuvasi_olustur<CikisKurulumlari>();
  uygulama_servisleri().is_baslat(
      [depo, yuva = p.is] { sonucu_koy(yuva, cikis_kurulumlarini_oku(*depo)); });
}

// The sign-out with what the window showed; true while the window stays, to read anew.
bool cikisi_surdur(pencere::Cikis& p, const std::shared_ptr<Depo>& depo) {
  if (oturumu_kapatip_bildir(depo, *p.okunan) != CikisSonucu::KodVar) return false;
  okumayi_baslat(p, depo);
  return true;
}

}  // namespace

CikisSonucu oturumu_kapatip_bildir(const std::shared_ptr<Depo>& depo,
                                   const CikisKurulumlari& gorulen) {
  std::optional<std::string> jeton = ayar_metni_oku(*depo, "hesap_jeton");
  std::error_code yazma;
  const CikisSonucu sonuc = oturumu_kapat(*depo, gorulen, &yazma);
  if (sonuc != CikisSonucu::Kapandi) return sonuc;
  if (jeton) {
    uygulama_servisleri().is_baslat([jeton = std::move(*jeton)] { cikis_bildir_isi(jeton); });
  }
  if (yazma) {
    kaydedilemedi_goster(yazma);
  } else {
    durum_metni_goster(OTURUM_KAPATILDI_METNI);
  }
  return sonuc;
}

std::optional<pencere::Cikis> oturum_kapatmayi_baslat(const std::shared_ptr<Depo>& depo) {
  if (oturumu_kapatip_bildir(depo, {}) != CikisSonucu::KodVar) return std::nullopt;
  pencere::Cikis p;
  okumayi_baslat(p, depo);
  return p;
}

bool cikis_penceresi_goster(pencere::Cikis& p, ArayuzBaglami& ui,
                            const std::shared_ptr<Depo>& depo) {
  if (p.is) {
    if (auto okunan = is_sonucu_al(*p.is)) {
      p.is.reset();
      p.okunan = std::move(*okunan);
    }
  }
  if (p.okunan && !p.okunan->gosterilecek_var_mi()) return cikisi_surdur(p, depo);
  const CikisKurulumlari okunuyor;  // nothing yet while the reading runs
  const CikisKurulumlari& o = p.okunan ? *p.okunan : okunuyor;
  bool acik = true;
  bool onay = false;
  modal_pencere_goster(ui, "kurtarma", "Kurtarma kodunuz", ESITLEME_GENISLIGI, [&] {
    onay = cikis_kodlari_metni_ciz(ui, o.kodlar, o.okunamadi, !p.okunan, acik);
  });
  if (onay) return cikisi_surdur(p, depo);
  return acik;
}
