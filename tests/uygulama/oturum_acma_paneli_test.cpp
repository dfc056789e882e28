// Signing in from the settings window's account panel, through whole frames of the application:
// the panel shows the sign-in waiting for the browser, "Girişi iptal et" ends it (the worker stops and the
// loopback port closes), and "Google ile oturum aç" right after starts a new one.

#include <condition_variable>
#include <thread>

#include "arayuz/dugmeler.h"
#include "depo/ayarlar.h"
#include "hesap/giris_test_ortak.h"
#include "hesap/google_giris.h"
#include "pencereler/hesap_paneli.h"
#include "uygulama/komut_isle.h"
#include "uygulama_test_ortak.h"

namespace {

class OturumAcmaPaneli : public UygulamaTesti {
 protected:
  TarayiciAcici eski_tarayici;
  // The browser the user closed without finishing: the addresses it was given, never visited.
  std::mutex kilit;
  std::condition_variable acildi;
  std::vector<std::string> adresler;
  std::vector<std::thread> isciler;

  void SetUp() override {
    UygulamaTesti::SetUp();
    giris_denemesi_baslat();
    giris_iptal_et();
    eski_tarayici = giris_tarayicisi();
    giris_tarayicisi() = [this](const std::string& adres) {
      std::lock_guard k(kilit);
      adresler.push_back(adres);
      acildi.notify_all();
      return std::optional<std::string>();
    };
    ayar_yaz(*gd.depo, GOOGLE_ISTEMCI_KIMLIGI_AYARI, "istemci");
    app.acik_pencere = pencere::Ayarlar{"Ad", Zemin::CIZGILI};
  }
  void TearDown() override {
    giris_iptal_et();
    for (std::thread& t : isciler) t.join();
    giris_tarayicisi() = eski_tarayici;
    UygulamaTesti::TearDown();
  }

  // Runs the sign-in job the last click started on a thread of its own, as the shell would, and
  // waits until it opened the browser; the loopback port it waits on.
  int isi_calistir() {
    EXPECT_FALSE(isler.empty());
    if (isler.empty()) return 0;
    const size_t once = adresler.size();
    isciler.emplace_back(std::move(isler.back()));
    isler.pop_back();
    std::unique_lock k(kilit);
    acildi.wait(k, [&] { return adresler.size() > once; });
    return yonlendirme_portu(adresler.back());
  }
};

}  // namespace

TEST_F(OturumAcmaPaneli, BeklerkenVazgecVeHemenYeniGiris) {
  tikla("Google ile oturum aç");
  ASSERT_EQ(isler.size(), 1u);
  const int port = isi_calistir();
  ASSERT_GT(port, 0);
  EXPECT_TRUE(port_dinleniyor_mu(port));

  // The panel says what the sign-in waits for; the button that would do nothing is gone. Its
  // cancel is named apart from the settings window's "Vazgeç", which closes the window.
  ASSERT_FALSE(dugme_bul("Google ile oturum aç"));
  EXPECT_EQ(std::count_if(izler.begin(), izler.end(),
                          [](const DugmeIzi& d) { return d.ad == "Vazgeç"; }),
            1);
  tikla(GIRISI_IPTAL_ET);
  // The worker ends at once and frees the port (join would wait out the browser otherwise).
  isciler.back().join();
  isciler.pop_back();
  EXPECT_FALSE(port_dinleniyor_mu(port));
  // The next frame takes the cancelled attempt's result and says nothing of it.
  kare_izle();
  EXPECT_FALSE(app.giris_yuvasi);
  EXPECT_EQ(durum_metni(), "Tarayıcıda Google hesabınızı seçin…");

  // A new sign-in starts right away and waits on a port of its own.
  tikla("Google ile oturum aç");
  ASSERT_EQ(isler.size(), 1u);
  const int yeni = isi_calistir();
  ASSERT_GT(yeni, 0);
  EXPECT_TRUE(port_dinleniyor_mu(yeni));
  EXPECT_EQ(adresler.size(), 2u);
  EXPECT_FALSE(dugme_bul("Google ile oturum aç"));
}
