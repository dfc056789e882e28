// The running sign-in as the panel sees and steers it: cancelling the wait for the browser (the
// worker ends, the loopback port closes, a new sign-in can start at once), a cancel after the
// browser came back, the panel's line for a server that cannot be reached, and Google's token
// reply read through the JSON gate.

#include <condition_variable>
#include <future>

#include "hesap/google_giris.h"
#include "hesap/giris_test_ortak.h"
#include "hesap/hesap_test_ortak.h"
#include "model/json_metni.h"
#include "sahte_sunucu/sahte_tarayici.h"

using nlohmann::json;

namespace {

class GirisIptali : public HesapTesti {
 protected:
  // The browser the user closed without finishing: it records the address and never comes back.
  struct DonmeyenTarayici {
    std::mutex kilit;
    std::condition_variable acildi;
    std::vector<std::string> adresler;
  };
  std::shared_ptr<DonmeyenTarayici> kapali = std::make_shared<DonmeyenTarayici>();
  TarayiciAcici donmeyen = [k = kapali](const std::string& adres) {
    std::lock_guard kilit(k->kilit);
    k->adresler.push_back(adres);
    k->acildi.notify_all();
    return std::optional<std::string>();
  };

  GirisIptali() {
    ayar_yaz(depo, GOOGLE_ISTEMCI_KIMLIGI_AYARI, sunucu.google().istemci_kimligi);
    ayar_yaz(depo, GOOGLE_ISTEMCI_SIRRI_AYARI, sunucu.google().istemci_sirri);
    // The browser's own deadline stays long: only the cancel may end these waits.
    giris_sureleri_yaz({std::chrono::seconds(60), std::chrono::seconds(10)});
    sifirla();
  }
  ~GirisIptali() override {
    sifirla();
    giris_sureleri_yaz({});
  }
  // No sign-in runs and no failure is left.
  static void sifirla() {
    giris_denemesi_baslat();
    giris_iptal_et();
  }

  // Starts the worker as the shell does and waits until it opened the browser; its port.
  std::future<GirisSonucu> baslat(const TarayiciAcici& tarayici, size_t acilis = 1) {
    auto deneme = giris_denemesi_baslat();
    auto gelecek = std::async(std::launch::async, [this, tarayici, deneme] {
      std::optional<GirisSonucu> r;
      oturum_ac_isi(g.depo, tarayici, [&](GirisSonucu s) { r = std::move(s); }, deneme);
      return std::move(*r);
    });
    std::unique_lock kilit(kapali->kilit);
    kapali->acildi.wait(kilit, [&] { return kapali->adresler.size() >= acilis; });
    return gelecek;
  }
  bool hesap_ayari_yok() {
    return !ayar_oku(depo, "hesap_jeton") && !ayar_oku(depo, "hesap_eposta");
  }
};

}  // namespace

TEST_F(GirisIptali, TarayiciBeklenirkenIptalIsiBitirirPortuKapatirYenisiHemenBaslar) {
  auto ilk = baslat(donmeyen);
  const int port = yonlendirme_portu(kapali->adresler[0]);
  ASSERT_GT(port, 0);
  EXPECT_TRUE(port_dinleniyor_mu(port));
  EXPECT_EQ(giris_durumu_oku().asama, GirisAsamasi::TARAYICI);

  ASSERT_TRUE(giris_iptal_et());
  EXPECT_EQ(giris_durumu_oku().asama, GirisAsamasi::YOK) << "the panel sees it ended at once";
  EXPECT_FALSE(giris_iptal_et()) << "nothing left to cancel";
  // The worker ends without waiting out the browser's 60 s (the test would time out otherwise).
  GirisSonucu r = ilk.get();
  ASSERT_TRUE(r) << r.hata();
  EXPECT_FALSE(r->has_value()) << "a cancel shows nothing";
  EXPECT_FALSE(port_dinleniyor_mu(port));
  EXPECT_FALSE(giris_durumu_oku().hata);

  // A new sign-in right after, through the fake browser, completes.
  SahteTarayici tarayici;
  auto ikinci = baslat([&](const std::string& a) {
    donmeyen(a);
    return tarayici.ac(a);
  }, 2);
  EXPECT_NE(yonlendirme_portu(kapali->adresler[1]), port);
  GirisSonucu r2 = ikinci.get();
  tarayici.bekle();
  ASSERT_TRUE(r2) << r2.hata();
  EXPECT_EQ(*r2, "deneme@ornek.com");
  EXPECT_EQ(giris_durumu_oku().asama, GirisAsamasi::YOK);
}

