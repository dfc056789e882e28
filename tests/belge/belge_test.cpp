#include "belge/belge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "belge_test_ortak.h"

namespace {

constexpr int32_t EN_BUYUK = std::numeric_limits<int32_t>::max();
constexpr int32_t EN_KUCUK = std::numeric_limits<int32_t>::min();

std::vector<std::string> kimlikleri(const std::vector<Oge>& ogeler) {
  std::vector<std::string> k;
  for (const Oge& o : ogeler) k.push_back(o.kimlik);
  return k;
}

}  // namespace

// [BOLUM] oge_uygula

TEST(OgeUygula, YeniOgeSurumBirAlirVeKirliOlur) {
  Belge b;
  Oge o = kalem_ogesi("aaaaaaaa");
  o.surum = 42;  // what the given item carries plays no part
  o.kura = 9;
  const Oge sonuc = oge_uygula(b, o, sabit_kaynak({7, 0, 0, 0}));
  const Oge& saklanan = b.ogeler.at("aaaaaaaa");
  EXPECT_EQ(saklanan.surum, 1);
  EXPECT_EQ(saklanan.kura, 7);
  EXPECT_EQ(sonuc.surum, 1);
  EXPECT_EQ(sonuc.kura, 7);
  EXPECT_EQ(b.kirli, std::set<std::string>{"aaaaaaaa"});
  EXPECT_EQ(b.degisiklik_sayaci, 0u);  // left to the caller
}

// The top version takes no + 1: belge_surum_test covers it.
TEST(OgeUygula, SurumSaklanandanBirArtar) {
  struct Durum {
    int32_t saklanan, verilen, beklenen;
  } durumlar[] = {{7, 100, 8},
                  {7, 3, 8},
                  {-1, 0, 0},
                  {EN_BUYUK - 1, 1, EN_BUYUK},
                  {EN_KUCUK, 5, EN_KUCUK + 1}};
  for (const auto& d : durumlar) {
    Belge b;
    Oge eski = kalem_ogesi("aaaaaaaa");
    eski.surum = d.saklanan;
    b.ogeler.emplace(eski.kimlik, eski);
    Oge yeni = kalem_ogesi("aaaaaaaa", 20);
    yeni.surum = d.verilen;
    EXPECT_EQ(oge_uygula(b, yeni).surum, d.beklenen) << d.saklanan;
    EXPECT_EQ(b.ogeler.at("aaaaaaaa").surum, d.beklenen);
    EXPECT_EQ((*b.ogeler.at("aaaaaaaa").noktalar)[3], 20);
  }
}

TEST(OgeUygula, KuraDortBaytKucukSonlu) {
  struct Durum {
    std::vector<uint8_t> bayt;
    int32_t beklenen;
  } durumlar[] = {
      {{0x01, 0x02, 0x03, 0x04}, 0x04030201},
      {{0x01, 0x02, 0x03, 0x84}, static_cast<int32_t>(0x84030201u)},  // top bit set: negative
      {{0xFF, 0xFF, 0xFF, 0x7F}, EN_BUYUK},
      {{0x00, 0x00, 0x00, 0x80}, EN_KUCUK},
  };
  for (const auto& d : durumlar) {
    Belge b;
    EXPECT_EQ(oge_uygula(b, kalem_ogesi("aaaaaaaa"), sabit_kaynak(d.bayt)).kura, d.beklenen);
  }
}

TEST(OgeUygula, SilinenResimMezarOlurRenkKalinlikAciKalir) {
  Oge r = oge_olustur("rrrrrrrr", OgeTuru::Resim, 0x80112233, 3.5f,
                      nokta_listesi_olustur({0, 0, 1, 50, 40, 1}), "yazi");
  r.gorsel = gorsel_veri_olustur("QUJD");
  r.aci = 1.25f;
  r.sinirlar = Sinirlar{};
  r.silindi = true;
  Belge b;
  oge_uygula(b, r);
  const Oge& m = b.ogeler.at("rrrrrrrr");
  EXPECT_TRUE(m.silindi);
  EXPECT_TRUE(m.noktalar->empty());
  EXPECT_TRUE(m.yazi.empty());
  EXPECT_TRUE(m.gorsel->empty());
  EXPECT_FALSE(m.sinirlar.has_value());
  EXPECT_EQ(m.tur, OgeTuru::Resim);
  EXPECT_EQ(m.renk, 0x80112233u);
  EXPECT_EQ(m.kalinlik, 3.5f);
  EXPECT_EQ(m.aci, 1.25f);
}

