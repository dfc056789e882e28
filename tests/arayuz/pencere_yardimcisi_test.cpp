#include "arayuz/pencere_yardimcisi.h"

#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include "sahte_baglam.h"

namespace {

// Draws the dialog "ad" for several frames and reports the last frame's close request.
struct Diyalog {
  SayacBaglami ui;
  ImGuiSurucu surucu;
  float genislik = 360;
  std::function<void()> icerik = [] { ImGui::TextUnformatted("kısa"); };
  bool kapat = false;

  void kare() {
    surucu.kare([&] { kapat = modal_pencere_goster(ui, "ad", "Not adı", genislik, icerik); });
  }
  void kareler(int n) {
    for (int i = 0; i < n; ++i) kare();
  }
  ImGuiWindow* pencere() const { return ImGui::FindWindowByName("ad"); }
};

}  // namespace

TEST(PencereYardimcisi, GovdeIcerikDarOlsaBileTamGenisliktedir) {
  Diyalog d;
  d.kareler(3);
  ImGuiWindow* w = d.pencere();
  ASSERT_NE(w, nullptr);
  EXPECT_FLOAT_EQ(w->Size.x, 360 + 2 * ImGui::GetStyle().WindowPadding.x);
  EXPECT_NEAR(w->Pos.x + w->Size.x / 2, 600, 0.5) << "centred";
  EXPECT_NEAR(w->Pos.y + w->Size.y / 2, 410, 0.5);
}

TEST(PencereYardimcisi, UzunIcerikPencereIcindeKayarBaslikGorunurKalir) {
  Diyalog d;
  d.icerik = [] {
    for (int i = 0; i < 200; ++i) ImGui::Text("satır %d", i);
  };
  d.kareler(4);
  ImGuiWindow* w = d.pencere();
  ASSERT_NE(w, nullptr);
  EXPECT_GE(w->Pos.y, 0);
  EXPECT_LE(w->Pos.y + w->Size.y, 820);
  ImGuiWindow* alan = w->DC.ChildWindows.Size > 0 ? w->DC.ChildWindows[0] : nullptr;
  ASSERT_NE(alan, nullptr);
  EXPECT_NEAR(alan->Size.y, 0.78f * 820, 1.0);  // ImGui rounds child sizes down
  EXPECT_GT(alan->ScrollMax.y, 0) << "the content scrolls inside the body";
  EXPECT_GT(alan->Pos.y, w->Pos.y + ImGui::GetFontSize()) << "the heading sits above the area";
}

TEST(PencereYardimcisi, KapatmaKurallari) {
  struct Durum {
    const char* ad;
    std::function<void(ImGuiSurucu&, ImGuiWindow*)> eylem;
    bool kapat;
  };
  const Durum durumlar[] = {
      {"hiçbir şey", [](ImGuiSurucu&, ImGuiWindow*) {}, false},
      {"Escape", [](ImGuiSurucu& s, ImGuiWindow*) { s.esc(true); }, true},
      {"içeride tıklama",
       [](ImGuiSurucu& s, ImGuiWindow* w) {
         s.fare(ImVec2(w->Pos.x + 10, w->Pos.y + 10), true);
       },
       false},
      {"arka plana tıklama", [](ImGuiSurucu& s, ImGuiWindow*) { s.fare(ImVec2(20, 20), true); },
       true},
  };
  for (const auto& durum : durumlar) {
    Diyalog d;
    d.kareler(3);
    ASSERT_NE(d.pencere(), nullptr);
    EXPECT_FALSE(d.kapat);
    durum.eylem(d.surucu, d.pencere());
    d.kare();
    EXPECT_EQ(d.kapat, durum.kapat) << durum.ad;
  }
}

TEST(PencereYardimcisi, IcerikKendiAcilirMenusuAcikkenDisaridakiTiklamaKapatmaz) {
  Diyalog d;
  d.icerik = [] {
    if (!ImGui::IsPopupOpen("menu")) ImGui::OpenPopup("menu");
    if (ImGui::BeginPopup("menu")) {
      ImGui::TextUnformatted("seçenek");
      ImGui::EndPopup();
    }
  };
  d.kareler(3);
  d.surucu.fare(ImVec2(20, 20), true);
  d.kare();
  EXPECT_FALSE(d.kapat);
}

