#include <gtest/gtest.h>

#include "depo/ayarlar.h"
#include "editor/kisayollar.h"
#include "editor_test_ortak.h"

namespace {

struct Tuslar : AcikNot {
  TuvalCiktisi cikti;
  Komutlar komutlar;
  Tuslar() {
    e->tuval.alan = Kutu{0, 54, 1000, 854};
    ogeler_ekle(*e, {kalem_ogesi("0000000010000001", 10, 10),
                     kalem_ogesi("0000000010000002", 300, 10)});
  }
  // Presses and releases each key once, with the frame's modifiers.
  void bas(std::initializer_list<int32_t> tuslar, bool ctrl = false, bool shift = false,
           bool acilir_acikti = false) {
    KareGirdisi kare;
    kare.ctrl = ctrl;
    kare.shift = shift;
    for (int32_t t : tuslar) {
      kare.olaylar.push_back(TusOlayi{t, true, false, ctrl, shift, false});
      kare.olaylar.push_back(TusOlayi{t, false, false, ctrl, shift, false});
    }
    cikti = TuvalCiktisi{};
    kisayollari_isle(*e, kare, cikti, depo(), komutlar, acilir_acikti);
    if (cikti.secim_sayisi) e->secim_sayisi = *cikti.secim_sayisi;  // as the frame takes it
  }
  size_t canli() { return silinmemis_ogeler_al(belge()).size(); }
};

TEST(Kisayollar, GeriAlVeYinele) {
  Tuslar n;
  n.bas({'z'}, true);
  EXPECT_EQ(n.canli(), 0u);
  n.bas({'z'}, true, true);  // Ctrl+Shift+Z redoes
  EXPECT_EQ(n.canli(), 2u);
  n.bas({'z'}, true);
  n.bas({'y'}, true);
  EXPECT_EQ(n.canli(), 2u);
}

TEST(Kisayollar, AracHarfleriCtrlIleCalismazShiftIleCalisir) {
  Tuslar n;
  n.e->tuval.arac = Arac::SEC;
  n.bas({'p'}, true);
  EXPECT_EQ(n.e->tuval.arac, Arac::SEC);
  n.bas({'p'}, false, true);
  EXPECT_EQ(n.e->tuval.arac, Arac::KALEM);
  const std::pair<int32_t, Arac> ornekler[] = {
      {'v', Arac::SEC},   {'p', Arac::KALEM},      {'h', Arac::FOSFOR},
      {'e', Arac::SILGI}, {'l', Arac::CIZGI},      {'a', Arac::OK},
      {'r', Arac::DIKDORTGEN}, {'o', Arac::ELIPS}, {'t', Arac::YAZI}};
  for (const auto& [tus, arac] : ornekler) {
    n.bas({tus});
    EXPECT_EQ(n.e->tuval.arac, arac) << char(tus);
  }
}

TEST(Kisayollar, OtomatikTekrarSayilmaz) {
  Tuslar n;
  KareGirdisi g;
  g.olaylar.push_back(TusOlayi{'t', true, true});
  kisayollari_isle(*n.e, g, n.cikti, n.depo(), n.komutlar, false);
  EXPECT_EQ(n.e->tuval.arac, Arac::KALEM);
}

TEST(Kisayollar, TusKodlariKlavyeDuzenineGoreGelir) {
  // The platform gives the character a key types on the active layout: on a Turkish F layout the
  // pen is still 'p' wherever that key sits, and keys of letters without a shortcut do nothing.
  Tuslar n;
  n.e->tuval.arac = Arac::SEC;
  n.bas({0x131 /* ı */, 0x11f /* ğ */, 0x15f /* ş */, '*'});
  EXPECT_EQ(n.e->tuval.arac, Arac::SEC);
  EXPECT_FLOAT_EQ(n.e->tuval.yakinlik, 1);
  n.bas({'*'}, true);  // the Turkish Q key at the US "-" position types "*": no zoom
  EXPECT_FLOAT_EQ(n.e->tuval.yakinlik, 1);
  n.bas({'-'}, true);  // "-" wherever it sits zooms out
  EXPECT_FLOAT_EQ(n.e->tuval.yakinlik, 0.8f);
  n.bas({'+'}, true);
  n.bas({'='}, true);
  EXPECT_NEAR(n.e->tuval.yakinlik, 1.25f, 1e-6);
}

TEST(Kisayollar, YakinlastirmaSinirlardaDururMerkezSabitKalir) {
  Tuslar n;
  const Konum merkez{500, 454};
  const Konum dunya_once = dunyaya_cevir(n.e->tuval, merkez);
  for (int i = 0; i < 20; ++i) n.bas({'+'}, true);
  EXPECT_FLOAT_EQ(n.e->tuval.yakinlik, 10);
  const Konum dunya_sonra = dunyaya_cevir(n.e->tuval, merkez);
  EXPECT_NEAR(dunya_sonra.x, dunya_once.x, 1e-3);
  EXPECT_NEAR(dunya_sonra.y, dunya_once.y, 1e-3);
  EXPECT_TRUE(n.e->tuval.son_gorunum_degisimi);
  for (int i = 0; i < 40; ++i) n.bas({'-'}, true);
  EXPECT_FLOAT_EQ(n.e->tuval.yakinlik, 0.1f);
}

TEST(Kisayollar, EscapeOnceSecimiSonraNotuBirakir) {
  Tuslar n;
  n.e->tuval.secim = {"0000000010000001"};
  n.e->secim_sayisi = 1;
  n.bas({TUS_ESC});
  EXPECT_TRUE(n.e->tuval.secim.empty());
  EXPECT_EQ(n.cikti.secim_sayisi, 0u);
  EXPECT_TRUE(n.komutlar.empty());
  n.bas({TUS_ESC});
  ASSERT_EQ(n.komutlar.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<komut::ListeyeDon>(n.komutlar[0]));
}

TEST(Kisayollar, EscapeCizimSurerkenVeAcilirMenuAcikkenBirSeyYapmaz) {
  Tuslar n;
  n.e->tuval.durum = IsaretciDurumu::Hareket;
  n.bas({TUS_ESC});
  EXPECT_TRUE(n.komutlar.empty());
  n.e->tuval.durum = IsaretciDurumu::Bosta;
  n.e->tuval.secim = {"0000000010000001"};
  n.e->secim_sayisi = 1;
  n.bas({TUS_ESC}, false, false, true);  // a popup was open: Escape only closes it
  EXPECT_EQ(n.e->tuval.secim.size(), 1u);
  EXPECT_TRUE(n.komutlar.empty());
}

TEST(Kisayollar, SekmeYalnizcaSecAraciylaIlerlerShiftGeriGider) {
  Tuslar n;
  n.bas({TUS_SEKME});
  EXPECT_FALSE(n.e->sekme_konumu);
  n.e->tuval.arac = Arac::SEC;
  n.bas({TUS_SEKME});
  EXPECT_EQ(n.e->sekme_konumu, (SiraKonumu{1, 2}));
  n.bas({TUS_SEKME});
  EXPECT_EQ(n.e->sekme_konumu, (SiraKonumu{2, 2}));
  n.bas({TUS_SEKME}, false, true);
  EXPECT_EQ(n.e->sekme_konumu, (SiraKonumu{1, 2}));
  EXPECT_EQ(n.e->tuval.secim, std::vector<std::string>{"0000000010000001"});
}

TEST(Kisayollar, SilmeYalnizcaSecimVarkenCalisir) {
  Tuslar n;
  n.e->tuval.secim = {"0000000010000001"};
  n.bas({TUS_SIL});  // the editor's count is still 0
  EXPECT_EQ(n.canli(), 2u);
  n.e->secim_sayisi = 1;
  n.bas({TUS_GERI_SIL});
  EXPECT_EQ(n.canli(), 1u);
  EXPECT_EQ(n.belge().geri.size(), 2u);
}

TEST(Kisayollar, KalinlikTusuAyariBirKezYazar) {
  Tuslar n;
  n.bas({'4'});
  EXPECT_EQ(n.e->kalinlik_adimi, 3u);
  EXPECT_EQ(ayar_metni_oku(n.depo(), "arac"), "KALEM|-14803426|-11205|3");
  std::filesystem::remove(n.g.ayar_dosyasi());
  n.bas({'4'});
  EXPECT_FALSE(std::filesystem::exists(n.g.ayar_dosyasi()));
  n.e->tuval.durum = IsaretciDurumu::Hareket;  // the width step changes even during a gesture
  n.bas({'1'});
  EXPECT_EQ(n.e->kalinlik_adimi, 0u);
}

TEST(Kisayollar, TumunuSecKalemCizerkenAraciTutar) {
  Tuslar n;
  n.e->tuval.durum = IsaretciDurumu::Hareket;
  n.e->tuval.hareket_araci = Arac::KALEM;
  n.bas({'a'}, true);
  EXPECT_EQ(n.e->tuval.arac, Arac::KALEM);
  EXPECT_EQ(n.e->tuval.secim.size(), 2u);
  EXPECT_EQ(n.cikti.secim_sayisi, 2u);

  // Not under a running transform of the select tool.
  n.e->tuval.secim = {"0000000010000001"};
  n.e->tuval.hareket_araci = Arac::SEC;
  n.bas({'a'}, true);
  EXPECT_EQ(n.e->tuval.secim.size(), 1u);
  EXPECT_FALSE(n.cikti.secim_sayisi);

  n.e->tuval.durum = IsaretciDurumu::Bosta;
  n.bas({'a'}, true);
  EXPECT_EQ(n.e->tuval.arac, Arac::SEC);
  EXPECT_EQ(n.e->tuval.secim.size(), 2u);
}

TEST(Kisayollar, CogaltVeSigdir) {
  Tuslar n;
  n.e->tuval.secim = {"0000000010000001"};
  n.e->secim_sayisi = 1;
  n.bas({'d'}, true);
  EXPECT_EQ(n.canli(), 3u);
  n.e->tuval.yakinlik = 7;
  n.bas({'0'}, true);
  EXPECT_LE(n.e->tuval.yakinlik, 2);
}

TEST(Kisayollar, CtrlVIkinciIsBaslatmaz) {
  Tuslar n;
  n.bas({'v'}, true);
  n.bas({'v'}, true);
  EXPECT_EQ(n.servis.isler.size(), 1u);
  EXPECT_TRUE(n.e->resim_isi);
}

}  // namespace

