// What the frame does with the answers of the list's rename, reminder and delete dialogs.
#include <algorithm>

#include "arayuz/dugmeler.h"
#include "arayuz/tarih.h"
#include "depo/ayarlar.h"
#include "sifre/oda_anahtari.h"
#include "uygulama/hatirlatma_uyarisi.h"
#include "uygulama/liste_ekrani.h"
#include "uygulama_test_ortak.h"

namespace {

class ListePencereleri : public UygulamaTesti {
 protected:
  void SetUp() override {
    UygulamaTesti::SetUp();
    app.son_hatirlatma_denetimi = saat;
  }
  // A note of a room whose key material is valid.
  NotKaydi odali_not(const std::string& baslik, bool sahip) {
    std::array<uint8_t, 32> anahtar{};
    anahtar.fill(7);
    const OdaAnahtari oda = oda_anahtari_olustur("OdaKimligi0123456789", anahtar);
    NotKaydi k = not_olustur(*gd.depo, baslik, NotOdasi{oda.oda, oda_anahtar_metni_yaz(oda)});
    return *not_kaydi_degistir(*gd.depo, k.kimlik, [&](NotKaydi& d) { d.oda_sahibi = sahip; });
  }
  bool listede_mi(const NotKaydi& k) { return not_kaydi_bul(*gd.depo, k.kimlik).has_value(); }
};

}  // namespace

TEST_F(ListePencereleri, AdlandirmaKarariBaslikYazar) {
  const NotKaydi n = not_ekle("Eski ad");
  app.adlandirma = AdlandirmaDurumu{n.kimlik, "Yeni ad", n.baslik, true};
  const uint64_t nesil = app.liste_nesli;
  tikla("Kaydet");
  EXPECT_FALSE(app.adlandirma);
  EXPECT_EQ(not_kaydi_bul(*gd.depo, n.kimlik)->baslik, "Yeni ad");
  EXPECT_GT(app.liste_nesli, nesil);
  kare();
  EXPECT_EQ(app.notlar[0].baslik, "Yeni ad");  // reloaded by the next frame
}

TEST_F(ListePencereleri, AdlandirmaVazgecYazmaz) {
  const NotKaydi n = not_ekle("Eski ad");
  app.adlandirma = AdlandirmaDurumu{n.kimlik, "Başka", n.baslik, true};
  const uint64_t nesil = app.liste_nesli;
  tikla("Vazgeç");
  EXPECT_FALSE(app.adlandirma);
  EXPECT_EQ(not_kaydi_bul(*gd.depo, n.kimlik)->baslik, "Eski ad");
  EXPECT_GT(app.liste_nesli, nesil);  // closing always reloads the list
}

TEST_F(ListePencereleri, HatirlatmaKurVeKaldir) {
  SaatDilimi tz("<+03>-3");
  const NotKaydi n = not_ekle("Toplantı");
  HatirlatmaDurumu d;
  d.not_id = n.kimlik;
  d.yil = 2025, d.ay = 3, d.gun = 6, d.saat = 9, d.dakika = 30;  // after TEST_ANI_MS
  d.tekrar = Tekrar::GUNLUK;
  app.hatirlatma_ayari = d;
  tikla("Kur");
  EXPECT_FALSE(app.hatirlatma_ayari);
  const NotKaydi k = *not_kaydi_bul(*gd.depo, n.kimlik);
  EXPECT_EQ(tarih_saat_bicimle(k.hatirlatma, false), "6 Mar 2025, 09:30");
  EXPECT_EQ(k.tekrar, Tekrar::GUNLUK);
  EXPECT_EQ(k.ust_veri_zamani, n.ust_veri_zamani);
  EXPECT_EQ(durum_metni(), "Hatırlatma: 6 Mar 2025, 09:30");

  {
    std::lock_guard kilit(durum_mesaji().kilit);
    durum_mesaji().deger.reset();
  }
  d.var_mi = true;
  app.hatirlatma_ayari = d;
  tikla("Kaldır");
  EXPECT_EQ(not_kaydi_bul(*gd.depo, n.kimlik)->hatirlatma, 0);
  EXPECT_FALSE(durum_metni());  // removing shows no toast
}