TEST(PencereYardimcisi, AyniKaredeKararKapatmaIsteginiYener) {
  Diyalog d;
  bool karar = false;
  d.icerik = [&] {
    // a decision the content takes in the frame in which Escape is also pressed
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) karar = true;
  };
  d.kareler(3);
  d.surucu.esc(true);
  d.kare();
  ASSERT_TRUE(d.kapat);
  ASSERT_TRUE(karar);
  EXPECT_EQ(pencere_sonucu(karar, d.kapat, false), PencereSonucu::KARAR);
}

TEST(PencereSonucu, IsCalisirkenKapatmaReddedilir) {
  struct Durum {
    bool karar, kapat, is;
    PencereSonucu beklenen;
  };
  const Durum durumlar[] = {
      {false, false, false, PencereSonucu::ACIK},
      {false, true, false, PencereSonucu::IPTAL},
      {false, true, true, PencereSonucu::ACIK},
      {true, true, false, PencereSonucu::KARAR},
      {true, false, true, PencereSonucu::KARAR},
  };
  for (const auto& d : durumlar) {
    EXPECT_EQ(pencere_sonucu(d.karar, d.kapat, d.is), d.beklenen)
        << d.karar << d.kapat << d.is;
  }
}

TEST(PencereYardimcisi, YukseklikDegisinceBirKezYenilemeIster) {
  Diyalog d;
  int satir = 1;
  d.icerik = [&] {
    for (int i = 0; i < satir; ++i) ImGui::TextUnformatted("satır");
  };
  d.kare();
  EXPECT_EQ(d.ui.yenileme.load(), 1) << "the first frame measures and asks for one more";
  d.kareler(5);
  EXPECT_EQ(d.ui.yenileme.load(), 1) << "constant content asks for nothing more";
  satir = 2;  // e.g. an error line appears
  d.kareler(5);
  EXPECT_EQ(d.ui.yenileme.load(), 2);
}

// Content that grows after the dialog is shown (a list arrives, an error line appears above the
// buttons) makes it taller downward: its top-left stays where it was shown, so a button below
// the new lines moves by their height only, never sideways or up. Growth past the bottom of the
// window moves it up only as far as needed; a new opening is centred again.
TEST(PencereYardimcisi, GosterilenPencereninSolUstuIcerikBuyuyuncedeYerindeKalir) {
  Diyalog d;
  int satir = 3;
  d.icerik = [&] {
    for (int i = 0; i < satir; ++i) ImGui::Text("satır %d", i);
  };
  d.kareler(6);
  ImGuiWindow* w = d.pencere();
  ASSERT_NE(w, nullptr);
  const ImVec2 ilk = w->Pos;
  const float ilk_yukseklik = w->Size.y;
  EXPECT_NEAR(w->Pos.y + w->Size.y / 2, 410, 0.5) << "opens centred";

  satir = 12;
  d.kareler(4);
  EXPECT_GT(w->Size.y, ilk_yukseklik + 100);
  EXPECT_EQ(w->Pos.x, ilk.x);
  EXPECT_EQ(w->Pos.y, ilk.y) << "grows downward";

  satir = 2;
  d.kareler(4);
  EXPECT_EQ(w->Pos.y, ilk.y) << "shrinks upward from the bottom, the top stays";

  satir = 60;
  d.kareler(4);
  EXPECT_LE(w->Pos.y + w->Size.y, 820.5f) << "stays inside the window";
  EXPECT_LT(w->Pos.y, ilk.y);

  satir = 3;
  d.kareler(2);
  d.surucu.kare([] {});  // one frame without the dialog: it closed
  d.kareler(6);
  EXPECT_NEAR(w->Pos.y + w->Size.y / 2, 410, 0.5) << "a new opening is centred";
}
