// The keyring tests' fixture: a signed-in account at the fake server, a keyring made by "another
// computer" of the same account on demand, and the keyring job run to its end.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "depo/ana_anahtar.h"
#include "hesap/anahtarlik.h"
#include "hesap/hesap_test_ortak.h"
#include "hesap/kasa.h"

class AnahtarlikTesti : public HesapTesti {
 protected:
  std::string jeton = oturum_ac();
  std::string hesap = *jeton_sahibi(sunucu.depo(), jeton);
  std::optional<Anahtar> ana;  // master key of the keyring made by baska_bilgisayarda_kur

  // Sets up the keyring on a second store of the same account and forgets every trace of it
  // here (state, request log). Returns the recovery code in display form.
  std::string baska_bilgisayarda_kur(const std::string& sifre = "eski şifre 123") {
    GeciciDepo baska(sahte_veri_koruma());
    ayar_yaz(*baska.depo, "hesap_jeton", jeton);
    auto kod = anahtarlik_kur(*baska.depo, sifre);
    EXPECT_TRUE(kod) << kod.hata();
    ana = ana_anahtar_oku(*baska.depo);
    anahtarlik_durumu_sifirla();
    sunucu.kayitlari_sil();
    return kod ? *kod : "";
  }

  // Another account at the server, signed in on a data folder of its own, with its keyring set up
  // (`kasa`: the vault the set-up left in this process).
  struct BaskaHesap {
    GeciciDepo klasor{sahte_veri_koruma()};
    std::string jeton;
    std::string hesap;
    Anahtar ana{};
    nlohmann::json kasa;
  };
  std::unique_ptr<BaskaHesap> baska_hesap_kur(const std::string& eposta, const std::string& sifre,
                                              const std::string& ad = "") {
    auto y = std::make_unique<BaskaHesap>();
    y->jeton = sunucu.hesap_ac(eposta, ad);
    y->hesap = *jeton_sahibi(sunucu.depo(), y->jeton);
    ayar_yaz(*y->klasor.depo, "hesap_jeton", y->jeton);
    EXPECT_TRUE(anahtarlik_kur(*y->klasor.depo, sifre));
    y->ana = ana_anahtar_oku(*y->klasor.depo).value_or(Anahtar{});
    y->kasa = kasa_kopyala().value_or(nlohmann::json());
    return y;
  }

  SahteAnahtarlik kayit() { return hesap_bul(sunucu.depo(), hesap)->anahtarlik.value(); }
  nlohmann::json kasa() { return nlohmann::json::parse(kayit().kasa); }
  nlohmann::json icerik(const Anahtar& a) { return *anahtarlik_icerigi_coz(a, kayit().veri); }

  // Replaces the server's record with `kasa` and `icerik` sealed under `a`, version + 1.
  void kaydi_degistir(const nlohmann::json& k, const nlohmann::json& i, const Anahtar& a) {
    SahteAnahtarlik yeni = kayit();
    yeni.surum += 1;
    yeni.kasa = k.dump();
    yeni.veri = anahtarlik_icerigi_sifrele(a, i);
    anahtarlik_koy(sunucu.depo(), hesap, yeni);
  }

  AnahtarlikIsiSonucu isi_calistir(std::string sifre, std::string kod = "", bool kur = false,
                                   bool kurtarma = false) {
    std::optional<AnahtarlikIsiSonucu> sonuc;
    anahtarlik_ac_isi({std::move(sifre), std::move(kod), g.depo, kur, kurtarma,
                       [&](AnahtarlikIsiSonucu s) { sonuc = std::move(s); }});
    EXPECT_TRUE(sonuc.has_value());
    return sonuc ? std::move(*sonuc) : AnahtarlikIsiSonucu(Hata("sonuç yok"));
  }
};