TEST_F(GirisIptali, TarayiciDonduktenSonraIptalHicbirSeyYazmaz) {
  // The token request hangs: the attempt waits in its second phase when it is cancelled.
  sunucu.ariza_ekle("/token", Ariza::gecikme(std::chrono::milliseconds(1500)));
  SahteTarayici tarayici;
  auto is = baslat([&](const std::string& a) {
    donmeyen(a);
    return tarayici.ac(a);
  });
  // The second phase starts after the browser came back, so the fake browser's thread is set by
  // then and may be joined from here.
  while (giris_durumu_oku().asama != GirisAsamasi::HESAP) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  tarayici.bekle();
  ASSERT_TRUE(giris_iptal_et());
  EXPECT_EQ(giris_durumu_oku().asama, GirisAsamasi::YOK);
  GirisSonucu r = is.get();
  ASSERT_TRUE(r) << r.hata();
  EXPECT_FALSE(r->has_value());
  EXPECT_TRUE(hesap_ayari_yok());
  EXPECT_EQ(sunucu.istek_sayisi("giris"), 0u);
}

TEST_F(GirisIptali, SunucuKapaliysaPanelTurkceSatirTutar) {
  OrtamDegiskeni kapali_sunucu(TEST_SUNUCU_DEGISKENI, kapali_adres().c_str());
  SahteTarayici tarayici;
  auto is = baslat([&](const std::string& a) {
    donmeyen(a);
    return tarayici.ac(a);
  });
  GirisSonucu r = is.get();
  tarayici.bekle();
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.hata().starts_with("Sunucuya ulaşılamadı (")) << r.hata();
  EXPECT_EQ(giris_durumu_oku().hata, GIRIS_SUNUCUYA_ULASILAMADI);
  EXPECT_EQ(giris_durumu_oku().asama, GirisAsamasi::YOK);
  // The next attempt starts without the old line.
  giris_denemesi_baslat();
  EXPECT_FALSE(giris_durumu_oku().hata);
}

TEST_F(GirisIptali, GoogleaUlasilamazsaDaTurkceSatir) {
  // Google's token endpoint gives no reply at all: the connection drops.
  sunucu.ariza_ekle("/token", Ariza::sessizlik(std::chrono::seconds(5)));
  istek_sureleri_yaz({std::chrono::seconds(2), std::chrono::seconds(2), std::chrono::seconds(2),
                      std::chrono::seconds(1)});
  SahteTarayici tarayici;
  auto is = baslat([&](const std::string& a) {
    donmeyen(a);
    return tarayici.ac(a);
  });
  GirisSonucu r = is.get();
  tarayici.bekle();
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.hata().starts_with("Google jetonu alınamadı: ")) << r.hata();
  EXPECT_EQ(giris_durumu_oku().hata, GIRIS_GOOGLEA_ULASILAMADI);
}

// A token reply that the gate refuses, or one far beyond a token reply's size, is not parsed into
// memory and not used, although it holds an ID token "giris" would accept.
TEST_F(GirisIptali, JetonYanitiKapidanGecer) {
  const std::string id = "sahte-id-jetonu";
  json derin = json::array();
  for (size_t i = 0; i < JSON_EN_DERIN + 10; ++i) derin = json::array({std::move(derin)});
  struct Durum {
    const char* ad;
    json govde;
    const char* hata;
  } durumlar[] = {
      {"derin", json{{"id_token", id}, {"x", derin}}, GOOGLE_YANITI_OKUNAMADI},
      {"büyük", json{{"id_token", id}, {"x", std::string(GOOGLE_YANITI_EN_COK, 'a')}},
       GOOGLE_YANITI_BUYUK},
  };
  for (Durum& d : durumlar) {
    sunucu.ariza_ekle("/token", Ariza::yanit(200, d.govde));
    SahteTarayici tarayici;
    auto is = baslat([&](const std::string& a) {
      donmeyen(a);
      return tarayici.ac(a);
    }, kapali->adresler.size() + 1);
    GirisSonucu r = is.get();
    tarayici.bekle();
    ASSERT_FALSE(r) << d.ad;
    EXPECT_EQ(r.hata(), d.hata) << d.ad;
    EXPECT_EQ(sunucu.istek_sayisi("giris"), 0u) << d.ad;
  }
  EXPECT_TRUE(hesap_ayari_yok());
}
