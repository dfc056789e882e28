// Keyring set-up against the fake server.
#include <chrono>
#include <regex>
#include <thread>

#include "hesap/anahtarlik_test_ortak.h"
#include "hesap/hesap_durumu.h"
#include "hesap/kurulacak_anahtarlik.h"
#include "model/taban64.h"
#include "sifre/muhur.h"
#include "sifre/p256.h"
#include "sifre/turetme.h"

using nlohmann::json;

TEST_F(AnahtarlikTesti, KurulumKasayiVeKoduDogruYazar) {
  yeni_kasa_turu_yaz(0);  // the production rounds are what this test checks
  auto kod = anahtarlik_kur(depo, "şifrem 1234");
  ASSERT_TRUE(kod) << kod.hata();
  EXPECT_TRUE(std::regex_match(*kod, std::regex("[A-HJ-NP-Z2-9]{4}(-[A-HJ-NP-Z2-9]{4}){5}"))) << *kod;

  SahteAnahtarlik k = kayit();
  EXPECT_EQ(k.surum, 1);
  EXPECT_EQ(k.odalar, json::array());
  json v = kasa();
  std::vector<std::string> anahtarlar;
  for (const auto& [ad, deger] : v.items()) anahtarlar.push_back(ad);
  EXPECT_EQ(anahtarlar, (std::vector<std::string>{"acik", "km", "ktuz", "kyin", "m", "ozel", "tuz",
                                                  "v", "yin"}));
  EXPECT_EQ(v["v"], 1);
  EXPECT_EQ(v["yin"], 200000);
  EXPECT_EQ(v["kyin"], 200000);
  EXPECT_EQ(v["acik"].get<std::string>().size(), 124u);
  EXPECT_EQ(v["m"].get<std::string>().size(), 80u);
  EXPECT_EQ(v["ozel"].get<std::string>().size(), 224u);
  EXPECT_EQ(v["tuz"].get<std::string>().size(), 24u);
  EXPECT_EQ(k.kasa, v.dump());  // compact, sorted keys

  // The password, the recovery code typed back loosely, and the key kept here all agree.
  std::optional<Anahtar> saklanan = ana_anahtar_oku(depo);
  ASSERT_TRUE(saklanan);
  auto sifreyle = kasayi_ac(v, "şifrem 1234", "tuz", "yin", "m");
  std::string gevsek = *kod;
  for (char& c : gevsek) c = c == '-' ? ' ' : static_cast<char>(std::tolower(c));
  auto kodla = kasayi_ac(v, kurtarma_kodu_temizle(gevsek), "ktuz", "kyin", "km");
  ASSERT_TRUE(sifreyle);
  ASSERT_TRUE(kodla);
  EXPECT_EQ(*sifreyle, *saklanan);
  EXPECT_EQ(*kodla, *saklanan);
  EXPECT_EQ(icerik(*saklanan).dump(), R"({"f":[],"n":[]})");

  auto ozel = veri_coz(alt_anahtar_turet(ANAHTARLIK_ETIKETI, *saklanan), v["ozel"].get<std::string>());
  ASSERT_TRUE(ozel);
  ASSERT_EQ(ozel->size(), 138u);
  Anahtar skaler;
  std::copy_n(ozel->begin() + 36, 32, skaler.begin());
  EXPECT_EQ(taban64_yaz(acik_anahtar_der_yaz(skaler)), v["acik"].get<std::string>());

  EXPECT_EQ(hesap_bul(sunucu.depo(), hesap)->acik, v["acik"].get<std::string>());
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Acik);
  EXPECT_EQ(kasa_kopyala(), v);
  EXPECT_EQ(kancalar->esitleme, 0);  // set-up starts no sync
  // Nothing secret went over the wire: no request body holds the password or the code.
  for (const IstekKaydi& r : sunucu.kayitlar()) {
    EXPECT_EQ(r.govde.find("şifrem"), std::string::npos);
    EXPECT_EQ(r.govde.find(kod->substr(0, 4)), std::string::npos);
  }
}

