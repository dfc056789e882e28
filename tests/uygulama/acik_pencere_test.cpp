// The dialog host: password checks, job results, and when a dialog closes or refuses to.
#include "uygulama/acik_pencere.h"

#include <imgui.h>

#include "arayuz/dugmeler.h"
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

  pencere::Esitleme acilan;
  acilan.is = sonuc_yuvasi_olustur<AnahtarlikIsiSonucu>();
  sonucu_koy(acilan.is, AnahtarlikIsiSonucu(std::optional<std::string>()));
  AcikPencere a = std::move(acilan);
  EXPECT_FALSE(goster(a));  // opened: the dialog closes in the frame that takes the result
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