TEST(OgeUygula, SilinmemisOgeTumAlanlariylaSinirlarSifirlanarakSaklanir) {
  Oge r = oge_olustur("rrrrrrrr", OgeTuru::Resim, 0x80112233, 3.5f,
                      nokta_listesi_olustur({0, 0, 1, 50, 40, 1}), "");
  r.gorsel = gorsel_veri_olustur("QUJD");
  r.sinirlar = Sinirlar{};
  Belge b;
  oge_uygula(b, r);
  const Oge& s = b.ogeler.at("rrrrrrrr");
  EXPECT_EQ(s.noktalar, r.noktalar);  // the same shared list
  EXPECT_EQ(*s.gorsel, "QUJD");
  EXPECT_FALSE(s.sinirlar.has_value());
}

// [BOLUM] eylem_uygula

TEST(EylemUygula, BosListeHicbirSeyDegistirmez) {
  Belge b;
  eylem_uygula(b, {{std::nullopt, kalem_ogesi("aaaaaaaa")}});
  b.ileri.push_back({});
  eylem_uygula(b, {});
  EXPECT_EQ(b.geri.size(), 1u);
  EXPECT_EQ(b.ileri.size(), 1u);
  EXPECT_EQ(b.degisiklik_sayaci, 1u);
}

TEST(EylemUygula, OncekiYokVeyaMezarIseKaydedilmez) {
  Belge b;
  Oge mezar = kalem_ogesi("bbbbbbbb");
  mezar.silindi = true;
  const Oge var = kalem_ogesi("cccccccc", 5);
  eylem_uygula(b, {{std::nullopt, kalem_ogesi("aaaaaaaa")},
                   {mezar, kalem_ogesi("bbbbbbbb")},
                   {var, kalem_ogesi("cccccccc", 7)}});
  ASSERT_EQ(b.geri.size(), 1u);
  const auto& d = b.geri.back().degisimler;
  ASSERT_EQ(d.size(), 3u);
  EXPECT_FALSE(d[0].onceki.has_value());
  EXPECT_FALSE(d[1].onceki.has_value());
  ASSERT_TRUE(d[2].onceki.has_value());
  EXPECT_EQ((*d[2].onceki->noktalar)[3], 5);
  // `sonraki` is the item as stored, with the version it got.
  EXPECT_EQ(d[2].sonraki.surum, b.ogeler.at("cccccccc").surum);
  EXPECT_EQ(d[2].sonraki.kura, b.ogeler.at("cccccccc").kura);
  EXPECT_EQ(b.kirli.size(), 3u);
  EXPECT_EQ(b.degisiklik_sayaci, 1u);
}

TEST(EylemUygula, GeriEnCok300EylemTutar) {
  Belge b;
  for (int i = 0; i < 301; ++i) {
    eylem_uygula(b, {{std::nullopt, kalem_ogesi("o" + std::to_string(1000 + i))}});
  }
  ASSERT_EQ(b.geri.size(), 300u);
  EXPECT_EQ(b.geri.front().degisimler[0].sonraki.kimlik, "o1001");  // the first was dropped
  EXPECT_EQ(b.geri.back().degisimler[0].sonraki.kimlik, "o1300");
  EXPECT_EQ(b.degisiklik_sayaci, 301u);
}

// [BOLUM] gelen_ogeler_birlestir

TEST(Birlestir, SurumVeKuraKurali) {
  struct Durum {
    bool saklanan_var;
    int32_t sv, sn;  // stored version and tie-break
    int32_t gv, gn;  // received
    bool degisir;
  } durumlar[] = {
      {false, 0, 0, 3, 9, true},                   // unknown id is added
      {true, 4, 0, 5, 0, true},                    // higher version
      {true, 5, 2, 5, -3, true},                   // equal version, lower tie-break
      {true, 5, 2, 5, 2, false},                   // the same item
      {true, 4, 0, 3, -100, false},                // lower version
      {true, 5, -1, 5, 1, false},                  // tie-breaks compare signed
      {true, 5, EN_BUYUK, 5, EN_KUCUK, true},
      {true, EN_BUYUK, 0, EN_KUCUK, 0, false},     // a wrapped version is the lowest
  };
  for (const auto& d : durumlar) {
    Belge b;
    if (d.saklanan_var) {
      Oge s = kalem_ogesi("aaaaaaaa", 1);
      s.surum = d.sv;
      s.kura = d.sn;
      b.ogeler.emplace(s.kimlik, s);
      b.kirli.insert(s.kimlik);
    }
    Oge g = kalem_ogesi("aaaaaaaa", 2);
    g.surum = d.gv;
    g.kura = d.gn;
    const auto degisen = gelen_ogeler_birlestir(b, {g});
    const Oge& son = b.ogeler.at("aaaaaaaa");
    const std::string ad = std::to_string(d.sv) + "/" + std::to_string(d.sn) + " <- " +
                           std::to_string(d.gv) + "/" + std::to_string(d.gn);
    EXPECT_EQ(degisen.count("aaaaaaaa"), d.degisir ? 1u : 0u) << ad;
    EXPECT_EQ((*son.noktalar)[3], d.degisir ? 2 : 1) << ad;
    EXPECT_EQ(b.degisiklik_sayaci, d.degisir ? 1u : 0u) << ad;
    EXPECT_EQ(b.kirli.count("aaaaaaaa"), d.saklanan_var ? 1u : 0u) << ad;  // never touched
  }
}

