// The incoming invitation card drawn headless: its sentence, which buttons it offers, and what
// accepting and the card's jobs do to the notes index, the invitation list and the toast. The
// store is signed out, so the "davet_sil" of an acceptance fails at once without a request; the
// fake server holds its replies where a frame must not wait for them.
#include "liste/davet_karti.h"

#include <gtest/gtest.h>

#include <chrono>

#include "arayuz/durum_mesaji.h"
#include "depo/gecici_depo.h"
#include "depo/not_listesi.h"
#include "hesap/anahtarlik.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/hesap_test_ortak.h"
#include "pencereler/diyalog_surucusu.h"

namespace {

const std::string ODA = "AbCdEfGhIjKlMnOpQrSt";
const std::string ANAHTAR = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8";

GelenDavet ornek_davet() {
  return GelenDavet{"d1", "Ali@Ornek.COM", "Ali Veli", ODA, ANAHTAR, "Proje \"taslak\" %s", "KARELI"};
}

struct KartSurucusu : DiyalogSurucusu {
  GeciciDepo gecici;
  ListeDurumu liste;
  Komutlar komutlar;
  GelenDavet davet = ornek_davet();
  std::vector<std::string> favoriler;

  KartSurucusu() {
    anahtarlik_durumu_sifirla();
    {
      std::lock_guard k(durum_mesaji().kilit);
      durum_mesaji().deger.reset();
    }
    liste.liste_anahtari = 7;
    ciz = [this] {
      komutlar.clear();
      icerik_ciz(700, [&] {
        davet_islerini_al(liste, komutlar);
        davet_karti_cercevesi_ciz(davet, gecici.depo, liste, komutlar, favoriler);
      });
    };
  }
  ~KartSurucusu() { anahtarlik_durumu_sifirla(); }

  // Frames until the card's jobs have ended (a guard of 30 s for a loaded machine).
  void islerin_bitmesini_bekle() {
    using Saat = std::chrono::steady_clock;
    const auto son = Saat::now() + std::chrono::seconds(30);
    while (!liste.davet_isleri.empty() && Saat::now() < son) kare();
    EXPECT_TRUE(liste.davet_isleri.empty()) << "the card's job did not end";
  }

  // The invitation list holds `davet` twice (the same id) and one other invitation, to another
  // note (accepting one invitation takes every invitation to its room).
  void davetleri_koy() {
    GelenDavet baska = davet;
    baska.id = "d2";
    baska.oda = "ZyXwVuTsRqPoNmLkJiHg";
    std::lock_guard k(anahtarlik_durumu().kilit);
    anahtarlik_durumu().davetler = {davet, baska, davet};
  }
  std::vector<std::string> davet_kimlikleri() {
    std::lock_guard k(anahtarlik_durumu().kilit);
    std::vector<std::string> v;
    for (const GelenDavet& d : anahtarlik_durumu().davetler) v.push_back(d.id);
    return v;
  }
  uint64_t esitleme_sayaci() {
    std::lock_guard k(anahtarlik_durumu().kilit);
    return anahtarlik_durumu().esitleme_sayaci;
  }
  // The id the frame's single NotAc carries; empty when the frame pushed no such command.
  std::string acilan_not() const {
    if (komutlar.size() != 1) return "";
    const auto* k = std::get_if<komut::NotAc>(&komutlar[0]);
    return k ? k->not_kimligi : "";
  }
};

std::optional<std::string> durum_metni() {
  std::lock_guard k(durum_mesaji().kilit);
  if (!durum_mesaji().deger) return std::nullopt;
  return durum_mesaji().deger->metin;
}

}  // namespace

TEST(DavetKarti, CumleAdVeyaEpostaylaBaslikTirnakIcinde) {
  GelenDavet d = ornek_davet();
  EXPECT_EQ(davet_cumlesi(d),
            "Ali Veli (Ali@Ornek.COM) sizi \"Proje \"taslak\" %s\" notuna davet etti.");
  d.ad = "  Ali  ";
  EXPECT_EQ(davet_cumlesi(d).rfind("  Ali   (", 0), 0u) << "the name is shown untrimmed";
  d.ad = " \t ";
  EXPECT_EQ(davet_cumlesi(d).rfind("Ali@Ornek.COM (Ali@Ornek.COM) sizi", 0), 0u);
  d.ad = "";
  EXPECT_EQ(davet_cumlesi(d).rfind("Ali@Ornek.COM (Ali@Ornek.COM) sizi", 0), 0u);
}