TEST_F(ListePencereleri, SahibiSilinceOdaKapatmayaAlinir) {
  ayar_yaz(*gd.depo, "hesap_jeton", std::string(64, 'a'));  // signed in: deletions recorded
  const NotKaydi n = odali_not("Paylaşılan", true);
  app.kucuk_resimler.resimler[n.kimlik] = KucukResim{n.guncelleme, false, std::nullopt};
  app.kucuk_resimler.isler[n.kimlik] = KucukResimIsi{n.guncelleme, true, nullptr};
  app.silme_onayi = SilmeOnayi{n, n.oda_sahibi};
  tikla("Sil");
  EXPECT_FALSE(app.silme_onayi);
  EXPECT_FALSE(listede_mi(n));
  EXPECT_EQ(kapatilacak_odalar_oku(*gd.depo),
            (std::vector<std::string>{*n.oda + "." + *n.oda_anahtari}));
  const auto silinen = silinen_notlar_oku(*gd.depo);
  ASSERT_EQ(silinen.size(), 1u);
  EXPECT_EQ(silinen[0].kimlik, n.kimlik);
  EXPECT_TRUE(app.kucuk_resimler.resimler.empty());
  EXPECT_TRUE(app.kucuk_resimler.isler.empty());
}

// The room's close is on disk before the index loses the note: a power cut between the two
// writes cannot leave the room open with no file naming it.
TEST_F(ListePencereleri, OdaKapatmaNotSilinmedenDiskte) {
  const NotKaydi n = odali_not("Paylaşılan", true);
  std::optional<nlohmann::json> silinirken;
  gd.depo->liste_yazici = [&](const std::filesystem::path& h, std::string_view v,
                              KlasorEsitleme k, DosyaKimligi* y) {
    silinirken = ayarlar_dosyasi_oku(gd.taban).value("kapatilacak_odalar", nlohmann::json());
    return dosya_guvenli_yaz(h, v, k, y);
  };
  app.silme_onayi = SilmeOnayi{n, n.oda_sahibi};
  tikla("Sil");
  EXPECT_FALSE(listede_mi(n));
  ASSERT_TRUE(silinirken);
  EXPECT_EQ(*silinirken, nlohmann::json::array({*n.oda + "." + *n.oda_anahtari}));
}

// A close that cannot be queued keeps the note, says why, and leaves no close behind in memory
// for a later settings write to store.
TEST_F(ListePencereleri, OdaKapatmaKuyrugaYazilamazsaNotKalir) {
  const NotKaydi n = odali_not("Paylaşılan", true);
  std::filesystem::create_directory(gd.taban / "ayarlar.yeni");  // every settings write fails
  app.silme_onayi = SilmeOnayi{n, n.oda_sahibi};
  tikla("Sil");
  EXPECT_FALSE(app.silme_onayi);
  const std::optional<std::string> mesaj = durum_metni();
  ASSERT_TRUE(mesaj);
  EXPECT_EQ(mesaj->rfind("Kaydedilemedi: ", 0), 0u) << *mesaj;
  EXPECT_TRUE(listede_mi(n));
  EXPECT_TRUE(kapatilacak_odalar_oku(*gd.depo).empty());
}

TEST_F(ListePencereleri, KatilanKutuIsaretsizSilerseOdaKalir) {
  const NotKaydi n = odali_not("Katıldığım", false);
  app.silme_onayi = SilmeOnayi{n, n.oda_sahibi};
  tikla("Sil");
  EXPECT_FALSE(listede_mi(n));
  EXPECT_TRUE(kapatilacak_odalar_oku(*gd.depo).empty());
}

