// A keyring set-up whose write landed while its reply never came (the program was killed): kept
// in the data folder for its account, finished when that account is signed in again, in any
// session, never handed to another account, and never finished for an account that has ended.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <thread>

#include "hesap/anahtarlik_test_ortak.h"
#include "hesap/hesap_api.h"
#include "hesap/hesap_durumu.h"
#include "hesap/kalan_sirlar.h"
#include "hesap/kurulacak_anahtarlik.h"
#include "model/taban64.h"

using nlohmann::json;

namespace {

class KesilenKurulum : public AnahtarlikTesti {
 protected:
  KesilenKurulum() { giris_kaydet(depo, jeton); }

  // The settings a sign-in of `oturum` leaves: its token, e-mail and account id.
  void giris_kaydet(Depo& d, const std::string& oturum) {
    const std::string kimlik = *jeton_sahibi(sunucu.depo(), oturum);
    ayar_yaz(d, "hesap_jeton", oturum);
    ayar_yaz(d, "hesap_eposta", hesap_bul(sunucu.depo(), kimlik)->eposta);
    ayar_yaz(d, "hesap_kimlik", kimlik);
  }

  // "ayarlar.json" of a program killed while its set-up's write waited: the server stored the
  // keyring, its reply never came.
  std::string kesilen_kurulumun_ayarlari() {
    sunucu.ariza_ekle("anahtarlik_yaz", Ariza::yaniti_yut());
    std::thread calisma([&] { (void)anahtarlik_kur(depo, "şifrem 1234"); });
    bool geldi = false;
    for (int i = 0; i < 1000 && !geldi; ++i) {
      geldi = hesap_bul(sunucu.depo(), hesap)->anahtarlik.has_value();
      if (!geldi) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(geldi);
    std::string ayarlar = dosya_metni(g.ayar_dosyasi());
    calisma.join();
    anahtarlik_durumu_sifirla();
    (void)gosterilecek_kurtarma_kodu_al();
    sunucu.kayitlari_sil();
    return ayarlar;
  }

  // The next start's data folder, with the settings the killed program left.
  std::unique_ptr<GeciciDepo> sonraki_klasor(const std::string& ayarlar) {
    auto s = std::make_unique<GeciciDepo>(sahte_veri_koruma());
    std::ofstream(s->ayar_dosyasi()) << ayarlar;
    s->depo = depo_ac(s->taban, sahte_veri_koruma());
    return s;
  }

  // The code shown opens the server's keyring to the master key kept here.
  void kod_anahtari_acar(Depo& d, const std::optional<std::string>& kod) {
    ASSERT_TRUE(kod) << "the recovery code is shown";
    const auto kodla = kasayi_ac(kasa(), kurtarma_kodu_temizle(*kod), "ktuz", "kyin", "km");
    ASSERT_TRUE(kodla);
    EXPECT_EQ(ana_anahtar_oku(d), *kodla);
    EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Acik);
  }

  // What a sign-out has to show of the set-ups kept for the account signed in: one code, the
  // one that guards the keyring on the server. Its master key, or none.
  std::optional<Anahtar> tek_kod_okundu(const CikisKurulumlari& okunan) {
    EXPECT_EQ(okunan.kodlar.size(), 1u);
    EXPECT_FALSE(okunan.okunamadi);
    if (okunan.kodlar.size() != 1) return std::nullopt;
    auto kodla = kasayi_ac(kasa(), kurtarma_kodu_temizle(okunan.kodlar[0]), "ktuz", "kyin", "km");
    EXPECT_TRUE(kodla) << "the code shown guards the keyring on the server";
    return kodla ? std::optional<Anahtar>(*kodla) : std::nullopt;
  }

  // The protected texts of the entries that "kurulacak_anahtarlik" holds in `ayarlar`.
  static std::vector<std::string> girdi_bloblari(const std::string& ayarlar) {
    std::vector<std::string> bloblar;
    const json a = json::parse(ayarlar);
    for (const json& g : a.value(KURULACAK_ANAHTARLIK_AYARI, json::array())) {
      if (g.is_object() && g.contains("b")) bloblar.push_back(g["b"].get<std::string>());
    }
    return bloblar;
  }

