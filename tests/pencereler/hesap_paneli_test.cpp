// The account panel: its views by sign-in and keyring state, the status line, the inactivity
// note, the commands its buttons push, closing the keyring here, and the deletion window.
#include "pencereler/hesap_paneli.h"

#include <gtest/gtest.h>

#include "arayuz/tarih.h"
#include "depo/ana_anahtar.h"
#include "depo/ayarlar.h"
#include "depo/gecici_depo.h"
#include "diyalog_surucusu.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/sunucu.h"

namespace {

// 2025-03-05 10:00:00 UTC.
constexpr int64_t SIMDI = 1741168800000;
constexpr int64_t GUN = 86'400'000;

struct HesapPaneli : DiyalogSurucusu {
  GeciciDepo gecici;
  Komutlar komutlar;
  HesapPaneli() {
    anahtarlik_durumu_sifirla();
    HESAP_SILME_ACIK = false;
    gecici.depo->saat = [] { return SIMDI; };
    ciz = [this] { icerik_ciz(420, [this] { hesap_paneli_ciz(ui, *gecici.depo, komutlar); }); };
  }
  ~HesapPaneli() {
    anahtarlik_durumu_sifirla();
    HESAP_SILME_ACIK = false;
  }
  Depo& depo() { return *gecici.depo; }
  void oturum_ac() {
    ayar_yaz(depo(), "hesap_jeton", std::string(64, 'a'));
    ayar_yaz(depo(), "hesap_eposta", "ali@example.com");
  }
  // An open keyring has its key kept here (`anahtar`); false shows the state left without one.
  void durum(AnahtarlikHali hal, int64_t son = 0, std::optional<std::string> hata = {},
             bool anahtar = true) {
    if (hal == AnahtarlikHali::Acik && anahtar && !ayar_oku(depo(), "anahtarlik_m"))
      ayar_yaz(depo(), "anahtarlik_m", "mühürlü");
    if (!anahtar) ayar_yaz(depo(), "anahtarlik_m", nullptr);
    AnahtarlikDurumu& d = anahtarlik_durumu();
    std::lock_guard k(d.kilit);
    d.hal = hal;
    d.son_esitleme = son;
    d.hata = std::move(hata);
  }
  template <class K>
  size_t sayi() const {
    size_t n = 0;
    for (const Komut& k : komutlar) n += std::holds_alternative<K>(k);
    return n;
  }
};

}  // namespace

TEST(HesapPaneli, JetonVarAmaEpostaYoksaOturumsuzGorunum) {
  HesapPaneli p;
  ayar_yaz(p.depo(), "hesap_jeton", std::string(64, 'a'));
  p.durum(AnahtarlikHali::Acik);
  p.kare();
  EXPECT_TRUE(p.gosterildi("Google hesabınızla oturum açın: İsterseniz notlarınızı"));
  EXPECT_FALSE(p.var_mi("Oturumu kapat"));
  EXPECT_FALSE(p.var_mi("Şimdi eşitle"));
  p.tikla("Google ile oturum aç");
  EXPECT_EQ(p.komutlar.size(), 1u);
  EXPECT_EQ(p.sayi<komut::OturumAc>(), 1u);
}

