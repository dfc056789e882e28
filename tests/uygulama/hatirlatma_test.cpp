// Reminders: which entry falls due, how it advances, what the alert shows and what "Notu aç"
// asks for.
#include "uygulama/hatirlatma_uyarisi.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "arayuz/tarih.h"
#include "editor/editor_acma.h"
#include "uygulama_test_ortak.h"

namespace {

constexpr int64_t SAAT_MS = 3'600'000;
constexpr int64_t GUN_MS = 86'400'000;
constexpr int64_t HAFTA_MS = 7 * GUN_MS;

class Hatirlatma : public UygulamaTesti {
 protected:
  NotKaydi dosyadaki(const NotKaydi& k) { return *not_kaydi_bul(*gd.depo, k.kimlik); }

  // Clicks a button of the last frame's alert row: 0 "Notu aç", 1 "Kapat".
  void uyari_dugmesine_tikla(int sira) {
    // A new auto-sized window is hidden in its first frame and sized in the next.
    kare();
    kare();
    ImGuiWindow* w = ImGui::FindWindowByName("Hatırlatma");
    ASSERT_NE(w, nullptr);
    const ImGuiStyle& s = ImGui::GetStyle();
    const float y = w->Pos.y + w->Size.y - s.WindowPadding.y - 4;
    const float x0 = w->Pos.x + s.WindowPadding.x + 4;
    const float x = sira == 0 ? x0 : x0 + ImGui::CalcTextSize("Notu aç").x + 2 * s.FramePadding.x +
                                         s.ItemSpacing.x + 4;
    imgui.fare(ImVec2(x, y), true);
    kare();
    imgui.fare(ImVec2(x, y), false);
    kare();
  }
};

}  // namespace

TEST(SonrakiHatirlatma, TekrarlarVeKacanlar) {
  NotKaydi k;
  k.hatirlatma = 1'000'000;
  k.tekrar = Tekrar::YOK;
  EXPECT_EQ(sonraki_hatirlatma(k, 5'000'000), 0);
  k.tekrar = Tekrar::GUNLUK;
  // Due right now: the next day.
  EXPECT_EQ(sonraki_hatirlatma(k, 1'000'000), 1'000'000 + GUN_MS);
  // Three days and an hour late: the missed days are skipped.
  EXPECT_EQ(sonraki_hatirlatma(k, 1'000'000 + 3 * GUN_MS + SAAT_MS), 1'000'000 + 4 * GUN_MS);
  k.tekrar = Tekrar::HAFTALIK;
  EXPECT_EQ(sonraki_hatirlatma(k, 1'000'000 + 3 * GUN_MS), 1'000'000 + HAFTA_MS);
  EXPECT_EQ(sonraki_hatirlatma(k, 1'000'000 + HAFTA_MS), 1'000'000 + 2 * HAFTA_MS);
}

TEST_F(Hatirlatma, KapaliykenGelenIlkKaredeGosterilirVeKaldirilir) {
  const NotKaydi n = not_ekle("Diş hekimi", TEST_ANI_MS, duvar - 5 * GUN_MS);
  const int64_t ust_veri = dosyadaki(n).ust_veri_zamani;
  kare();
  ASSERT_TRUE(app.hatirlatma_uyarisi);
  EXPECT_EQ(app.hatirlatma_uyarisi->kimlik, n.kimlik);
  EXPECT_EQ(app.hatirlatma_uyarisi->hatirlatma, duvar - 5 * GUN_MS);  // the due time is shown
  EXPECT_EQ(dosyadaki(n).hatirlatma, 0);
  EXPECT_EQ(dosyadaki(n).tekrar, Tekrar::YOK);
  EXPECT_EQ(dosyadaki(n).ust_veri_zamani, ust_veri);
  EXPECT_EQ(ui.dikkat, 1);
  EXPECT_EQ(app.son_hatirlatma_denetimi, saat);
}