  // Nothing in the data folder of `s` opens to anything, no file there holds any of `sirlar`,
  // and a start right after (the program killed) finds no set-up for the account.
  void hicbir_sir_kalmadi(const GeciciDepo& s, const std::vector<std::string>& sirlar) {
    EXPECT_EQ(acilan_ayarlar(s.taban, sahte_veri_koruma()), std::vector<std::string>{});
    for (const std::string& sir : sirlar) {
      EXPECT_EQ(gecen_dosyalar(s.taban, sir), std::vector<std::string>{}) << sir;
    }
    auto sonraki = depo_ac(s.taban, sahte_veri_koruma());
    EXPECT_FALSE(ayar_oku(*sonraki, KURULACAK_ANAHTARLIK_AYARI));
    const HesapKimligi ali{jeton, hesap, "ali@ornek.com"};
    EXPECT_EQ(kurulacak_anahtarligi_oku(*sonraki, ali).durum, KurulacakAnahtarlik::Durum::Yok);
  }
};

}  // namespace

// The session of the killed set-up ends before the next start, in either way a session ends. The
// set-up is the account's: it is finished when the account is signed in again with a new token.
TEST_F(KesilenKurulum, HesabinYeniOturumundaBiter) {
  const std::string ayarlar = kesilen_kurulumun_ayarlari();
  for (const bool sunucu_bitirdi : {true, false}) {
    SCOPED_TRACE(sunucu_bitirdi ? "the server ended the session: 401 at start, then signed in"
                                : "signed out and in again before the start");
    anahtarlik_durumu_sifirla();
    auto s = sonraki_klasor(ayarlar);
    const std::string yeni_jeton = sunucu.hesap_ac("ali@ornek.com");
    if (sunucu_bitirdi) {
      ASSERT_TRUE(hesap_api_jetonsuz_cagir(json{{"islem", "cikis"}, {"jeton", jeton}}));
      hesap_yenile_isi(s->depo);
      EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::OturumYok);
      EXPECT_FALSE(gosterilecek_kurtarma_kodu_al());
      EXPECT_TRUE(ayar_oku(*s->depo, KURULACAK_ANAHTARLIK_AYARI)) << "kept for the account";
      giris_kaydet(*s->depo, yeni_jeton);
      anahtarlik_denetle(*s->depo);  // as the sign-in job does
    } else {
      giris_kaydet(*s->depo, yeni_jeton);
      hesap_yenile_isi(s->depo);
    }
    kod_anahtari_acar(*s->depo, gosterilecek_kurtarma_kodu_al());
    EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_yaz"), 0u);
    kurulacak_anahtarligi_birak(*s->depo);
    EXPECT_FALSE(ayar_oku(*s->depo, KURULACAK_ANAHTARLIK_AYARI));
  }
}

// Another account signs in on this computer before the next start and sets up its own keyring:
// it never gets the first account's set-up, and that set-up survives until its account is back.
TEST_F(KesilenKurulum, BaskaHesabaVerilmezOnunIcinKalir) {
  auto s = sonraki_klasor(kesilen_kurulumun_ayarlari());
  const std::string veli = sunucu.hesap_ac("veli@ornek.com", "Veli");
  giris_kaydet(*s->depo, veli);
  hesap_yenile_isi(s->depo);
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Kurulmamis);
  EXPECT_FALSE(gosterilecek_kurtarma_kodu_al());
  EXPECT_FALSE(ana_anahtar_oku(*s->depo));
  auto veli_kodu = anahtarlik_kur(*s->depo, "veli şifresi 1");
  ASSERT_TRUE(veli_kodu) << veli_kodu.hata();
  kurulacak_anahtarligi_birak(*s->depo);  // Veli's "Kaydettim"
  ASSERT_TRUE(ayar_oku(*s->depo, KURULACAK_ANAHTARLIK_AYARI)) << "Ali's set-up stays";

  oturumu_kapat(*s->depo);
  giris_kaydet(*s->depo, sunucu.hesap_ac("ali@ornek.com"));
  anahtarlik_denetle(*s->depo);
  kod_anahtari_acar(*s->depo, gosterilecek_kurtarma_kodu_al());
}

