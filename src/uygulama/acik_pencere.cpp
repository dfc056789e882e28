#include "uygulama/acik_pencere.h"

#include "arayuz/durum_mesaji.h"
#include "arayuz/pencere_yardimcisi.h"
#include "hesap/anahtarlik_durumu.h"
#include "model/metin.h"
#include "ortak/esitleme_calistirma.h"
#include "pencereler/anahtarlik_pencereleri.h"
#include "pencereler/ayarlar.h"
#include "uygulama/cikis_penceresi.h"
#include "uygulama/esitleme_baglantilari.h"
#include "uygulama/katilma_penceresi.h"
#include "uygulama/servisler.h"

namespace {

// [BOLUM] settings and join

bool ayarlar_goster(pencere::Ayarlar& p, ArayuzBaglami& ui, Depo& depo, Komutlar& komutlar,
                    Tema& tema) {
  bool acik = true;
  const bool kapat = modal_pencere_goster(ui, "ayarlar", "Ayarlar", AYARLAR_GENISLIGI, [&] {
    ayarlar_icerigi_ciz(ui, depo, komutlar, acik, p.ad, p.zemin, tema);
  });
  return acik && !kapat;
}

bool katilma_goster(pencere::OrtakNotaKatil& p, ArayuzBaglami& ui, Komutlar& komutlar) {
  bool acik = true;
  const bool kapat = modal_pencere_goster(ui, "katil", "Ortak nota katıl", KATILMA_GENISLIGI, [&] {
    const auto anahtar = katilma_icerigi_ciz(ui, p.baglanti);
    katilma_dugmeleri_ciz(anahtar, komutlar, acik);
  });
  return acik && !kapat;
}

// [BOLUM] sync password

const char* esitleme_basligi(bool kur, uint8_t kip) {
  if (kur) return "Velmor şifresi oluşturun";
  if (kip == KIP_KURTARMA) return "Kurtarma koduyla açın";
  return "Notlarınızı açın";
}

bool esitleme_goster(pencere::Esitleme& p, ArayuzBaglami& ui, const std::shared_ptr<Depo>& depo) {
  if (!esitleme_sonucu_al(p)) return false;
  bool acik = true;
  if (p.gosterilen_kod) {
    // Closes only through its own buttons: the code must not be lost by a stray Escape.
    const std::string kod = *p.gosterilen_kod;
    bool kaydedildi = false;
    modal_pencere_goster(ui, "kurtarma", "Kurtarma kodunuz", ESITLEME_GENISLIGI, [&] {
      kaydedildi = kurtarma_kodu_metni_ciz(ui, kod, acik, p.kod_belirsiz);
    });
    if (kaydedildi && !p.kod_belirsiz) {
      kurulacak_anahtarligi_birak(*depo);
      ilk_esitlemeyi_baslat(depo);
    }
    return acik;
  }
  const bool kur = anahtarlik_hali_oku() == AnahtarlikHali::Kurulmamis;
  const bool calisiyor = p.is != nullptr;
  bool gonder = false;
  const bool kapat =
      modal_pencere_goster(ui, "esitleme", esitleme_basligi(kur, p.kip), ESITLEME_GENISLIGI, [&] {
        esitleme_sifresi_formu_ciz(ui, kur, p.sifre, p.sifre_tekrar, p.kurtarma_kodu, p.kip,
                                   p.hata, gonder, calisiyor, acik);
      });
  if (gonder && !calisiyor) esitleme_gonder(p, kur, depo);
  return acik && (!kapat || calisiyor);
}

// [BOLUM] change password

bool sifre_degistir_goster(pencere::SifreDegistir& p, ArayuzBaglami& ui,
                           const std::shared_ptr<Depo>& depo) {
  if (p.is) {
    if (auto sonuc = is_sonucu_al(*p.is)) {
      p.is.reset();
      if (sonuc->tamam()) {
        durum_metni_goster("Şifre değişti");
        return false;
      }
      p.hata = sonuc->hata();
    }
  }
  const bool calisiyor = p.is != nullptr;
  bool acik = true;
  bool gonder = false;
  const bool kapat = modal_pencere_goster(
      ui, "sifre-degistir", "Velmor şifresini değiştir", SIFRE_DEGISTIRME_GENISLIGI, [&] {
        sifre_degistirme_formu_ciz(ui, p.yeni, p.yeni_tekrar, p.hata, gonder, calisiyor, acik);
      });
  if (gonder && !calisiyor) sifre_degistirme_gonder(p, depo);
  return acik && (!kapat || calisiyor);
}

}  // namespace