TEST_F(Hatirlatma, VadeSinirlari) {
  const NotKaydi tam = not_ekle("tam şimdi", TEST_ANI_MS, duvar);
  const NotKaydi sonra = not_ekle("1 ms sonra", TEST_ANI_MS, duvar + 1);
  const NotKaydi eksi = not_ekle("eksi", TEST_ANI_MS, -5, Tekrar::GUNLUK);
  hatirlatma_denetle(app, ui, saat);
  ASSERT_TRUE(app.hatirlatma_uyarisi);
  EXPECT_EQ(app.hatirlatma_uyarisi->kimlik, tam.kimlik);
  app.hatirlatma_uyarisi.reset();
  hatirlatma_denetle(app, ui, saat + 10s);
  EXPECT_FALSE(app.hatirlatma_uyarisi);
  EXPECT_EQ(dosyadaki(sonra).hatirlatma, duvar + 1);
  EXPECT_EQ(dosyadaki(eksi).hatirlatma, -5);
  EXPECT_EQ(ui.dikkat, 1);
}

TEST_F(Hatirlatma, GunlukUcGunGeciktiyseBirKezGosterilir) {
  const int64_t h = duvar - 3 * GUN_MS - SAAT_MS;
  const NotKaydi n = not_ekle("Su iç", TEST_ANI_MS, h, Tekrar::GUNLUK);
  kare();
  ASSERT_TRUE(app.hatirlatma_uyarisi);
  EXPECT_EQ(app.hatirlatma_uyarisi->hatirlatma, h);
  EXPECT_EQ(dosyadaki(n).hatirlatma, h + 4 * GUN_MS);
  EXPECT_GT(dosyadaki(n).hatirlatma, duvar);
  EXPECT_EQ(dosyadaki(n).tekrar, Tekrar::GUNLUK);
  // The alert stays; while it is shown no check runs.
  saat += 60s;
  duvar += 5 * GUN_MS;
  kare();
  EXPECT_EQ(dosyadaki(n).hatirlatma, h + 4 * GUN_MS);
  EXPECT_EQ(ui.dikkat, 1);
}

TEST_F(Hatirlatma, IkiVadeliDosyaSirasiylaVeOnSaniyeArayla) {
  const NotKaydi ilk = not_ekle("ilk", TEST_ANI_MS, duvar - 2 * SAAT_MS);
  const NotKaydi ikinci = not_ekle("ikinci", TEST_ANI_MS + 5, duvar - 3 * SAAT_MS);
  kare();
  ASSERT_TRUE(app.hatirlatma_uyarisi);
  EXPECT_EQ(app.hatirlatma_uyarisi->kimlik, ilk.kimlik);
  uyari_dugmesine_tikla(1);  // "Kapat"
  EXPECT_FALSE(app.hatirlatma_uyarisi);
  saat += 9s;
  kare();
  EXPECT_FALSE(app.hatirlatma_uyarisi);  // 9 s after the first check
  saat += 1s;
  kare();
  ASSERT_TRUE(app.hatirlatma_uyarisi);
  EXPECT_EQ(app.hatirlatma_uyarisi->kimlik, ikinci.kimlik);
  EXPECT_EQ(dosyadaki(ilk).hatirlatma, 0);
  EXPECT_EQ(dosyadaki(ikinci).hatirlatma, 0);
  EXPECT_EQ(ui.dikkat, 2);
}

// The fixed 24 h period: a daily reminder at 02:30 the day before the clocks go forward comes
// next at 03:30 local time, since 02:30 does not exist that night.
TEST_F(Hatirlatma, GunlukYazSaatiGecisindeAtlananYerelSaat) {
  SaatDilimi tz("Europe/Berlin");
  const int64_t h = 1743211800000;  // 2025-03-29 02:30 CET
  ASSERT_EQ(tarih_saat_bicimle(h, false), "29 Mar 2025, 02:30");
  duvar = h + 10 * 60'000;
  const NotKaydi n = not_ekle("Gece ilacı", TEST_ANI_MS, h, Tekrar::GUNLUK);
  hatirlatma_denetle(app, ui, saat);
  EXPECT_EQ(dosyadaki(n).hatirlatma, h + GUN_MS);
  EXPECT_EQ(tarih_saat_bicimle(dosyadaki(n).hatirlatma, false), "30 Mar 2025, 03:30");
}