// The server does not answer the kept set-up's read-back at start: the same run tries it again
// once the server answers, whether or not the keyring check got its own answer meanwhile.
TEST_F(KesilenKurulum, SunucuYanitlayincaAyniCalismadaBiter) {
  const std::string ayarlar = kesilen_kurulumun_ayarlari();
  for (const int kesik : {1, 2}) {
    SCOPED_TRACE(kesik == 1 ? "only the read-back cut" : "the check's read cut too");
    anahtarlik_durumu_sifirla();
    auto s = sonraki_klasor(ayarlar);
    sunucu.ariza_ekle("anahtarlik_al", Ariza::kesik(), kesik);
    hesap_yenile_isi(s->depo);
    EXPECT_NE(anahtarlik_hali_oku(), AnahtarlikHali::Acik);
    EXPECT_FALSE(gosterilecek_kurtarma_kodu_al());
    EXPECT_TRUE(anahtarlik_denetimi_gerekli_mi(*s->depo));
    anahtarlik_denetle(*s->depo);  // the frame loop's repeated check
    kod_anahtari_acar(*s->depo, gosterilecek_kurtarma_kodu_al());
    EXPECT_FALSE(anahtarlik_denetimi_gerekli_mi(*s->depo));
  }
}

// The start-up finish waits for the public key's publication; meanwhile the user signs out (and
// perhaps another account signs in and opens its keyring here), or the server ends the session.
// The finish stores nothing and shows nothing. The user's sign-out shows the code itself, then
// leaves nothing of the set-up; a session the server ended keeps it for its account, which
// finishes it when it is signed in again.
TEST_F(KesilenKurulum, BitirilirkenHesapBitincePayiYok) {
  const std::string ayarlar = kesilen_kurulumun_ayarlari();
  auto veli = baska_hesap_kur("veli@ornek.com", "veli şifresi 1");
  enum class Son { Cikis, CikistanSonraBaskasi, SunucuBitirdi };  // the last ends `jeton`
  for (const Son son : {Son::Cikis, Son::CikistanSonraBaskasi, Son::SunucuBitirdi}) {
    SCOPED_TRACE(son == Son::Cikis                 ? "signed out"
                 : son == Son::CikistanSonraBaskasi ? "signed out, another account opened"
                                                    : "the server ended the session");
    anahtarlik_durumu_sifirla();
    sunucu.kayitlari_sil();
    auto s = sonraki_klasor(ayarlar);
    sunucu.ariza_ekle("acik_yaz", Ariza::kapida());
    std::thread baslangic([&] { hesap_yenile_isi(s->depo); });
    EXPECT_TRUE(sunucu.kapidakileri_bekle(1));
    if (son == Son::SunucuBitirdi) {
      ASSERT_TRUE(hesap_api_jetonsuz_cagir(json{{"islem", "cikis"}, {"jeton", jeton}}));
      hesap_durumu_yenile(*s->depo);
      EXPECT_FALSE(ayar_oku(*s->depo, "hesap_jeton"));
    } else {
      const CikisKurulumlari okunan = cikis_kurulumlarini_oku(*s->depo);
      (void)tek_kod_okundu(okunan);
      EXPECT_EQ(oturumu_kapat(*s->depo, okunan), CikisSonucu::Kapandi);
    }
    if (son == Son::CikistanSonraBaskasi) {
      giris_kaydet(*s->depo, veli->jeton);
      ASSERT_TRUE(ana_anahtar_yaz(*s->depo, veli->ana));
      anahtarlik_durumu_yaz(AnahtarlikHali::Acik);
    }
    sunucu.kapiyi_ac();
    baslangic.join();

    EXPECT_FALSE(gosterilecek_kurtarma_kodu_al());
    if (son == Son::CikistanSonraBaskasi) {
      EXPECT_EQ(ana_anahtar_oku(*s->depo), veli->ana) << "Veli's key stays";
    } else {
      EXPECT_FALSE(ayar_oku(*s->depo, "anahtarlik_m"));
      EXPECT_EQ(dosya_metni(s->ayar_dosyasi()).find("anahtarlik_m"), std::string::npos);
      EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::OturumYok);
    }
    EXPECT_EQ(ayar_oku(*s->depo, KURULACAK_ANAHTARLIK_AYARI).has_value(),
              son == Son::SunucuBitirdi);

    (void)oturumu_kapat(*s->depo);
    giris_kaydet(*s->depo, sunucu.hesap_ac("ali@ornek.com"));
    anahtarlik_denetle(*s->depo);
    if (son == Son::SunucuBitirdi) {
      kod_anahtari_acar(*s->depo, gosterilecek_kurtarma_kodu_al());
    } else {
      EXPECT_FALSE(gosterilecek_kurtarma_kodu_al());
      EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Kilitli) << "it opens with its password";
    }
  }
}

