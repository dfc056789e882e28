// Password change and favourites: read-modify-writes under the server's version check.
#include <chrono>
#include <thread>

#include "hesap/anahtarlik_test_ortak.h"

using nlohmann::json;

namespace {

class YazmaTesti : public AnahtarlikTesti {
 protected:
  std::string kod;
  void SetUp() override {
    kod = baska_bilgisayarda_kur("eski şifre 123");
    ana_anahtar_yaz(depo, *ana);
    kasa_sakla(kasa());  // as an unlock on this computer leaves it
    sunucu.kayitlari_sil();
  }
};

}  // namespace

TEST_F(YazmaTesti, SifreDegisimiYalnizSifreAlanlariniDegistirir) {
  json once = kasa();
  once["baska_bilgisayar"] = "kalsın";  // a vault key this program does not know
  json i = icerik(*ana);
  i["n"] = json::array({json{{"i", "not1"}, {"o", "oda1"}}, json{{"i", "not2"}, {"o", "oda2"}, {"s", true}}});
  i["f"] = json::array({json{{"e", "z@x"}, {"s", false}}});
  kaydi_degistir(once, i, *ana);
  int64_t surum_once = kayit().surum;

  yeni_kasa_turu_yaz(0);  // the change seals with the production rounds, checked below
  auto r = anahtarlik_sifresi_degistir(depo, "yeni şifre 456");
  ASSERT_TRUE(r) << r.hata();
  json sonra = kasa();
  for (const char* ayni : {"acik", "km", "ktuz", "kyin", "ozel", "v", "baska_bilgisayar"}) {
    EXPECT_EQ(sonra[ayni], once[ayni]) << ayni;
  }
  EXPECT_NE(sonra["tuz"], once["tuz"]);
  EXPECT_NE(sonra["m"], once["m"]);
  EXPECT_EQ(sonra["yin"], 200000);
  EXPECT_EQ(kayit().surum, surum_once + 1);
  EXPECT_EQ(kayit().odalar, json({"oda1"}));
  EXPECT_EQ(icerik(*ana)["n"], i["n"]);
  EXPECT_EQ(kasa_kopyala(), sonra);
  EXPECT_EQ(*kasayi_ac(sonra, "yeni şifre 456", "tuz", "yin", "m"), *ana);
  EXPECT_FALSE(kasayi_ac(sonra, "eski şifre 123", "tuz", "yin", "m"));
  EXPECT_EQ(*kasayi_ac(sonra, kurtarma_kodu_temizle(kod), "ktuz", "kyin", "km"), *ana);
  {
    AnahtarlikDurumu& d = anahtarlik_durumu();
    std::lock_guard k(d.kilit);
    EXPECT_EQ(d.favoriler, std::vector<std::string>{"z@x"});
  }
  // Every write body is the record's shape and never holds the password.
  for (const json& b : sunucu.govdeler("anahtarlik_yaz")) {
    EXPECT_EQ(b["surum"], surum_once);
    EXPECT_EQ(b.dump().find("yeni şifre"), std::string::npos);
  }
}

TEST_F(YazmaTesti, Dort409SonrasiBesinciDenemeYazar) {
  sunucu.ariza_ekle("anahtarlik_yaz", Ariza::yanit(409, json{{"hata", "surum"}}), 4);
  auto r = anahtarlik_sifresi_degistir(depo, "yeni şifre 456");
  ASSERT_TRUE(r) << r.hata();
  EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_al"), 5u);
  EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_yaz"), 5u);
  EXPECT_TRUE(kasayi_ac(kasa(), "yeni şifre 456", "tuz", "yin", "m"));
}

TEST_F(YazmaTesti, Bes409SonrasiVazgecer) {
  sunucu.ariza_ekle("anahtarlik_yaz", Ariza::yanit(409), 5);
  auto r = anahtarlik_sifresi_degistir(depo, "yeni şifre 456");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.hata(), "Anahtarlık şu an güncellenemedi, yeniden deneyin");
  EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_al"), 5u);
  EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_yaz"), 5u);
  EXPECT_TRUE(kasayi_ac(kasa(), "eski şifre 123", "tuz", "yin", "m"));
}