TEST_F(Hatirlatma, EditordeAcikNotunVadesiGelince) {
  const NotKaydi n = not_ekle("Açık not", TEST_ANI_MS, duvar - SAAT_MS, Tekrar::HAFTALIK);
  app.editor = editor_ac(*gd.depo, n.kimlik);
  ASSERT_TRUE(app.editor);
  kare();
  ASSERT_TRUE(app.hatirlatma_uyarisi);
  // The editor's copy of its entry now holds the next occurrence, for its header.
  EXPECT_EQ(app.editor->not_kaydi.hatirlatma, duvar - SAAT_MS + HAFTA_MS);
  // The editor is drawn with its input closed while the alert is up.
  EXPECT_EQ(iz.back(), "editör (kapalı)");
  uyari_dugmesine_tikla(0);  // "Notu aç" on the note already open: only closes the alert
  EXPECT_FALSE(app.hatirlatma_uyarisi);
  ASSERT_TRUE(app.editor);
  EXPECT_EQ(app.editor->not_kaydi.kimlik, n.kimlik);
}

TEST_F(Hatirlatma, BaskaNotAcikkenNotuAcOncekiniKaydedipKapatir) {
  const NotKaydi acik = not_ekle("Açık olan");
  const NotKaydi vadeli = not_ekle("Vadeli", TEST_ANI_MS, duvar - SAAT_MS);
  app.editor = editor_ac(*gd.depo, acik.kimlik);
  ASSERT_TRUE(app.editor);
  kare();
  ASSERT_TRUE(app.hatirlatma_uyarisi);
  const uint64_t nesil = app.liste_nesli;
  uyari_dugmesine_tikla(0);
  ASSERT_TRUE(app.editor);
  EXPECT_EQ(app.editor->not_kaydi.kimlik, vadeli.kimlik);
  EXPECT_GT(app.liste_nesli, nesil);  // ListeyeDon ran before NotAc
  // Closing saved the tool settings of the first editor.
  EXPECT_TRUE(ayar_metni_oku(*gd.depo, "arac"));
}

TEST_F(Hatirlatma, EditorYokkenNotuAcNotuAcar) {
  const NotKaydi n = not_ekle("Liste", TEST_ANI_MS, duvar - SAAT_MS);
  kare();
  ASSERT_TRUE(app.hatirlatma_uyarisi);
  uyari_dugmesine_tikla(0);
  EXPECT_FALSE(app.hatirlatma_uyarisi);
  ASSERT_TRUE(app.editor);
  EXPECT_EQ(app.editor->not_kaydi.kimlik, n.kimlik);
}

// A dialog in front would cover the alert (both are centred): a reminder falling due while the
// settings are open keeps its bell and waits; once the dialog is gone the alert comes, in front
// and clickable.
TEST_F(Hatirlatma, PencereAcikkenVadesiGelenKapanincaGosterilir) {
  app.acik_pencere = pencere::Ayarlar{"Ad", Zemin::CIZGILI};
  kare();
  kare();
  const NotKaydi n = not_ekle("Toplantı", TEST_ANI_MS, duvar + 5'000);
  duvar += 6'000;
  saat += 20s;
  kare();
  kare();
  EXPECT_FALSE(app.hatirlatma_uyarisi);
  EXPECT_EQ(dosyadaki(n).hatirlatma, duvar - 1'000) << "the card's bell stays until the alert";
  EXPECT_EQ(ui.dikkat, 0);

  app.acik_pencere.reset();
  for (int i = 0; i < 2 && !app.hatirlatma_uyarisi; ++i) kare();
  ASSERT_TRUE(app.hatirlatma_uyarisi);
  EXPECT_EQ(app.hatirlatma_uyarisi->kimlik, n.kimlik);
  EXPECT_EQ(dosyadaki(n).hatirlatma, 0);
  EXPECT_EQ(ui.dikkat, 1);
  uyari_dugmesine_tikla(1);  // "Kapat"
  EXPECT_FALSE(app.hatirlatma_uyarisi);
}
