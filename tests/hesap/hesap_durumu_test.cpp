// The account's status at start-up, sign-out and deletion against the fake server.
#include "hesap/hesap_durumu.h"

#include <thread>

#include "hesap/anahtarlik.h"
#include "hesap/hesap_test_ortak.h"

using nlohmann::json;

namespace {

class HesapDurumuTesti : public HesapTesti {
 protected:
  std::string jeton = oturum_ac();
  // Members initialise in declaration order, so this runs after oturum_ac has stored the token and
  // looks up the account the fake server ties to it.
  std::string hesap = *jeton_sahibi(sunucu.depo(), jeton);
  // The seeded e-mail, stale id, name and "anahtarlik_m" let each test tell which settings a
  // status change clears and which it keeps.
  HesapDurumuTesti() {
    ayar_yaz(depo, "hesap_eposta", "ali@ornek.com");
    ayar_yaz(depo, "hesap_kimlik", "eski-kimlik");
    ayar_yaz(depo, "ad", "Ali");
    ayar_yaz(depo, "anahtarlik_m", "x");
  }
  bool oturum_var() { return ayar_oku(depo, "hesap_jeton").has_value(); }
};

}  // namespace

// The base fixture stores no token, so the refresh job sends nothing but still sets OturumYok,
// closes rooms once and asks for at least one repaint.
TEST_F(HesapTesti, JetonsuzBaslangicIstekGondermez) {
  hesap_yenile_isi(g.depo);
  EXPECT_TRUE(sunucu.kayitlar().empty());
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::OturumYok);
  EXPECT_EQ(kancalar->oda_kapatma, 1);
  EXPECT_GE(kancalar->yenileme, 1);
}

// The stale "eski-kimlik" is replaced by the server's id for the token, and the status call goes
// out before the keyring read.
TEST_F(HesapDurumuTesti, BaslangicKimligiYenilerVeAnahtarligiDenetler) {
  hesap_yenile_isi(g.depo);
  EXPECT_EQ(ayar_metni_oku(depo, "hesap_kimlik"), hesap);
  EXPECT_EQ(sunucu.govdeler("durum").at(0), (json{{"islem", "durum"}, {"jeton", jeton}}));
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Kurulmamis);
  auto sira = sunucu.kayitlar();
  ASSERT_EQ(sira.size(), 2u);
  EXPECT_EQ(sira[0].hedef, "durum");
  EXPECT_EQ(sira[1].hedef, "anahtarlik_al");

  // An empty string, a null and a number are each unusable as an id: the stored "eski" is removed
  // instead of kept.
  for (json kimlik : {json(""), json(nullptr), json(5)}) {
    ayar_yaz(depo, "hesap_kimlik", "eski");
    sunucu.ariza_ekle("durum", Ariza::yanit(200, json{{"kimlik", kimlik}}));
    hesap_durumu_yenile(depo);
    EXPECT_FALSE(ayar_oku(depo, "hesap_kimlik")) << kimlik.dump();
  }
}

// A 401 at start clears only the session's settings, so the unrelated "ad" stays; no toast is
// shown and the keyring is never read.
TEST_F(HesapDurumuTesti, Baslangicta401OturumuSessizceKapatir) {
  sunucu.ariza_ekle("durum", Ariza::yanit(401));
  hesap_yenile_isi(g.depo);
  for (const char* a : {"hesap_jeton", "hesap_eposta", "hesap_kimlik", "anahtarlik_m"}) {
    EXPECT_FALSE(ayar_oku(depo, a)) << a;
  }
  EXPECT_EQ(ayar_metni_oku(depo, "ad"), "Ali");
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::OturumYok);
  EXPECT_TRUE(kancalar->durumlari_al().empty());
  EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_al"), 0u);
}

TEST_F(HesapDurumuTesti, CevrimdisiBaslangicHicbirSeyDegistirmez) {
  // Every failure below must leave the settings file byte for byte as it was and add no toast.
  std::string once = dosya_metni(g.ayar_dosyasi());
  for (Ariza a : {Ariza::yanit(500), Ariza::yanit(503), Ariza::json_olmayan(502)}) {
    sunucu.ariza_ekle("durum", a);
    hesap_durumu_yenile(depo);
  }
  // Points the layer at a loopback port where nothing listens, so the request fails before any
  // reply.
  OrtamDegiskeni kapali(TEST_SUNUCU_DEGISKENI, kapali_adres().c_str());
  hesap_durumu_yenile(depo);
  EXPECT_EQ(dosya_metni(g.ayar_dosyasi()), once);
  EXPECT_TRUE(kancalar->durumlari_al().empty());
}