TEST(HesapPaneli, DurumlaraGoreGorunumler) {
  HesapPaneli p;
  p.oturum_ac();
  struct Durum {
    AnahtarlikHali hal;
    std::optional<std::string> hata;
    std::vector<std::string> dugmeler;
    std::string metin;
  };
  const std::string web = "web'de (" + sunucu_ana_bilgisayari(SUNUCU_ADRESI) + ") ve";
  const Durum durumlar[] = {
      {AnahtarlikHali::Bilinmiyor, {}, {}, "Denetleniyor…"},
      {AnahtarlikHali::OturumYok, {}, {}, "Denetleniyor…"},
      {AnahtarlikHali::Bilinmiyor, "İnternet bağlantısı yok", {}, "İnternet bağlantısı yok"},
      {AnahtarlikHali::Kurulmamis, "gizlenir", {"Eşitlemeyi aç"}, web},
      {AnahtarlikHali::Kilitli, {}, {"Velmor şifresiyle aç"}, "Velmor şifrenizle korunur."},
      {AnahtarlikHali::Acik, {}, {"Şimdi eşitle", "Şifreyi değiştir", "Bu bilgisayarda kapat"},
       "Açık"},
  };
  const std::vector<std::string> hepsi{"Eşitlemeyi aç", "Velmor şifresiyle aç", "Şimdi eşitle",
                                       "Şifreyi değiştir", "Bu bilgisayarda kapat"};
  for (const Durum& d : durumlar) {
    p.durum(d.hal, 0, d.hata);
    p.kare();
    EXPECT_TRUE(p.gosterildi("Google hesabı: ali@example.com"));
    EXPECT_TRUE(p.gosterildi("Not eşitleme"));
    EXPECT_TRUE(p.gosterildi(d.metin)) << d.metin << "\n" << p.metin;
    EXPECT_FALSE(p.gosterildi("gizlenir")) << "no error line while setting up or locked";
    for (const std::string& ad : hepsi) {
      const bool beklenen = std::find(d.dugmeler.begin(), d.dugmeler.end(), ad) != d.dugmeler.end();
      EXPECT_EQ(p.var_mi(ad), beklenen) << ad << " in state " << int(d.hal);
    }
    EXPECT_TRUE(p.var_mi("Oturumu kapat"));
    EXPECT_TRUE(p.var_mi("Hesabı sil"));
  }
}

TEST(HesapPaneli, DugmelerinKomutlari) {
  HesapPaneli p;
  p.oturum_ac();
  p.durum(AnahtarlikHali::Kilitli);
  p.kare();
  p.tikla("Velmor şifresiyle aç");
  p.durum(AnahtarlikHali::Acik);
  p.kare();
  p.tikla("Şimdi eşitle");
  p.tikla("Şifreyi değiştir");
  p.tikla("Oturumu kapat");
  ASSERT_EQ(p.komutlar.size(), 4u);
  EXPECT_TRUE(std::holds_alternative<komut::EsitlemePenceresi>(p.komutlar[0]));
  EXPECT_TRUE(std::holds_alternative<komut::SimdiEsitle>(p.komutlar[1]));
  EXPECT_TRUE(std::holds_alternative<komut::SifreDegistirmePenceresi>(p.komutlar[2]));
  EXPECT_TRUE(std::holds_alternative<komut::OturumKapat>(p.komutlar[3]));
}

// The key store answered locked: the panel says so (not that it does not answer) and offers its
// own unlock and the password; while the unlock runs it says what it waits for.
TEST(HesapPaneli, KilitliAnahtarDeposuIkiYolSunar) {
  HesapPaneli p;
  p.oturum_ac();
  anahtar_deposu_kilitli_yaz();
  p.kare();
  EXPECT_TRUE(p.gosterildi(ANAHTAR_DEPOSU_KILITLI_METNI)) << p.metin;
  EXPECT_FALSE(p.gosterildi("yanıt vermiyor"));
  EXPECT_FALSE(p.var_mi("Eşitlemeyi aç"));
  EXPECT_TRUE(p.var_mi("Oturumu kapat"));
  p.tikla(DEPO_AC);
  p.tikla("Velmor şifresiyle aç");
  ASSERT_EQ(p.komutlar.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<komut::AnahtarDeposunuAc>(p.komutlar[0]));
  EXPECT_TRUE(std::holds_alternative<komut::EsitlemePenceresi>(p.komutlar[1]));

  // "Bu bilgisayarda kapat" and the like end the locked store's view.
  p.durum(AnahtarlikHali::Kilitli);
  anahtarlik_durumu_yaz(AnahtarlikHali::Kilitli);
  p.kare();
  EXPECT_FALSE(p.var_mi(DEPO_AC));
  EXPECT_TRUE(p.gosterildi("Velmor şifrenizle korunur."));
}

// A key store that has not answered for two checks: the panel says so and offers the password,
// not the store's unlock.
TEST(HesapPaneli, YanitsizDepoSifreSunarBellektekiAnahtarSoylenir) {
  HesapPaneli p;
  p.oturum_ac();
  anahtar_deposu_cevapsiz_yaz();
  p.kare();
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Bilinmiyor);
  EXPECT_FALSE(p.var_mi("Velmor şifresiyle aç"));
  anahtar_deposu_cevapsiz_yaz();
  p.kare();
  EXPECT_TRUE(p.gosterildi(ANAHTAR_DEPOSU_CEVAPSIZ_METNI)) << p.metin;
  EXPECT_FALSE(p.var_mi(DEPO_AC));
  p.tikla("Velmor şifresiyle aç");
  ASSERT_EQ(p.komutlar.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<komut::EsitlemePenceresi>(p.komutlar[0]));
}