// Killed while the set-up's write waited, started again with the server out of reach, and then
// the user signs out. The set-up's code has never been seen: the sign-out does nothing until it
// has been read for the window, then leaves nothing here that opens to the account's master key,
// recovery code or token, durably (a start right after finds nothing either).
TEST_F(KesilenKurulum, CikistaKoduGosterilirSirKalmaz) {
  const std::string ayarlar = kesilen_kurulumun_ayarlari();
  auto s = sonraki_klasor(ayarlar);
  {
    OrtamDegiskeni kapali(TEST_SUNUCU_DEGISKENI, kapali_adres().c_str());
    hesap_yenile_isi(s->depo);
  }
  EXPECT_EQ(oturumu_kapat(*s->depo), CikisSonucu::KodVar);
  EXPECT_EQ(ayar_metni_oku(*s->depo, "hesap_jeton"), jeton) << "nothing done before the code";
  const CikisKurulumlari okunan = cikis_kurulumlarini_oku(*s->depo);
  const std::optional<Anahtar> kurulumun_anahtari = tek_kod_okundu(okunan);
  ASSERT_TRUE(kurulumun_anahtari);
  EXPECT_TRUE(ayar_oku(*s->depo, KURULACAK_ANAHTARLIK_AYARI)) << "kept while the code is shown";

  std::error_code yazma;
  ASSERT_EQ(oturumu_kapat(*s->depo, okunan, &yazma), CikisSonucu::Kapandi);
  EXPECT_FALSE(yazma);
  std::vector<std::string> sirlar = girdi_bloblari(ayarlar);
  ASSERT_EQ(sirlar.size(), 1u);
  sirlar.insert(sirlar.end(), {okunan.kodlar[0], kurtarma_kodu_temizle(okunan.kodlar[0]), jeton,
                               taban64_yaz(*kurulumun_anahtari)});
  hicbir_sir_kalmadi(*s, sirlar);
}

