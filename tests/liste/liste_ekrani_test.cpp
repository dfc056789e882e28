// The notes list drawn headless: cards, their menu, the search box, the empty texts, the sync
// offer and the top bar with its main menu.
#include <gtest/gtest.h>

#include "depo/gecici_depo.h"
#include "hesap/google_giris.h"
#include "liste/not_karti.h"
#include "liste/not_listesi.h"
#include "liste/ust_cubuk.h"
#include "pencereler/diyalog_surucusu.h"
#include "pencereler/hesap_paneli.h"
#include "sahte_kucuk_resim.h"

namespace {

// Drives not_listesi_ciz headless through the dialog harness. Each frame clears the commands,
// draws the list in an undecorated window of pencere_boyutu at the origin, and keeps the logged
// text in metin for gosterildi checks. The fake thumbnail starter is bound to the list's
// thumbnails, so visible cards record jobs instead of starting threads.
struct ListeSurucusu : DiyalogSurucusu {
  GeciciDepo gecici;
  ListeDurumu liste;
  SahteKucukResimler sahte;
  Komutlar komutlar;
  ImVec2 pencere_boyutu{1000, 780};
  bool metni_kaydet = true;  // ImGui clips nothing while it logs, so visibility tests turn it off

  ListeSurucusu() {
    sahte.bagla(liste.kucuk_resimler);
    ciz = [this] {
      // Commands are per frame: after a click, the vector holds only what the last drawn frame
      // pushed.
      komutlar.clear();
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(pencere_boyutu);
      ImGui::Begin("liste", nullptr, ImGuiWindowFlags_NoDecoration);
      if (metni_kaydet) ImGui::LogToBuffer();
      not_listesi_ciz(liste, ui, gecici.depo, komutlar, false);
      // The log buffer is read before LogFinish ends logging for this frame.
      metin = ImGui::GetCurrentContext()->LogBuffer.c_str();
      ImGui::LogFinish();
      ImGui::End();
    };
  }
  // Replaces the list with n notes not0, not1… titled with their index, with update stamps from
  // 1000 upward.
  void notlar(int n) {
    liste.notlar.clear();
    for (int i = 0; i < n; ++i) {
      NotKaydi k;
      k.kimlik = "not" + std::to_string(i);
      k.baslik = "Başlık " + std::to_string(i);
      k.guncelleme = 1000 + i;
      liste.notlar.push_back(k);
    }
  }
  size_t kart_sayisi() const {
    size_t n = 0;
    // rfind at position 0 is a prefix test, so only traces named "kart <id>" count, one per drawn
    // card.
    for (const auto& iz : izler) n += iz.ad.rfind("kart ", 0) == 0 ? 1 : 0;
    return n;
  }
};

// Keyring state is process-wide, so it is written under its lock, and the tests that set it put it
// back before they end.
void hal_yaz(AnahtarlikHali hal) {
  std::lock_guard kilit(anahtarlik_durumu().kilit);
  anahtarlik_durumu().hal = hal;
}

}  // namespace

TEST(NotKartiBasligi, IkiSatirOlanBaslikKesilir) {
  ImGuiSurucu imgui;
  ImFont* f = ImGui::GetIO().Fonts->Fonts[0];
  // Width 200, measured in the harness's first font.
  const KartBasligi kisa = kart_basligi_hazirla("Kısa", 200, f);
  EXPECT_EQ(kisa.metin, "Kısa");
  // A title that fits keeps wrapping over the card's title rows.
  EXPECT_TRUE(kisa.sar);
  const KartBasligi uzun =
      kart_basligi_hazirla("Bu çok uzun bir başlık, iki satıra kesinlikle sığmaz", 200, f);
  EXPECT_EQ(uzun.metin, "Bu çok uzun bir başlık…") << "22 characters and an ellipsis";
  EXPECT_FALSE(uzun.sar);
  EXPECT_EQ(kart_basligi_hazirla("", 200, f).metin, "");
  // A line break in the title is a second row too; cut, it stays on the card's one title line.
  const KartBasligi kirik = kart_basligi_hazirla("Alış\nveriş", 200, f);
  EXPECT_EQ(kirik.metin, "Alış veriş…");
  EXPECT_FALSE(kirik.sar);
}

