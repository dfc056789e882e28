#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "belge/belge_dosyasi.h"
#include "depo/depo.h"
#include "hesap/istek.h"
#include "ortak/oda_ogeleri.h"
#include "ortak_test_ortak.h"

using nlohmann::json;

namespace {

constexpr int64_t EN_COK = std::numeric_limits<int64_t>::max();
constexpr int64_t EN_AZ = std::numeric_limits<int64_t>::min();

TEST(OdaOgeleriCoz, YalnizKimligiVeSurumuTutanlarAlinir) {
  const OdaAnahtari oda = oda_anahtari_uret();
  Oge oge = test_ogesi("aaaaaaaa01");
  oge.surum = 6;
  oge.kura = -7;
  const json dogru = oda_ogesi_yaz(oda, oge);
  EXPECT_EQ(dogru["v"], 6);
  EXPECT_EQ(dogru["n"], -7);

  auto degistir = [&](const char* anahtar, json deger) {
    json j = dogru;
    j[anahtar] = std::move(deger);
    return j;
  };
  json bozuklar = json::array({
      "metin",                                              // not an object
      json{{"i", "aaaaaaaa01"}, {"v", 6}},                  // no "d"
      oda_ogesi_yaz(oda_anahtari_uret(), oge),              // sealed for another room
      degistir("d", "QUJD!!"),                              // not base64
      degistir("d", 5),                                     // not a text
      degistir("d", oda_verisi_muhurle(oda, "{bozuk")),     // not JSON
      degistir("d", oda_verisi_muhurle(oda, "{\"i\":1}")),  // not an item
      degistir("v", 5),                                     // version differs from the sealed one
      degistir("v", 6.0),                                   // not an integer
      degistir("v", json(uint64_t{1} << 63)),               // above the signed range
      degistir("i", "aaaaaaaa02"),                          // id differs
  });
  json mesaj = {{"ogeler", json::array()}};
  for (const json& b : bozuklar) {
    mesaj["ogeler"].push_back(b);
    json iyi = oda_ogesi_yaz(oda, oge);  // sealed afresh: a repeated sealed text is opened once
    iyi["n"] = 12345;                    // tie-break in clear is not compared
    mesaj["ogeler"].push_back(std::move(iyi));
  }
  const std::vector<Oge> ogeler = oda_ogeleri_coz(oda, mesaj);
  ASSERT_EQ(ogeler.size(), bozuklar.size());
  for (const Oge& o : ogeler) {
    EXPECT_EQ(o.kimlik, "aaaaaaaa01");
    EXPECT_EQ(o.surum, 6);
    EXPECT_EQ(o.kura, -7);
  }
  EXPECT_TRUE(oda_ogeleri_coz(oda, json{{"ogeler", json::object()}}).empty());
  EXPECT_TRUE(oda_ogeleri_coz(oda, json::array()).empty());
}

// Items sealed from their texts cut out of the note's text, in a "gonder" body written as text:
// the body is the one the JSON values of oda_ogesi_yaz make (but for the sealed "d" texts), and
// each item opens to the item a payload sealed from its JSON value opens to: texts with escapes,
// non-ASCII and broken UTF-8, a picture, a tombstone, fractions, a negative tie-break.
TEST(OdaOgesiMuhurle, NotMetnindenKesilenAyniOgeyiTasir) {
  Belge b;
  Oge yazi = oge_olustur("aaaaaaaa01", OgeTuru::Yazi, 0x7F00FF00, 12.345f,
                         nokta_listesi_olustur({1e20f, -0.001f, 1}), "a\"\\\n\x01ç\xFF\xC3 €");
  yazi.aci = 3.1415926f;
  yazi.kura = -2147483647 - 1;
  Oge resim = oge_olustur("aaaaaaaa02", OgeTuru::Resim, 0xFFFFFFFF, 2,
                          nokta_listesi_olustur({0, 0, 1, 0.1f, 40.25f, 1}), "");
  resim.gorsel = gorsel_veri_olustur("/9j/4AAQ");
  Oge silinen = test_ogesi("aaaaaaaa03");
  silinen.silindi = true;
  silinen.surum = 2147483647;
  for (const Oge& o : {yazi, resim, silinen, test_ogesi("aaaaaaaa04", -0.125f)})
    b.ogeler.emplace(o.kimlik, o);
  const BelgeMetni metin = belge_metni_yaz(b);
  const OdaAnahtari oda = oda_anahtari_uret();
  std::vector<MuhurluOge> muhurlu;
  json eski = json::array();
  size_t sira = 0;
  for (const auto& [kimlik, oge] : b.ogeler) {
    muhurlu.push_back(oda_ogesi_muhurle(oda, oge, metin.oge_metni(sira++)));
    eski.push_back(oda_ogesi_yaz(oda, oge));
  }
  const std::string govde = gonder_govdesi_yaz(oda, "jeton\"ş", muhurlu);
  json agac{{"islem", "gonder"}, {"oda", oda.oda}, {"yetki", oda.yetki}, {"hesap", "jeton\"ş"},
            {"ogeler", eski}};
  for (size_t i = 0; i < muhurlu.size(); ++i) agac["ogeler"][i]["d"] = muhurlu[i].d;
  EXPECT_EQ(govde, json_metni_yaz(agac));

  const std::vector<Oge> yeni_acilan = oda_ogeleri_coz(oda, json::parse(govde));
  const std::vector<Oge> eski_acilan = oda_ogeleri_coz(oda, json{{"ogeler", eski}});
  ASSERT_EQ(yeni_acilan.size(), b.ogeler.size());
  ASSERT_EQ(eski_acilan.size(), b.ogeler.size());
  for (size_t i = 0; i < yeni_acilan.size(); ++i)
    EXPECT_EQ(oge_json_yaz(yeni_acilan[i]), oge_json_yaz(eski_acilan[i])) << i;
}

TEST(VarlikListesiIsle, KendimAyniHesapVeAcilmayanSayilmaz) {
  TestOrtak t;
  const OdaAnahtari& oda = t.o->oda_anahtari;
  const json mesaj = {{"varlik", json::array({
      muhurlu_giris(oda, t.o->kisi, json::object()),                // own entry
      muhurlu_giris(oda, "baskabilgsyr", {{"h", "hesap-1"}}),        // same account, other computer
      muhurlu_giris(oda_anahtari_uret(), "yabanci00001", json::object()),  // does not open
      muhurlu_giris(oda, "ayse00000001", {{"h", "hesap-2"}}),
      {{"d", oda_verisi_muhurle(oda, "{}")}},                      // no "k": counts
      42,
  })}};
  ayar_yaz(*t.gecici.depo, "hesap_kimlik", "hesap-1");
  varlik_listesi_isle(*t.o, mesaj);
  EXPECT_EQ(durum_blogu_oku(*t.o).digerleri, 2u);
  ayar_yaz(*t.gecici.depo, "hesap_kimlik", nullptr);
  varlik_listesi_isle(*t.o, mesaj);
  EXPECT_EQ(durum_blogu_oku(*t.o).digerleri, 3u);
  varlik_listesi_isle(*t.o, json{{"tip", "veri"}});
  EXPECT_EQ(durum_blogu_oku(*t.o).digerleri, 0u);
  EXPECT_EQ(*t.yenileme, 3);
}

TEST(VarlikPaketi, HesapKimliginiMuhurluTasir) {
  TestOrtak t;
  auto ac = [&] { return json::parse(*oda_verisi_coz(t.o->oda_anahtari, varlik_paketi_olustur(*t.o))); };
  EXPECT_EQ(ac(), json::object());
  ayar_yaz(*t.gecici.depo, "hesap_kimlik", "hesap-9");
  EXPECT_EQ(ac(), (json{{"h", "hesap-9"}}));
}

TEST(GelenVeriIsle, ImleclerDenetlenerekOkunur) {
  TestOrtak t;
  const OdaAnahtari& oda = t.o->oda_anahtari;
  auto imlec = [&](const std::string& kisi, json yuk, json yas) {
    json g = muhurlu_giris(oda, kisi, yuk);
    g["yas"] = std::move(yas);
    return g;
  };
  const int64_t T = 1'700'000'000'000;
  json acilmaz = imlec("acilmaz00001", json::object(), 0);
  acilmaz["d"] = "bozuk";
  const json mesaj = {{"imlecler", json::array({
      imlec("siyah0000001", {{"a", "Ayşe"}, {"r", -16777216}, {"x", 1.5}, {"y", -2}, {"c", true}}, 3),
      imlec("buyuk0000001", {{"a", std::string(30, 'b')}, {"x", 1e300}, {"y", -1e300}, {"r", 1.5}}, EN_COK),
      imlec("eksi00000001", {{"x", nullptr}, {"y", "3"}, {"c", 1}, {"r", int64_t{0x1FF000000}}}, EN_AZ),
      imlec("kayan0000001", json::array(), 2.5),       // payload not an object: defaults
      imlec(t.o->kisi, json::object(), 0),             // own cursor
      acilmaz,
  })}};
  gelen_veri_isle(*t.o, mesaj, T);

  const auto& im = t.belge().imlecler;
  ASSERT_EQ(im.size(), 4u);
  const UzakImlec& siyah = im.at("siyah0000001");
  EXPECT_EQ(siyah.ad, "Ayşe");
  EXPECT_EQ(siyah.renk, -16777216);
  EXPECT_EQ(siyah.zaman, T - 3000);
  EXPECT_EQ(siyah.x, 1.5f);
  EXPECT_EQ(siyah.y, -2.0f);
  EXPECT_TRUE(siyah.c);
  const UzakImlec& buyuk = im.at("buyuk0000001");
  EXPECT_EQ(buyuk.ad, std::string(24, 'b'));
  EXPECT_EQ(buyuk.x, 0.0f);  // no finite float: read as 0, never as an infinite cursor
  EXPECT_EQ(buyuk.y, 0.0f);
  EXPECT_EQ(buyuk.renk, 0);  // "r" that is not an integer
  EXPECT_EQ(buyuk.zaman, T - EN_COK);  // an absurd age saturates instead of overflowing
  const UzakImlec& eksi = im.at("eksi00000001");
  EXPECT_EQ(eksi.zaman, EN_COK);
  EXPECT_EQ(eksi.x, 0.0f);
  EXPECT_EQ(eksi.y, 0.0f);
  EXPECT_FALSE(eksi.c);
  EXPECT_EQ(eksi.renk, static_cast<int32_t>(0xFF000000u));  // cut to 32 bits
  EXPECT_EQ(im.at("kayan0000001").zaman, T);  // a fractional age counts as 0
  EXPECT_EQ(*t.yenileme, 1);
}

TEST(GelenVeriIsle, SeqImleclerVeOgelerBelgeyeYazilir) {
  TestOrtak t;
  const OdaAnahtari& oda = t.o->oda_anahtari;
  t.belge().seq = 50;
  t.belge().imlecler["eski00000001"] = UzakImlec{"Eski", 1, 0, 0, 0, false};

  Oge gelen = test_ogesi("bbbbbbbb01");
  gelen.surum = 3;
  gelen_veri_isle(*t.o, json{{"ogeler", {oda_ogesi_yaz(oda, gelen)}}, {"seq", 2.5}});
  EXPECT_EQ(t.belge().seq, 50);                // a float "seq" leaves it
  EXPECT_EQ(t.belge().imlecler.size(), 1u);    // no "imlecler": cursors stay
  ASSERT_EQ(t.belge().ogeler.count("bbbbbbbb01"), 1u);
  EXPECT_EQ(t.belge().ogeler.at("bbbbbbbb01").surum, 3);
  EXPECT_TRUE(t.belge().kirli.empty());

  gelen_veri_isle(*t.o, json{{"imlecler", json::array()}, {"seq", 7}});
  EXPECT_EQ(t.belge().seq, 7);  // a lower number is stored too
  EXPECT_TRUE(t.belge().imlecler.empty());
  gelen_veri_isle(*t.o, json{{"seq", json(uint64_t{1} << 63)}});
  EXPECT_EQ(t.belge().seq, 7);
}

// Presence and cursor payloads open only when they inflate to less than KISA_YUK_SINIRI: one made
// to inflate to megabytes is dropped after its first few kilobytes, and takes no more than that
// of the message's inflate budget.
TEST(GelenVeriIsle, SisenImlecVeVarlikKucukSinirdaBirakilir) {
  TestOrtak t;
  const OdaAnahtari& oda = t.o->oda_anahtari;
  const int64_t T = 1'700'000'000'000;
  // A well-formed payload that inflates to 7.9 MB, and one just under the cap.
  const json sisen = {{"a", std::string(7'900'000, 'x')}};
  const std::string sinirda_dolgu(KISA_YUK_SINIRI - 40, 'y');
  const json sinirda = {{"a", "Ayşe"}, {"z", sinirda_dolgu}};
  ASSERT_LT(json_metni_yaz(sinirda).size(), KISA_YUK_SINIRI);
  auto imlec = [&](const std::string& kisi, const json& yuk) {
    json g = muhurlu_giris(oda, kisi, yuk);
    g["yas"] = 0;
    return g;
  };
  const json mesaj = {
      {"imlecler", json::array({imlec("sisen0000001", sisen), imlec("sisen0000002", sisen),
                                imlec("sinirda00001", sinirda)})},
      {"varlik", json::array({muhurlu_giris(oda, "sisen0000001", sisen),
                              muhurlu_giris(oda, "sinirda00001", sinirda)})}};
  AcmaButcesi butce;
  varlik_listesi_isle(*t.o, mesaj, &butce);
  gelen_veri_isle(*t.o, mesaj, T, &butce);
  EXPECT_EQ(durum_blogu_oku(*t.o).digerleri, 1u);
  ASSERT_EQ(t.belge().imlecler.size(), 1u);
  EXPECT_EQ(t.belge().imlecler.at("sinirda00001").ad, "Ayşe");
  // Three payloads dropped at the cap, two opened below it.
  EXPECT_GE(butce.kalan, MESAJ_ACMA_SINIRI - 5 * KISA_YUK_SINIRI);
  EXPECT_FALSE(butce.asildi);
}

// However many people a cursor list names (a server may replay one sealed cursor under any number
// of person ids), the newest UZAK_IMLEC_SINIRI are kept, and so drawn.
TEST(GelenVeriIsle, EnYeniImleclerTutulur) {
  TestOrtak t;
  const OdaAnahtari& oda = t.o->oda_anahtari;
  const int64_t T = 1'700'000'000'000;
  const json tek = muhurlu_giris(oda, "", {{"a", "Aynı"}, {"x", 1}, {"y", 2}});
  json liste = json::array();
  // Ages 0 to 199 s in a shuffled order, and two more ids of ages 0 and 48: the 50 newest are
  // those up to 48 s less one of age 48, the one of the later person id.
  for (int i = 0; i < 202; ++i) {
    const int yas = i < 200 ? (i * 37) % 200 : (i - 200) * 48;
    json g = tek;
    g["k"] = "kisi" + std::to_string(1000 + i);
    g["yas"] = yas;
    liste.push_back(std::move(g));
  }
  gelen_veri_isle(*t.o, json{{"imlecler", liste}}, T);
  const auto& im = t.belge().imlecler;
  ASSERT_EQ(im.size(), UZAK_IMLEC_SINIRI);
  for (const auto& [kisi, imlec] : im) EXPECT_GE(imlec.zaman, T - 48'000) << kisi;
  EXPECT_EQ(im.count("kisi1104"), 1u);  // (104 * 37) % 200 = 48
  EXPECT_EQ(im.count("kisi1201"), 0u);
}

TEST(GelenVeriIsle, DurdurulmusOrtakBelgeyeDokunmaz) {
  TestOrtak t;
  t.belge().seq = 4;
  ortak_durdur(*t.o);
  gelen_veri_isle(*t.o, json{{"ogeler", {oda_ogesi_yaz(t.o->oda_anahtari, test_ogesi("cccccccc01"))}},
                             {"imlecler", json::array()},
                             {"seq", 99}});
  EXPECT_EQ(t.belge().seq, 4);
  EXPECT_TRUE(t.belge().ogeler.empty());
  EXPECT_EQ(*t.yenileme, 0);
}

TEST(ImlecZamani, UclardaDoyar) {
  struct Durum {
    int64_t simdi, yas, beklenen;
  };
  const Durum durumlar[] = {
      {10'000, 3, 7'000},
      {10'000, -2, 12'000},
      {0, EN_COK, -EN_COK},
      {-1, EN_COK, EN_AZ},
      {0, EN_AZ, EN_COK},
      {EN_AZ, 1, EN_AZ},
      {EN_COK, -1, EN_COK},
      {-5, EN_COK / 1000, -5 - (EN_COK / 1000) * 1000},
  };
  for (const Durum& d : durumlar) {
    EXPECT_EQ(imlec_zamani_hesapla(d.simdi, d.yas), d.beklenen) << d.simdi << " " << d.yas;
  }
}

}  // namespace
