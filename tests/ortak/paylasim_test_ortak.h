// The fixture of the sharing tests: a fake server that the store's requests go to, an account
// signed in on the store ("ali@ornek.com") and a shared note whose room the server knows with
// that account as its owner.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "depo/depo.h"
#include "depo/gecici_depo.h"
#include "depo/not_kaydi.h"
#include "destek/ortam_degiskeni.h"
#include "hesap/sunucu.h"
#include "sahte_sunucu/sahte_sunucu.h"
#include "sifre/oda_anahtari.h"

class PaylasimTesti : public ::testing::Test {
 protected:
  SahteSunucu sunucu;
  OrtamDegiskeni adres{TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str()};
  GeciciDepo g;
  Depo& depo = *g.depo;
  std::string jeton = sunucu.hesap_ac("ali@ornek.com", "Ali");
  OdaAnahtari oda = oda_anahtari_uret();
  NotKaydi kayit = paylasilan_not(oda);

  PaylasimTesti() {
    ayar_yaz(depo, "hesap_jeton", jeton);
    ayar_yaz(depo, "hesap_eposta", "ali@ornek.com");
    sunucu.oda_ac(oda.oda, oda.yetki, jeton);
  }

  static NotKaydi paylasilan_not(const OdaAnahtari& o) {
    NotKaydi k;
    k.kimlik = "not1";
    k.baslik = "Gezi planı";
    k.oda = o.oda;
    k.oda_anahtari = oda_anahtar_metni_yaz(o);
    k.paylasim_modu = "h";
    k.oda_sahibi = true;
    k.zemin = Zemin::KARELI;
    return k;
  }
};