TEST(DavetKarti, CumleDuzMetinOlarakVeUcDugme) {
  KartSurucusu s;
  s.davet.ad = "   ";
  s.kareler(2);
  EXPECT_TRUE(s.gosterildi("Ali@Ornek.COM (Ali@Ornek.COM) sizi \"Proje \"taslak\" %s\" notuna "
                           "davet etti."))
      << s.metin;
  EXPECT_TRUE(s.var_mi("Kabul et ve aç"));
  EXPECT_TRUE(s.var_mi("Reddet"));
  EXPECT_TRUE(s.var_mi("☆ Arkadaş ekle"));
}

TEST(DavetKarti, FavoriOlanGondericiyeArkadasEkleYok) {
  KartSurucusu s;
  s.favoriler = {"a@b.c", "ali@ornek.com"};
  s.kareler(2);
  EXPECT_FALSE(s.var_mi("☆ Arkadaş ekle")) << "Ali@Ornek.COM is a favourite in lower case";
  EXPECT_TRUE(s.var_mi("Reddet"));
  s.favoriler = {"Ali@Ornek.COM"};  // favourites are held lower-cased; this is another entry
  s.kareler(2);
  EXPECT_TRUE(s.var_mi("☆ Arkadaş ekle"));
}

TEST(DavetKarti, KabulVarOlanOdayiAcarYeniNotYapmaz) {
  KartSurucusu s;
  const NotKaydi var_olan =
      not_olustur(*s.gecici.depo, "Eski başlık", NotOdasi{ODA, "başka anahtar"});
  s.davetleri_koy();
  s.kareler(2);
  s.tikla("Kabul et ve aç");
  s.islerin_bitmesini_bekle();
  EXPECT_EQ(s.acilan_not(), var_olan.kimlik);
  const std::vector<NotKaydi> notlar = not_listesi_yukle(*s.gecici.depo);
  ASSERT_EQ(notlar.size(), 1u);
  EXPECT_EQ(notlar[0].baslik, "Eski başlık");
  EXPECT_EQ(notlar[0].oda_anahtari, "başka anahtar");
}

TEST(DavetKarti, KabulListeyiYenilerKartiKaldirirNotuAcar) {
  KartSurucusu s;
  s.davetleri_koy();
  s.kareler(2);
  s.tikla("Kabul et ve aç");
  s.islerin_bitmesini_bekle();
  const std::string kimlik = s.acilan_not();
  ASSERT_FALSE(kimlik.empty());
  EXPECT_EQ(s.liste.liste_nesli, 1u);
  EXPECT_FALSE(s.liste.liste_anahtari);
  EXPECT_EQ(s.davet_kimlikleri(), std::vector<std::string>{"d2"}) << "both entries of d1 went";
  EXPECT_EQ(s.esitleme_sayaci(), 1u);
  const auto k = not_kaydi_bul(*s.gecici.depo, kimlik);
  ASSERT_TRUE(k);
  EXPECT_EQ(k->oda, ODA);
  EXPECT_EQ(k->oda_anahtari, ANAHTAR);
  EXPECT_EQ(k->baslik, "Proje \"taslak\" %s");
  EXPECT_FALSE(k->oda_sahibi);
}

TEST(DavetKarti, IslerOturumVeAnahtarlikYokkenHataGosterirKartKalir) {
  KartSurucusu s;
  s.davetleri_koy();
  auto yuva = sonuc_yuvasi_olustur<DavetIsiSonucu>();
  davet_sil_isi(s.gecici.depo, s.davet, yuva);
  const auto sonuc = is_sonucu_al(*yuva);
  ASSERT_TRUE(sonuc);
  EXPECT_EQ(sonuc->hata, "Google hesabıyla oturum açın");
  EXPECT_FALSE(sonuc->acilacak_not);
  EXPECT_EQ(s.davet_kimlikleri(), (std::vector<std::string>{"d1", "d2", "d1"}));

  arkadas_ekle_isi(s.gecici.depo, "ali@ornek.com");
  EXPECT_EQ(durum_metni(), "Favoriler için eşitlemeyi açın");
}

