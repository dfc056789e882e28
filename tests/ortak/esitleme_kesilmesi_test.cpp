// A sync cut short by the user: signing out, or closing the keyring here ("Bu bilgisayarda
// kapat"), while a sync of the account runs. The call returns at once although the sync is held
// (at the server or at a step of its merge); once let go, the sync writes and sends nothing more
// and the keyring stays closed.
#include <atomic>
#include <functional>
#include <random>
#include <future>
#include <string>
#include <thread>

#include "belge/belge.h"
#include "belge/belge_dosyasi.h"
#include "depo/ayarlar.h"
#include "depo/not_listesi.h"
#include "hesap/anahtarlik_test_ortak.h"
#include "hesap/hesap_durumu.h"
#include "ortak/esitleme_calistirma.h"
#include "ortak/ortak_test_ortak.h"
#include "ortak/tam_esitleme.h"

using nlohmann::json;

namespace {

// A signed-in store whose keyring was made by another computer of the account, its master key
// stored here.
class EsitlemeKesilmesi : public AnahtarlikTesti {
 protected:
  void SetUp() override {
    baska_bilgisayarda_kur();
    oturumu_geri_ac();
  }
  void TearDown() override { birlestirme_adimi_kancasi_yaz({}); }

  void oturumu_geri_ac() {
    ayar_yaz(depo, "hesap_jeton", jeton);
    ayar_yaz(depo, "hesap_eposta", "ali@ornek.com");
    ana_anahtar_yaz(depo, *ana);
    anahtarlik_durumu_sifirla();
    sunucu.kayitlari_sil();
  }

  // Only the keyring read went out.
  void yalniz_okuma_gitti() {
    for (const IstekKaydi& k : sunucu.kayitlar()) EXPECT_EQ(k.hedef, "anahtarlik_al");
    EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_al"), 1u);
  }

  // Nothing of the sync is left here: no key, no cached vault, no recorded sync, no note in a room.
  void hicbir_iz_yok(AnahtarlikHali beklenen) {
    EXPECT_EQ(anahtarlik_hali_oku(), beklenen);
    EXPECT_FALSE(ayar_oku(depo, "anahtarlik_m"));
    EXPECT_EQ(ayar_oku(depo, "esitleme_silinme"), json(0));
    EXPECT_FALSE(kasa_kopyala());
    EXPECT_FALSE(anahtarlik_durumu().hata);
    EXPECT_EQ(anahtarlik_durumu().son_esitleme, 0);
    for (const NotKaydi& k : not_listesi_yukle(depo)) EXPECT_FALSE(k.oda) << k.baslik;
  }
};

// Holds the sync at the first step of its merge until `birak` is set.
struct BirlestirmeTutucu {
  std::promise<void> geldi;
  std::promise<void> birak;
  std::atomic<bool> tutuldu{false};
  BirlestirmeTutucu() {
    birlestirme_adimi_kancasi_yaz([this, b = birak.get_future().share()] {
      if (tutuldu.exchange(true)) return;
      geldi.set_value();
      b.wait();
    });
  }
};

struct Kapatma {
  const char* ad;
  std::function<void(Depo&)> kapat;
  AnahtarlikHali sonra;
};

const Kapatma KAPATMALAR[] = {
    {"oturumu kapat", [](Depo& d) { oturumu_kapat(d); }, AnahtarlikHali::OturumYok},
    {"bu bilgisayarda kapat", [](Depo& d) { anahtarligi_burada_kapat(d); }, AnahtarlikHali::Kilitli},
};

}  // namespace