TEST(NotListesi, AramaKutusuYediNottaGorunurVeListeyiDaraltir) {
  ListeSurucusu s;
  s.notlar(6);
  s.liste.arama = "5";  // typed earlier, while there were more notes
  s.kareler(2);
  // Six notes: the box is not drawn, and the stale search text must not hide five of them.
  EXPECT_FALSE(s.var_mi("##arama"));
  EXPECT_EQ(s.kart_sayisi(), 6u) << "a hidden search box does not filter";

  s.notlar(7);
  s.liste.arama.clear();
  s.kareler(2);
  ASSERT_TRUE(s.var_mi("##arama"));
  EXPECT_EQ(s.kart_sayisi(), 7u);
  // Focus the box and type; the text is in liste.arama after the next frame.
  s.tikla("##arama");
  s.yaz("3");
  s.kare();
  EXPECT_EQ(s.liste.arama, "3");
  EXPECT_EQ(s.kart_sayisi(), 1u);
  EXPECT_TRUE(s.var_mi("kart not3"));
  // Appending x makes the needle "3x", which no title holds.
  s.yaz("x");
  s.kare();
  EXPECT_EQ(s.kart_sayisi(), 0u);
  EXPECT_TRUE(s.gosterildi("Aramaya uyan not yok."));
}

TEST(NotListesi, BosListeMetni) {
  ListeSurucusu s;
  // With no notes, the list draws its empty texts and no card.
  s.kareler(2);
  EXPECT_TRUE(s.gosterildi("Henüz not yok."));
  EXPECT_TRUE(s.gosterildi(
      "\"Yeni not\" ile başlayın; kalem, fare ya da dokunmatik ekranla yazıp çizebilirsiniz."));
  EXPECT_EQ(s.kart_sayisi(), 0u);
}

TEST(NotListesi, KartTiklamasiNotuAcarMenusuPencereleriBaslatir) {
  ListeSurucusu s;
  s.notlar(3);
  // The note is put in a room this account owns, which the delete dialog's preset is checked
  // against below.
  s.liste.notlar[1].oda = "abcdefghijklmnopqrst";
  s.liste.notlar[1].oda_anahtari = std::string(43, 'A');
  s.liste.notlar[1].oda_sahibi = true;
  s.kare();
  // A left click on the card pushes exactly one command, opening that note.
  s.tikla("kart not1");
  ASSERT_EQ(s.komutlar.size(), 1u);
  EXPECT_EQ(std::get<komut::NotAc>(s.komutlar[0]).not_kimligi, "not1");

  Komutlar son_komutlar;  // pushed in the frame of the choice
  // Opens the card's menu with a right click (button 1) 20 px inside its corner and chooses secim.
  // It keeps that frame's commands and checks in the next frame that the menu has closed.
  auto menu = [&](const char* secim) {
    const auto kart = s.bul("kart not1");
    ASSERT_TRUE(kart);
    s.noktaya_tikla(ImVec2(kart->min.x + 20, kart->min.y + 20), 1);
    s.kare();
    EXPECT_TRUE(s.var_mi("Aç"));
    EXPECT_TRUE(s.var_mi("Hatırlatma kur"));
    s.tikla(secim);
    son_komutlar = s.komutlar;
    s.kare();
    EXPECT_FALSE(s.var_mi("Aç")) << "a chosen entry closes the menu";
  };
  // Rename, reminder and delete open their dialogs through list state; after Sil, son_komutlar is
  // checked to be empty.
  menu("Yeniden adlandır");
  ASSERT_TRUE(s.liste.adlandirma);
  EXPECT_EQ(s.liste.adlandirma->not_id, "not1");
  menu("Hatırlatma kur");
  ASSERT_TRUE(s.liste.hatirlatma_ayari);
  // The note has no reminder, so the reminder dialog starts with none set.
  EXPECT_FALSE(s.liste.hatirlatma_ayari->var_mi);
  menu("Sil");
  ASSERT_TRUE(s.liste.silme_onayi);
  EXPECT_EQ(s.liste.silme_onayi->kayit, s.liste.notlar[1]);
  EXPECT_TRUE(s.liste.silme_onayi->baglantiyi_kapat) << "preset to oda_sahibi";
  EXPECT_TRUE(son_komutlar.empty());
  // Aç from the menu pushes the same NotAc as a click on the card.
  menu("Aç");
  ASSERT_EQ(son_komutlar.size(), 1u);
  EXPECT_EQ(std::get<komut::NotAc>(son_komutlar[0]).not_kimligi, "not1");
}