// With the keyring open on this computer, "☆ Arkadaş ekle" makes the sender a favourite: the
// favourites read back from the keyring it wrote hold the address, the toast says so, and the
// next frame, drawn from the refreshed favourites, offers the button no more.
TEST(DavetKarti, ArkadasEkleAcikAnahtarliktaFavoriYaparDugmeGider) {
  SahteSunucu sunucu;
  OrtamDegiskeni adres{TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str()};
  KartSurucusu s;
  GeciciDepo acik(sahte_veri_koruma());
  ayar_yaz(*acik.depo, "hesap_jeton", sunucu.hesap_ac("bora@ornek.com", "Bora"));
  auto kod = anahtarlik_kur(*acik.depo, "bora şifresi 1");
  ASSERT_TRUE(kod) << kod.hata();
  ASSERT_TRUE(anahtarlik_acik_mi());

  arkadas_ekle_isi(acik.depo, "ali@ornek.com");
  EXPECT_EQ(durum_metni(), "ali@ornek.com arkadaşlarınıza eklendi");
  {
    std::lock_guard k(anahtarlik_durumu().kilit);
    s.favoriler = anahtarlik_durumu().favoriler;
  }
  EXPECT_EQ(s.favoriler, std::vector<std::string>{"ali@ornek.com"});
  s.kareler(2);
  EXPECT_FALSE(s.var_mi("☆ Arkadaş ekle"));
}

// A server that holds its "davet_sil" reply for 1.5 s: the frames go on meanwhile (none waits for
// the request), the button pressed reads "Bekleyin…" with both buttons disabled, and the note
// opens in the frame that takes the result. A rejection the server refuses says what failed.
TEST(DavetKarti, KabulVeRetIstegiKareyiBeklemez) {
  SahteSunucu sunucu;
  OrtamDegiskeni adres{TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str()};
  KartSurucusu s;
  ayar_yaz(*s.gecici.depo, "hesap_jeton", sunucu.hesap_ac("bora@ornek.com", "Bora"));
  ayar_yaz(*s.gecici.depo, "hesap_eposta", "bora@ornek.com");
  s.davetleri_koy();
  s.kareler(2);

  // The reply is held at the server's gate while the frames run: they return, and the request
  // is still waiting there when they have (a frame that waited for it would never return, and
  // the gate would be found empty).
  sunucu.ariza_ekle("davet_sil", Ariza::kapida());
  s.tikla("Kabul et ve aç");
  s.kare();
  ASSERT_TRUE(sunucu.kapidakileri_bekle(1)) << "the request went out from the frame's job";
  ASSERT_TRUE(s.var_mi("Bekleyin…"));
  EXPECT_FALSE(s.bul("Bekleyin…")->etkin);
  EXPECT_FALSE(s.bul("Reddet")->etkin);
  s.kare();
  EXPECT_TRUE(s.acilan_not().empty());
  sunucu.kapiyi_ac();
  s.islerin_bitmesini_bekle();
  EXPECT_FALSE(s.acilan_not().empty()) << "the note opens once the reply has come";
  EXPECT_EQ(s.liste.liste_nesli, 1u);

  s.davet.id = "d2";
  s.kareler(2);
  sunucu.ariza_ekle("davet_sil", Ariza::kapida(Ariza::yanit(500)));
  s.tikla("Reddet");
  s.kare();
  ASSERT_TRUE(sunucu.kapidakileri_bekle(1));
  ASSERT_TRUE(s.var_mi("Bekleyin…"));
  EXPECT_FALSE(s.var_mi("Reddet")) << "the waiting word is on the button pressed";
  ASSERT_TRUE(s.var_mi("Kabul et ve aç"));
  EXPECT_FALSE(s.bul("Kabul et ve aç")->etkin);
  EXPECT_FALSE(s.bul("Bekleyin…")->etkin);
  sunucu.kapiyi_ac();
  s.islerin_bitmesini_bekle();
  const std::optional<std::string> t = durum_metni();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->rfind("Davet reddedilemedi: ", 0), 0u) << *t;
  EXPECT_EQ(s.davet_kimlikleri(), std::vector<std::string>{"d2"}) << "the card stays";
}