// Another computer writes between our read and our write: the real version check refuses ours,
// and the next attempt keeps that computer's change.
TEST_F(YazmaTesti, AradaYazanBilgisayarinDegisikligiKorunur) {
  json araya = icerik(*ana);
  araya["n"] = json::array({json{{"i", "baska"}, {"o", "odaB"}}});
  // Our first write is held back; meanwhile the other computer writes.
  sunucu.ariza_ekle("anahtarlik_yaz", Ariza::gecikme(std::chrono::milliseconds(300)));
  std::thread baska([&] {
    while (sunucu.istek_sayisi("anahtarlik_yaz") == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kaydi_degistir(kasa(), araya, *ana);
  });
  auto r = favori_degistir(depo, "ayse@x.com", true);
  baska.join();
  ASSERT_TRUE(r) << r.hata();
  EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_yaz"), 2u);
  json son = icerik(*ana);
  EXPECT_EQ(son["n"], araya["n"]);
  EXPECT_EQ(son["f"].size(), 1u);
  EXPECT_EQ(kayit().odalar, json({"odaB"}));
}

TEST_F(YazmaTesti, FavoriEklemeVeCikarma) {
  auto r = favori_degistir(depo, "  Ali@X.com ", true);
  ASSERT_TRUE(r) << r.hata();
  json f = icerik(*ana)["f"];
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0]["e"], "ali@x.com");
  EXPECT_EQ(f[0]["s"], false);
  int64_t g1 = f[0]["g"];
  EXPECT_GT(g1, 0);
  depo.saat = [g1] { return g1 + 1000; };

  ASSERT_TRUE(favori_degistir(depo, "ALİ@x.com", true));  // İ lower-cases to i + dot: another address
  ASSERT_TRUE(favori_degistir(depo, "ali@x.com", true));
  f = icerik(*ana)["f"];
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[1]["e"], "ali@x.com");
  EXPECT_EQ(f[1]["g"], g1 + 1000);
  {
    AnahtarlikDurumu& d = anahtarlik_durumu();
    std::lock_guard k(d.kilit);
    EXPECT_EQ(d.favoriler.size(), 2u);
  }

  ASSERT_TRUE(favori_degistir(depo, "ali@x.com", false));
  f = icerik(*ana)["f"];
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[1]["e"], "ali@x.com");
  EXPECT_EQ(f[1]["s"], true);
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard k(d.kilit);
  EXPECT_EQ(std::count(d.favoriler.begin(), d.favoriler.end(), "ali@x.com"), 0);
}

TEST_F(AnahtarlikTesti, AnahtarYoksaHicbirIstekGitmez) {
  baska_bilgisayarda_kur();
  EXPECT_EQ(anahtarlik_sifresi_degistir(depo, "yeni şifre 456").hata(), "Önce eşitlemeyi açın");
  EXPECT_EQ(favori_degistir(depo, "a@b", true).hata(), "Favoriler için eşitlemeyi açın");
  EXPECT_TRUE(sunucu.kayitlar().empty());
}

TEST_F(YazmaTesti, SifreDegistirmeIsiSonucuVerir) {
  std::optional<SifreIsiSonucu> sonuc;
  sifre_degistir_isi("yeni şifre 456", g.depo, [&](SifreIsiSonucu s) { sonuc = std::move(s); });
  ASSERT_TRUE(sonuc && *sonuc);
  sunucu.ariza_ekle("anahtarlik_al", Ariza::yanit(401));
  sifre_degistir_isi("yeni şifre 789", g.depo, [&](SifreIsiSonucu s) { sonuc = std::move(s); });
  ASSERT_TRUE(sonuc && !*sonuc);
  EXPECT_EQ(sonuc->hata(), "Oturum kapanmış; yeniden Google ile oturum açın");
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::OturumYok);
}

// A password change whose write gets no success back reports what the server holds: the record
// read back decides, never the lost reply alone. A version still unchanged right after a write
// with no certain answer proves nothing (the backend may store it later): possibly saved.
TEST_F(YazmaTesti, YanitiKaybolanSifreDegisimiSunucudakiSonucuBildirir) {
  istek_sureleri_yaz({std::chrono::seconds(2), std::chrono::milliseconds(400),
                      std::chrono::seconds(2), std::chrono::seconds(2)});
  struct Durum {
    const char* ad;
    Ariza yazma;
    bool geri_okuma_yanitsiz;
    bool degisti;                     // what the server holds afterwards
    std::optional<std::string> hata;  // none: success
  } durumlar[] = {
      {"yanıt kayboldu", Ariza::yaniti_yut(), false, true, {}},
      {"yazıldıktan sonra 504", Ariza::isleyip_yanit(504), false, true, {}},
      {"henüz yazılmadı", Ariza::sessizlik(), false, false, SIFRE_BELIRSIZ_METNI},
      {"henüz yazılmadı, 503", Ariza::yanit(503), false, false, SIFRE_BELIRSIZ_METNI},
      {"reddedildi, 400", Ariza::yanit(400), false, false, "Sunucu hatası (400)"},
      {"geri okuma da yanıtsız", Ariza::yaniti_yut(), true, true, SIFRE_BELIRSIZ_METNI},
  };
  int n = 0;
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    const std::string sifre = "yeni şifre " + std::to_string(++n) + "00";
    const int64_t surum = kayit().surum;
    sunucu.ariza_ekle("anahtarlik_yaz", d.yazma);
    if (d.geri_okuma_yanitsiz) {
      // The attempt's own read passes; the read-back after the write meets silence.
      sunucu.ariza_ekle("anahtarlik_al", Ariza::gecikme(std::chrono::milliseconds(1)));
      sunucu.ariza_ekle("anahtarlik_al", Ariza::sessizlik());
    }
    auto r = anahtarlik_sifresi_degistir(depo, sifre);
    if (d.hata) {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.hata(), *d.hata);
    } else {
      ASSERT_TRUE(r) << r.hata();
      EXPECT_EQ(kasa_kopyala(), kasa());
    }
    EXPECT_EQ(kayit().surum, surum + (d.degisti ? 1 : 0));
    EXPECT_EQ(kasayi_ac(kasa(), sifre, "tuz", "yin", "m").tamam(), d.degisti);
    EXPECT_EQ(*kasayi_ac(kasa(), kurtarma_kodu_temizle(kod), "ktuz", "kyin", "km"), *ana);
  }
}