// A late "durum" reply belongs to the token it was sent with: after a sign-out and a new
// sign-in meanwhile, neither its 401 nor its "kimlik" may touch the new session.
TEST_F(HesapDurumuTesti, GecYanitYeniOturumaDokunmaz) {
  // Both a late 401 and a late normal reply are tried; the 300 ms delay gives this thread time to
  // sign out and store a new token first.
  for (bool red : {true, false}) {
    std::string eski = ayar_metni_oku(depo, "hesap_jeton").value();
    sunucu.ariza_ekle("durum", red ? Ariza::gec_yanit(std::chrono::milliseconds(300), 401)
                                   : Ariza::gecikme(std::chrono::milliseconds(300)));
    std::thread denetim([&] { hesap_durumu_yenile(depo); });
    while (sunucu.istek_sayisi("durum") == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    oturumu_kapat(depo);
    std::string yeni = sunucu.hesap_ac("veli@ornek.com");
    ayar_yaz(depo, "hesap_jeton", yeni);
    ayar_yaz(depo, "hesap_kimlik", "yeni-kimlik");
    anahtarlik_durumu_yaz(AnahtarlikHali::Kilitli);
    denetim.join();
    EXPECT_EQ(ayar_metni_oku(depo, "hesap_jeton"), yeni);
    EXPECT_EQ(ayar_metni_oku(depo, "hesap_kimlik"), "yeni-kimlik");
    EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Kilitli);
    EXPECT_NE(eski, yeni);
    // Clearing the records resets istek_sayisi("durum") to zero, so the next round waits again.
    sunucu.kayitlari_sil();
  }
}

// With no server, the sign-out still clears the local session at once; the later notice fails, and
// the token stays valid at the server.
TEST_F(HesapDurumuTesti, CevrimdisiOturumKapatmaHemenOlur) {
  OrtamDegiskeni kapali(TEST_SUNUCU_DEGISKENI, kapali_adres().c_str());
  anahtarlik_durumu_yaz(AnahtarlikHali::Acik);
  oturumu_kapat(depo);
  for (const char* a : {"hesap_jeton", "hesap_eposta", "hesap_kimlik", "anahtarlik_m"}) {
    EXPECT_FALSE(ayar_oku(depo, a)) << a;
  }
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::OturumYok);
  cikis_bildir_isi(jeton);  // fails unnoticed
  EXPECT_TRUE(jeton_sahibi(sunucu.depo(), jeton).has_value());
}

// The notice posts the token, and afterwards the server maps it to no account.
TEST_F(HesapDurumuTesti, CikisBildirimiJetonuSunucudaBitirir) {
  cikis_bildir_isi(jeton);
  EXPECT_EQ(sunucu.govdeler("cikis").at(0), (json{{"islem", "cikis"}, {"jeton", jeton}}));
  EXPECT_FALSE(jeton_sahibi(sunucu.depo(), jeton).has_value());
}

// Each failing reply is paired with its toast; only 401 counts as the session ended. A 500 toast
// shows the status, not the body's "hata" text.
TEST_F(HesapDurumuTesti, HesapSilme) {
  struct Durum {
    std::optional<Ariza> ariza;
    const char* toast;
    bool cikildi;
  } durumlar[] = {
      {Ariza::yanit(503), "Google ile giriş şu an kapalı", false},
      {Ariza::yanit(500, json{{"hata", "gizli ayrıntı"}}), "Sunucu hatası (500)", false},
      {Ariza::yanit(429), "Çok fazla deneme, biraz sonra yeniden deneyin", false},
      {Ariza::yanit(401), "Hesap silindi", true},
  };
  for (Durum& d : durumlar) {
    // Stored again each round because the 401 case removes the token.
    ayar_yaz(depo, "hesap_jeton", jeton);
    sunucu.ariza_ekle("sil", *d.ariza);
    hesap_sil_isi(g.depo);
    EXPECT_EQ(kancalar->durumlari_al().back(), d.toast);
    EXPECT_EQ(!oturum_var(), d.cikildi) << d.toast;
  }
  // With no fault queued, the account is deleted at the server and the request body holds only
  // "islem" and "jeton".
  ayar_yaz(depo, "hesap_jeton", jeton);
  hesap_sil_isi(g.depo);
  EXPECT_EQ(kancalar->durumlari_al().back(), "Hesap silindi");
  EXPECT_FALSE(oturum_var());
  EXPECT_FALSE(hesap_bul(sunucu.depo(), hesap).has_value());
  EXPECT_EQ(sunucu.govdeler("sil").back(), (json{{"islem", "sil"}, {"jeton", jeton}}));

  size_t istek = sunucu.kayitlar().size();
  hesap_sil_isi(g.depo);  // no token: only the toast
  EXPECT_EQ(kancalar->durumlari_al().back(), "Hesap silindi");
  EXPECT_EQ(sunucu.kayitlar().size(), istek);

  // Unreachable server: the toast starts with "Sunucuya ulaşılamadı (" and the session is kept.
  OrtamDegiskeni kapali(TEST_SUNUCU_DEGISKENI, kapali_adres().c_str());
  ayar_yaz(depo, "hesap_jeton", jeton);
  hesap_sil_isi(g.depo);
  EXPECT_TRUE(kancalar->durumlari_al().back().starts_with("Sunucuya ulaşılamadı ("));
  EXPECT_TRUE(oturum_var());
}