// Only the user's own sign-out drops what is kept for its account: an entry of another account
// stays, and a session the server ended keeps its set-up for the account's next sign-in. An
// entry of the account that no longer opens guards nothing, and goes unshown.
TEST_F(KesilenKurulum, CikisYalnizKendiKurulumunuBirakir) {
  const std::string ayarlar = kesilen_kurulumun_ayarlari();
  const HesapKimligi ali{jeton, hesap, "ali@ornek.com"};
  const HesapKimligi veli{"veli jetonu", "veli-kimlik", "veli@ornek.com"};
  const std::string acilmaz = taban64_yaz(Baytlar{1, 2, 3});
  for (const bool sunucu_bitirdi : {false, true}) {
    SCOPED_TRACE(sunucu_bitirdi ? "the server ended the session" : "the user signed out");
    anahtarlik_durumu_sifirla();
    auto s = sonraki_klasor(ayarlar);
    ASSERT_FALSE(kurulacak_anahtarligi_sakla(*s->depo, veli, *kasa_olustur("veli şifresi 1"))
                     .blob.empty());
    ASSERT_FALSE(ayar_degistir(*s->depo, KURULACAK_ANAHTARLIK_AYARI, [&](json& d) {
      d.push_back(json{{"b", acilmaz}, {"h", hesap}});
    }));
    if (sunucu_bitirdi) {
      ASSERT_TRUE(hesap_api_jetonsuz_cagir(json{{"islem", "cikis"}, {"jeton", jeton}}));
      hesap_yenile_isi(s->depo);
      EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::OturumYok);
    } else {
      const CikisKurulumlari okunan = cikis_kurulumlarini_oku(*s->depo);
      (void)tek_kod_okundu(okunan);
      ASSERT_EQ(oturumu_kapat(*s->depo, okunan), CikisSonucu::Kapandi);
      EXPECT_EQ(dosya_metni(s->ayar_dosyasi()).find(acilmaz), std::string::npos);
    }
    EXPECT_EQ(kurulacak_anahtarligi_oku(*s->depo, ali).durum,
              sunucu_bitirdi ? KurulacakAnahtarlik::Durum::Var : KurulacakAnahtarlik::Durum::Yok);
    EXPECT_EQ(kurulacak_anahtarligi_oku(*s->depo, veli).durum, KurulacakAnahtarlik::Durum::Var);
  }
}

// A set-up whose outcome stayed unknown keeps its vault in memory too, for the account's next
// attempt. The user's sign-out shows its code once more and forgets that copy as well: the
// account's next set-up here makes a keyring of its own, and nothing of the old one is sent again.
TEST_F(KesilenKurulum, CikisBellektekiKurulumuDaUnutur) {
  sunucu.ariza_ekle("anahtarlik_yaz", Ariza::yanit(500));
  std::string belirsiz;
  ASSERT_EQ(anahtarlik_kur(depo, "şifrem 1234", &belirsiz).hata(), KURULUM_BELIRSIZ_METNI);
  ASSERT_FALSE(belirsiz.empty());

  const CikisKurulumlari okunan = cikis_kurulumlarini_oku(depo);
  EXPECT_EQ(okunan.kodlar, std::vector<std::string>{belirsiz});
  ASSERT_EQ(oturumu_kapat(depo, okunan), CikisSonucu::Kapandi);

  giris_kaydet(depo, jeton);
  auto yeni = anahtarlik_kur(depo, "başka şifre 99");
  ASSERT_TRUE(yeni) << yeni.hata();
  EXPECT_NE(*yeni, belirsiz);
}

// A key store that cannot be asked now: the sign-out cannot show the account's code, and says so
// (the window then asks before it goes on). Confirmed, the entry goes all the same, since its
// labels tell that it is the account's; one that names no account stays, as whose it is cannot be
// told now.
TEST_F(KesilenKurulum, OkunamayanKodSoylenirGirdisiGider) {
  auto cevapsiz = std::make_shared<std::atomic<bool>>(false);
  GeciciDepo s(VeriKoruma{sahte_veri_koruma().koru,
                          [cevapsiz](std::span<const uint8_t> b) -> std::optional<Baytlar> {
                            if (*cevapsiz) return Baytlar{};
                            return sahte_veri_koruma().coz(b);
                          }});
  giris_kaydet(*s.depo, jeton);
  const HesapKimligi ali = *kayitli_oturum(*s.depo);
  const HesapKimligi adsiz{"ad ve kimlik bilmeyen oturum", std::nullopt, std::nullopt};
  const YeniKasa yeni = *kasa_olustur("şifrem 1234");
  ASSERT_FALSE(kurulacak_anahtarligi_sakla(*s.depo, ali, yeni).blob.empty());
  ASSERT_FALSE(kurulacak_anahtarligi_sakla(*s.depo, adsiz, yeni).blob.empty());
  *cevapsiz = true;

  EXPECT_EQ(oturumu_kapat(*s.depo), CikisSonucu::KodVar);
  const CikisKurulumlari okunan = cikis_kurulumlarini_oku(*s.depo);
  EXPECT_TRUE(okunan.kodlar.empty());
  EXPECT_TRUE(okunan.okunamadi);
  EXPECT_TRUE(okunan.gosterilecek_var_mi());
  ASSERT_EQ(oturumu_kapat(*s.depo, okunan), CikisSonucu::Kapandi);
  *cevapsiz = false;
  EXPECT_EQ(kurulacak_anahtarligi_oku(*s.depo, ali).durum, KurulacakAnahtarlik::Durum::Yok);
  EXPECT_EQ(kurulacak_anahtarligi_oku(*s.depo, adsiz).durum, KurulacakAnahtarlik::Durum::Var);
}

