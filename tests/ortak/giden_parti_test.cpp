#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <vector>

#include "model/taban64.h"
#include "ortak/giden_parti.h"
#include "ortak_test_ortak.h"

using nlohmann::json;
using namespace std::chrono_literals;

namespace {

using Saat = std::chrono::steady_clock;

// The item ids of a batch's "ogeler".
std::vector<std::string> mesaj_kimlikleri(const json& mesaj) {
  std::vector<std::string> k;
  if (mesaj.contains("ogeler"))
    for (const json& g : mesaj["ogeler"]) k.push_back(g["i"]);
  return k;
}

void ciz(TestOrtak& t, const Oge& oge) {
  std::lock_guard kilit(t.o->belge->kilit);
  oge_uygula(t.belge(), oge);
}

TEST(PartiBoyu, SinirIlkOgeyiHepAlir) {
  struct Durum {
    std::vector<size_t> uzunluklar;
    size_t beklenen;
  };
  const std::vector<Durum> durumlar = {
      {{}, 0},
      {{1'200'000}, 1},
      {{1'200'000, 5}, 1},
      {{400'000, 400'000, 400'000, 400'000, 400'000}, 3},
      {{999'999, 1, 1}, 2},
      {std::vector<size_t>(1000, 2500), 400},
  };
  for (const Durum& d : durumlar) EXPECT_EQ(parti_boyu(d.uzunluklar), d.beklenen);
}

TEST(GidenParti, YoldakiOgeKirliKalirOnaylaninceCikar) {
  TestOrtak t;
  ciz(t, test_ogesi("bbbbbbbb01"));
  ciz(t, test_ogesi("aaaaaaaa01"));
  t.belge().kirli.insert("yokyokyok1");  // an id without an item is dropped

  auto parti = giden_parti_olustur(*t.o);
  ASSERT_TRUE(parti);
  EXPECT_EQ(parti->mesaj["islem"], "gonder");
  EXPECT_FALSE(parti->mesaj.contains("imlec"));
  EXPECT_EQ(mesaj_kimlikleri(parti->mesaj), (std::vector<std::string>{"aaaaaaaa01", "bbbbbbbb01"}));
  EXPECT_EQ(parti->iz.kimlikler, mesaj_kimlikleri(parti->mesaj));
  const std::vector<Oge> acilan = oda_ogeleri_coz(t.o->oda_anahtari, parti->mesaj);
  ASSERT_EQ(acilan.size(), 2u);
  EXPECT_EQ(acilan[0].kura, t.belge().ogeler.at("aaaaaaaa01").kura);

  // In flight: still recorded as unsent in the document, but not sent twice.
  EXPECT_EQ(t.belge().kirli, (std::set<std::string>{"aaaaaaaa01", "bbbbbbbb01"}));
  EXPECT_FALSE(giden_parti_olustur(*t.o));

  // Changed while in flight: the new version goes, and the first acknowledgement keeps it dirty.
  ciz(t, test_ogesi("bbbbbbbb01", 5));
  auto ikinci = giden_parti_olustur(*t.o);
  ASSERT_TRUE(ikinci);
  EXPECT_EQ(ikinci->iz.kimlikler, (std::vector<std::string>{"bbbbbbbb01"}));
  parti_tamamlandi(*t.o, parti->iz);
  EXPECT_EQ(t.belge().kirli, (std::set<std::string>{"bbbbbbbb01"}));
  parti_tamamlandi(*t.o, ikinci->iz);
  EXPECT_TRUE(t.belge().kirli.empty());
  EXPECT_TRUE(t.o->yoldakiler.empty());
}

TEST(GidenParti, KaybolanPartiYenidenGider) {
  TestOrtak t;
  ciz(t, test_ogesi("aaaaaaaa01"));
  auto parti = giden_parti_olustur(*t.o);
  ASSERT_TRUE(parti);
  const uint64_t sayac = t.belge().degisiklik_sayaci;
  parti_geri_koy(*t.o, parti->iz);
  EXPECT_EQ(t.belge().degisiklik_sayaci, sayac);  // never left the set: nothing new to save
  auto tekrar = giden_parti_olustur(*t.o);
  ASSERT_TRUE(tekrar);
  EXPECT_EQ(tekrar->iz.kimlikler, parti->iz.kimlikler);

  // Gone from the set meanwhile (a save cannot have recorded it): back, and the counter moves.
  t.belge().kirli.clear();
  parti_geri_koy(*t.o, tekrar->iz);
  EXPECT_EQ(t.belge().kirli.count("aaaaaaaa01"), 1u);
  EXPECT_EQ(t.belge().degisiklik_sayaci, sayac + 1);
}

TEST(GidenParti, DurdurulmusOrtakKirliyeDokunmaz) {
  TestOrtak t;
  ciz(t, test_ogesi("aaaaaaaa01"));
  auto parti = giden_parti_olustur(*t.o);
  ASSERT_TRUE(parti);
  ortak_durdur(*t.o);
  parti_tamamlandi(*t.o, parti->iz);  // the note may belong to another room by now
  EXPECT_EQ(t.belge().kirli.count("aaaaaaaa01"), 1u);
  ciz(t, test_ogesi("bbbbbbbb01"));
  EXPECT_FALSE(giden_parti_olustur(*t.o));
  EXPECT_EQ(t.belge().kirli.size(), 2u);
}

// A batch cut on its way halves the size later batches close at, down to one item; each batch
// the room takes raises it again by a sixteenth.
TEST(GidenParti, KesilenPartidenSonrakilerKuculurOnaylaBuyur) {
  TestOrtak t;
  for (int i = 0; i < 5; ++i) ciz(t, rastgele_resim_ogesi("resim0000" + std::to_string(i), 200'000));
  // About 280 KB each: 4 at the full size, then 2 (500 KB), 1 (250 KB) and 1 at the least.
  const size_t beklenen[] = {4, 2, 1, 1, 1, 1, 1, 1};
  for (size_t adet : beklenen) {
    auto parti = giden_parti_olustur(*t.o);
    ASSERT_TRUE(parti);
    EXPECT_EQ(parti->iz.kimlikler.size(), adet);
    parti_kesildi(*t.o, parti->iz);
  }
  EXPECT_EQ(t.o->parti_siniri, EN_KUCUK_PARTI_SINIRI);
  EXPECT_EQ(t.belge().kirli.size(), 5u);
  EXPECT_TRUE(t.o->yoldakiler.empty());

  auto parti = giden_parti_olustur(*t.o);
  ASSERT_TRUE(parti);
  parti_tamamlandi(*t.o, parti->iz);
  EXPECT_EQ(t.o->parti_siniri, EN_KUCUK_PARTI_SINIRI + PARTI_SINIRI / 16);
  for (int i = 0; i < 20; ++i) parti_tamamlandi(*t.o, parti->iz);
  EXPECT_EQ(t.o->parti_siniri, PARTI_SINIRI);
}

TEST(GidenParti, BuyukOgelerBirdenCokPartiyeBolunur) {
  TestOrtak t;
  // Random picture data barely compresses: each sealed item is about 280 KB.
  for (int i = 0; i < 5; ++i) ciz(t, rastgele_resim_ogesi("resim0000" + std::to_string(i), 200'000));
  auto ilk = giden_parti_olustur(*t.o);
  ASSERT_TRUE(ilk);
  std::vector<size_t> uzunluklar;
  for (const json& g : ilk->mesaj["ogeler"]) uzunluklar.push_back(g["d"].get<std::string>().size());
  EXPECT_EQ(ilk->iz.kimlikler.size(), 4u);
  EXPECT_EQ(parti_boyu(uzunluklar), 4u);
  auto ikinci = giden_parti_olustur(*t.o);  // the one that did not fit, without waiting for a reply
  ASSERT_TRUE(ikinci);
  EXPECT_EQ(ikinci->iz.kimlikler, (std::vector<std::string>{"resim00004"}));
}

TEST(GidenParti, ImlecAraligaUyarVeSonlu) {
  TestOrtak alici;
  TestOrtak t(alici.o->oda_anahtari, "gonderen0001");
  t.o->renk = -16777216;
  const Saat::time_point t0 = Saat::now();
  auto imlec_yaz = [&](float x, float y, bool c) {
    std::lock_guard kilit(t.o->imlec_kilidi);
    t.o->yerel_imlec = YerelImlec{t.o->yerel_imlec.son_gonderim, x, y, c, true};
  };
  EXPECT_FALSE(giden_parti_olustur(*t.o, t0));  // nothing moved
  imlec_yaz(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), true);
  auto parti = giden_parti_olustur(*t.o, t0);
  ASSERT_TRUE(parti);
  EXPECT_FALSE(parti->mesaj.contains("ogeler"));
  EXPECT_TRUE(parti->iz.kimlikler.empty());
  EXPECT_EQ(parti->mesaj["imlec"]["k"], t.o->kisi);
  const json bilgi = json::parse(*oda_verisi_coz(t.o->oda_anahtari, parti->mesaj["imlec"]["d"].get<std::string>()));
  EXPECT_EQ(bilgi, (json{{"a", "Ben"}, {"c", true}, {"r", -16777216}, {"x", nullptr}, {"y", nullptr}}));

  json gelen = parti->mesaj["imlec"];
  gelen["yas"] = 0;
  gelen_veri_isle(*alici.o, json{{"imlecler", {gelen}}}, 1000);
  const UzakImlec& okunan = alici.belge().imlecler.at(t.o->kisi);
  EXPECT_EQ(okunan.x, 0.0f);
  EXPECT_EQ(okunan.renk, -16777216);

  imlec_yaz(0.1f, 3, false);
  EXPECT_FALSE(giden_parti_olustur(*t.o, t0 + 100ms));
  EXPECT_FALSE(giden_parti_olustur(*t.o, t0 - 1s));  // a clock that went back: no time passed
  auto sonraki = giden_parti_olustur(*t.o, t0 + IMLEC_ARALIGI);
  ASSERT_TRUE(sonraki);
  const json b2 = json::parse(*oda_verisi_coz(t.o->oda_anahtari, sonraki->mesaj["imlec"]["d"].get<std::string>()));
  EXPECT_EQ(b2["x"].get<double>(), static_cast<double>(0.1f));  // reads back as the same float
  EXPECT_FALSE(giden_parti_olustur(*t.o, t0 + 1s));  // sent: not changed since
}

}  // namespace
