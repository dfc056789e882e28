#include <gtest/gtest.h>

#include "depo/ayarlar.h"
#include "editor/arac_ayari.h"
#include "editor_test_ortak.h"

namespace {

struct AyarOrnegi {
  std::optional<std::string> metin;
  Arac arac;
  uint32_t kalem;
  uint32_t fosfor;
  uint32_t adim;
  Arac son_sekil;
};

TEST(AracAyariCoz, HerAlanKendiBasinaVarsayilanaDuser) {
  constexpr uint32_t K = VARSAYILAN_KALEM_RENGI, F = VARSAYILAN_FOSFOR_RENGI;
  const AyarOrnegi ornekler[] = {
      {"SEC|-14803426|-11205|2", Arac::KALEM, 0xff1e1e1e, 0xffffd43b, 2, Arac::DIKDORTGEN},
      {"FOSFOR|4294967295|x|9", Arac::FOSFOR, 0xffffffff, F, 3, Arac::DIKDORTGEN},
      {"OK", Arac::OK, K, F, 1, Arac::OK},
      {"kalem|1|2|0", Arac::KALEM, 1, 2, 0, Arac::DIKDORTGEN},
      {" FOSFOR|1|2|0", Arac::KALEM, 1, 2, 0, Arac::DIKDORTGEN},
      {"ELIPS|1|2|-1", Arac::ELIPS, 1, 2, 1, Arac::ELIPS},
      {"ELIPS|1|2|", Arac::ELIPS, 1, 2, 1, Arac::ELIPS},
      {"ELIPS|1|2| 3", Arac::ELIPS, 1, 2, 1, Arac::ELIPS},
      {"ELIPS|1|2|+2", Arac::ELIPS, 1, 2, 2, Arac::ELIPS},
      {"YAZI|+5|-0|3|fazla|parca", Arac::YAZI, 5, 0, 3, Arac::DIKDORTGEN},
      {"YAZI|9223372036854775808|+-1|3", Arac::YAZI, K, F, 3, Arac::DIKDORTGEN},  // overflow
      {"YAZI|-9223372036854775808||18446744073709551616", Arac::YAZI, 0, F, 1,
       Arac::DIKDORTGEN},
      {"", Arac::KALEM, K, F, 1, Arac::DIKDORTGEN},
      {std::nullopt, Arac::KALEM, K, F, 1, Arac::DIKDORTGEN},
  };
  for (const AyarOrnegi& o : ornekler) {
    SCOPED_TRACE(o.metin.value_or("(yok)"));
    const AracAyari a = arac_ayari_coz(o.metin);
    EXPECT_EQ(a.arac, o.arac);
    EXPECT_EQ(a.kalem_rengi, o.kalem);
    EXPECT_EQ(a.fosfor_rengi, o.fosfor);
    EXPECT_EQ(a.kalinlik_adimi, o.adim);
    EXPECT_EQ(a.son_sekil, o.son_sekil);
  }
}

TEST(AracAyariMetni, VarsayilanlarIsaretliYazilir) {
  EXPECT_EQ(arac_ayari_metni(Arac::KALEM, 0xff1e1e1e, 0xffffd43b, 1), "KALEM|-14803426|-11205|1");
  EXPECT_EQ(arac_ayari_metni(Arac::SEC, 0x00ff0000, 0, 3), "SEC|16711680|0|3");
}

TEST(EditorAc, AracAyariOkunurAyarYaziliOlmayanAyarDegildir) {
  GeciciDepo g;
  ayar_yaz(*g.depo, "arac", 42);  // not a JSON text: read as the empty text
  SahteServisler servis;
  NotKaydi kayit = not_olustur(*g.depo, "N");
  auto e = editor_ac(*g.depo, kayit.kimlik);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->tuval.arac, Arac::KALEM);
  EXPECT_EQ(e->kalinlik_adimi, 1u);

