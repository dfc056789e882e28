// The dialog host: password checks, job results, and when a dialog closes or refuses to.
#include "uygulama/acik_pencere.h"

#include <imgui.h>

#include "arayuz/dugmeler.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/kancalar.h"
#include "platform/girdi.h"
#include "uygulama_test_ortak.h"

namespace {

class DiyalogYoneticisi : public UygulamaTesti {
 protected:
  std::vector<DugmeIzi> izler;
  Tema tema = Tema::SISTEM;

  // One frame of the host; true while the dialog stays open.
  bool goster(AcikPencere& p) {
    bool acik = false;
    izler.clear();
    DUGME_IZLERI = &izler;
    Komutlar komutlar;
    imgui.kare([&] { acik = pencere_goster(p, ui, gd.depo, komutlar, tema); });
    DUGME_IZLERI = nullptr;
    return acik;
  }
  // Escape held for one frame; the host's answer in that frame.
  bool esc_ile_goster(AcikPencere& p) {
    imgui.esc(true);
    const bool acik = goster(p);
    imgui.esc(false);
    return acik;
  }
  // Presses the labelled button in one frame, releases it in the next; the host's last answer.
  bool tikla(AcikPencere& p, const std::string& ad) {
    // A new modal is hidden in its first frame and takes its height in the next ones.
    for (int i = 0; i < 3; ++i) {
      if (!goster(p)) return false;
    }
    const auto it = std::find_if(izler.begin(), izler.end(),
                                 [&](const DugmeIzi& i) { return i.ad == ad; });
    EXPECT_NE(it, izler.end()) << ad;
    if (it == izler.end()) return true;
    const ImVec2 orta((it->min.x + it->max.x) / 2, (it->min.y + it->max.y) / 2);
    imgui.fare(orta, true);
    const bool ilk = goster(p);
    imgui.fare(orta, false);
    return ilk && goster(p);
  }
  // Clicks the field `ad` and types `metin` into it; the host's last answer.
  bool alana_yaz(AcikPencere& p, const std::string& ad, const char* metin) {
    if (!tikla(p, ad)) return false;
    ImGui::GetIO().AddInputCharactersUTF8(metin);
    return goster(p);
  }
  // Enter held for one frame; the host's answer in that frame.
  bool enter_ile_goster(AcikPencere& p) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeyMap[ImGuiKey_Enter] = imgui_tus_indeksi(TUS_GIRIS);
    io.KeysDown[imgui_tus_indeksi(TUS_GIRIS)] = true;
    const bool acik = goster(p);
    io.KeysDown[imgui_tus_indeksi(TUS_GIRIS)] = false;
    return acik;
  }
};

const std::string TURKCE_7 = "çğıöşüİ";  // 7 characters, 14 bytes
const std::string TURKCE_8 = "çğıöşüİŞ";

}  // namespace

TEST(YeniSifre, Denetimler) {
  struct Durum {
    std::string sifre, tekrar;
    std::optional<std::string> hata;
  };
  const Durum durumlar[] = {
      {TURKCE_7, TURKCE_7, "Şifre en az 8 karakter olmalı"},
      {TURKCE_8, TURKCE_8, std::nullopt},
      {"abcdefgh", "ABCDEFGH", "Şifreler aynı değil"},
      {"", "", "Şifre en az 8 karakter olmalı"},
      {"abcdefgh", "abcdefgh", std::nullopt},
  };
  for (const auto& d : durumlar) {
    EXPECT_EQ(yeni_sifre_denetle(d.sifre, d.tekrar), d.hata) << d.sifre;
  }
}

TEST_F(DiyalogYoneticisi, EsitlemeGonderme) {
  pencere::Esitleme p;
  // Create mode checks the new password.
  p.sifre = p.sifre_tekrar = TURKCE_7;
  esitleme_gonder(p, true, gd.depo);
  EXPECT_EQ(p.hata, "Şifre en az 8 karakter olmalı");
  EXPECT_TRUE(isler.empty());
  // Open mode with an empty password: the earlier error goes, nothing starts.
  p.sifre.clear();
  esitleme_gonder(p, false, gd.depo);
  EXPECT_FALSE(p.hata);
  EXPECT_FALSE(p.is);
  EXPECT_TRUE(isler.empty());
  // Open mode has no local check: three characters start the job.
  p.sifre = "abc";
  esitleme_gonder(p, false, gd.depo);
  EXPECT_TRUE(p.is);
  EXPECT_EQ(isler.size(), 1u);
  // Recovery mode checks like create mode.
  pencere::Esitleme r;
  r.kip = 1;
  r.sifre = "abcdefgh";
  r.sifre_tekrar = "abcdefgH";
  esitleme_gonder(r, false, gd.depo);
  EXPECT_EQ(r.hata, "Şifreler aynı değil");
  EXPECT_FALSE(r.is);
}