TEST(Birlestir, GelenAynenSaklanirSayacBirKezArtar) {
  Belge b;
  eylem_uygula(b, {{std::nullopt, kalem_ogesi("aaaaaaaa")}});
  Oge mezar = kalem_ogesi("aaaaaaaa", 3);  // a tombstone that still carries points
  mezar.silindi = true;
  mezar.surum = 50;
  mezar.kura = -7;
  Oge yeni = kalem_ogesi("bbbbbbbb");
  yeni.surum = 9;
  const auto degisen = gelen_ogeler_birlestir(b, {mezar, yeni});
  EXPECT_EQ(degisen, (std::set<std::string>{"aaaaaaaa", "bbbbbbbb"}));
  EXPECT_EQ(b.degisiklik_sayaci, 2u);  // one for the action, one for the merge
  const Oge& a = b.ogeler.at("aaaaaaaa");
  EXPECT_TRUE(a.silindi);
  EXPECT_EQ(a.surum, 50);
  EXPECT_EQ(a.kura, -7);
  EXPECT_EQ(a.noktalar, mezar.noktalar);
  EXPECT_EQ(b.ogeler.at("bbbbbbbb").surum, 9);
  EXPECT_EQ(b.kirli, std::set<std::string>{"aaaaaaaa"});
  EXPECT_EQ(b.geri.size(), 1u);  // received items are not undoable

  EXPECT_TRUE(gelen_ogeler_birlestir(b, {mezar, yeni}).empty());
  EXPECT_EQ(b.degisiklik_sayaci, 2u);
}

// Every order of arrival ends with the same item for every id.
TEST(Birlestir, VarisSirasiSonucuDegistirmez) {
  std::vector<Oge> surumler;
  const int32_t sv[][2] = {{3, 5}, {4, 9}, {4, -2}, {2, 0}, {4, 100}};
  for (size_t i = 0; i < std::size(sv); ++i) {
    Oge o = kalem_ogesi("aaaaaaaa", static_cast<float>(i));
    o.surum = sv[i][0];
    o.kura = sv[i][1];
    surumler.push_back(o);
  }
  std::vector<size_t> sira = {0, 1, 2, 3, 4};
  do {
    Belge b;
    for (size_t i : sira) gelen_ogeler_birlestir(b, {surumler[i]});
    const Oge& son = b.ogeler.at("aaaaaaaa");
    EXPECT_EQ(son.surum, 4);
    EXPECT_EQ(son.kura, -2);
    EXPECT_EQ((*son.noktalar)[3], 2);
  } while (std::next_permutation(sira.begin(), sira.end()));
}

// [BOLUM] kirli_ogeler_bosalt, silinmemis_ogeler_al

TEST(KirliBosalt, SiraliKopyalarVerirOgesizKimligiAtar) {
  Belge b;
  for (const char* k : {"cccccccc", "aaaaaaaa", "bbbbbbbb", "dddddddd"}) oge_uygula(b, kalem_ogesi(k));
  b.kirli = {"cccccccc", "zzzzzzzz", "aaaaaaaa", "bbbbbbbb"};
  const auto ogeler = kirli_ogeler_bosalt(b);
  EXPECT_EQ(kimlikleri(ogeler), (std::vector<std::string>{"aaaaaaaa", "bbbbbbbb", "cccccccc"}));
  EXPECT_TRUE(b.kirli.empty());
  EXPECT_EQ(b.ogeler.size(), 4u);
  EXPECT_EQ(ogeler[0].surum, b.ogeler.at("aaaaaaaa").surum);
}

TEST(SilinmemisOgeler, MezarlarHaricKimlikSirasinda) {
  Belge b;
  Oge silinen = kalem_ogesi("bbbbbbbb");
  silinen.silindi = true;
  for (const Oge& o : {kalem_ogesi("cccccccc"), silinen, kalem_ogesi("aaaaaaaa")}) oge_uygula(b, o);
  EXPECT_EQ(kimlikleri(silinmemis_ogeler_al(b)), (std::vector<std::string>{"aaaaaaaa", "cccccccc"}));
}