// The account holds another set-up's keyring: nothing is stored, and the keyring is locked here,
// so the window and the panel offer to open it with its password.
TEST_F(AnahtarlikTesti, IkinciKurulum409MetniVerirAnahtarlikKilitliOlur) {
  baska_bilgisayarda_kur();
  anahtarlik_durumu_yaz(AnahtarlikHali::Kurulmamis);
  std::string ayarlar_once = dosya_metni(g.ayar_dosyasi());
  auto kod = anahtarlik_kur(depo, "başka şifre 1");
  ASSERT_FALSE(kod);
  EXPECT_EQ(kod.hata(), "Bu hesapta Velmor şifresi zaten kurulmuş; şifrenizle açın");
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Kilitli);
  EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_yaz"), 1u);
  EXPECT_EQ(dosya_metni(g.ayar_dosyasi()), ayarlar_once);
  EXPECT_FALSE(kasa_kopyala());
  EXPECT_EQ(kayit().surum, 1);
}

TEST_F(AnahtarlikTesti, AcikYazilamasaDaKurulumBasarir) {
  sunucu.ariza_ekle("acik_yaz", Ariza::yanit(500));
  auto kod = anahtarlik_kur(depo, "şifrem 1234");
  ASSERT_TRUE(kod) << kod.hata();
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Acik);
  EXPECT_FALSE(hesap_bul(sunucu.depo(), hesap)->acik);
}

TEST_F(AnahtarlikTesti, KorumaBozuksaAnahtarSaklanmazAmaDurumAcik) {
  auto bozuk = std::make_shared<std::atomic<bool>>(true);
  GeciciDepo korumasiz(sahte_veri_koruma(bozuk));
  ayar_yaz(*korumasiz.depo, "hesap_jeton", jeton);
  auto kod = anahtarlik_kur(*korumasiz.depo, "şifrem 1234");
  ASSERT_TRUE(kod) << kod.hata();
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Acik);
  EXPECT_FALSE(ayar_oku(*korumasiz.depo, "anahtarlik_m"));
}

TEST_F(AnahtarlikTesti, HataliKurulumHicbirSeyBirakmaz) {
  struct Durum {
    Ariza ariza;
    const char* metin;
  } durumlar[] = {
      {Ariza::yanit(400), "Sunucu hatası (400)"},  // a refusal: nothing was stored
      {Ariza::yanit(401), "Oturum kapanmış; yeniden Google ile oturum açın"},
  };
  for (Durum& d : durumlar) {
    anahtarlik_durumu_sifirla();
    sunucu.ariza_ekle("anahtarlik_yaz", d.ariza);
    auto kod = anahtarlik_kur(depo, "şifrem 1234");
    ASSERT_FALSE(kod);
    EXPECT_EQ(kod.hata(), d.metin);
    EXPECT_FALSE(ayar_oku(depo, "anahtarlik_m"));
    EXPECT_FALSE(kasa_kopyala());
    EXPECT_FALSE(hesap_bul(sunucu.depo(), hesap)->anahtarlik);
  }
  auto bos = anahtarlik_kur(depo, "");
  ASSERT_FALSE(bos);
  EXPECT_EQ(bos.hata(), "boş şifre");
}

// The write lands but its reply is lost: the read-back finds the vault, so the code is shown.
TEST_F(AnahtarlikTesti, KayipYanittaGeriOkumaKoduKurtarir) {
  istek_sureleri_yaz({std::chrono::seconds(2), std::chrono::milliseconds(400),
                      std::chrono::seconds(2), std::chrono::seconds(2)});
  sunucu.ariza_ekle("anahtarlik_yaz", Ariza::yaniti_yut());
  auto kod = anahtarlik_kur(depo, "şifrem 1234");
  ASSERT_TRUE(kod) << kod.hata();
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Acik);
  auto kodla = kasayi_ac(kasa(), kurtarma_kodu_temizle(*kod), "ktuz", "kyin", "km");
  ASSERT_TRUE(kodla);
  EXPECT_EQ(*kodla, *ana_anahtar_oku(depo));
}

