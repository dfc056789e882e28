// Links are drawn in the theme's link colour in both themes: "Şifremi unuttum" in the sync
// password form and a shared note's link in the sharing window (the colour's contrast is checked
// with the theme).
#include <gtest/gtest.h>

#include <imgui.h>

#include "arayuz/dugmeler.h"
#include "editor/paylasim_penceresi.h"
#include "hesap/anahtarlik_durumu.h"
#include "pencereler/anahtarlik_pencereleri.h"
#include "pencereler/diyalog_surucusu.h"
#include "editor_test_ortak.h"
#include "paylasim_test_ortak.h"

namespace {

// True when the last frame drew a vertex of colour `renk` within [min, max].
bool renkle_cizildi(ImU32 renk, ImVec2 min = ImVec2(0, 0), ImVec2 max = ImVec2(1e6f, 1e6f)) {
  const ImDrawData* veri = ImGui::GetDrawData();
  for (int i = 0; i < veri->CmdListsCount; ++i)
    for (const ImDrawVert& k : veri->CmdLists[i]->VtxBuffer)
      if (k.col == renk && k.pos.x >= min.x && k.pos.x <= max.x && k.pos.y >= min.y &&
          k.pos.y <= max.y)
        return true;
  return false;
}

ImU32 baglanti_u32() { return ImGui::ColorConvertFloat4ToU32(baglanti_rengi()); }

}  // namespace

TEST(BaglantiRengi, SifremiUnuttumHerIkiTemada) {
  for (bool koyu : {false, true}) {
    DiyalogSurucusu s;
    gorunum_renklerini_kur(koyu);
    std::string sifre, tekrar, kod;
    uint8_t kip = KIP_SIFRE;
    std::optional<std::string> hata;
    bool gonder = false, acik = true;
    s.ciz = [&] {
      s.icerik_ciz(420, [&] {
        esitleme_sifresi_formu_ciz(s.ui, false, sifre, tekrar, kod, kip, hata, gonder, false,
                                   acik);
      });
    };
    s.kareler(2);
    const auto iz = s.bul("Şifremi unuttum");
    ASSERT_TRUE(iz);
    EXPECT_TRUE(renkle_cizildi(baglanti_u32(), iz->min, iz->max)) << (koyu ? "dark" : "light");
  }
}

TEST(BaglantiRengi, PaylasimBaglantisiHerIkiTemada) {
  for (bool koyu : {false, true}) {
    SahteServisler servis;
    DiyalogSurucusu s;
    anahtarlik_durumu_sifirla();
    GeciciDepo g;
    const NotKaydi kayit = paylasim_notu("b");
    PaylasimDurumu d = paylasim_penceresi_ac(g.depo, kayit);
    Komutlar komutlar;
    gorunum_renklerini_kur(koyu);
    s.ciz = [&] { paylasim_penceresi_goster(d, s.ui, g.depo, kayit, std::nullopt, komutlar); };
    s.kareler(4);
    EXPECT_TRUE(renkle_cizildi(baglanti_u32())) << (koyu ? "dark" : "light");
    anahtarlik_durumu_sifirla();
  }
}