TEST_F(DiyalogYoneticisi, EsitlemeIsSonuclari) {
  pencere::Esitleme p;
  p.hata = "eski";
  p.is = sonuc_yuvasi_olustur<AnahtarlikIsiSonucu>();
  EXPECT_TRUE(esitleme_sonucu_al(p));  // still running
  EXPECT_TRUE(p.is);
  sonucu_koy(p.is, AnahtarlikIsiSonucu(Hata{"Velmor şifresi yanlış"}));
  EXPECT_TRUE(esitleme_sonucu_al(p));
  EXPECT_EQ(p.hata, "Velmor şifresi yanlış");
  EXPECT_FALSE(p.is);

  p.is = sonuc_yuvasi_olustur<AnahtarlikIsiSonucu>();
  sonucu_koy(p.is, AnahtarlikIsiSonucu(std::optional<std::string>("ABCD-EFGH")));
  EXPECT_TRUE(esitleme_sonucu_al(p));
  EXPECT_EQ(p.gosterilen_kod, "ABCD-EFGH");
  EXPECT_TRUE(p.kod_belirsiz) << "a code with the keyring left unopened: outcome unknown";
  anahtarlik_durumu_yaz(AnahtarlikHali::Acik);
  p.is = sonuc_yuvasi_olustur<AnahtarlikIsiSonucu>();
  sonucu_koy(p.is, AnahtarlikIsiSonucu(std::optional<std::string>("ABCD-EFGH")));
  EXPECT_TRUE(esitleme_sonucu_al(p));
  EXPECT_FALSE(p.kod_belirsiz);

  pencere::Esitleme acilan;
  acilan.is = sonuc_yuvasi_olustur<AnahtarlikIsiSonucu>();
  sonucu_koy(acilan.is, AnahtarlikIsiSonucu(std::optional<std::string>()));
  AcikPencere a = std::move(acilan);
  EXPECT_FALSE(goster(a));  // opened: the dialog closes in the frame that takes the result
}

TEST_F(DiyalogYoneticisi, TekrarAlanindaEnterIsiBaslatirIsSurerkenBaslatmaz) {
  anahtarlik_durumu_yaz(AnahtarlikHali::Kurulmamis);
  AcikPencere a = pencere::Esitleme{};
  ASSERT_TRUE(alana_yaz(a, "##Yeni şifre (en az 8 karakter)", "çğıöşüİŞ"));
  ASSERT_TRUE(alana_yaz(a, "##Şifre (yeniden)", "çğıöşüİŞ"));
  EXPECT_TRUE(isler.empty());
  EXPECT_TRUE(enter_ile_goster(a));
  ASSERT_EQ(isler.size(), 1u);
  auto& p = std::get<pencere::Esitleme>(a);
  EXPECT_TRUE(p.is);
  EXPECT_EQ(p.sifre, "çğıöşüİŞ");
  // While the job runs: Enter in the field again, the disabled first button, Escape.
  ASSERT_TRUE(alana_yaz(a, "##Şifre (yeniden)", "x"));
  EXPECT_TRUE(enter_ile_goster(a));
  EXPECT_TRUE(tikla(a, "Bekleyin…"));
  EXPECT_TRUE(esc_ile_goster(a));
  EXPECT_EQ(isler.size(), 1u);
  // The job's error: the window stays with the error line and the fields keep their texts.
  sonucu_koy(p.is, AnahtarlikIsiSonucu(Hata{"İnternet bağlantısı yok"}));
  EXPECT_TRUE(goster(a));
  EXPECT_EQ(p.hata, "İnternet bağlantısı yok");
  EXPECT_FALSE(p.is);
  EXPECT_EQ(p.sifre, "çğıöşüİŞ");
  EXPECT_NE(p.sifre_tekrar, p.sifre) << "the field took the typing while the job ran";
  // A new submit checks again: the repeat field typed into meanwhile no longer matches.
  EXPECT_TRUE(tikla(a, "Oluştur"));
  EXPECT_EQ(p.hata, "Şifreler aynı değil");
  EXPECT_EQ(isler.size(), 1u);
}

