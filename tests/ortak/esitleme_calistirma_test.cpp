// Sync runs: the conditions that keep a sync from running, the one-at-a-time lock, what a run
// records in the keyring and account state, and the worker's status cell.
#include "ortak/esitleme_calistirma.h"

#include <thread>

#include "depo/ayarlar.h"
#include "depo/not_listesi.h"
#include "hesap/anahtarlik_test_ortak.h"
#include "ortak/ortak_test_ortak.h"

using nlohmann::json;

namespace {

constexpr int64_t SAAT = 1'741'168'800'000;

// A signed-in store with a keyring made elsewhere and its master key stored here; the store's
// clock stands still so that the recorded sync time is known.
class EsitlemeCalistirma : public AnahtarlikTesti {
 protected:
  void SetUp() override {
    baska_bilgisayarda_kur();
    ana_anahtar_yaz(depo, *ana);
    depo.saat = [] { return SAAT; };
    sunucu.kayitlari_sil();
  }

  struct Kayit {
    std::optional<std::string> hata;
    int64_t son_esitleme;
    uint64_t sayac;
  };
  Kayit kayit_oku() {
    AnahtarlikDurumu& d = anahtarlik_durumu();
    std::lock_guard k(d.kilit);
    return {d.hata, d.son_esitleme, d.esitleme_sayaci};
  }
  void kayit_yaz(std::optional<std::string> hata, int64_t son, uint64_t sayac) {
    AnahtarlikDurumu& d = anahtarlik_durumu();
    std::lock_guard k(d.kilit);
    d.hata = std::move(hata);
    d.son_esitleme = son;
    d.esitleme_sayaci = sayac;
  }
  int yenileme() {
    std::lock_guard k(kancalar->kilit);
    return kancalar->yenileme;
  }
  static uint8_t deger(const EsitlemeYuvasi& h) {
    std::lock_guard k(h->kilit);
    return h->deger;
  }
};

}  // namespace

// Signed out, or no master key here: nothing runs, nothing is recorded, and the lock is not
// even waited for (the test holds it).
TEST_F(EsitlemeCalistirma, OturumYaDaAnahtarYoksaCalismaz) {
  struct Durum {
    bool jeton;
    bool anahtar;
  };
  for (const Durum d : {Durum{false, true}, Durum{true, false}}) {
    if (!d.jeton) ayar_yaz(depo, "hesap_jeton", nullptr);
    if (!d.anahtar) ayar_yaz(depo, "anahtarlik_m", nullptr);
    kayit_yaz("eski hata", 5, 3);
    auto hucre = std::make_shared<EsitlemeHucresi>();
    std::thread isci;
    {
      std::lock_guard tutulan(ESITLEME_KILIDI);
      isci = std::thread(esitleme_isi, g.depo, hucre);
      EXPECT_TRUE(bekle_ki([&] { return deger(hucre) != 2; }, std::chrono::seconds(5)));
    }
    isci.join();
    EXPECT_EQ(deger(hucre), 0);
    const Kayit k = kayit_oku();
    EXPECT_EQ(k.hata, "eski hata");
    EXPECT_EQ(k.son_esitleme, 5);
    EXPECT_EQ(k.sayac, 3u);
    EXPECT_TRUE(sunucu.kayitlar().empty());
    ayar_yaz(depo, "hesap_jeton", jeton);
    ana_anahtar_yaz(depo, *ana);
  }
}

TEST_F(EsitlemeCalistirma, BasariHatayiSilerZamaniYazarDegisiklikSayilir) {
  kayit_yaz("eski hata", 5, 3);
  const int once = yenileme();
  EXPECT_FALSE(esitleme_calistir(depo));  // nothing to change
  Kayit k = kayit_oku();
  EXPECT_FALSE(k.hata);
  EXPECT_EQ(k.son_esitleme, SAAT);
  EXPECT_EQ(k.sayac, 3u);
  EXPECT_GT(yenileme(), once);

  not_olustur(depo, "yeni");  // gets a private room: the notes changed
  auto hucre = std::make_shared<EsitlemeHucresi>();
  esitleme_isi(g.depo, hucre);
  EXPECT_EQ(deger(hucre), 1);
  EXPECT_EQ(kayit_oku().sayac, 4u);
}

TEST_F(EsitlemeCalistirma, HataMetniKaydedilirZamanVeSayacKalir) {
  kayit_yaz(std::nullopt, 5, 3);
  sunucu.ariza_ekle("anahtarlik_al", Ariza::yanit(409, json{{"hata", "surum"}}), 1);
  sunucu.ariza_ekle("anahtarlik_yaz", Ariza::yanit(409, json{{"hata", "surum"}}), 4);
  auto hucre = std::make_shared<EsitlemeHucresi>();
  esitleme_isi(g.depo, hucre);
  EXPECT_EQ(deger(hucre), 0);
  Kayit k = kayit_oku();
  EXPECT_EQ(k.hata, "Sunucu hatası (409)");
  EXPECT_EQ(k.son_esitleme, 5);
  EXPECT_EQ(k.sayac, 3u);

  not_olustur(depo, "yeni");
  EXPECT_FALSE(esitleme_calistir(depo));
  EXPECT_EQ(kayit_oku().hata, "Anahtarlık şu an güncellenemedi");  // replaces the older one
}

// A sync started while another holds the lock waits for it, is not skipped, and then runs a full
// pass of its own.
TEST_F(EsitlemeCalistirma, IkinciEsitlemeBekleyipKendiGecisiniYapar) {
  auto birinci = std::make_shared<EsitlemeHucresi>();
  auto ikinci = std::make_shared<EsitlemeHucresi>();
  std::thread a, b;
  {
    std::lock_guard tutulan(ESITLEME_KILIDI);
    a = std::thread(esitleme_isi, g.depo, birinci);
    b = std::thread(esitleme_isi, g.depo, ikinci);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_al"), 0u);
    EXPECT_EQ(deger(birinci), 2);
    EXPECT_EQ(deger(ikinci), 2);
  }
  a.join();
  b.join();
  EXPECT_EQ(deger(birinci), 0);
  EXPECT_EQ(deger(ikinci), 0);
  EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_al"), 2u);
  EXPECT_EQ(kayit_oku().son_esitleme, SAAT);
}
