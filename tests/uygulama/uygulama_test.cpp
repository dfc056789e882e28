// Start-up and exit of the application object.
#include "uygulama/uygulama.h"

#include "arayuz/durum_mesaji.h"
#include "depo/ayarlar.h"
#include "editor/editor_acma.h"
#include "uygulama_test_ortak.h"

namespace {

// The base folder comes from VELMOR_KLASOR; the UI context published at start-up must outlive
// the test, so the process-wide fake is used.
class Baslangic : public UygulamaTesti {
 protected:
  void SetUp() override {
    UygulamaTesti::SetUp();
    taban = gecici_klasor_olustur() / "veri";
    ::setenv("VELMOR_KLASOR", taban.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("VELMOR_KLASOR");
    std::error_code ec;
    std::filesystem::remove_all(taban.parent_path(), ec);
    UygulamaTesti::TearDown();
  }
  Uygulama olustur(std::optional<std::string> baglanti = std::nullopt) {
    return uygulama_olustur(yayinlanmis_sahte_baglam(), std::move(baglanti));
  }
  std::filesystem::path taban;
};

// Names and times of every file under `kok`.
std::vector<std::pair<std::string, std::filesystem::file_time_type>> dosyalar(
    const std::filesystem::path& kok) {
  std::vector<std::pair<std::string, std::filesystem::file_time_type>> l;
  for (const auto& g : std::filesystem::recursive_directory_iterator(kok)) {
    l.emplace_back(g.path().string(), g.last_write_time());
  }
  std::sort(l.begin(), l.end());
  return l;
}

}  // namespace

TEST(TemaAdi, Tablo) {
  EXPECT_EQ(tema_adindan("ACIK"), Tema::ACIK);
  EXPECT_EQ(tema_adindan("KOYU"), Tema::KOYU);
  EXPECT_EQ(tema_adindan("koyu"), Tema::SISTEM);
  EXPECT_EQ(tema_adindan("SISTEM"), Tema::SISTEM);
  EXPECT_EQ(tema_adindan(std::nullopt), Tema::SISTEM);
}

TEST_F(Baslangic, VeriKlasoruAyarlarVeZamanlayicilar) {
  std::filesystem::create_directories(taban);
  dosyaya_yaz(taban / "ayarlar.json", R"({"tema": "KOYU", "ad": "Ayşe"})");
  Uygulama a = olustur();
  EXPECT_TRUE(std::filesystem::is_directory(taban / "notlar"));
  EXPECT_EQ(a.depo->klasor, taban / "notlar");
  EXPECT_EQ(ayar_metni_oku(*a.depo, "ad"), "Ayşe");
  EXPECT_EQ(a.tema, Tema::KOYU);
  EXPECT_FALSE(a.acik_pencere);
  EXPECT_EQ(a.son_esitleme, saat);
  EXPECT_EQ(a.son_hatirlatma_denetimi, saat - 60s);
  EXPECT_FALSE(a.editor);
  EXPECT_FALSE(a.liste_anahtari);
  EXPECT_EQ(isler.size(), 1u);  // the start-up account worker
}

TEST_F(Baslangic, BaglantiKatilmaPenceresiniAcar) {
  const std::string baglanti = "https://velmor.example/#AbCdEfGhIjKlMnOpQrSt.x";
  Uygulama a = olustur(baglanti);
  ASSERT_TRUE(a.acik_pencere);
  const auto* k = std::get_if<pencere::OrtakNotaKatil>(&*a.acik_pencere);
  ASSERT_TRUE(k);
  EXPECT_EQ(k->baglanti, baglanti);
}

TEST_F(Baslangic, NesneOlmayanAyarlarBosHaritaVerir) {
  for (const char* icerik : {"[1, 2]", "null", "{bozuk"}) {
    std::filesystem::create_directories(taban);
    dosyaya_yaz(taban / "ayarlar.json", icerik);
    Uygulama a = olustur();
    EXPECT_EQ(a.depo->ayarlar, nlohmann::json::object()) << icerik;
    EXPECT_EQ(a.tema, Tema::SISTEM) << icerik;
    std::filesystem::remove_all(taban);
  }
}

TEST_F(Baslangic, NotAcikDegilkenKapanisHicbirSeyYazmaz) {
  Uygulama a = olustur();
  NotKaydi n = not_olustur(*a.depo, "bir not");
  const auto once = dosyalar(taban);
  EXPECT_TRUE(uygulama_kapat(a));
  EXPECT_EQ(dosyalar(taban), once);
}

// The notes folder cannot be written when the window is closed: the window stays, the note stays
// open saying why, and the window is to close once the note has left. Closed again with the
// folder back, it saves and closes.
TEST_F(Baslangic, KaydedilemeyenNotPencereyiKapatmaz) {
  Uygulama a = olustur();
  NotKaydi n = not_olustur(*a.depo, "açık not");
  a.editor = editor_ac(*a.depo, n.kimlik);
  ASSERT_TRUE(a.editor);
  a.editor->kayitli_sayac = UINT64_MAX;
  const std::filesystem::path klasor = a.depo->klasor;
  a.depo->klasor = klasor / "yok";
  EXPECT_FALSE(uygulama_kapat(a));
  ASSERT_TRUE(a.editor);
  ASSERT_TRUE(a.editor->cikis && a.editor->cikis->hata);
  EXPECT_TRUE(a.pencere_kapanacak);
  a.depo->klasor = klasor;
  EXPECT_TRUE(uygulama_kapat(a));
  EXPECT_FALSE(a.editor);
  EXPECT_TRUE(std::filesystem::exists(taban / "notlar" / (n.kimlik + ".json")));
}

TEST_F(Baslangic, NotAcikkenKapanisNotuVeAraclariKaydeder) {
  Uygulama a = olustur();
  NotKaydi n = not_olustur(*a.depo, "açık not");
  a.editor = editor_ac(*a.depo, n.kimlik);
  ASSERT_TRUE(a.editor);
  a.editor->kayitli_sayac = UINT64_MAX;  // an unsaved change
  EXPECT_TRUE(uygulama_kapat(a));
  EXPECT_FALSE(a.editor);
  EXPECT_TRUE(std::filesystem::exists(taban / "notlar" / (n.kimlik + ".json")));
  EXPECT_TRUE(ayar_metni_oku(*a.depo, "arac"));
  EXPECT_NE(dosya_metni(taban / "ayarlar.json").find("\"arac\""), std::string::npos);
}

namespace {

// While a keyring job of the open dialog waits for the server, the window's close request is
// refused and the toast says why; once the job is over, or with any other dialog, it closes.
TEST_F(Baslangic, AnahtarlikIsiBeklerkenPencereKapanmaz) {
  Uygulama a = olustur();
  EXPECT_TRUE(uygulama_kapatilabilir_mi(a));
  a.acik_pencere = pencere::Ayarlar{};
  EXPECT_TRUE(uygulama_kapatilabilir_mi(a));

  pencere::Esitleme kurulum;
  kurulum.is = sonuc_yuvasi_olustur<AnahtarlikIsiSonucu>();
  a.acik_pencere = kurulum;
  EXPECT_FALSE(uygulama_kapatilabilir_mi(a));
  {
    std::lock_guard k(durum_mesaji().kilit);
    ASSERT_TRUE(durum_mesaji().deger);
    EXPECT_EQ(durum_mesaji().deger->metin,
              "Sunucunun yanıtı bekleniyor; Velmor yanıt gelince kapatılabilir.");
  }
  std::get<pencere::Esitleme>(*a.acik_pencere).is.reset();
  EXPECT_TRUE(uygulama_kapatilabilir_mi(a));

  pencere::SifreDegistir degistirme;
  degistirme.is = sonuc_yuvasi_olustur<SifreIsiSonucu>();
  a.acik_pencere = degistirme;
  EXPECT_FALSE(uygulama_kapatilabilir_mi(a));
}

}  // namespace