// Neither the write's reply nor the read-back comes: the next attempt finds the vault of the
// first and shows its code, not a new one that the server never stored.
TEST_F(AnahtarlikTesti, GeriOkumaDaYanitsizsaSonrakiDenemeAyniKoduGosterir) {
  istek_sureleri_yaz({std::chrono::seconds(2), std::chrono::milliseconds(400),
                      std::chrono::seconds(2), std::chrono::seconds(2)});
  sunucu.ariza_ekle("anahtarlik_yaz", Ariza::yaniti_yut());
  sunucu.ariza_ekle("anahtarlik_al", Ariza::sessizlik());
  std::string belirsiz_kod;
  auto ilk = anahtarlik_kur(depo, "şifrem 1234", &belirsiz_kod);
  ASSERT_FALSE(ilk);
  EXPECT_EQ(ilk.hata(), KURULUM_BELIRSIZ_METNI);
  EXPECT_NE(anahtarlik_hali_oku(), AnahtarlikHali::Acik);
  EXPECT_EQ(kayit().surum, 1);  // it did land

  auto ikinci = anahtarlik_kur(depo, "şifrem 1234");
  ASSERT_TRUE(ikinci) << ikinci.hata();
  EXPECT_EQ(*ikinci, belirsiz_kod);
  EXPECT_EQ(kayit().surum, 1);
  auto kodla = kasayi_ac(kasa(), kurtarma_kodu_temizle(*ikinci), "ktuz", "kyin", "km");
  ASSERT_TRUE(kodla);
  EXPECT_EQ(*kodla, *ana_anahtar_oku(depo));
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Acik);
}

// A gateway's 504 after the write landed: the read-back finds the keyring, and its code is shown.
TEST_F(AnahtarlikTesti, YazildiktanSonraGelen504KoduKaybettirmez) {
  sunucu.ariza_ekle("anahtarlik_yaz", Ariza::isleyip_yanit(504));
  auto kod = anahtarlik_kur(depo, "şifrem 1234");
  ASSERT_TRUE(kod) << kod.hata();
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Acik);
  EXPECT_EQ(kayit().surum, 1);
  EXPECT_EQ(*kasayi_ac(kasa(), kurtarma_kodu_temizle(*kod), "ktuz", "kyin", "km"),
            *ana_anahtar_oku(depo));
  EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_yaz"), 1u);

  // A 5xx with nothing stored yet cannot tell that nothing will be: the code is handed out with
  // the word, nothing is stored here, and the retry sends the same keyring.
  GeciciDepo baska(sahte_veri_koruma());
  ayar_yaz(*baska.depo, "hesap_jeton", sunucu.hesap_ac("veli@ornek.com"));
  sunucu.ariza_ekle("anahtarlik_yaz", Ariza::yanit(502));
  std::string belirsiz_kod;
  auto hata = anahtarlik_kur(*baska.depo, "şifrem 1234", &belirsiz_kod);
  ASSERT_FALSE(hata);
  EXPECT_EQ(hata.hata(), KURULUM_BELIRSIZ_METNI);
  EXPECT_FALSE(ayar_oku(*baska.depo, "anahtarlik_m"));
  auto yeniden = anahtarlik_kur(*baska.depo, "şifrem 1234");
  ASSERT_TRUE(yeniden) << yeniden.hata();
  EXPECT_EQ(*yeniden, belirsiz_kod);
}

