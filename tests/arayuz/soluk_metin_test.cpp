#include "arayuz/soluk_metin.h"

#include "arayuz/dugmeler.h"

#include <gtest/gtest.h>

#include "sahte_baglam.h"

TEST(RenkSoldur, UcAlfaDurumu) {
  struct Durum {
    OncedenCarpilmisRenk renk, hedef, beklenen;
  };
  const Durum durumlar[] = {
      // alpha 0: colour halved, alpha stays 0
      {{101, 50, 7, 0}, {255, 255, 255, 255}, {50, 25, 3, 0}},
      // alpha 1: 510 / 1 = 510, so the target adds nothing; alpha halves to 0
      {{1, 1, 1, 1}, {255, 255, 255, 255}, {0, 0, 0, 0}},
      // alpha 169: 510 / 169 = 3
      {{169, 100, 0, 169}, {30, 31, 200, 255}, {84 + 10, 50 + 10, 0 + 66, 84}},
      // alpha 170 and above: halves of both, alpha kept
      {{170, 100, 0, 170}, {30, 31, 200, 255}, {85 + 15, 50 + 15, 0 + 100, 170}},
      {{255, 255, 255, 255}, {15, 15, 15, 240}, {127 + 7, 127 + 7, 127 + 7, 255}},
  };
  for (const auto& d : durumlar) {
    EXPECT_EQ(renk_soldur(d.renk, d.hedef), d.beklenen)
        << int(d.renk[0]) << "," << int(d.renk[3]);
  }
}

TEST(SolukMetin, StilinMetinRenginiPencereZeminineDogruSoldurur) {
  ImGuiSurucu surucu;
  ImGuiStyle& stil = ImGui::GetStyle();
  stil.Colors[ImGuiCol_Text] = ImVec4(1, 1, 1, 1);
  stil.Colors[ImGuiCol_WindowBg] = ImVec4(0, 0, 0, 1);
  const RenkliMetin m = soluk_metin_olustur("Açıklama");
  EXPECT_EQ(m.metin, "Açıklama");
  EXPECT_NEAR(m.renk.x, 127 / 255.0, 1e-6);
  EXPECT_NEAR(m.renk.w, 1.0, 1e-6);
  // a pushed text colour is the current text colour
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0, 1, 0, 1));
  // (green at half strength reads at 4:1 on black, so it is moved a little toward full green)
  EXPECT_GE(soluk_metin_olustur("x").renk.y, 127 / 255.0);
  EXPECT_LT(soluk_metin_olustur("x").renk.y, 0.6);
  EXPECT_NEAR(soluk_metin_olustur("x").renk.x, 0, 1e-6);
  ImGui::PopStyleColor();
}

// The weak text reads at 4.5:1 at least on the window and the dialog backgrounds of both themes
// (the half-way grey of the light theme gave about 3.9:1), and stays weaker than the text.
TEST(SolukMetin, HerIkiTemadaEnAzDortBucukKarsitlik) {
  ImGuiSurucu surucu;
  for (bool koyu : {false, true}) {
    gorunum_renklerini_kur(koyu);
    const ImGuiStyle& stil = ImGui::GetStyle();
    const ImVec4 renk = soluk_metin_olustur("").renk;
    EXPECT_GE(karsitlik_orani(renk, stil.Colors[ImGuiCol_WindowBg]), 4.5) << koyu;
    EXPECT_GE(karsitlik_orani(renk, stil.Colors[ImGuiCol_PopupBg]), 4.5) << koyu;
    EXPECT_LT(karsitlik_orani(renk, stil.Colors[ImGuiCol_WindowBg]),
              karsitlik_orani(stil.Colors[ImGuiCol_Text], stil.Colors[ImGuiCol_WindowBg]));
  }
  EXPECT_NEAR(karsitlik_orani(ImVec4(1, 1, 1, 1), ImVec4(0, 0, 0, 1)), 21, 1e-9);
}
