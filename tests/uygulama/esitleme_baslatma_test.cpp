// The shell's sync starts: when the starter makes a worker, what the worker reports through its
// cell, "Şimdi eşitle" pressed twice, and the keyring job's sync hook set at start-up.
#include "depo/ayarlar.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/kancalar.h"
#include "uygulama/esitleme_baglantilari.h"
#include "uygulama/komut_isle.h"
#include "uygulama_test_ortak.h"

namespace {

class EsitlemeBaslatma : public UygulamaTesti {
 protected:
  static uint8_t deger(const EsitlemeYuvasi& h) {
    std::lock_guard k(h->kilit);
    return h->deger;
  }
  static std::optional<std::string> hata() {
    AnahtarlikDurumu& d = anahtarlik_durumu();
    std::lock_guard k(d.kilit);
    return d.hata;
  }
  static int64_t son_esitleme() {
    AnahtarlikDurumu& d = anahtarlik_durumu();
    std::lock_guard k(d.kilit);
    return d.son_esitleme;
  }
};

}  // namespace

TEST_F(EsitlemeBaslatma, YalnizKuruluykenVeHucreIzlenmezkenBaslar) {
  struct Durum {
    bool anahtar;  // "anahtarlik_m" stored
    bool izlenen;  // a cell is already watched
    bool baslar;
  };
  for (const Durum d : {Durum{false, false, false}, Durum{true, true, false},
                        Durum{true, false, true}}) {
    ayar_yaz(*gd.depo, "anahtarlik_m", d.anahtar ? nlohmann::json("blob") : nlohmann::json());
    EsitlemeYuvasi yuva = d.izlenen ? std::make_shared<EsitlemeHucresi>() : nullptr;
    const EsitlemeYuvasi once = yuva;
    std::optional<MonotonAn> son = saat - 10s;
    isler.clear();
    esitleme_baslat(gd.depo, yuva, son);
    EXPECT_EQ(isler.size(), d.baslar ? 1u : 0u);
    EXPECT_EQ(son, d.baslar ? saat : saat - 10s);
    if (d.baslar) {
      ASSERT_TRUE(yuva);
      EXPECT_EQ(deger(yuva), 2);
    } else {
      EXPECT_EQ(yuva, once);
    }
  }
}

// Signed out, with a master key stored: the worker runs, nothing syncs, its cell gets 0 and the
// last sync error stays.
TEST_F(EsitlemeBaslatma, OturumYokkenHucreSifirHataKalir) {
  ayar_yaz(*gd.depo, "anahtarlik_m", "blob");
  {
    AnahtarlikDurumu& d = anahtarlik_durumu();
    std::lock_guard k(d.kilit);
    d.hata = "eski";
  }
  komut_isle(app, komut::SimdiEsitle{});
  ASSERT_EQ(isler.size(), 1u);
  ASSERT_TRUE(app.esitleme_yuvasi);
  isler[0]();
  EXPECT_EQ(deger(app.esitleme_yuvasi), 0);
  EXPECT_EQ(hata(), "eski");
  esitleme_durumunu_al(app);
  EXPECT_FALSE(app.esitleme_yuvasi);
}

// Pressed twice before the first worker reported: two workers with a cell each; the application
// watches the last one, and the first still reports into its own.
TEST_F(EsitlemeBaslatma, SimdiEsitleIkiKezIkiIsci) {
  ayar_yaz(*gd.depo, "anahtarlik_m", "blob");
  komut_isle(app, komut::SimdiEsitle{});
  const EsitlemeYuvasi ilk = app.esitleme_yuvasi;
  komut_isle(app, komut::SimdiEsitle{});
  ASSERT_EQ(isler.size(), 2u);
  ASSERT_TRUE(ilk && app.esitleme_yuvasi);
  EXPECT_NE(app.esitleme_yuvasi, ilk);
  isler[0]();
  EXPECT_EQ(deger(ilk), 0);
  EXPECT_EQ(deger(app.esitleme_yuvasi), 2);
  isler[1]();
  EXPECT_EQ(deger(app.esitleme_yuvasi), 0);
}

// The keyring job's sync reaches the real sync through the hook set at start-up. A master key
// that does not unwrap here is a sync that ends the keyring on this computer: locked, and
// recorded as a successful run.
TEST_F(EsitlemeBaslatma, AnahtarlikIsininEsitlemesiGercektir) {
  ayar_yaz(*gd.depo, "hesap_jeton", "jeton");
  ayar_yaz(*gd.depo, "anahtarlik_m", "açılmaz");
  kanca_esitleme_calistir(*gd.depo);
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Kilitli);
  EXPECT_FALSE(ayar_oku(*gd.depo, "anahtarlik_m"));
  EXPECT_EQ(son_esitleme(), duvar);
  EXPECT_FALSE(hata());
}