// The keyring read is held at the server while the user closes the keyring (or signs out). When
// the read returns, the sync neither opens the keyring again nor writes it, nor gives the note a
// room, nor exchanges invitations.
TEST_F(EsitlemeKesilmesi, OkumaBeklerkenKapatilanAnahtarlikKapaliKalir) {
  not_olustur(depo, "Yeni not");  // a change the sync would write to the keyring
  for (const Kapatma& k : KAPATMALAR) {
    SCOPED_TRACE(k.ad);
    oturumu_geri_ac();
    sunucu.ariza_ekle("anahtarlik_al", Ariza::kapida());
    std::atomic<bool> degisti{true};
    std::thread esitleme([&] { degisti = esitleme_calistir(depo); });
    EXPECT_TRUE(bekle_ki([&] { return sunucu.istek_sayisi("anahtarlik_al") == 1; }));
    k.kapat(depo);
    EXPECT_EQ(anahtarlik_hali_oku(), k.sonra);
    sunucu.kapiyi_ac();
    esitleme.join();
    EXPECT_FALSE(degisti);
    yalniz_okuma_gitti();
    hicbir_iz_yok(k.sonra);
  }
}

// The merge of a first sync can take long on a big notebook. Signing out (or closing the keyring)
// while it runs does not wait for it: the call returns while the merge is held, and the merge
// stops at its next note without writing the index or the keyring.
TEST_F(EsitlemeKesilmesi, KapatmaBirlestirmeyiBeklemez) {
  not_olustur(depo, "Birinci");
  not_olustur(depo, "İkinci");
  for (const Kapatma& k : KAPATMALAR) {
    SCOPED_TRACE(k.ad);
    oturumu_geri_ac();
    BirlestirmeTutucu tutucu;
    std::thread esitleme([&] { (void)esitleme_calistir(depo); });
    ASSERT_EQ(tutucu.geldi.get_future().wait_for(std::chrono::seconds(10)),
              std::future_status::ready);
    std::atomic<bool> kapandi{false};
    std::thread kapatan([&] {
      k.kapat(depo);
      kapandi = true;
    });
    // A guard only: before the merge is let go, the close must have returned.
    EXPECT_TRUE(bekle_ki([&] { return kapandi.load(); }, std::chrono::seconds(5)));
    EXPECT_EQ(anahtarlik_hali_oku(), k.sonra);
    tutucu.birak.set_value();
    kapatan.join();
    esitleme.join();
    yalniz_okuma_gitti();
    hicbir_iz_yok(k.sonra);
  }
}

// A note pushed to its room in several batches: a sign-out while one batch is held at the server
// lets no further batch go.
TEST_F(EsitlemeKesilmesi, OturumKapaninceKalanPartilerGitmez) {
  const NotKaydi n = not_olustur(depo, "Büyük not");
  Belge belge;
  // Strokes of random points compress little: their sealed texts need three batches.
  std::mt19937 rastgele(7);
  std::uniform_real_distribution<float> konum(0, 10000);
  for (int i = 0; i < 12; ++i) {
    std::vector<float> p;
    for (size_t j = 0; j < OGE_EN_COK_NOKTA_SAYISI / 3; ++j)
      p.insert(p.end(), {konum(rastgele), konum(rastgele), 0.5f});
    oge_uygula(belge, oge_olustur("oge00000000000" + std::to_string(100 + i), OgeTuru::Kalem,
                                  0xFF000000u, 2, nokta_listesi_olustur(std::move(p)), ""));
  }
  ASSERT_FALSE(belge_dosyasi_yaz(depo.klasor, n.kimlik, belge_json_yaz(belge)));
  sunucu.ariza_ekle("gonder", Ariza::gecikme(std::chrono::milliseconds(0)));
  sunucu.ariza_ekle("gonder", Ariza::kapida());  // the second batch
  std::thread esitleme([&] { (void)esitleme_calistir(depo); });
  // A guard only, long enough for a sanitizer build to seal the note.
  EXPECT_TRUE(
      bekle_ki([&] { return sunucu.istek_sayisi("gonder") == 2; }, std::chrono::minutes(2)));
  oturumu_kapat(depo);
  sunucu.kapiyi_ac();
  esitleme.join();
  EXPECT_EQ(sunucu.istek_sayisi("gonder"), 2u);
  EXPECT_EQ(sunucu.istek_sayisi("al"), 0u);
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::OturumYok);
  EXPECT_EQ(anahtarlik_durumu().son_esitleme, 0);
}