// An open keyring whose key is kept only for this run says so in its status line.
TEST(HesapPaneli, BellektekiAnahtarDurumSatirindaSoylenir) {
  HesapPaneli p;  // its store has no data protection: no key can be kept there
  p.oturum_ac();
  EXPECT_FALSE(ana_anahtar_yaz(p.depo(), AnaAnahtar{}));
  p.durum(AnahtarlikHali::Acik, 0, "hata");
  p.kare();
  EXPECT_TRUE(p.gosterildi(std::string("Açık · ") + ANAHTAR_SAKLANAMIYOR_METNI + " · hata"))
      << p.metin;
  EXPECT_TRUE(p.var_mi("Şimdi eşitle"));
}

// While a sync runs, "Şimdi eşitle" says so and takes no click.
TEST(HesapPaneli, EsitlemeSurerkenDugmeSoyler) {
  HesapPaneli p;
  p.oturum_ac();
  p.durum(AnahtarlikHali::Acik, SIMDI);
  {
    std::lock_guard k(anahtarlik_durumu().kilit);
    anahtarlik_durumu().esitleme_suruyor = 1;
  }
  p.kare();
  EXPECT_FALSE(p.var_mi("Şimdi eşitle"));
  ASSERT_TRUE(p.var_mi(ESITLENIYOR_DUGMESI));
  p.tikla(ESITLENIYOR_DUGMESI);
  EXPECT_TRUE(p.komutlar.empty());
  {
    std::lock_guard k(anahtarlik_durumu().kilit);
    anahtarlik_durumu().esitleme_suruyor = 0;
  }
  p.kare();
  EXPECT_FALSE(p.var_mi(ESITLENIYOR_DUGMESI));
  p.tikla("Şimdi eşitle");
  EXPECT_EQ(p.sayi<komut::SimdiEsitle>(), 1u);
}

TEST(HesapPaneli, BuBilgisayardaKapatAnahtarligiKilitler) {
  HesapPaneli p;
  p.oturum_ac();
  ayar_yaz(p.depo(), "anahtarlik_m", "mühürlü");
  ayar_yaz(p.depo(), "esitleme_silinme", SIMDI + GUN);
  p.durum(AnahtarlikHali::Acik, SIMDI);
  p.kare();
  p.tikla("Bu bilgisayarda kapat");
  EXPECT_TRUE(p.komutlar.empty());
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Kilitli);
  EXPECT_FALSE(ayar_oku(p.depo(), "anahtarlik_m"));
  EXPECT_EQ(ayar_oku(p.depo(), "esitleme_silinme"), nlohmann::json(0));
  p.kare();
  EXPECT_TRUE(p.var_mi("Velmor şifresiyle aç"));
}

// The state says open but no key is kept here (as a sync that ran on after a close left it): the
// panel does not say "Açık" nor offer a sync that would do nothing; it offers to open the keyring.
TEST(HesapPaneli, AnahtarYokkenAcikDenmez) {
  HesapPaneli p;
  p.oturum_ac();
  p.durum(AnahtarlikHali::Acik, SIMDI, std::nullopt, false);
  p.kare();
  EXPECT_FALSE(p.gosterildi("Açık")) << p.metin;
  EXPECT_FALSE(p.var_mi("Şimdi eşitle"));
  EXPECT_FALSE(p.var_mi("Bu bilgisayarda kapat"));
  p.tikla("Velmor şifresiyle aç");
  EXPECT_EQ(p.sayi<komut::EsitlemePenceresi>(), 1u);
}

TEST(HesapPaneli, DurumSatiri) {
  EXPECT_EQ(esitleme_durum_satiri(0, std::nullopt), "Açık");
  EXPECT_EQ(esitleme_durum_satiri(0, "İnternet bağlantısı yok"), "Açık · İnternet bağlantısı yok");
  EXPECT_EQ(esitleme_durum_satiri(SIMDI, "x"),
            "Açık · son eşitleme " + tarih_saat_bicimle(SIMDI, true) + " · x");
  EXPECT_EQ(esitleme_durum_satiri(-5, std::nullopt), "Açık");
}