// The account deleted at the server: its kept set-up guards nothing any more and goes, unshown,
// with the sign-out. A deletion answered with 401 only found the session ended: the set-up stays
// for the account, as after any session the server ended.
TEST_F(KesilenKurulum, SilinenHesabinKurulumuGider) {
  for (const bool reddedildi : {true, false}) {
    SCOPED_TRACE(reddedildi ? "401" : "deleted");
    giris_kaydet(depo, jeton);
    const HesapKimligi ali = *kayitli_oturum(depo);
    ASSERT_FALSE(kurulacak_anahtarligi_sakla(depo, ali, *kasa_olustur("şifrem 1234")).blob.empty());
    if (reddedildi) sunucu.ariza_ekle("sil", Ariza::yanit(401));
    hesap_sil_isi(g.depo);
    EXPECT_EQ(kancalar->durumlari_al().back(), HESAP_SILINDI_METNI);
    EXPECT_FALSE(ayar_oku(depo, "hesap_jeton"));
    EXPECT_EQ(kurulacak_anahtarligi_oku(depo, ali).durum,
              reddedildi ? KurulacakAnahtarlik::Durum::Var : KurulacakAnahtarlik::Durum::Yok);
  }
}

// A full disk. The set-up cannot be kept in the data folder: nothing goes to the server and the
// user is told. A kept set-up finished at start whose master key cannot be stored: the keyring
// opens for this run, the key is kept in memory (the panel says it is not kept), and the toast
// says why.
TEST_F(KesilenKurulum, DiskDoluykenSoylenir) {
  std::filesystem::create_directory(g.taban / "ayarlar.yeni");
  auto kur = anahtarlik_kur(depo, "şifrem 1234");
  ASSERT_FALSE(kur);
  EXPECT_EQ(kur.hata().rfind("Kaydedilemedi: ", 0), 0u) << kur.hata();
  EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_yaz"), 0u);
  EXPECT_FALSE(hesap_bul(sunucu.depo(), hesap)->anahtarlik);
  EXPECT_FALSE(ayar_oku(depo, KURULACAK_ANAHTARLIK_AYARI));
  std::filesystem::remove(g.taban / "ayarlar.yeni");

  auto s = sonraki_klasor(kesilen_kurulumun_ayarlari());
  std::filesystem::create_directory(s->taban / "ayarlar.yeni");
  hesap_yenile_isi(s->depo);
  kod_anahtari_acar(*s->depo, gosterilecek_kurtarma_kodu_al());
  EXPECT_TRUE(ana_anahtar_bellekte_mi(*s->depo));
  EXPECT_FALSE(ayar_oku(*s->depo, "anahtarlik_m"));
  const auto durumlar = kancalar->durumlari_al();
  ASSERT_FALSE(durumlar.empty());
  EXPECT_EQ(durumlar.back().rfind("Kaydedilemedi: ", 0), 0u) << durumlar.back();
}

namespace {

// A data folder as the previous version left it when it was killed while its set-up's write
// waited: the server stored the keyring, and "kurulacak_anahtarlik" is one protected text whose
// record holds the master key, the session's token ("j"), the recovery code and the vault sent;
// no account id or e-mail anywhere in it.
class EskiSurumunKurulumu : public KesilenKurulum {
 protected:
  YeniKasa yeni = *kasa_olustur("şifrem 1234");