// The first attempt's write landed unseen and its read-back went unanswered; the user then types
// another password. The keyring found is finished with the password typed now (the recovery code
// of the first attempt, which guards it, is the one shown), never silently with the first one.
TEST_F(AnahtarlikTesti, BaskaSifreyleYinelenenKurulumYeniSifreyiGecerliKilar) {
  istek_sureleri_yaz({std::chrono::seconds(2), std::chrono::milliseconds(400),
                      std::chrono::seconds(2), std::chrono::seconds(2)});
  sunucu.ariza_ekle("anahtarlik_yaz", Ariza::yaniti_yut());
  sunucu.ariza_ekle("anahtarlik_al", Ariza::sessizlik());
  ASSERT_FALSE(anahtarlik_kur(depo, "ilk şifre 111"));
  ASSERT_EQ(kayit().surum, 1);

  auto kod = anahtarlik_kur(depo, "ikinci şifre 222");
  ASSERT_TRUE(kod) << kod.hata();
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Acik);
  const json v = kasa();
  const Anahtar saklanan = *ana_anahtar_oku(depo);
  EXPECT_EQ(*kasayi_ac(v, "ikinci şifre 222", "tuz", "yin", "m"), saklanan);
  EXPECT_FALSE(kasayi_ac(v, "ilk şifre 111", "tuz", "yin", "m"));
  EXPECT_EQ(*kasayi_ac(v, kurtarma_kodu_temizle(*kod), "ktuz", "kyin", "km"), saklanan);
  EXPECT_EQ(icerik(saklanan).dump(), R"({"f":[],"n":[]})");
  EXPECT_EQ(kayit().surum, 2);  // the password fields, sealed anew with the version read
  EXPECT_EQ(kasa_kopyala(), v);

  // Another computer of the account opens it with the password the user believes is set.
  anahtarlik_durumu_sifirla();
  GeciciDepo baska(sahte_veri_koruma());
  ayar_yaz(*baska.depo, "hesap_jeton", jeton);
  std::optional<AnahtarlikIsiSonucu> sonuc;
  anahtarlik_ac_isi({"ikinci şifre 222", "", baska.depo, false, false,
                     [&](AnahtarlikIsiSonucu s) { sonuc = std::move(s); }});
  ASSERT_TRUE(sonuc && *sonuc) << (sonuc ? sonuc->hata() : "");
  EXPECT_EQ(ana_anahtar_oku(*baska.depo), saklanan);
}

// The same password again: the same vault is sent, its 409 is read back and recognised, and the
// keyring found opens with the password as it is.
TEST_F(AnahtarlikTesti, AyniSifreyleYinelenenKurulumAyniKasayiGonderir) {
  istek_sureleri_yaz({std::chrono::seconds(2), std::chrono::milliseconds(400),
                      std::chrono::seconds(2), std::chrono::seconds(2)});
  sunucu.ariza_ekle("anahtarlik_yaz", Ariza::isleyip_yanit(504));
  sunucu.ariza_ekle("anahtarlik_al", Ariza::json_olmayan(200));  // the read-back tells nothing
  ASSERT_EQ(anahtarlik_kur(depo, "şifrem 1234").hata(), KURULUM_BELIRSIZ_METNI);
  EXPECT_FALSE(ayar_oku(depo, "anahtarlik_m"));
  const std::string once = kayit().kasa;
  auto kod = anahtarlik_kur(depo, "şifrem 1234");
  ASSERT_TRUE(kod) << kod.hata();
  EXPECT_EQ(kayit().kasa, once);
  const std::vector<json> yazilanlar = sunucu.govdeler("anahtarlik_yaz");
  ASSERT_EQ(yazilanlar.size(), 2u);
  EXPECT_EQ(yazilanlar[1]["kasa"], yazilanlar[0]["kasa"]);
}