TEST(NotListesi, HatirlatmaliNotunMenusuDegistirDer) {
  ListeSurucusu s;
  s.notlar(1);
  // With a reminder set, the menu offers to change it instead of setting one.
  s.liste.notlar[0].hatirlatma = 5000;
  s.kare();
  const auto kart = s.bul("kart not0");
  ASSERT_TRUE(kart);
  s.noktaya_tikla(ImVec2(kart->min.x + 20, kart->min.y + 20), 1);
  s.kare();
  EXPECT_TRUE(s.var_mi("Hatırlatmayı değiştir"));
  EXPECT_FALSE(s.var_mi("Hatırlatma kur"));
}

TEST(NotListesi, YalnizGorunenKartlarKucukResimIsiBaslatir) {
  ListeSurucusu s;
  s.pencere_boyutu = ImVec2(440, 300);  // one column of about 416: one card is in view
  // Logging would stop clipping and let every card draw, so text is not logged here.
  s.metni_kaydet = false;
  s.notlar(10);
  // ImGui 1.86 lays a new child window out once before it clips: start from settled frames.
  s.kareler(2);
  // Drop the jobs recorded while the layout settled, so only the measured frame's jobs count.
  s.liste.kucuk_resimler.isler.clear();
  s.sahte.isler.clear();
  s.kare();
  EXPECT_EQ(s.kart_sayisi(), 1u) << "cards below the visible area only take their space";
  ASSERT_EQ(s.sahte.isler.size(), 1u);
  EXPECT_EQ(s.sahte.isler[0].kayit.kimlik, "not0");
  EXPECT_FALSE(s.sahte.isler[0].koyu);

  // ImGui's wheel scrolls the window under the mouse, so the pointer is placed inside the list
  // first.
  ImGui::GetIO().MousePos = ImVec2(200, 150);
  ImGui::GetIO().MouseWheel = -10;  // the jobs follow the scrolling
  // Two frames let the scroll take effect before the check.
  s.kare();
  s.kare();
  ASSERT_GE(s.sahte.isler.size(), 2u);
  EXPECT_NE(s.sahte.isler.back().kayit.kimlik, "not0");
  EXPECT_FALSE(s.var_mi("kart not0"));
}

TEST(NotListesi, EsitlemeOnerisiKilitliHesaptaSifreyiGirDer) {
  ListeSurucusu s;
  s.notlar(1);
  // A stored account e-mail stands for a signed-in account.
  ayar_yaz(*s.gecici.depo, "hesap_eposta", "ali@example.com");
  hal_yaz(AnahtarlikHali::Kilitli);
  s.kare();
  EXPECT_TRUE(s.gosterildi(
      "Bu hesapta not eşitleme kurulu. Bu bilgisayarda açmak için Velmor şifrenizi girin."));
  s.tikla("Şifreyi gir");
  ASSERT_EQ(s.komutlar.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<komut::EsitlemePenceresi>(s.komutlar[0]));
  // Dismissing hides the offer for this run and also stores the dismissal as true.
  s.tikla("Şimdi değil");
  EXPECT_TRUE(s.liste.esitleme_onerisi_gizli);
  EXPECT_EQ(ayar_oku(*s.gecici.depo, "esitleme_onerisi_kapali"), nlohmann::json(true));
  s.kare();
  EXPECT_FALSE(s.var_mi("Şifreyi gir"));
  // Kurulmamis also shows the offer. With the run flag cleared, only the stored setting is left to
  // hide it.
  hal_yaz(AnahtarlikHali::Kurulmamis);
  s.liste.esitleme_onerisi_gizli = false;
  s.kare();
  EXPECT_FALSE(s.var_mi("Eşitlemeyi aç")) << "the stored dismissal holds after a restart";
  // A stored null is not true, so the offer returns with its set-up wording.
  ayar_yaz(*s.gecici.depo, "esitleme_onerisi_kapali", nullptr);
  s.kare();
  EXPECT_TRUE(s.var_mi("Eşitlemeyi aç"));
  EXPECT_TRUE(
      s.gosterildi("Notlarınızı web'de ve öteki cihazlarınızda görmek için eşitlemeyi açın."));
  // Reset the process-wide keyring state for the tests that follow.
  hal_yaz(AnahtarlikHali::Bilinmiyor);
}

