#include "editor/arac_cubugu.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <imgui.h>

#include "arayuz/dugmeler.h"
#include "arayuz/sahte_baglam.h"
#include "depo/depo.h"
#include "depo/gecici_depo.h"
#include "tuval/geri_al.h"

namespace {

// An editor state on a temporary store, and one fixed window at (100, 600) holding the row
// under test. Every frame records the row's buttons and labels.
struct Cubuk {
  GeciciDepo gd;
  SayacBaglami ui;
  ImGuiSurucu surucu;
  EditorDurumu e;
  TuvalCiktisi cikti;
  std::vector<DugmeIzi> izler;
  std::function<void()> satir;

  explicit Cubuk(Arac arac = Arac::KALEM) {
    e.tuval = tuval_olustur(Zemin::CIZGILI, arac);
    e.belge = std::make_shared<PaylasilanBelge>();
    DUGME_IZLERI = &izler;
    satir = [this] { arac_satiri_goster(ui, e, cikti, *gd.depo); };
  }
  ~Cubuk() { DUGME_IZLERI = nullptr; }
  Belge& belge() { return e.belge->belge; }

  void kare() {
    izler.clear();
    cikti = {};
    surucu.kare([&] {
      ImGui::SetNextWindowPos(ImVec2(100, 600));
      ImGui::SetNextWindowSize(ImVec2(900, 60));
      ImGui::Begin("satir", nullptr, ImGuiWindowFlags_NoDecoration);
      satir();
      ImGui::End();
    });
  }
  // The n-th widget of the last frame with this name; fails the test when there is none.
  const DugmeIzi& bul(std::string_view ad, size_t n = 0) {
    for (const DugmeIzi& iz : izler)
      if (iz.ad == ad && n-- == 0) return iz;
    ADD_FAILURE() << "no widget \"" << ad << "\"";
    static const DugmeIzi yok;
    return yok;
  }
  size_t say(std::string_view onek) {
    size_t n = 0;
    for (const DugmeIzi& iz : izler) n += iz.ad.starts_with(onek);
    return n;
  }
  // Hover, press and release on the widget; the release frame is the last one drawn.
  void tikla(std::string_view ad, size_t n = 0) {
    kare();
    const DugmeIzi iz = bul(ad, n);
    const ImVec2 orta((iz.min.x + iz.max.x) / 2, (iz.min.y + iz.max.y) / 2);
    for (bool basili : {false, true, false}) {
      surucu.fare(orta, basili);
      kare();
    }
    surucu.fare(ImVec2(5, 5), false);
  }
  std::optional<std::string> arac_ayari() { return ayar_metni_oku(*gd.depo, "arac"); }

  void ekle(Oge o) { belge().ogeler.insert_or_assign(o.kimlik, std::move(o)); }
  void sec(std::vector<std::string> kimlikler) {
    e.secim_sayisi = kimlikler.size();
    e.tuval.secim = std::move(kimlikler);
  }
};

Oge yazi(std::string kimlik, float boy) {
  return oge_olustur(std::move(kimlik), OgeTuru::Yazi, 0xff1e1e1e, boy,
                     nokta_listesi_olustur({10, 10, 1}), "merhaba");
}
Oge iz(std::string kimlik, OgeTuru tur, float kalinlik) {
  return oge_olustur(std::move(kimlik), tur, 0xff1e1e1e, kalinlik,
                     nokta_listesi_olustur({0, 0, 1, 40, 30, 1}), "");
}

}  // namespace

TEST(AracSatiri, AracDugmeleriAracAyariniYazar) {
  Cubuk c;
  c.tikla("Fosforlu kalem (H)");
  EXPECT_EQ(c.e.tuval.arac, Arac::FOSFOR);
  EXPECT_EQ(c.arac_ayari(), "FOSFOR|-14803426|-11205|1");
  c.kare();
  EXPECT_TRUE(c.bul("Fosforlu kalem (H)").secili);
  EXPECT_FALSE(c.bul("Kalem (P)").secili);
  c.tikla("Yazı (T)");
  EXPECT_EQ(c.arac_ayari(), "YAZI|-14803426|-11205|1");
}