TEST_F(DiyalogYoneticisi, UnuttumdanSonraKodVeYeniSifreyleIs) {
  anahtarlik_durumu_yaz(AnahtarlikHali::Kilitli);
  AcikPencere a = pencere::Esitleme{};
  ASSERT_TRUE(tikla(a, "Şifremi unuttum"));
  auto& p = std::get<pencere::Esitleme>(a);
  EXPECT_EQ(p.kip, 1);
  ASSERT_TRUE(alana_yaz(a, "##kurtarma_kodu", "abcd efgh"));
  ASSERT_TRUE(alana_yaz(a, "##Yeni şifre (en az 8 karakter)", "yeni-sifre"));
  ASSERT_TRUE(alana_yaz(a, "##Şifre (yeniden)", "yeni-sifrE"));
  EXPECT_TRUE(tikla(a, "Aç"));
  EXPECT_EQ(p.hata, "Şifreler aynı değil");
  EXPECT_TRUE(isler.empty());
}

TEST_F(DiyalogYoneticisi, KaydettimIlkEsitlemeyiBaslatir) {
  // Signed in with a master key that does not unwrap here: the sync that runs ends the keyring on
  // this computer, which shows that a real sync ran, and when.
  ayar_yaz(*gd.depo, "hesap_jeton", "jeton");
  ayar_yaz(*gd.depo, "anahtarlik_m", "açılmaz");
  pencere::Esitleme p;
  p.gosterilen_kod = "ABCD-EFGH-JKLM-NPQR-STUV-WXYZ";
  AcikPencere a = std::move(p);
  EXPECT_TRUE(tikla(a, "Kopyala"));
  EXPECT_TRUE(isler.empty());
  ayar_yaz(*gd.depo, "kurulacak_anahtarlik", "mühürlü kurulum");
  EXPECT_FALSE(tikla(a, "Kaydettim"));
  EXPECT_FALSE(ayar_oku(*gd.depo, "kurulacak_anahtarlik")) << "the set-up kept until the code was seen";
  ASSERT_EQ(isler.size(), 1u);
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Bilinmiyor) << "on its own worker";
  isler[0]();
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Kilitli);
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard k(d.kilit);
  EXPECT_EQ(d.son_esitleme, duvar);
}

TEST_F(DiyalogYoneticisi, BelirsizKurulumunKodundaKaydettimEsitlemeBaslatmaz) {
  pencere::Esitleme p;
  p.gosterilen_kod = "ABCD-EFGH-JKLM-NPQR-STUV-WXYZ";
  p.kod_belirsiz = true;
  AcikPencere a = std::move(p);
  ayar_yaz(*gd.depo, "kurulacak_anahtarlik", "mühürlü kurulum");
  EXPECT_FALSE(tikla(a, "Kaydettim"));
  EXPECT_TRUE(isler.empty());
  EXPECT_TRUE(ayar_oku(*gd.depo, "kurulacak_anahtarlik")) << "it may still land: kept";
}

TEST_F(DiyalogYoneticisi, SifreDegistirmeIsSurerkenKapanmaz) {
  pencere::SifreDegistir p;
  p.is = sonuc_yuvasi_olustur<SifreIsiSonucu>();
  AcikPencere a = std::move(p);
  EXPECT_TRUE(goster(a));
  EXPECT_TRUE(esc_ile_goster(a));
  EXPECT_TRUE(tikla(a, "Vazgeç"));
  sonucu_koy(std::get<pencere::SifreDegistir>(a).is, SifreIsiSonucu(Hata{"Önce eşitlemeyi açın"}));
  EXPECT_TRUE(goster(a));
  EXPECT_TRUE(goster(a)) << "after an error the window stays";
  EXPECT_FALSE(esc_ile_goster(a));
}