// A keyring locked only because this computer's key store is: the offer says so and asks the
// store to unlock, or takes the password.
TEST(NotListesi, EsitlemeOnerisiKilitliAnahtarDeposundaDepoyuAcar) {
  ListeSurucusu s;
  s.notlar(1);
  ayar_yaz(*s.gecici.depo, "hesap_eposta", "ali@example.com");
  // Marks the key store as locked; the offer reports this with its own text and two buttons.
  anahtar_deposu_kilitli_yaz();
  s.kare();
  EXPECT_TRUE(s.gosterildi("Bu bilgisayarın anahtar deposu kilitli. Eşitleme için onu açın ya da "
                           "Velmor şifrenizi girin."))
      << s.metin;
  s.tikla("Anahtar deposunu aç");  // the commands are those of the click's last frame
  ASSERT_EQ(s.komutlar.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<komut::AnahtarDeposunuAc>(s.komutlar[0]));
  s.tikla("Şifreyi gir");
  ASSERT_EQ(s.komutlar.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<komut::EsitlemePenceresi>(s.komutlar[0]));
  // Clears the shared keyring state so later tests do not see it.
  anahtarlik_durumu_sifirla();
}

namespace {

// Drives ust_cubuk_ciz in a 1200 by 52 window and draws one frame at construction, so button
// traces exist before the first lookup.
struct UstCubukSurucusu : DiyalogSurucusu {
  GeciciDepo gecici;
  Komutlar komutlar;
  Tema tema = Tema::SISTEM;
  UstCubukSurucusu() {
    ciz = [this] {
      komutlar.clear();
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(ImVec2(1200, 52));
      ImGui::Begin("ust", nullptr, ImGuiWindowFlags_NoDecoration);
      ust_cubuk_ciz(ui, *gecici.depo, komutlar, tema);
      ImGui::End();
    };
    kare();
  }
  // The menu button is found by its Menu icon rather than by a label.
  std::optional<DugmeIzi> menu_dugmesi() const {
    for (const auto& iz : izler) {
      if (iz.simge == Simge::Menu) return iz;
    }
    return std::nullopt;
  }
  // Clicks the centre of the menu button and draws a frame. If the lookup fails, ASSERT_TRUE ends
  // only this helper, though the test is already marked failed.
  void menuye_tikla() {
    const auto m = menu_dugmesi();
    ASSERT_TRUE(m);
    noktaya_tikla(ImVec2((m->min.x + m->max.x) / 2, (m->min.y + m->max.y) / 2));
    kare();
  }
};

}  // namespace

TEST(UstCubuk, SagdakiGrupSiraylaVeOrtali) {
  UstCubukSurucusu s;
  const auto menu = s.menu_dugmesi();
  const auto katil = s.bul("Odaya katıl");
  const auto tema = s.bul("Açık tema");  // the test context starts in ImGui's dark style
  ASSERT_TRUE(menu && katil && tema);
  // The menu button ends at the window's right edge less the padding, and the group runs
  // leftwards: join, then theme.
  EXPECT_NEAR(menu->max.x, 1200 - ImGui::GetStyle().WindowPadding.x, 0.5f);
  EXPECT_LT(katil->max.x, menu->min.x);
  EXPECT_LT(tema->max.x, katil->min.x);
  // 26 is half the 52-pixel bar, so both buttons sit centred vertically.
  EXPECT_NEAR((menu->min.y + menu->max.y) / 2, 26, 0.5f);
  EXPECT_NEAR((katil->min.y + katil->max.y) / 2, 26, 0.5f);
}