TEST(AracSatiri, BesinciDugmeSonSekliGosterir) {
  Cubuk c;
  c.kare();
  ASSERT_GE(c.izler.size(), 6u);
  EXPECT_EQ(c.izler[4].ad, "Dikdörtgen (R)") << "a note opened with a non-shape tool";
  EXPECT_FALSE(c.izler[4].secili);

  c.satir = [&] { sekil_satiri_goster(c.e, c.cikti, *c.gd.depo); };
  c.tikla("Elips (O)");
  EXPECT_EQ(c.e.tuval.arac, Arac::ELIPS);
  EXPECT_EQ(c.e.son_sekil, Arac::ELIPS);
  c.kare();
  EXPECT_TRUE(c.bul("Elips (O)").secili);
  EXPECT_FALSE(c.bul("Ok (A)").secili);

  c.satir = [&] { arac_satiri_goster(c.ui, c.e, c.cikti, *c.gd.depo); };
  c.kare();
  EXPECT_EQ(c.izler[4].ad, "Elips (O)");
  EXPECT_TRUE(c.izler[4].secili);
  c.tikla("Seç (V)");
  c.kare();
  EXPECT_EQ(c.izler[4].ad, "Elips (O)");
  EXPECT_FALSE(c.izler[4].secili);
  EXPECT_TRUE(c.izler[0].secili);
}

TEST(AracSatiri, AracSecimiSecimiBosaltir) {
  Cubuk c(Arac::SEC);
  c.ekle(iz("oge00001", OgeTuru::Kalem, 2.5f));
  c.sec({"oge00001"});
  c.tikla("Kalem (P)");
  EXPECT_TRUE(c.e.tuval.secim.empty());
  EXPECT_EQ(c.cikti.secim_sayisi, 0u) << "reported in the frame of the click";
}

TEST(AracSatiri, GeriAlYineleVeResimEkleEtkinligi) {
  Cubuk c;
  c.kare();
  EXPECT_FALSE(c.bul("Geri al (Ctrl+Z)").etkin);
  EXPECT_FALSE(c.bul("Yinele (Ctrl+Y)").etkin);
  EXPECT_TRUE(c.bul("Resim ekle").etkin);

  {
    std::lock_guard k(c.e.belge->kilit);
    eylem_uygula(c.belge(), {{std::nullopt, iz("oge00001", OgeTuru::Kalem, 2.5f)}});
  }
  c.tikla("Geri al (Ctrl+Z)");
  EXPECT_TRUE(c.belge().ogeler.at("oge00001").silindi);
  EXPECT_TRUE(c.belge().geri.empty());
  EXPECT_FALSE(c.bul("Yinele (Ctrl+Y)").etkin) << "read before the click";
  c.kare();
  EXPECT_TRUE(c.bul("Yinele (Ctrl+Y)").etkin) << "enabled the frame after the undo";
  EXPECT_FALSE(c.bul("Geri al (Ctrl+Z)").etkin);
  c.tikla("Yinele (Ctrl+Y)");
  EXPECT_FALSE(c.belge().ogeler.at("oge00001").silindi);

  // A disabled undo does nothing.
  c.kare();
  c.tikla("Yinele (Ctrl+Y)");
  EXPECT_FALSE(c.belge().ogeler.at("oge00001").silindi);

  c.e.resim_isi = sonuc_yuvasi_olustur<ResimIsiSonucu>();
  c.kare();
  EXPECT_FALSE(c.bul("Resim ekle").etkin);
}

TEST(AracSatiri, TumunuGosterGorunumuSigdirir) {
  Cubuk c;
  c.e.tuval.alan = Kutu{0, 0, 1000, 800};
  c.ekle(iz("oge00001", OgeTuru::Kalem, 2.5f));
  c.e.tuval.yakinlik = 7;
  c.tikla("Tümünü göster (Ctrl+0)");
  EXPECT_LE(c.e.tuval.yakinlik, 2) << "fitted to both axes, zoom at most 2";
}