TEST(HesapPaneli, HareketsizlikUyarisininSiniri) {
  struct Durum {
    std::optional<nlohmann::json> deger;
    bool kirmizi;
  };
  const Durum durumlar[] = {
      {nlohmann::json(SIMDI + 29 * GUN), true},
      {nlohmann::json(SIMDI + 30 * GUN - 1), true},
      {nlohmann::json(SIMDI + 30 * GUN), false},
      {nlohmann::json(SIMDI + 31 * GUN), false},
      {nlohmann::json(SIMDI - GUN), true},  // already past
      {nlohmann::json(1), true},
      {nlohmann::json(0), false},  // the value after the keyring was locked
      {nlohmann::json(-7), false},
      {nlohmann::json(double(SIMDI + GUN)), false},  // not an integer
      {nlohmann::json("1741168800000"), false},
      {nlohmann::json(UINT64_MAX), false},
      {std::nullopt, false},
  };
  for (const Durum& d : durumlar) {
    EXPECT_EQ(silinme_uyarisi_mi(d.deger, SIMDI), d.kirmizi) << (d.deger ? d.deger->dump() : "-");
  }
}

TEST(HesapPaneli, HareketsizlikNotuPanelde) {
  HesapPaneli p;
  p.oturum_ac();
  p.durum(AnahtarlikHali::Acik, SIMDI - GUN);
  ayar_yaz(p.depo(), "esitleme_silinme", SIMDI + 29 * GUN);
  p.kare();
  EXPECT_TRUE(p.gosterildi("Açık · son eşitleme " + tarih_saat_bicimle(SIMDI - GUN, true)));
  EXPECT_TRUE(p.gosterildi("eşitlenen notlar " + tarih_saat_bicimle(SIMDI + 29 * GUN, true) +
                           " tarihinde sunucudan silinecek."));
  ayar_yaz(p.depo(), "esitleme_silinme", SIMDI + 31 * GUN);
  p.kare();
  EXPECT_FALSE(p.gosterildi("sunucudan silinecek"));
  EXPECT_TRUE(p.gosterildi("Hesap bir yıl hiç kullanılmazsa sunucudaki eşitlenmiş notlar silinir"));
}

TEST(HesapPaneli, SilmePenceresiEscIleKapanirSilBirKezGonderir) {
  HesapPaneli p;
  p.oturum_ac();
  p.kare();
  p.tikla("Hesabı sil");
  EXPECT_TRUE(HESAP_SILME_ACIK);
  p.kareler(3);  // a new modal is hidden in its first frame
  ASSERT_TRUE(p.var_mi("Sil"));
  p.imgui.esc(true);
  p.kare();
  p.imgui.esc(false);
  EXPECT_FALSE(HESAP_SILME_ACIK);
  p.kareler(2);
  EXPECT_FALSE(p.var_mi("Sil"));
  EXPECT_TRUE(p.komutlar.empty());

  p.tikla("Hesabı sil");
  p.kareler(3);
  p.tikla("Sil");
  EXPECT_FALSE(HESAP_SILME_ACIK) << "closed in the frame of the click";
  EXPECT_EQ(p.komutlar.size(), 1u);
  EXPECT_EQ(p.sayi<komut::HesapSil>(), 1u);
  p.kareler(2);
  EXPECT_FALSE(p.var_mi("Sil"));
  EXPECT_EQ(p.komutlar.size(), 1u);
}

TEST(HesapPaneli, SilmePenceresiVazgecIleKapanir) {
  HesapPaneli p;
  p.oturum_ac();
  p.kare();
  p.tikla("Hesabı sil");
  p.kareler(3);
  // "Vazgeç" of the deletion window is the last one drawn (the panel has none of its own).
  p.tikla("Vazgeç");
  EXPECT_FALSE(HESAP_SILME_ACIK);
  EXPECT_TRUE(p.komutlar.empty());
}

TEST(HesapPaneli, SunucununAnaBilgisayari) {
  EXPECT_EQ(sunucu_ana_bilgisayari("https://velmor.example"), "velmor.example");
  EXPECT_EQ(sunucu_ana_bilgisayari("https://velmor.example:8443/api"), "velmor.example");
  EXPECT_EQ(sunucu_ana_bilgisayari("http://[::1]:8080"), "[::1]");
  EXPECT_EQ(sunucu_ana_bilgisayari("velmor.example"), "velmor.example");
}