TEST(UstCubuk, AnaMenuAcilirKapanirVeKomutlariIter) {
  UstCubukSurucusu s;
  s.menuye_tikla();
  ASSERT_TRUE(s.var_mi("Google ile oturum aç"));
  ImGuiContext& g = *ImGui::GetCurrentContext();
  ASSERT_FALSE(g.OpenPopupStack.empty());
  // The popup on top of the open stack is the menu, and its window must be at least
  // ANA_MENU_EN_AZ_GENISLIK wide.
  EXPECT_GE(g.OpenPopupStack.back().Window->Size.x, ANA_MENU_EN_AZ_GENISLIK);

  s.menuye_tikla();
  EXPECT_FALSE(s.var_mi("Ayarlar")) << "a second click on the button closes the menu";

  s.menuye_tikla();
  // Escape is held down and two frames are drawn before the check.
  s.imgui.esc(true);
  s.kare();
  s.kare();
  EXPECT_FALSE(s.var_mi("Ayarlar")) << "Escape closes it";

  s.menuye_tikla();
  // A click at (300, 30), on the bar far left of the menu button.
  s.noktaya_tikla(ImVec2(300, 30));
  s.kare();
  EXPECT_FALSE(s.var_mi("Ayarlar")) << "a click elsewhere closes it";

  s.menuye_tikla();
  s.tikla("Ayarlar");
  ASSERT_EQ(s.komutlar.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<komut::AyarlarPenceresi>(s.komutlar[0]));
}

// A sign-in started from the main menu shows there that it waits for the browser, with its
// cancel, as the settings' sign-in does.
TEST(UstCubuk, MenudenOturumAcmaTarayiciyiBekledeginiGosterir) {
  UstCubukSurucusu s;
  // Start and cancel once, so the process-wide sign-in state is idle before the menu is drawn.
  giris_denemesi_baslat();
  giris_iptal_et();
  s.menuye_tikla();
  s.tikla("Google ile oturum aç");
  ASSERT_EQ(s.komutlar.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<komut::OturumAc>(s.komutlar[0]));
  auto deneme = giris_denemesi_baslat();  // what the shell does for the command
  s.kare();
  // The settings' sign-in line (its waiting text beside the cancel) in place of the button.
  EXPECT_FALSE(s.var_mi("Google ile oturum aç"));
  ASSERT_TRUE(s.var_mi(GIRISI_IPTAL_ET));
  s.tikla(GIRISI_IPTAL_ET);
  // Cancelling returns the shared state to YOK, so the next frame shows the button again.
  EXPECT_EQ(giris_durumu_oku().asama, GirisAsamasi::YOK);
  s.kare();
  EXPECT_TRUE(s.var_mi("Google ile oturum aç"));
  EXPECT_TRUE(s.var_mi("Ayarlar"));
}

TEST(UstCubuk, OturumAcikkenEpostaGorunurYalnizMenuyuKapatir) {
  UstCubukSurucusu s;
  // With an e-mail stored, the menu shows the address in place of the sign-in entry.
  ayar_yaz(*s.gecici.depo, "hesap_eposta", "ali@example.com");
  s.menuye_tikla();
  EXPECT_FALSE(s.var_mi("Google ile oturum aç"));
  ASSERT_TRUE(s.var_mi("ali@example.com"));
  s.tikla("ali@example.com");
  EXPECT_TRUE(s.komutlar.empty());
  s.kare();
  EXPECT_FALSE(s.var_mi("Ayarlar"));
}

TEST(UstCubuk, OdayaKatilBosBaglantiylaPencereAcar) {
  UstCubukSurucusu s;
  s.tikla("Odaya katıl");
  ASSERT_EQ(s.komutlar.size(), 1u);
  // Joining from the bar passes no link, so the window opens empty.
  EXPECT_EQ(std::get<komut::KatilmaPenceresi>(s.komutlar[0]).baglanti, "");
}
