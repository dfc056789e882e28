// "Şimdi eşitle" from the screen: the toast says that the sync runs, and then how it ended.
#include <gtest/gtest.h>

#include "depo/ayarlar.h"
#include "uygulama/esitleme_baglantilari.h"
#include "uygulama_test_ortak.h"

namespace {

struct SimdiEsitle : UygulamaTesti {
  bool iste = false;  // the list pushes SimdiEsitle in the next frame

  void SetUp() override {
    UygulamaTesti::SetUp();
    ayar_yaz(*gd.depo, "anahtarlik_m", true);  // sync is set up on this computer
    uygulama_servisleri().not_listesi_ciz = [this](ListeDurumu&, ArayuzBaglami&,
                                                   const std::shared_ptr<Depo>&,
                                                   Komutlar& komutlar, bool) {
      if (std::exchange(iste, false)) komutlar.push_back(komut::SimdiEsitle{});
    };
  }
  // The running sync ends with `deger`, having recorded `son` and `hata`, and hands back the text
  // of the received items its room pass refused.
  void bitir(uint8_t deger, int64_t son, std::optional<std::string> hata,
             std::string alinmayan = "") {
    {
      std::lock_guard k(anahtarlik_durumu().kilit);
      anahtarlik_durumu().son_esitleme = son;
      anahtarlik_durumu().hata = std::move(hata);
    }
    std::lock_guard k(app.esitleme_yuvasi->kilit);
    app.esitleme_yuvasi->deger = deger;
    app.esitleme_yuvasi->alinmayan = std::move(alinmayan);
  }
};

}  // namespace

TEST_F(SimdiEsitle, CalistiginiVeNasilBittiginiSoyler) {
  struct Durum {
    uint8_t deger;
    int64_t son;
    std::optional<std::string> hata;
    std::string beklenen;
  };
  const Durum durumlar[] = {
      {1, 5000, std::nullopt, "Eşitlendi"},
      {0, 5000, std::nullopt, "Eşitlendi"},  // nothing changed, but it ran
      {0, 0, "Sunucuya ulaşılamadı", "Eşitlenemedi: Sunucuya ulaşılamadı"},
  };
  for (const Durum& d : durumlar) {
    {
      std::lock_guard k(anahtarlik_durumu().kilit);
      anahtarlik_durumu().son_esitleme = 0;
    }
    iste = true;
    kare();
    ASSERT_TRUE(app.esitleme_yuvasi);
    EXPECT_EQ(durum_metni(), "Eşitleniyor…");
    {  // the toast has gone while the sync still runs: it is shown again
      std::lock_guard k(durum_mesaji().kilit);
      durum_mesaji().deger.reset();
    }
    kare();
    EXPECT_EQ(durum_metni(), "Eşitleniyor…");
    bitir(d.deger, d.son, d.hata);
    kare();
    EXPECT_EQ(durum_metni(), d.beklenen);
    EXPECT_FALSE(app.esitleme_bildirimi);
  }
}

// No key is kept here (the keyring was closed): no sync starts, and the user who asked is told
// why.
TEST_F(SimdiEsitle, AnahtarYoksaNedeniniSoyler) {
  ayar_yaz(*gd.depo, "anahtarlik_m", nullptr);
  iste = true;
  kare();
  EXPECT_FALSE(app.esitleme_yuvasi);
  EXPECT_EQ(durum_metni(), ANAHTARSIZ_ESITLEME_METNI);
}

// The periodic sync and the one after a sign-in say nothing of their own.
TEST_F(SimdiEsitle, PeriyodikEsitlemeSessiz) {
  saat += 61s;
  kare();
  ASSERT_TRUE(app.esitleme_yuvasi);
  EXPECT_FALSE(durum_metni());
  bitir(0, 0, "Sunucuya ulaşılamadı");
  kare();
  EXPECT_FALSE(durum_metni());
}

// Received items the room pass refused are told in place of "Eşitlendi", and after a periodic
// sync too: no later sync brings them again.
TEST_F(SimdiEsitle, AlinmayanOgelerHerEsitlemedeSoylenir) {
  const std::string ret =
      "«Plan»: Not boyut sınırına ulaştı, odadan gelen bazı değişiklikler alınmadı";
  iste = true;
  kare();
  ASSERT_TRUE(app.esitleme_yuvasi);
  bitir(0, 5000, ret, ret);
  kare();
  EXPECT_EQ(durum_metni(), ret);

  {
    std::lock_guard k(durum_mesaji().kilit);
    durum_mesaji().deger.reset();
  }
  saat += 61s;
  kare();
  ASSERT_TRUE(app.esitleme_yuvasi);
  EXPECT_FALSE(durum_metni());
  bitir(1, 6000, ret, ret);
  saat = std::chrono::steady_clock::now();  // the toast's own clock: it has not expired yet
  kare();
  EXPECT_EQ(durum_metni(), ret);
}
