// "Oturumu kapat" through whole frames of the application while a keyring set-up of the account
// is kept here (its reply was lost, so its recovery code has never been seen): the recovery-code
// window shows the code first, "Vazgeç" keeps everything, and after "Kaydettim" nothing in the data
// folder opens to the set-up any more. Run with both keepers of the wrapping key: the Secret
// Service (through the lookup seam) and the key file.
#include <imgui.h>

#include "arayuz/dugmeler.h"
#include "destek/gecici_klasor.h"
#include "hesap/hesap_durumu.h"
#include "hesap/kalan_sirlar.h"
#include "hesap/kasa.h"
#include "hesap/kurulacak_anahtarlik.h"
#include "platform/veri_koruma.h"
#include "uygulama_test_ortak.h"

namespace {

enum class Saklayici { GizliServis, AnahtarDosyasi };

class OturumKapatma : public UygulamaTesti, public testing::WithParamInterface<Saklayici> {
 protected:
  GeciciKlasor anahtar_klasoru;  // outside the data folder, as the key file's folder is
  VeriKoruma koruma = veri_koruma_olustur([this] {
    VeriKorumaAyarlari a;
    a.anahtar_klasoru = anahtar_klasoru.yol;
    a.gizli_servis = GetParam() == Saklayici::GizliServis;
    // An unlocked login keyring holding one wrapping key of ours.
    a.gizli_servis_sorgusu = [](const GizliServisSorgusu&) {
      GizliServisCevabi c{true, {}};
      c.anahtarlar.push_back({});
      c.anahtarlar[0].fill(0x5A);
      return c;
    };
    return a;
  }());
  HesapKimligi ali{std::string(64, 'j'), "ali-kimlik", "ali@ornek.com"};
  YeniKasa kurulum = *kasa_olustur("şifrem 1234");
  std::string blob;  // the kept entry

  void SetUp() override {
    UygulamaTesti::SetUp();
    gd.depo = depo_ac(gd.taban, koruma);
    ayar_yaz(*gd.depo, "hesap_jeton", ali.jeton);
    ayar_yaz(*gd.depo, "hesap_kimlik", *ali.kimlik);
    ayar_yaz(*gd.depo, "hesap_eposta", *ali.eposta);
    blob = kurulacak_anahtarligi_sakla(*gd.depo, ali, kurulum).blob;
    const auto muhur = taban64_coz(blob);
    ASSERT_TRUE(muhur && !muhur->empty());
    EXPECT_EQ((*muhur)[0], GetParam() == Saklayici::GizliServis ? VERI_KORUMA_GIZLI_SERVIS
                                                               : VERI_KORUMA_ANAHTAR_DOSYASI);
    ASSERT_EQ(acilan_ayarlar(gd.taban, koruma).size(), 1u);
    // The next start, as after the kill: the store reads the data folder anew.
    gd.depo = depo_ac(gd.taban, koruma);
    gd.depo->saat = [this] { return duvar; };
    app.depo = gd.depo;
  }

  // The text the open dialog renders, from frames of the dialog host alone. ImGui 1.86 ends
  // logging at the end of the first window that is not a child, here the modal; a log to the
  // clipboard keeps what it caught past that end, where a log to a buffer is cleared by it.
  std::string pencere_metni() {
    std::string metin;
    for (int i = 0; i < 3 && app.acik_pencere; ++i) {
      Komutlar komutlar;
      imgui.kare([&] {
        ImGui::LogToClipboard();
        (void)pencere_goster(*app.acik_pencere, ui, app.depo, komutlar, app.tema);
        metin = ImGui::GetClipboardText();
      });
    }
    return metin;
  }
  // "Oturumu kapat" in the settings window's account panel, then the reading it starts, run here.
  void oturumu_kapata_bas() {
    app.acik_pencere = pencere::Ayarlar{"Ad", Zemin::CIZGILI};
    tikla("Oturumu kapat");
    ASSERT_TRUE(app.acik_pencere && std::holds_alternative<pencere::Cikis>(*app.acik_pencere));
    ASSERT_EQ(isler.size(), 1u) << "the reading, on a worker";
    std::exchange(isler, {})[0]();
  }
};

}  // namespace

TEST_P(OturumKapatma, KodGosterilirOnaydanSonraHicbirSeyAcilmaz) {
  const std::string kod = kurtarma_kodu_grupla(kurulum.kod);

  oturumu_kapata_bas();
  EXPECT_NE(pencere_metni().find(kod), std::string::npos) << "the code is on screen";
  EXPECT_EQ(ayar_metni_oku(*gd.depo, "hesap_jeton"), ali.jeton);
  tikla("Vazgeç");
  EXPECT_FALSE(app.acik_pencere);
  EXPECT_EQ(ayar_metni_oku(*gd.depo, "hesap_jeton"), ali.jeton) << "still signed in";
  EXPECT_NE(dosya_metni(gd.ayar_dosyasi()).find(blob), std::string::npos) << "and still kept";

  oturumu_kapata_bas();
  EXPECT_NE(pencere_metni().find(kod), std::string::npos);
  EXPECT_NE(dosya_metni(gd.ayar_dosyasi()).find(blob), std::string::npos) << "kept while shown";
  tikla("Kaydettim");
  EXPECT_FALSE(app.acik_pencere);
  EXPECT_EQ(durum_metni(), OTURUM_KAPATILDI_METNI);
  EXPECT_EQ(isler.size(), 1u) << "the notice to the server";
  EXPECT_EQ(acilan_ayarlar(gd.taban, koruma), std::vector<std::string>{});
  for (const std::string& sir : {blob, kod, kurulum.kod, ali.jeton}) {
    EXPECT_EQ(gecen_dosyalar(gd.taban, sir), std::vector<std::string>{}) << sir;
  }
  // A start right after: the key store answers, and there is nothing for the account.
  auto sonraki = depo_ac(gd.taban, koruma);
  EXPECT_EQ(kurulacak_anahtarligi_oku(*sonraki, ali).durum, KurulacakAnahtarlik::Durum::Yok);
}

INSTANTIATE_TEST_SUITE_P(Saklayicilar, OturumKapatma,
                         testing::Values(Saklayici::GizliServis, Saklayici::AnahtarDosyasi),
                         [](const testing::TestParamInfo<Saklayici>& i) {
                           return i.param == Saklayici::GizliServis ? "GizliServis"
                                                                    : "AnahtarDosyasi";
                         });
