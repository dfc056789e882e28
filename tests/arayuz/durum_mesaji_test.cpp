#include "arayuz/durum_mesaji.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include <imgui.h>
#include <imgui_internal.h>

#include "sahte_baglam.h"

using namespace std::chrono_literals;

namespace {

const MonotonAn T0 = MonotonAn{} + 1000h;

void koy(DurumMesaji& m, std::string metin, MonotonAn an) {
  std::lock_guard k(m.kilit);
  m.deger = DurumKaydi{std::move(metin), an};
}

std::optional<std::string> metin(DurumMesaji& m, MonotonAn simdi) {
  auto d = durum_mesaji_oku(m, simdi);
  return d ? std::optional(d->metin) : std::nullopt;
}

MonotonAn sahte_simdi = T0;
MonotonAn sahte_saat() { return sahte_simdi; }

}  // namespace

TEST(DurumMesaji, YeniMetinKendiAnindanItibarenTamUcBucukSaniyeKalir) {
  DurumMesaji m;
  koy(m, "ilk", T0);
  koy(m, "ikinci", T0 + 1s);
  EXPECT_EQ(metin(m, T0 + 1s), "ikinci");
  EXPECT_EQ(metin(m, T0 + 4499ms), "ikinci");  // 3.5 s after the first is not the end
  EXPECT_EQ(metin(m, T0 + 4500ms), std::nullopt);
  EXPECT_FALSE(m.deger.has_value()) << "an expired toast is cleared";
}

TEST(DurumMesaji, GeriGidenSaatGecenZamanSayilmaz) {
  DurumMesaji m;
  koy(m, "metin", T0);
  EXPECT_EQ(metin(m, T0 - 10s), "metin");
  EXPECT_TRUE(m.deger.has_value());
}

TEST(DurumMesaji, SuresiGecmisOkumaYeniMetniSilmez) {
  DurumMesaji m;
  koy(m, "eski", T0);
  auto okunan = durum_mesaji_oku(m, T0 + 1s);
  ASSERT_TRUE(okunan);
  koy(m, "yeni", T0 + 5s);  // another thread stores after the read
  EXPECT_EQ(metin(m, T0 + 5s), "yeni");
  EXPECT_EQ(metin(m, T0 + 8s), "yeni");
}

TEST(DurumMesaji, GosterYenilemeIsterVeMetniKopyalar) {
  auto& ui = yayinlanmis_sahte_baglam();
  std::string gecici = "kopyalanır";
  durum_metni_goster(gecici);
  gecici = "değişti";
  EXPECT_EQ(ui.yenileme.load(), 1);
  EXPECT_EQ(metin(durum_mesaji(), std::chrono::steady_clock::now()), "kopyalanır");
}

// Runs in a fresh process (the "threadsafe" death-test style re-executes the test binary), where
// ARAYUZ_BAGLAMI has not been published yet.
TEST(DurumMesaji, BaglamYayinlanmadanOnceDeSaklanir) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (ARAYUZ_BAGLAMI.load() != nullptr) std::_Exit(3);
        durum_goster("erken");
        const auto d = metin(durum_mesaji(), std::chrono::steady_clock::now());
        std::_Exit(d == "erken" ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(DurumMesaji, AltOrtadaAraBilgiKatmanindaCizilirVeBitinceYenilemeIster) {
  SayacBaglami ui;
  ImGuiSurucu surucu;
  DurumMesaji m;
  koy(m, "Not kaydedildi", T0);
  sahte_simdi = T0 + 1200ms;  // the clock moves on while the frame is drawn
  surucu.kare([&] { durum_mesaji_ciz(ui, m, T0 + 1s, &sahte_saat); });
  surucu.kare([&] { durum_mesaji_ciz(ui, m, T0 + 1s, &sahte_saat); });
  ImGuiWindow* w = ImGui::FindWindowByName("##durum_mesaji");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Flags & ImGuiWindowFlags_Tooltip);
  EXPECT_NEAR(w->Pos.x + w->Size.x / 2, 600, 0.5);
  EXPECT_NEAR(w->Pos.y + w->Size.y, 820 - 150, 0.5);
  std::lock_guard k(ui.kilit);
  ASSERT_FALSE(ui.gecikmeler.empty());
  EXPECT_EQ(ui.gecikmeler.back(), 2300ms);
}