  std::unique_ptr<GeciciDepo> eski_klasor(bool oturum_kayitli) {
    anahtarlik_koy(sunucu.depo(), hesap,
                   SahteAnahtarlik{1, yeni.kasa.dump(),
                                   anahtarlik_icerigi_sifrele(
                                       yeni.ana, json{{"f", json::array()}, {"n", json::array()}}),
                                   json::array()});
    const std::string kayit =
        json{{"a", taban64_yaz(yeni.ana)}, {"j", jeton}, {"k", yeni.kod}, {"kasa", yeni.kasa}}.dump();
    auto s = std::make_unique<GeciciDepo>(sahte_veri_koruma());
    if (oturum_kayitli) giris_kaydet(*s->depo, jeton);
    ayar_yaz(*s->depo, KURULACAK_ANAHTARLIK_AYARI,
             taban64_yaz(*sahte_veri_koruma().koru(bayt_gorunumu(kayit))));
    return s;
  }

  // The code of that set-up is shown here now, and opens the keyring on the server.
  void kodu_gosterildi(Depo& d) {
    const std::optional<std::string> kod = gosterilecek_kurtarma_kodu_al();
    ASSERT_TRUE(kod) << "the recovery code is shown";
    EXPECT_EQ(kurtarma_kodu_temizle(*kod), yeni.kod);
    kod_anahtari_acar(d, kod);
  }
};

}  // namespace

// The previous version's set-up outlives its session: the server refuses the token at the first
// start of this version, or that version had signed out already. Another account may sign in
// here first, set up its own keyring and see its code; the set-up is never offered to it and
// survives it. The account that made it signs in again after a restart and gets its code.
TEST_F(EskiSurumunKurulumu, HesabinaBaglanirBaskasinaGitmez) {
  struct Durum {
    const char* ad;
    bool oturum_kayitli;
    bool baskasi_once;
  };
  for (const Durum d : {Durum{"session stored, refused at start", true, false},
                        Durum{"refused at start, another account first", true, true},
                        Durum{"signed out before the upgrade, another account first", false, true}}) {
    SCOPED_TRACE(d.ad);
    anahtarlik_durumu_sifirla();
    sunucu.kayitlari_sil();
    auto eski = eski_klasor(d.oturum_kayitli);
    if (d.oturum_kayitli) (void)hesap_api_jetonsuz_cagir(json{{"islem", "cikis"}, {"jeton", jeton}});
    hesap_yenile_isi(eski->depo);
    EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::OturumYok);
    EXPECT_FALSE(gosterilecek_kurtarma_kodu_al());
    auto s = sonraki_klasor(dosya_metni(eski->ayar_dosyasi()));  // a restart

    if (d.baskasi_once) {
      giris_kaydet(*s->depo, sunucu.hesap_ac(std::string("veli") + d.ad + "@ornek.com"));
      anahtarlik_denetle(*s->depo);
      EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Kurulmamis);
      EXPECT_FALSE(gosterilecek_kurtarma_kodu_al());
      auto veli_kodu = anahtarlik_kur(*s->depo, "veli şifresi 1");
      ASSERT_TRUE(veli_kodu) << veli_kodu.hata();
      EXPECT_NE(kurtarma_kodu_temizle(*veli_kodu), yeni.kod);
      kurulacak_anahtarligi_birak(*s->depo);  // Veli's "Kaydettim"
      EXPECT_TRUE(ayar_oku(*s->depo, KURULACAK_ANAHTARLIK_AYARI)) << "kept for its own account";
      oturumu_kapat(*s->depo);
    }

    sunucu.kayitlari_sil();
    giris_kaydet(*s->depo, sunucu.hesap_ac("ali@ornek.com"));
    anahtarlik_denetle(*s->depo);  // as the sign-in job does
    kodu_gosterildi(*s->depo);
    EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_yaz"), 0u);
    kurulacak_anahtarligi_birak(*s->depo);
    EXPECT_FALSE(ayar_oku(*s->depo, KURULACAK_ANAHTARLIK_AYARI));
  }
}