TEST(RenkSatiri, PaletAracaGoreVeTiklamaAyarlariYazar) {
  struct Durum {
    Arac arac;
    size_t renk_sayisi;
    bool fosfor;
  } durumlar[] = {{Arac::FOSFOR, 5, true},
                  {Arac::KALEM, 6, false},
                  {Arac::CIZGI, 6, false},
                  {Arac::YAZI, 6, false}};
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(static_cast<int>(d.arac));
    Cubuk c(d.arac);
    c.satir = [&] { renk_satiri_goster(c.e, *c.gd.depo, false); };
    c.kare();
    EXPECT_EQ(c.say("renk "), d.renk_sayisi);
    // The swatch of the slot's colour is the highlighted one.
    const uint32_t onceki = d.fosfor ? c.e.fosfor_rengi : c.e.kalem_rengi;
    char ad[16];
    std::snprintf(ad, sizeof ad, "renk %08x", onceki);
    EXPECT_TRUE(c.bul(ad).secili);

    const DugmeIzi ikinci = c.izler[1];
    c.tikla(ikinci.ad);
    const uint32_t yeni = d.fosfor ? 0xff69db7cu : 0xff1971c2u;
    EXPECT_EQ(d.fosfor ? c.e.fosfor_rengi : c.e.kalem_rengi, yeni);
    EXPECT_EQ(d.fosfor ? c.e.kalem_rengi : c.e.fosfor_rengi,
              d.fosfor ? VARSAYILAN_KALEM_RENGI : VARSAYILAN_FOSFOR_RENGI);
    c.tikla("kalınlık 3");
    EXPECT_EQ(c.e.kalinlik_adimi, 3u);
    c.kare();
    EXPECT_TRUE(c.bul("kalınlık 3").secili);
    EXPECT_TRUE(c.bul(ikinci.ad).secili);
    const std::string beklenen = d.fosfor ? "-14803426|-9839748|3" : "-15109694|-11205|3";
    ASSERT_TRUE(c.arac_ayari());
    EXPECT_TRUE(c.arac_ayari()->ends_with(beklenen)) << *c.arac_ayari();
  }
}

TEST(SecimBicimSatiri, KalinlikHerTureKendiTablosundanTekEylemle) {
  Cubuk c(Arac::SEC);
  c.ekle(yazi("oge00001", 20));
  c.ekle(iz("oge00002", OgeTuru::Kalem, 2.5f));
  c.ekle(iz("oge00003", OgeTuru::Fosfor, 16));
  c.sec({"oge00001", "oge00002", "oge00003"});
  c.satir = [&] { secim_bicim_satiri_goster(c.e); };
  c.tikla("kalınlık 3");
  EXPECT_EQ(c.belge().ogeler.at("oge00001").kalinlik, 40);
  EXPECT_EQ(c.belge().ogeler.at("oge00002").kalinlik, 7);
  EXPECT_EQ(c.belge().ogeler.at("oge00003").kalinlik, 36);
  ASSERT_EQ(c.belge().geri.size(), 1u);
  EXPECT_EQ(c.belge().geri.back().degisimler.size(), 3u);
  EXPECT_EQ(c.e.kalinlik_adimi, 1u) << "the tools' width step is not touched";
  EXPECT_EQ(c.e.tuval.secim.size(), 3u);

  eylem_geri_al(c.e.tuval, c.belge(), c.cikti);
  EXPECT_EQ(c.belge().ogeler.at("oge00001").kalinlik, 20);
  EXPECT_EQ(c.belge().ogeler.at("oge00002").kalinlik, 2.5f);
  EXPECT_EQ(c.belge().ogeler.at("oge00003").kalinlik, 16);
}

TEST(SecimBicimSatiri, AyniKalinlikDaEylemKaydeder) {
  Cubuk c(Arac::SEC);
  c.ekle(yazi("oge00001", 20));  // YAZI_BOYLARI[1]
  c.sec({"oge00001"});
  const uint64_t sayac = c.belge().degisiklik_sayaci;
  secim_kalinligi_ayarla(c.e, 1);
  EXPECT_EQ(c.belge().geri.size(), 1u);
  EXPECT_EQ(c.belge().degisiklik_sayaci, sayac + 1);
  EXPECT_EQ(c.belge().ogeler.at("oge00001").surum, 2) << "stored as a new version";
}