TEST_F(ListePencereleri, BozukOdaAnahtariKapatmayaAlinmadanSilinir) {
  NotKaydi n = odali_not("Bozuk", true);
  n.oda_anahtari = "kısa";
  app.silme_onayi = SilmeOnayi{n, true};
  tikla("Sil");
  EXPECT_FALSE(listede_mi(n));
  EXPECT_TRUE(kapatilacak_odalar_oku(*gd.depo).empty());

  NotKaydi tek = odali_not("Yalnız oda kimliği", true);
  tek.oda_anahtari.reset();
  app.silme_onayi = SilmeOnayi{tek, true};
  tikla("Sil");
  EXPECT_FALSE(listede_mi(tek));
  EXPECT_TRUE(kapatilacak_odalar_oku(*gd.depo).empty());
}

TEST_F(ListePencereleri, SilmeVazgecVeEsc) {
  const NotKaydi n = odali_not("Kalacak", true);
  app.silme_onayi = SilmeOnayi{n, true};
  const uint64_t nesil = app.liste_nesli;
  tikla("Vazgeç");
  EXPECT_FALSE(app.silme_onayi);
  EXPECT_TRUE(listede_mi(n));
  EXPECT_GT(app.liste_nesli, nesil);

  app.silme_onayi = SilmeOnayi{n, true};
  for (int i = 0; i < 4; ++i) kare_izle();
  imgui.esc(true);
  kare_izle();
  imgui.esc(false);
  EXPECT_FALSE(app.silme_onayi);
  EXPECT_TRUE(listede_mi(n));
  EXPECT_TRUE(kapatilacak_odalar_oku(*gd.depo).empty());
}

namespace {

// The list's changes while the index cannot be written, as on a full disk.
class DoluDisk : public ListePencereleri {
 protected:
  const std::error_code dolu{ENOSPC, std::system_category()};
  const std::string mesaj = "Kaydedilemedi: " + dolu.message();

  void diski_doldur() {
    gd.depo->liste_yazici = [this](const std::filesystem::path&, std::string_view, KlasorEsitleme,
                                   DosyaKimligi*) { return dolu; };
  }
};

}  // namespace

TEST_F(DoluDisk, AdlandirmaSoylenirEskiAdGorunur) {
  const NotKaydi n = not_ekle("Eski ad");
  diski_doldur();
  app.adlandirma = AdlandirmaDurumu{n.kimlik, "Yeni ad", n.baslik, true};
  tikla("Kaydet");
  EXPECT_FALSE(app.adlandirma);
  EXPECT_EQ(durum_metni(), mesaj);
  kare();
  ASSERT_EQ(app.notlar.size(), 1u);
  EXPECT_EQ(app.notlar[0].baslik, "Eski ad");

  // Space again: the same rename goes through.
  gd.depo->liste_yazici = [](const std::filesystem::path& h, std::string_view v, KlasorEsitleme k,
                             DosyaKimligi* y) { return dosya_guvenli_yaz(h, v, k, y); };
  app.adlandirma = AdlandirmaDurumu{n.kimlik, "Yeni ad", n.baslik, true};
  tikla("Kaydet");
  kare();
  EXPECT_EQ(app.notlar[0].baslik, "Yeni ad");
}

TEST_F(DoluDisk, HatirlatmaSoylenir) {
  SaatDilimi tz("<+03>-3");
  const NotKaydi n = not_ekle("Toplantı");
  diski_doldur();
  HatirlatmaDurumu d;
  d.not_id = n.kimlik;
  d.yil = 2025, d.ay = 3, d.gun = 6, d.saat = 9, d.dakika = 30;
  app.hatirlatma_ayari = d;
  tikla("Kur");
  EXPECT_EQ(durum_metni(), mesaj);
  EXPECT_EQ(not_kaydi_bul(*gd.depo, n.kimlik)->hatirlatma, 0);
}