  ayar_yaz(*g.depo, "arac", "DIKDORTGEN|1|2|3");
  e = editor_ac(*g.depo, kayit.kimlik);
  EXPECT_EQ(e->tuval.arac, Arac::DIKDORTGEN);
  EXPECT_EQ(e->son_sekil, Arac::DIKDORTGEN);
  EXPECT_EQ(e->kalem_rengi, 1u);
  EXPECT_EQ(e->fosfor_rengi, 2u);
  EXPECT_EQ(e->kalinlik_adimi, 3u);
}

TEST(AracAyariKaydet, DegismeyenAyarDosyayiYenidenYazmaz) {
  AcikNot n;
  arac_ayari_kaydet(*n.e, n.depo());
  EXPECT_EQ(ayar_metni_oku(n.depo(), "arac"), "KALEM|-14803426|-11205|1");
  std::filesystem::remove(n.g.ayar_dosyasi());
  arac_ayari_kaydet(*n.e, n.depo());
  EXPECT_FALSE(std::filesystem::exists(n.g.ayar_dosyasi()));
  n.e->kalinlik_adimi = 3;
  arac_ayari_kaydet(*n.e, n.depo());
  EXPECT_NE(dosya_metni(n.g.ayar_dosyasi()).find("KALEM|-14803426|-11205|3"), std::string::npos);
}

TEST(AracSec, CizimSurerkenHicbirSeyDegismezVeYazilmaz) {
  AcikNot n;
  n.e->tuval.durum = IsaretciDurumu::Hareket;
  n.e->tuval.secim = {"a"};
  TuvalCiktisi c;
  arac_sec(*n.e, Arac::ELIPS, c, n.depo());
  EXPECT_EQ(n.e->tuval.arac, Arac::KALEM);
  EXPECT_EQ(n.e->tuval.secim.size(), 1u);
  EXPECT_FALSE(c.secim_sayisi);
  EXPECT_FALSE(ayar_metni_oku(n.depo(), "arac"));
}

TEST(AracSec, SecDisindakiAracSecimiBosaltirSecTutar) {
  AcikNot n;
  TuvalCiktisi c;
  n.e->tuval.secim = {"a", "b"};
  arac_sec(*n.e, Arac::SEC, c, n.depo());
  EXPECT_EQ(n.e->tuval.secim.size(), 2u);
  EXPECT_FALSE(c.secim_sayisi);
  EXPECT_EQ(n.e->son_sekil, Arac::DIKDORTGEN);

  n.e->tuval.arac = Arac::KALEM;  // already the tool: the selection still goes
  arac_sec(*n.e, Arac::KALEM, c, n.depo());
  EXPECT_TRUE(n.e->tuval.secim.empty());
  EXPECT_EQ(c.secim_sayisi, 0u);

  arac_sec(*n.e, Arac::ELIPS, c, n.depo());
  EXPECT_EQ(n.e->son_sekil, Arac::ELIPS);
  EXPECT_EQ(ayar_metni_oku(n.depo(), "arac"), "ELIPS|-14803426|-11205|1");
}

TEST(TuvalAracAyarlari, RenkVeKalinlikAractanGelir) {
  AcikNot n;
  n.e->kalem_rengi = 1;
  n.e->fosfor_rengi = 2;
  n.e->kalinlik_adimi = 2;
  const std::pair<Arac, std::pair<uint32_t, float>> ornekler[] = {
      {Arac::KALEM, {1, 4}}, {Arac::FOSFOR, {2, 24}}, {Arac::YAZI, {1, 28}},
      {Arac::ELIPS, {1, 4}}, {Arac::SILGI, {1, 4}}};
  for (const auto& [arac, beklenen] : ornekler) {
    n.e->tuval.arac = arac;
    EXPECT_EQ(tuval_arac_rengi(*n.e), beklenen.first);
    EXPECT_FLOAT_EQ(tuval_arac_kalinligi(*n.e), beklenen.second);
  }
  n.e->kalinlik_adimi = 9;  // above 3 reads entry 3
  n.e->tuval.arac = Arac::FOSFOR;
  EXPECT_FLOAT_EQ(tuval_arac_kalinligi(*n.e), 36);
}

}  // namespace