namespace {

// Waits (up to 10 s) until the server holds a keyring for the account: a write it stores late.
bool kayit_gelene_dek_bekle(SahteSunucu& sunucu, const std::string& hesap) {
  for (int i = 0; i < 1000; ++i) {
    if (hesap_bul(sunucu.depo(), hesap)->anahtarlik) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace

// A slow backend stores the set-up after the client gave up, so the read-back made at once finds
// no keyring yet. The code is shown at once all the same, the keyring stays unopened here, and
// the next "Oluştur" sends the same vault: its 409 is read back, recognised, and the set-up
// completes with that same code.
TEST_F(AnahtarlikTesti, IstemcidenSonraKaydedilenKurulumunKoduGosterilir) {
  istek_sureleri_yaz({std::chrono::seconds(2), std::chrono::milliseconds(400),
                      std::chrono::seconds(2), std::chrono::seconds(2)});
  anahtarlik_durumu_yaz(AnahtarlikHali::Kurulmamis);
  // Stored 3 s after it came: well after the client gave up (0.4 s) and read back.
  sunucu.ariza_ekle("anahtarlik_yaz", Ariza::gecikme(std::chrono::seconds(3)));
  auto ilk = isi_calistir("şifrem 1234", "", true);
  ASSERT_TRUE(ilk && *ilk) << (ilk ? "kod yok" : ilk.hata());
  const std::string kod = **ilk;
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Kurulmamis) << "the outcome is not known";
  EXPECT_FALSE(ayar_oku(depo, "anahtarlik_m"));

  ASSERT_TRUE(kayit_gelene_dek_bekle(sunucu, hesap));
  const auto kodla = kasayi_ac(kasa(), kurtarma_kodu_temizle(kod), "ktuz", "kyin", "km");
  ASSERT_TRUE(kodla) << "the code shown guards the keyring stored late";

  auto ikinci = isi_calistir("şifrem 1234", "", true);
  ASSERT_TRUE(ikinci && *ikinci) << (ikinci ? "kod yok" : ikinci.hata());
  EXPECT_EQ(**ikinci, kod);
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Acik);
  EXPECT_EQ(ana_anahtar_oku(depo), *kodla);
  EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_yaz"), 2u);
  EXPECT_EQ(kayit().surum, 1);
}

// Written, answered 504, and the read-back cut: the code is shown at once, so it is not lost
// when the pending set-up is (a restart, or a new sign-in of the same account). The next
// "Oluştur" then meets the keyring as another set-up's: it is locked here and opens with the
// password typed first, and the code shown opens it too.
TEST_F(AnahtarlikTesti, YanitiBelirsizKurulumunKoduYenidenBaslatmadaKaybolmaz) {
  anahtarlik_durumu_yaz(AnahtarlikHali::Kurulmamis);
  sunucu.ariza_ekle("anahtarlik_yaz", Ariza::isleyip_yanit(504));
  sunucu.ariza_ekle("anahtarlik_al", Ariza::kesik());
  auto ilk = isi_calistir("ilk şifre 111", "", true);
  ASSERT_TRUE(ilk && *ilk) << (ilk ? "kod yok" : ilk.hata());
  const std::string kod = **ilk;
  EXPECT_NE(anahtarlik_hali_oku(), AnahtarlikHali::Acik);

  // Signed out and in again: a new token, and nothing of the first attempt is known here.
  ayar_yaz(depo, "hesap_jeton", sunucu.hesap_ac("ali@ornek.com"));
  auto ikinci = isi_calistir("ikinci şifre 222", "", true);
  ASSERT_FALSE(ikinci);
  EXPECT_EQ(ikinci.hata(), "Bu hesapta Velmor şifresi zaten kurulmuş; şifrenizle açın");
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Kilitli);
  EXPECT_TRUE(kasayi_ac(kasa(), "ilk şifre 111", "tuz", "yin", "m"));

  auto kodla = isi_calistir("yeni şifre 333", kod, false, true);
  ASSERT_TRUE(kodla) << kodla.hata();
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Acik);
  EXPECT_EQ(*kasayi_ac(kasa(), "yeni şifre 333", "tuz", "yin", "m"), *ana_anahtar_oku(depo));
}