// While its session still holds, the previous version's set-up is finished at the first start.
TEST_F(EskiSurumunKurulumu, OturumSurerkenBaslangictaBiter) {
  auto eski = eski_klasor(true);
  hesap_yenile_isi(eski->depo);
  kodu_gosterildi(*eski->depo);
  kurulacak_anahtarligi_birak(*eski->depo);
  EXPECT_FALSE(ayar_oku(*eski->depo, KURULACAK_ANAHTARLIK_AYARI));
}

// A set-up that no account can be tied to (its session ended under the previous version, and
// its account has not signed in here since) is dropped once it has waited that long; until then
// every start keeps it.
TEST_F(EskiSurumunKurulumu, SahipsizKalanSonundaBirakilir) {
  auto eski = eski_klasor(false);
  int64_t simdi = 1'800'000'000'000;
  eski->depo->saat = [&] { return simdi; };
  hesap_yenile_isi(eski->depo);
  simdi += SAHIPSIZ_KURULUM_OMRU_MS - 1;
  hesap_yenile_isi(eski->depo);
  ASSERT_TRUE(ayar_oku(*eski->depo, KURULACAK_ANAHTARLIK_AYARI));
  simdi += 1;
  hesap_yenile_isi(eski->depo);
  EXPECT_FALSE(ayar_oku(*eski->depo, KURULACAK_ANAHTARLIK_AYARI));
}

// The account signed in holds, on its server, the keyring of an older set-up that names no
// account; the start-up seals that set-up anew for the account (the key store may keep it waiting)
// and meanwhile the user signs out. Nothing is bound to the account that has gone (its new token
// and the set-up's key would be sealed together in an entry of its own): the set-up stays as it
// was.
TEST_F(EskiSurumunKurulumu, CikistanSonraSahiplenilmez) {
  struct Kapi {
    std::mutex kilit;
    std::condition_variable degisti;
    bool tut = false;
    bool bekliyor = false;
  };
  auto kapi = std::make_shared<Kapi>();
  const VeriKoruma tutulan{[kapi](std::span<const uint8_t> b) {
                             std::unique_lock k(kapi->kilit);
                             kapi->bekliyor = kapi->tut;
                             kapi->degisti.notify_all();
                             kapi->degisti.wait(k, [&] { return !kapi->tut; });
                             return sahte_veri_koruma().koru(b);
                           },
                           sahte_veri_koruma().coz};
  auto eski = eski_klasor(false);
  hesap_yenile_isi(eski->depo);  // found ownerless
  GeciciDepo s(tutulan);
  dosyaya_yaz(s.ayar_dosyasi(), dosya_metni(eski->ayar_dosyasi()));
  s.depo = depo_ac(s.taban, tutulan);
  const json once = *ayar_oku(*s.depo, KURULACAK_ANAHTARLIK_AYARI);
  giris_kaydet(*s.depo, sunucu.hesap_ac("ali@ornek.com"));
  kapi->tut = true;
  std::thread baslangic([&] { hesap_yenile_isi(s.depo); });
  {
    std::unique_lock k(kapi->kilit);
    kapi->degisti.wait(k, [&] { return kapi->bekliyor; });
  }
  const CikisKurulumlari okunan = cikis_kurulumlarini_oku(*s.depo);
  EXPECT_FALSE(okunan.gosterilecek_var_mi()) << "not known to be this account's";
  EXPECT_EQ(oturumu_kapat(*s.depo, okunan), CikisSonucu::Kapandi);
  {
    std::lock_guard k(kapi->kilit);
    kapi->tut = false;
  }
  kapi->degisti.notify_all();
  baslangic.join();

  EXPECT_EQ(ayar_oku(*s.depo, KURULACAK_ANAHTARLIK_AYARI), once);
  EXPECT_FALSE(gosterilecek_kurtarma_kodu_al());
  EXPECT_FALSE(ayar_oku(*s.depo, "anahtarlik_m"));
}