TEST(SecimBicimSatiri, SekilDonusumuYalnizHepsiSekilken) {
  Cubuk c(Arac::SEC);
  c.ekle(iz("oge00001", OgeTuru::Dikdortgen, 2.5f));
  c.ekle(iz("oge00002", OgeTuru::Dikdortgen, 2.5f));
  c.ekle(yazi("oge00003", 20));
  c.satir = [&] { secim_bicim_satiri_goster(c.e); };

  c.sec({"oge00001", "oge00003"});
  c.kare();
  EXPECT_EQ(c.say("Elips (O)"), 0u) << "a text in the selection hides the conversion";
  EXPECT_EQ(c.say("kalınlık "), 4u);

  c.sec({"oge00001", "oge00002"});
  c.kare();
  EXPECT_FALSE(c.bul("Dikdörtgen (R)").secili);
  c.tikla("Dikdörtgen (R)");
  EXPECT_TRUE(c.belge().geri.empty()) << "already rectangles: nothing recorded";
  c.tikla("Elips (O)");
  ASSERT_EQ(c.belge().geri.size(), 1u);
  EXPECT_EQ(c.belge().geri.back().degisimler.size(), 2u);
  EXPECT_EQ(c.belge().ogeler.at("oge00001").tur, OgeTuru::Elips);
  EXPECT_EQ(c.belge().ogeler.at("oge00002").tur, OgeTuru::Elips);
  EXPECT_EQ(c.e.tuval.arac, Arac::SEC) << "the tool stays";
  EXPECT_EQ(c.e.tuval.secim.size(), 2u) << "the selection stays";
}

TEST(SecimSatiri, RenkCogaltVeSil) {
  Cubuk c(Arac::SEC);
  Oge resim = iz("oge00001", OgeTuru::Resim, 1);
  resim.renk = 0;
  c.ekle(resim);
  c.ekle(yazi("oge00002", 20));
  c.ekle(iz("oge00003", OgeTuru::Fosfor, 16));
  c.sec({"oge00001", "oge00002", "oge00003"});
  c.satir = [&] { secim_satiri_goster(c.e, c.cikti, false); };
  c.kare();
  EXPECT_EQ(c.bul("3 seçili").etkin, false);
  EXPECT_EQ(c.say("renk "), 6u);
  EXPECT_FALSE(c.bul("renk ffe03131").secili);

  c.tikla("renk ffe03131");
  for (const char* k : {"oge00001", "oge00002", "oge00003"})
    EXPECT_EQ(c.belge().ogeler.at(k).renk, 0xffe03131u) << k << ": every kind, pictures too";
  ASSERT_EQ(c.belge().geri.size(), 1u);
  EXPECT_EQ(c.e.tuval.secim.size(), 3u);

  c.tikla("Çoğalt (Ctrl+D)");
  EXPECT_EQ(c.belge().ogeler.size(), 6u);
  EXPECT_EQ(c.belge().geri.size(), 2u);
  EXPECT_EQ(c.cikti.secim_sayisi, 3u) << "the copies are selected";

  const std::vector<std::string> kopyalar = c.e.tuval.secim;
  c.tikla("Sil (Delete)");
  for (const std::string& k : kopyalar) EXPECT_TRUE(c.belge().ogeler.at(k).silindi);
  EXPECT_EQ(c.belge().geri.size(), 3u);
  EXPECT_TRUE(c.e.tuval.secim.empty());
  EXPECT_EQ(c.cikti.secim_sayisi, 0u);
}

TEST(GezinmeSatiri, BosNotVeAyniKaredeKonum) {
  Cubuk c(Arac::SEC);
  c.e.tuval.alan = Kutu{0, 0, 1000, 800};
  c.satir = [&] { gezinme_satiri_goster(c.e, c.cikti); };
  c.tikla("Sonraki nesne (Tab)");
  EXPECT_FALSE(c.e.sekme_konumu);
  EXPECT_EQ(c.say("Nesneler"), 1u);

  c.ekle(iz("oge00001", OgeTuru::Kalem, 2.5f));
  Oge ikinci = iz("oge00002", OgeTuru::Kalem, 2.5f);
  ikinci = oge_noktalari_degistir(ikinci, nokta_listesi_olustur({200, 0, 1, 240, 30, 1}));
  c.ekle(ikinci);
  c.tikla("Önceki nesne (Shift+Tab)");
  ASSERT_TRUE(c.e.sekme_konumu);
  EXPECT_EQ(c.e.sekme_konumu->konum, 2u) << "from no selection, backwards starts at the last";
  EXPECT_EQ(c.say("2 / 2"), 1u) << "the label follows the button in the same frame";
  EXPECT_EQ(c.e.tuval.secim, std::vector<std::string>{"oge00002"});
  c.tikla("Sonraki nesne (Tab)");
  EXPECT_EQ(c.e.sekme_konumu->konum, 1u);
  EXPECT_EQ(c.say("2 / 2"), 1u) << "the label precedes \"›\": the new position shows next frame";
  c.kare();
  EXPECT_EQ(c.say("1 / 2"), 1u);
}
