// The password windows through the dialog host, as one set of rules: Enter submits once the form
// is complete, a click on the backdrop does not throw typed text away, and the recovery form has
// a way back to the password.
#include <imgui.h>

#include "arayuz/dugmeler.h"
#include "hesap/anahtarlik_durumu.h"
#include "platform/girdi.h"
#include "uygulama/acik_pencere.h"
#include "uygulama_test_ortak.h"

namespace {

class SifrePencereleri : public UygulamaTesti {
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
  // A press in one frame and the release in the next at `nokta`; the host's last answer.
  bool noktaya_tikla(AcikPencere& p, ImVec2 nokta) {
    imgui.fare(nokta, true);
    const bool ilk = goster(p);
    imgui.fare(nokta, false);
    return ilk && goster(p);
  }
  bool tikla(AcikPencere& p, const std::string& ad) {
    // A new modal is hidden in its first frame and takes its height in the next ones.
    for (int i = 0; i < 3; ++i) {
      if (!goster(p)) return false;
    }
    const auto it = std::find_if(izler.begin(), izler.end(),
                                 [&](const DugmeIzi& i) { return i.ad == ad; });
    EXPECT_NE(it, izler.end()) << ad;
    if (it == izler.end()) return true;
    return noktaya_tikla(p, ImVec2((it->min.x + it->max.x) / 2, (it->min.y + it->max.y) / 2));
  }
  bool var_mi(const std::string& ad) const {
    return std::any_of(izler.begin(), izler.end(), [&](const DugmeIzi& i) { return i.ad == ad; });
  }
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
  // A click on the dimmed backdrop, far from the centred dialog.
  bool arkaplana_tikla(AcikPencere& p) { return noktaya_tikla(p, ImVec2(2, 2)); }
};

}  // namespace

TEST_F(SifrePencereleri, SifreDegistirmeEnterIleGonderirFormTamamsaGonderir) {
  AcikPencere a = pencere::SifreDegistir{};
  ASSERT_TRUE(alana_yaz(a, "##Yeni şifre (en az 8 karakter)", "yeni-sifre"));
  EXPECT_TRUE(enter_ile_goster(a));
  EXPECT_TRUE(isler.empty()) << "the repeat is still empty";
  ASSERT_TRUE(alana_yaz(a, "##Yeni şifre (yeniden)", "yeni-sifre"));
  EXPECT_TRUE(enter_ile_goster(a));
  ASSERT_EQ(isler.size(), 1u);
  EXPECT_TRUE(std::get<pencere::SifreDegistir>(a).is);
}

TEST_F(SifrePencereleri, EsitlemeEnteriFormTamamOluncaGonderir) {
  anahtarlik_durumu_yaz(AnahtarlikHali::Kurulmamis);
  AcikPencere a = pencere::Esitleme{};
  // Create mode: Enter in the first field while the repeat is empty starts nothing; with both
  // filled, Enter in either starts the job.
  ASSERT_TRUE(alana_yaz(a, "##Yeni şifre (en az 8 karakter)", "yeni-sifre"));
  EXPECT_TRUE(enter_ile_goster(a));
  EXPECT_TRUE(isler.empty());
  ASSERT_TRUE(alana_yaz(a, "##Şifre (yeniden)", "yeni-sifre"));
  ASSERT_TRUE(alana_yaz(a, "##Yeni şifre (en az 8 karakter)", ""));
  EXPECT_TRUE(enter_ile_goster(a));
  EXPECT_EQ(isler.size(), 1u);
}

TEST_F(SifrePencereleri, KurtarmaFormundaKodYoksaEnterGondermez) {
  anahtarlik_durumu_yaz(AnahtarlikHali::Kilitli);
  AcikPencere a = pencere::Esitleme{};
  ASSERT_TRUE(tikla(a, "Şifremi unuttum"));
  ASSERT_TRUE(alana_yaz(a, "##Yeni şifre (en az 8 karakter)", "yeni-sifre"));
  ASSERT_TRUE(alana_yaz(a, "##Şifre (yeniden)", "yeni-sifre"));
  EXPECT_TRUE(enter_ile_goster(a));
  EXPECT_TRUE(isler.empty()) << "no recovery code typed";
  ASSERT_TRUE(alana_yaz(a, "##kurtarma_kodu", "ABCD-EFGH"));
  EXPECT_TRUE(enter_ile_goster(a));
  EXPECT_EQ(isler.size(), 1u);
}

TEST_F(SifrePencereleri, ArkaplanTiklamasiYazilaniAtmaz) {
  anahtarlik_durumu_yaz(AnahtarlikHali::Kilitli);
  {
    AcikPencere a = pencere::SifreDegistir{};
    ASSERT_TRUE(alana_yaz(a, "##Yeni şifre (en az 8 karakter)", "yeni"));
    EXPECT_TRUE(arkaplana_tikla(a));
    EXPECT_TRUE(goster(a));
    EXPECT_EQ(std::get<pencere::SifreDegistir>(a).yeni, "yeni");
    // The field still takes typing after the ignored click.
    ASSERT_TRUE(alana_yaz(a, "##Yeni şifre (en az 8 karakter)", "-sifre"));
    EXPECT_EQ(std::get<pencere::SifreDegistir>(a).yeni, "yeni-sifre");
  }
  {
    AcikPencere a = pencere::Esitleme{};
    ASSERT_TRUE(alana_yaz(a, "##Velmor şifresi", "eski"));
    EXPECT_TRUE(arkaplana_tikla(a));
    EXPECT_TRUE(goster(a));
    EXPECT_EQ(std::get<pencere::Esitleme>(a).sifre, "eski");
    // Escape is a deliberate cancel and still closes.
    imgui.esc(true);
    EXPECT_FALSE(goster(a));
    imgui.esc(false);
  }
  {
    // With nothing typed the backdrop closes the window as it closes any dialog.
    AcikPencere a = pencere::SifreDegistir{};
    EXPECT_TRUE(goster(a));
    EXPECT_TRUE(goster(a));
    EXPECT_FALSE(arkaplana_tikla(a));
  }
}

TEST_F(SifrePencereleri, KurtarmaFormundanSifreyeDonus) {
  anahtarlik_durumu_yaz(AnahtarlikHali::Kilitli);
  AcikPencere a = pencere::Esitleme{};
  ASSERT_TRUE(tikla(a, "Şifremi unuttum"));
  auto& p = std::get<pencere::Esitleme>(a);
  ASSERT_EQ(p.kip, 1);
  ASSERT_TRUE(alana_yaz(a, "##kurtarma_kodu", "ABCD"));
  ASSERT_TRUE(alana_yaz(a, "##Yeni şifre (en az 8 karakter)", "kisa"));
  ASSERT_TRUE(tikla(a, "Aç"));
  ASSERT_TRUE(p.hata);
  ASSERT_TRUE(tikla(a, "Şifremi hatırladım"));
  EXPECT_EQ(p.kip, 0);
  EXPECT_TRUE(p.sifre.empty());
  EXPECT_TRUE(p.sifre_tekrar.empty());
  EXPECT_FALSE(p.hata);
  EXPECT_TRUE(goster(a));
  EXPECT_TRUE(var_mi("##Velmor şifresi"));
  EXPECT_TRUE(var_mi("Şifremi unuttum"));
  EXPECT_FALSE(var_mi("##kurtarma_kodu"));
}