// A chord pressed and released within one frame: the frame ends with Ctrl up, but each key keeps
// the modifiers it was pressed with.
TEST(Kisayollar, TusKendiDegistiricileriyleIslenir) {
  Tuslar n;
  n.e->tuval.arac = Arac::KALEM;
  KareGirdisi kare;  // the frame's end state: no modifier held
  for (int32_t t : {'h', 'e', 'l', 'r', 'v'}) {
    kare.olaylar.push_back(TusOlayi{t, true, false, true, false, false});
    kare.olaylar.push_back(TusOlayi{t, false, false, false, false, false});
  }
  kisayollari_isle(*n.e, kare, n.cikti, n.depo(), n.komutlar, false);
  EXPECT_EQ(n.e->tuval.arac, Arac::KALEM) << "no Ctrl chord may reach the editor as a tool letter";
  KareGirdisi yinele;  // Shift released before the frame ended: still Ctrl+Shift+Z
  yinele.ctrl = true;
  yinele.olaylar.push_back(TusOlayi{'z', true, false, true, false, false});
  kisayollari_isle(*n.e, yinele, n.cikti, n.depo(), n.komutlar, false);
  ASSERT_EQ(n.canli(), 0u);
  yinele.olaylar[0] = TusOlayi{'z', true, false, true, true, false};
  kisayollari_isle(*n.e, yinele, n.cikti, n.depo(), n.komutlar, false);
  EXPECT_EQ(n.canli(), 2u);
}