// The toast never covers a floating control near the bottom (the editor's toolbar rows, whose
// top row reaches above the usual place): it sits above the highest one reported in the frame,
// and back in its usual place once none is reported.
TEST(DurumMesaji, BildirilenDenetimlerinUstundeDurur) {
  SayacBaglami ui;
  ImGuiSurucu surucu;
  DurumMesaji m;
  koy(m, "Panoda resim yok", T0);
  const auto alt_kenar = [&](std::initializer_list<float> engeller) {
    for (int i = 0; i < 2; ++i) {  // an auto-sized window takes its size in the second frame
      surucu.kare([&] {
        for (float e : engeller) durum_mesaji_engeli_ekle(m, e);
        durum_mesaji_ciz(ui, m, T0, &sahte_saat);
      });
    }
    const ImGuiWindow* w = ImGui::FindWindowByName("##durum_mesaji");
    return w ? w->Pos.y + w->Size.y : NAN;
  };
  EXPECT_NEAR(alt_kenar({820 - 10 - 44, 820 - 160 - 44, 820 - 60 - 44}), 820 - 204 - 8, 0.5);
  EXPECT_NEAR(alt_kenar({}), 820 - 150, 0.5);
  EXPECT_NEAR(alt_kenar({780}), 820 - 150, 0.5) << "a low control leaves the usual place";
  EXPECT_NEAR(alt_kenar({-50}), 150, 0.5) << "kept on the screen";
}

TEST(DurumMesaji, UzunMetin460NoktadaKaydirilir) {
  SayacBaglami ui;
  ImGuiSurucu surucu;
  DurumMesaji m;
  std::string uzun;
  for (int i = 0; i < 120; ++i) uzun += "kelime ";
  koy(m, uzun, T0);
  sahte_simdi = T0;
  for (int i = 0; i < 3; ++i) surucu.kare([&] { durum_mesaji_ciz(ui, m, T0, &sahte_saat); });
  ImGuiWindow* w = ImGui::FindWindowByName("##durum_mesaji");
  ASSERT_NE(w, nullptr);
  EXPECT_LE(w->Size.x, 460 + 2 * 12 + 1);
  EXPECT_GT(w->Size.y, 2 * ImGui::GetFontSize());
}

TEST(DurumMesaji, SuresiGecinceCizilmezVeYenilemeIstenmez) {
  SayacBaglami ui;
  ImGuiSurucu surucu;
  DurumMesaji m;
  koy(m, "eski", T0);
  surucu.kare([&] { durum_mesaji_ciz(ui, m, T0 + 4s, &sahte_saat); });
  ImGuiWindow* w = ImGui::FindWindowByName("##durum_mesaji");
  EXPECT_TRUE(w == nullptr || !w->Active);
  EXPECT_TRUE(ui.gecikmeler.empty());
  EXPECT_FALSE(m.deger.has_value());
}

// An open dialog whose bottom row reaches the toast's usual place keeps the toast off it: the
// toast goes 8 points below the dialog, above it when there is no room below, and stays in its
// usual place when the dialog ends above it.
TEST(DurumMesaji, AcikPencereninUstuneCizilmez) {
  SayacBaglami ui;
  ImGuiSurucu surucu;
  DurumMesaji m;
  koy(m, "Bağlantı kopyalandı", T0);
  const auto kutu = [&](float ust, float alt) {
    for (int i = 0; i < 2; ++i) {
      surucu.kare([&] {
        durum_mesaji_penceresi_ekle(m, ust, alt);
        durum_mesaji_ciz(ui, m, T0, &sahte_saat);
      });
    }
    const ImGuiWindow* w = ImGui::FindWindowByName("##durum_mesaji");
    return w ? std::pair(w->Pos.y, w->Pos.y + w->Size.y) : std::pair(NAN, NAN);
  };
  auto [ust, alt] = kutu(200, 700);  // a dialog over the usual place, room below it
  EXPECT_NEAR(ust, 708, 0.5);
  EXPECT_LE(alt, 820);
  std::tie(ust, alt) = kutu(100, 790);  // no room below: above it
  EXPECT_NEAR(alt, 92, 0.5);
  std::tie(ust, alt) = kutu(100, 400);  // the dialog ends above the toast's place
  EXPECT_NEAR(alt, 820 - 150, 0.5);
  std::tie(ust, alt) = kutu(10, 815);  // no room anywhere: the usual place
  EXPECT_NEAR(alt, 820 - 150, 0.5);
}