// The program ends while the set-up's write waits for its reply (the window closed, a crash, a
// power cut): the data folder as it was then kept the set-up, so the next start reads the keyring
// back, finishes the set-up and shows its code once; the code opens the keyring on another
// computer, and the kept set-up goes once the code has been seen.
TEST_F(AnahtarlikTesti, BeklerkenBitenPrograminKurulumuSonrakiBaslangictaBiter) {
  istek_sureleri_yaz({std::chrono::seconds(2), std::chrono::seconds(2), std::chrono::seconds(2),
                      std::chrono::seconds(2)});
  sunucu.ariza_ekle("anahtarlik_yaz", Ariza::yaniti_yut());
  std::thread ilk_calisma([&] { (void)anahtarlik_kur(depo, "şifrem 1234"); });
  ASSERT_TRUE(kayit_gelene_dek_bekle(sunucu, hesap));
  const std::string kapanistaki_ayarlar = dosya_metni(g.ayar_dosyasi());
  ilk_calisma.join();

  GeciciDepo sonraki(sahte_veri_koruma());
  {
    std::ofstream f(sonraki.ayar_dosyasi());
    f << kapanistaki_ayarlar;
  }
  sonraki.depo = depo_ac(sonraki.taban, sahte_veri_koruma());
  ASSERT_FALSE(ayar_oku(*sonraki.depo, "anahtarlik_m"));
  anahtarlik_durumu_sifirla();
  sunucu.kayitlari_sil();
  hesap_yenile_isi(sonraki.depo);

  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Acik);
  const std::optional<Anahtar> saklanan = ana_anahtar_oku(*sonraki.depo);
  ASSERT_TRUE(saklanan);
  const std::optional<std::string> kod = gosterilecek_kurtarma_kodu_al();
  ASSERT_TRUE(kod) << "the code of the keyring on the server is shown";
  EXPECT_FALSE(gosterilecek_kurtarma_kodu_al()) << "once";
  const auto kodla = kasayi_ac(kasa(), kurtarma_kodu_temizle(*kod), "ktuz", "kyin", "km");
  ASSERT_TRUE(kodla);
  EXPECT_EQ(*kodla, *saklanan);
  EXPECT_EQ(sunucu.istek_sayisi("acik_yaz"), 1u);
  EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_yaz"), 0u);

  // Another computer of the account opens the keyring with that code.
  GeciciDepo baska(sahte_veri_koruma());
  ayar_yaz(*baska.depo, "hesap_jeton", jeton);
  std::optional<AnahtarlikIsiSonucu> sonuc;
  anahtarlik_ac_isi({"yeni şifre 999", *kod, baska.depo, false, true,
                     [&](AnahtarlikIsiSonucu s) { sonuc = std::move(s); }});
  ASSERT_TRUE(sonuc && *sonuc) << (sonuc ? sonuc->hata() : "");
  EXPECT_EQ(ana_anahtar_oku(*baska.depo), saklanan);

  EXPECT_TRUE(ayar_oku(*sonraki.depo, KURULACAK_ANAHTARLIK_AYARI));
  kurulacak_anahtarligi_birak(*sonraki.depo);
  EXPECT_FALSE(ayar_oku(*sonraki.depo, KURULACAK_ANAHTARLIK_AYARI));
}

// A set-up kept from an earlier run, by what the server holds at the next start: no keyring yet
// keeps it (the next set-up sends that same vault); another set-up's keyring forgets it. One kept
// for another account is not this one's to read back: it stays.
TEST_F(AnahtarlikTesti, KurulacakAnahtarlikSunucudakineGoreIslenir) {
  const HesapKimligi bu{jeton, hesap, "ali@ornek.com"};
  auto yeni = kasa_olustur("şifrem 1234");
  ASSERT_TRUE(yeni);
  ASSERT_FALSE(kurulacak_anahtarligi_sakla(depo, bu, *yeni).blob.empty());
  hesap_yenile_isi(g.depo);
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Kurulmamis);
  EXPECT_FALSE(gosterilecek_kurtarma_kodu_al());
  EXPECT_TRUE(ayar_oku(depo, KURULACAK_ANAHTARLIK_AYARI));
  auto kod = anahtarlik_kur(depo, "şifrem 1234");
  ASSERT_TRUE(kod) << kod.hata();
  EXPECT_EQ(*kod, kurtarma_kodu_grupla(yeni->kod));
  EXPECT_EQ(kasa(), yeni->kasa);

  ASSERT_FALSE(kurulacak_anahtarligi_sakla(depo, bu, *kasa_olustur("başka şifre 12")).blob.empty());
  hesap_yenile_isi(g.depo);
  EXPECT_FALSE(gosterilecek_kurtarma_kodu_al());
  EXPECT_FALSE(ayar_oku(depo, KURULACAK_ANAHTARLIK_AYARI));
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Acik);  // the keyring of the first, as before

  const HesapKimligi baska{"başka hesabın jetonu", "baska-hesap", "veli@ornek.com"};
  ASSERT_FALSE(kurulacak_anahtarligi_sakla(depo, baska, *yeni).blob.empty());
  sunucu.kayitlari_sil();
  kurulacak_anahtarligi_surdur(depo);
  EXPECT_TRUE(ayar_oku(depo, KURULACAK_ANAHTARLIK_AYARI));
  EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_al"), 0u);
}
