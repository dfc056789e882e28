// Signing in from the settings window: the account panel while a sign-in waits for the browser
// (and its cancel), after a failed one, and for a session the server ended; the name field when a
// sign-in stores a display name while the window is open.
#include <gtest/gtest.h>

#include "depo/ayarlar.h"
#include "depo/gecici_depo.h"
#include "diyalog_surucusu.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/google_giris.h"
#include "pencereler/ayarlar.h"
#include "pencereler/hesap_paneli.h"

namespace {

// No sign-in runs and no failure is left over.
void giris_durumunu_sifirla() {
  giris_denemesi_baslat();
  giris_iptal_et();
}

struct Panel : DiyalogSurucusu {
  GeciciDepo gecici;
  Komutlar komutlar;
  Panel() {
    anahtarlik_durumu_sifirla();
    giris_durumunu_sifirla();
    ciz = [this] { icerik_ciz(420, [this] { hesap_paneli_ciz(ui, *gecici.depo, komutlar); }); };
  }
  ~Panel() {
    giris_durumunu_sifirla();
    anahtarlik_durumu_sifirla();
  }
  size_t oturum_ac_sayisi() const {
    size_t n = 0;
    for (const Komut& k : komutlar) n += std::holds_alternative<komut::OturumAc>(k);
    return n;
  }
};

}  // namespace

TEST(HesapGirisi, BeklerkenVazgecIleIptalVeYenidenBaslatma) {
  Panel p;
  p.kare();
  p.tikla("Google ile oturum aç");
  ASSERT_EQ(p.oturum_ac_sayisi(), 1u);
  // The shell starts the attempt for the command; the panel shows it waiting for the browser.
  auto deneme = giris_denemesi_baslat();
  p.kare();
  EXPECT_TRUE(p.gosterildi(GIRIS_TARAYICI_BEKLENIYOR)) << p.metin;
  EXPECT_FALSE(p.var_mi("Google ile oturum aç"));
  ASSERT_TRUE(p.var_mi(GIRISI_IPTAL_ET));

  p.tikla(GIRISI_IPTAL_ET);
  EXPECT_EQ(giris_durumu_oku().asama, GirisAsamasi::YOK);
  EXPECT_EQ(p.oturum_ac_sayisi(), 1u) << "the cancel pushes nothing";
  p.kare();
  EXPECT_FALSE(p.gosterildi(GIRIS_TARAYICI_BEKLENIYOR));
  EXPECT_FALSE(p.var_mi(GIRISI_IPTAL_ET));
  p.tikla("Google ile oturum aç");
  EXPECT_EQ(p.oturum_ac_sayisi(), 2u) << "a new sign-in can be asked for at once";
}

TEST(HesapGirisi, BasarisizGirisinSatiriPaneldeKalir) {
  Panel p;
  // With no OAuth client set the attempt fails at once, as a worker would report it.
  oturum_ac_isi(p.gecici.depo, {}, {});
  p.kare();
  EXPECT_TRUE(p.gosterildi(GOOGLE_AYARSIZ_METNI)) << p.metin;
  EXPECT_TRUE(p.var_mi("Google ile oturum aç"));
  // A new attempt clears it.
  giris_denemesi_baslat();
  p.kare();
  EXPECT_FALSE(p.gosterildi(GOOGLE_AYARSIZ_METNI));
}

TEST(HesapGirisi, BaskaBilgisayardaSilinenHesapGirisDugmesiSunar) {
  Panel p;
  ayar_yaz(*p.gecici.depo, "hesap_jeton", std::string(64, 'a'));
  ayar_yaz(*p.gecici.depo, "hesap_eposta", "ali@example.com");
  {
    AnahtarlikDurumu& d = anahtarlik_durumu();
    std::lock_guard k(d.kilit);
    d.hal = AnahtarlikHali::OturumYok;
    d.hata = "Oturum kapanmış; yeniden Google ile oturum açın";
  }
  p.kare();
  EXPECT_TRUE(p.gosterildi("Oturum kapanmış; yeniden Google ile oturum açın"));
  EXPECT_TRUE(p.var_mi("Oturumu kapat"));
  p.tikla("Google ile oturum aç");
  EXPECT_EQ(p.oturum_ac_sayisi(), 1u);
  // The sign-in it starts shows here as well, with its cancel.
  giris_denemesi_baslat();
  p.kare();
  EXPECT_TRUE(p.gosterildi(GIRIS_TARAYICI_BEKLENIYOR));
  EXPECT_TRUE(p.var_mi(GIRISI_IPTAL_ET));
}

namespace {

struct AyarlarPenceresi : DiyalogSurucusu {
  GeciciDepo gecici;
  Komutlar komutlar;
  bool acik = true;
  std::string ad;
  Zemin zemin = Zemin::CIZGILI;
  Tema tema = Tema::SISTEM;
  explicit AyarlarPenceresi(std::optional<std::string> eski_ad) {
    anahtarlik_durumu_sifirla();
    giris_durumunu_sifirla();
    if (eski_ad) ayar_yaz(depo(), "ad", *eski_ad);
    ad = gorunen_ad_bul(depo());  // as the shell opens the window
    ciz = [this] {
      icerik_ciz(420, [this] {
        ayarlar_icerigi_ciz(ui, depo(), komutlar, acik, ad, zemin, tema);
      });
    };
    kare();
  }
  ~AyarlarPenceresi() { anahtarlik_durumu_sifirla(); }
  Depo& depo() { return *gecici.depo; }
};

}  // namespace

TEST(HesapGirisi, AdAlaniGiristenSonrakiAdiGosterirKaydetEzmez) {
  // No name is stored yet: the field opens with the computer's name.
  AyarlarPenceresi d(std::nullopt);
  // The sign-in finishes while the window is open and stores the account's name.
  ayar_yaz(d.depo(), "ad", "Deneme Kişi");
  d.kareler(2);
  EXPECT_EQ(d.ad, "Deneme Kişi");
  d.tikla("Kareli");
  d.tikla("Kaydet");
  EXPECT_FALSE(d.acik);
  EXPECT_EQ(ayar_metni_oku(d.depo(), "ad"), "Deneme Kişi");
  EXPECT_EQ(ayar_metni_oku(d.depo(), "zemin"), "KARELI");
}

TEST(HesapGirisi, DuzenlenmemisAdKaydedilmezDuzenleneniKalir) {
  {
    // No name stored: the field shows the computer's name, and saving leaves "ad" unset, so a
    // later sign-in can still give the account's name.
    AyarlarPenceresi d(std::nullopt);
    d.tikla("Kaydet");
    EXPECT_FALSE(ayar_oku(d.depo(), "ad"));
  }
  {
    // A name the user typed is not replaced by one stored meanwhile, and is saved.
    AyarlarPenceresi d("Eski Ad");
    d.tikla("##gorunen_ad");
    ImGui::GetIO().KeyCtrl = true;
    d.tus('a');
    ImGui::GetIO().KeyCtrl = false;
    d.yaz("Benim Adım");
    d.tus(TUS_GIRIS);
    ayar_yaz(d.depo(), "ad", "Deneme Kişi");
    d.kareler(2);
    EXPECT_EQ(d.ad, "Benim Adım");
    d.tikla("Kaydet");
    EXPECT_EQ(ayar_metni_oku(d.depo(), "ad"), "Benim Adım");
  }
}