void sifre_degistirme_gonder(pencere::SifreDegistir& p, const std::shared_ptr<Depo>& depo) {
  p.hata = yeni_sifre_denetle(p.yeni, p.yeni_tekrar);
  if (p.hata) return;
  p.is = sonuc_yuvasi_olustur<SifreIsiSonucu>();
  uygulama_servisleri().is_baslat([yeni = p.yeni, depo, yuva = p.is] {
    sifre_degistir_isi(yeni, depo, [yuva](SifreIsiSonucu r) { sonucu_koy(yuva, std::move(r)); });
  });
}

void esitleme_gonder(pencere::Esitleme& p, bool kur, const std::shared_ptr<Depo>& depo) {
  p.hata.reset();
  if (kur || p.kip == KIP_KURTARMA) {
    p.hata = yeni_sifre_denetle(p.sifre, p.sifre_tekrar);
    if (p.hata) return;
  } else if (p.sifre.empty()) {
    return;
  }
  p.is = sonuc_yuvasi_olustur<AnahtarlikIsiSonucu>();
  AnahtarlikAcmaIstegi istek{p.sifre, p.kurtarma_kodu, depo, kur, p.kip == KIP_KURTARMA,
                             [yuva = p.is](AnahtarlikIsiSonucu r) {
                               sonucu_koy(yuva, std::move(r));
                             }};
  uygulama_servisleri().is_baslat([istek = std::move(istek)]() mutable {
    anahtarlik_ac_isi(std::move(istek));
  });
}

void ilk_esitlemeyi_baslat(const std::shared_ptr<Depo>& depo) {
  uygulama_servisleri().is_baslat(
      [depo] { esitleme_isini_calistir(depo, std::make_shared<EsitlemeHucresi>()); });
}

bool esitleme_sonucu_al(pencere::Esitleme& p) {
  if (!p.is) return true;
  auto sonuc = is_sonucu_al(*p.is);
  if (!sonuc) return true;
  p.is.reset();
  if (!sonuc->tamam()) {
    p.hata = sonuc->hata();
    return true;
  }
  if (!**sonuc) return false;
  p.gosterilen_kod = **sonuc;
  p.kod_belirsiz = !anahtarlik_acik_mi();
  return true;
}

bool anahtarlik_isi_bekliyor_mu(const AcikPencere& pencere) {
  if (const auto* p = std::get_if<pencere::Esitleme>(&pencere)) return p->is != nullptr;
  if (const auto* p = std::get_if<pencere::SifreDegistir>(&pencere)) return p->is != nullptr;
  return false;
}

void bekleyen_kurtarma_kodunu_ac(std::optional<AcikPencere>& acik_pencere) {
  if (acik_pencere) return;
  auto kod = gosterilecek_kurtarma_kodu_al();
  if (!kod) return;
  pencere::Esitleme p;
  p.gosterilen_kod = std::move(*kod);
  acik_pencere = std::move(p);
}

std::optional<std::string> yeni_sifre_denetle(std::string_view sifre, std::string_view tekrar) {
  // Fewer than 8 scalar values: the first 7 are the whole text.
  if (ilk_karakterler(sifre, SIFRE_EN_AZ_KARAKTER - 1).size() == sifre.size()) {
    return "Şifre en az 8 karakter olmalı";
  }
  if (sifre != tekrar) return "Şifreler aynı değil";
  return std::nullopt;
}

bool pencere_goster(AcikPencere& pencere, ArayuzBaglami& ui, const std::shared_ptr<Depo>& depo,
                    Komutlar& komutlar, Tema& tema) {
  if (auto* p = std::get_if<pencere::Ayarlar>(&pencere)) {
    return ayarlar_goster(*p, ui, *depo, komutlar, tema);
  }
  if (auto* p = std::get_if<pencere::OrtakNotaKatil>(&pencere)) {
    return katilma_goster(*p, ui, komutlar);
  }
  if (auto* p = std::get_if<pencere::Esitleme>(&pencere)) return esitleme_goster(*p, ui, depo);
  if (auto* p = std::get_if<pencere::Cikis>(&pencere)) return cikis_penceresi_goster(*p, ui, depo);
  return sifre_degistir_goster(std::get<pencere::SifreDegistir>(pencere), ui, depo);
}