TEST_F(DiyalogYoneticisi, IsSurerkenEscKapatmaz) {
  pencere::Esitleme p;
  p.is = sonuc_yuvasi_olustur<AnahtarlikIsiSonucu>();
  AcikPencere a = std::move(p);
  EXPECT_TRUE(goster(a));
  EXPECT_TRUE(goster(a));
  EXPECT_TRUE(esc_ile_goster(a));
  std::get<pencere::Esitleme>(a).is.reset();
  EXPECT_TRUE(goster(a));
  EXPECT_FALSE(esc_ile_goster(a));
}

TEST_F(DiyalogYoneticisi, KurtarmaKoduYalnizcaDugmesiyleKapanir) {
  pencere::Esitleme p;
  p.gosterilen_kod = "ABCD-EFGH-IJKL";
  AcikPencere a = std::move(p);
  EXPECT_TRUE(goster(a));
  EXPECT_TRUE(goster(a));
  EXPECT_TRUE(esc_ile_goster(a));
  imgui.fare(ImVec2(2, 2), true);  // on the backdrop
  EXPECT_TRUE(goster(a));
  imgui.fare(ImVec2(2, 2), false);
  EXPECT_TRUE(goster(a));
  EXPECT_FALSE(tikla(a, "Kaydettim"));
}

TEST_F(DiyalogYoneticisi, SifreDegistirSonuclari) {
  pencere::SifreDegistir p;
  p.yeni = "abcdefgh";
  p.yeni_tekrar = "abcdefgh";
  sifre_degistirme_gonder(p, gd.depo);
  ASSERT_TRUE(p.is);
  EXPECT_EQ(isler.size(), 1u);
  // The job's error goes to the error line and the dialog stays.
  sonucu_koy(p.is, SifreIsiSonucu(Hata{"Önce eşitlemeyi açın"}));
  AcikPencere a = p;
  EXPECT_TRUE(goster(a));
  EXPECT_EQ(std::get<pencere::SifreDegistir>(a).hata, "Önce eşitlemeyi açın");
  EXPECT_FALSE(std::get<pencere::SifreDegistir>(a).is);
  // Success: the toast and the close come in the same frame.
  auto& s = std::get<pencere::SifreDegistir>(a);
  s.is = sonuc_yuvasi_olustur<SifreIsiSonucu>();
  sonucu_koy(s.is, SifreIsiSonucu(std::monostate{}));
  EXPECT_FALSE(goster(a));
  EXPECT_EQ(durum_metni(), "Şifre değişti");

  pencere::SifreDegistir kisa;
  kisa.yeni = kisa.yeni_tekrar = "kısa";
  sifre_degistirme_gonder(kisa, gd.depo);
  EXPECT_EQ(kisa.hata, "Şifre en az 8 karakter olmalı");
  EXPECT_FALSE(kisa.is);
}

TEST_F(DiyalogYoneticisi, AyarlarVeKatilmaKapanislari) {
  AcikPencere ayarlar = pencere::Ayarlar{"Ali", Zemin::DUZ};
  EXPECT_TRUE(goster(ayarlar));
  EXPECT_TRUE(goster(ayarlar));
  EXPECT_FALSE(esc_ile_goster(ayarlar));

  AcikPencere ayarlar2 = pencere::Ayarlar{"Ali", Zemin::DUZ};
  EXPECT_TRUE(goster(ayarlar2));
  EXPECT_TRUE(goster(ayarlar2));
  EXPECT_FALSE(tikla(ayarlar2, "Vazgeç"));
  EXPECT_FALSE(ayar_oku(*gd.depo, "ad"));  // nothing was saved

  const std::string baglanti = "https://velmor.example/#AbCdEfGhIjKlMnOpQrSt.x";
  AcikPencere katil = pencere::OrtakNotaKatil{baglanti};
  EXPECT_TRUE(goster(katil));
  EXPECT_TRUE(goster(katil));
  EXPECT_EQ(std::get<pencere::OrtakNotaKatil>(katil).baglanti, baglanti);
  imgui.fare(ImVec2(2, 2), true);  // a click on the backdrop cancels
  EXPECT_FALSE(goster(katil));
  imgui.fare(ImVec2(2, 2), false);
}