TEST_F(DoluDisk, SilmeSoylenirNotVeOdasiKalir) {
  ayar_yaz(*gd.depo, "hesap_jeton", std::string(64, 'a'));
  const NotKaydi n = odali_not("Paylaşılan", true);
  const std::filesystem::path dosya = gd.depo->klasor / (n.kimlik + ".json");
  dosyaya_yaz(dosya, R"({"kirli":[],"ogeler":[],"seq":0})");
  diski_doldur();
  app.silme_onayi = SilmeOnayi{n, n.oda_sahibi};
  tikla("Sil");
  EXPECT_FALSE(app.silme_onayi);
  EXPECT_EQ(durum_metni(), mesaj);
  EXPECT_TRUE(listede_mi(n));
  EXPECT_TRUE(std::filesystem::exists(dosya));
  // Queued first, then taken back when the note stayed: in memory and on disk.
  EXPECT_TRUE(kapatilacak_odalar_oku(*gd.depo).empty());
  EXPECT_TRUE(ayarlar_dosyasi_oku(gd.taban).value("kapatilacak_odalar", nlohmann::json()).empty());
  EXPECT_TRUE(silinen_notlar_oku(*gd.depo).empty());
  kare();
  ASSERT_EQ(app.notlar.size(), 1u);
  EXPECT_EQ(app.notlar[0].kimlik, n.kimlik);
}

TEST_F(DoluDisk, YeniNotSoylenirAcilmaz) {
  diski_doldur();
  kare(ctrl_n());
  EXPECT_EQ(durum_metni(), mesaj);
  EXPECT_FALSE(app.editor);
  kare();
  EXPECT_TRUE(app.notlar.empty());
  EXPECT_TRUE(not_listesi_yukle(*gd.depo).empty());
}

// An index that cannot be read: the list says so, and a new note is refused with the reason
// rather than written over the entries the file may still hold.
TEST_F(DoluDisk, OkunamayanListeSoylenirUzerineYazilmaz) {
  const NotKaydi n = not_ekle("Var olan");
  const std::filesystem::path liste = gd.liste_dosyasi();
  std::filesystem::rename(liste, gd.taban / "kenarda.json");
  std::filesystem::create_directory(liste);
  kare();
  EXPECT_TRUE(app.notlar_okunamadi);
  EXPECT_TRUE(app.notlar.empty());
  kare(ctrl_n());
  EXPECT_EQ(durum_metni(), "Kaydedilemedi: " + not_listesi_okunamiyor_hatasi().message());
  EXPECT_FALSE(app.editor);
  EXPECT_TRUE(std::filesystem::is_directory(liste));

  std::filesystem::remove(liste);
  std::filesystem::rename(gd.taban / "kenarda.json", liste);
  kare();
  EXPECT_FALSE(app.notlar_okunamadi);
  ASSERT_EQ(app.notlar.size(), 1u);
  EXPECT_EQ(app.notlar[0].kimlik, n.kimlik);
}

// While the notes folder is gone, or a file stands in its place, the list says the notes cannot
// be read (the reminder check, which reads the index every 10 s, tells the list that shows
// them); once the folder is back the notes show again at the next frame, with no change made.
TEST_F(ListePencereleri, NotKlasoruYokkenOkunamadiDenirDonunceGorunur) {
  const NotKaydi n = not_ekle("Var olan");
  kare();
  ASSERT_EQ(app.notlar.size(), 1u);
  const std::filesystem::path klasor = gd.depo->klasor, kenar = gd.taban / "kenarda";
  for (const bool dosya : {false, true}) {
    SCOPED_TRACE(dosya ? "a file in its place" : "removed");
    std::filesystem::rename(klasor, kenar);
    if (dosya) dosyaya_yaz(klasor, "x");
    app.son_hatirlatma_denetimi = saat - HATIRLATMA_ARALIGI;  // the check is due
    kare();
    EXPECT_TRUE(app.notlar_okunamadi);
    EXPECT_TRUE(app.notlar.empty());
    kare(ctrl_n());  // nothing is written in its place
    EXPECT_EQ(durum_metni(), "Kaydedilemedi: " + not_listesi_okunamiyor_hatasi().message());
    EXPECT_FALSE(app.editor);
    kare();  // the list reloaded after the attempt; nothing changes from here on

    if (dosya) std::filesystem::remove(klasor);
    std::filesystem::rename(kenar, klasor);
    kare();
    EXPECT_FALSE(app.notlar_okunamadi);
    ASSERT_EQ(app.notlar.size(), 1u);
    EXPECT_EQ(app.notlar[0].kimlik, n.kimlik);
  }
}