// The recovery-code unlock sets the new password the same way.
TEST_F(AnahtarlikTesti, KurtarmadaYanitiKaybolanSifreDegisimiTamamlanir) {
  std::string kod = baska_bilgisayarda_kur("eski şifre 123");
  istek_sureleri_yaz({std::chrono::seconds(2), std::chrono::milliseconds(400),
                      std::chrono::seconds(2), std::chrono::seconds(2)});
  sunucu.ariza_ekle("anahtarlik_yaz", Ariza::yaniti_yut());
  auto sonuc = isi_calistir("yeni şifre 456", kod, false, true);
  ASSERT_TRUE(sonuc) << sonuc.hata();
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Acik);
  EXPECT_EQ(*kasayi_ac(kasa(), "yeni şifre 456", "tuz", "yin", "m"), *ana);
  EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_yaz"), 1u);
}

// The backend stores the change after the client gave up: reported as possibly saved, never as
// no connection; and once stored, another computer opens the keyring with the new password and
// with the recovery code alike.
TEST_F(YazmaTesti, IstemcidenSonraKaydedilenSifreDegisimiBelirsizBildirilir) {
  istek_sureleri_yaz({std::chrono::seconds(2), std::chrono::milliseconds(400),
                      std::chrono::seconds(2), std::chrono::seconds(2)});
  const int64_t surum = kayit().surum;
  // Stored 3 s after it came: well after the client gave up (0.4 s) and read back.
  sunucu.ariza_ekle("anahtarlik_yaz", Ariza::gecikme(std::chrono::seconds(3)));
  auto r = anahtarlik_sifresi_degistir(depo, "yeni şifre 456");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.hata(), SIFRE_BELIRSIZ_METNI);
  for (int i = 0; i < 1000 && kayit().surum == surum; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(kayit().surum, surum + 1);

  for (bool kurtarma : {false, true}) {
    SCOPED_TRACE(kurtarma ? "kurtarma kodu" : "yeni şifre");
    anahtarlik_durumu_sifirla();
    GeciciDepo baska(sahte_veri_koruma());
    ayar_yaz(*baska.depo, "hesap_jeton", jeton);
    std::optional<AnahtarlikIsiSonucu> sonuc;
    anahtarlik_ac_isi({"yeni şifre 456", kurtarma ? kod : "", baska.depo, false, kurtarma,
                       [&](AnahtarlikIsiSonucu s) { sonuc = std::move(s); }});
    ASSERT_TRUE(sonuc && *sonuc) << (sonuc ? sonuc->hata() : "");
    EXPECT_EQ(ana_anahtar_oku(*baska.depo), *ana);
  }
}

// The user signs out while a favourite's keyring read waits, and signs in as someone else whose
// keyring stands at the same version: the change is not sealed into the new account's keyring
// with the first account's key, and no request carries the new token.
TEST_F(YazmaTesti, OturumDegisinceFavoriOtekiHesabaYazilmaz) {
  const auto y = baska_hesap_kur("yasemin@ornek.com", "yasemin şifresi 1");
  const std::string& y_jeton = y->jeton;
  const std::string& y_hesap = y->hesap;
  SahteAnahtarlik y_once = *hesap_bul(sunucu.depo(), y_hesap)->anahtarlik;
  y_once.surum = kayit().surum;  // what a write for the first account would expect
  anahtarlik_koy(sunucu.depo(), y_hesap, y_once);
  sunucu.kayitlari_sil();

  sunucu.ariza_ekle("anahtarlik_al", Ariza::gecikme(std::chrono::milliseconds(1500)));
  std::thread favori([&] { (void)favori_degistir(depo, "ayse@x.com", true); });
  while (sunucu.istek_sayisi("anahtarlik_al") == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  oturumu_kapat(depo);
  ayar_yaz(depo, "hesap_jeton", y_jeton);
  ana_anahtar_yaz(depo, y->ana);
  favori.join();

  const SahteAnahtarlik y_sonra = *hesap_bul(sunucu.depo(), y_hesap)->anahtarlik;
  EXPECT_EQ(y_sonra.surum, y_once.surum);
  EXPECT_EQ(y_sonra.veri, y_once.veri);
  for (const IstekKaydi& k : sunucu.kayitlar()) EXPECT_NE(k.json.value("jeton", ""), y_jeton);
}
