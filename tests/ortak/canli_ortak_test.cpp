#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "destek/ortam_degiskeni.h"
#include "belge/belge_dosyasi.h"
#include "hesap/sunucu.h"
#include "ortak/ortak_baglanti.h"
#include "ortak_test_ortak.h"
#include "sahte_sunucu/sahte_sunucu.h"

using namespace std::chrono_literals;

namespace {

// Two participants of one room in one process, each with its own store, document and thread.
TEST(CanliOrtak, IkiIstemciCizimImlecVeVarlikPaylasir) {
  SahteSunucu sunucu;
  OrtamDegiskeni adres(TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str());
  const OdaAnahtari oda = oda_anahtari_uret();
  sunucu.oda_ac(oda.oda, oda.yetki);
  TestOrtak a(oda, "ayse00000001");
  TestOrtak b(oda, "bora00000001");
  std::thread ia(ortak_baglanti_yurut, a.o);
  std::thread ib(ortak_baglanti_yurut, b.o);

  Oge cizilen;
  {
    std::lock_guard kilit(a.o->belge->kilit);
    cizilen = oge_uygula(a.belge(), test_ogesi("aaaaaaaa01", 7));
  }
  EXPECT_TRUE(bekle_ki([&] {
    std::lock_guard kilit(b.o->belge->kilit);
    auto it = b.belge().ogeler.find("aaaaaaaa01");
    return it != b.belge().ogeler.end() && it->second.surum == cizilen.surum &&
           it->second.kura == cizilen.kura;
  }));
  // Acknowledged: no longer dirty on the sender.
  EXPECT_TRUE(bekle_ki([&] {
    std::lock_guard kilit(a.o->belge->kilit);
    return a.belge().kirli.empty();
  }));
  {
    std::lock_guard kilit(a.o->imlec_kilidi);
    a.o->yerel_imlec = YerelImlec{std::nullopt, 12.5f, -3, true, true};
  }
  EXPECT_TRUE(bekle_ki([&] {
    std::lock_guard kilit(b.o->belge->kilit);
    auto it = b.belge().imlecler.find("ayse00000001");
    return it != b.belge().imlecler.end() && it->second.x == 12.5f && it->second.c &&
           it->second.ad == "Ben";
  }));
  EXPECT_TRUE(bekle_ki([&] {
    return durum_blogu_oku(*a.o).digerleri == 1 && durum_blogu_oku(*b.o).digerleri == 1;
  }));
  EXPECT_EQ(durum_blogu_oku(*a.o).baglanti, BaglantiDurumu::Bagli);

  // The room closes: both see it, and both threads end on their own.
  sunucu.oda_kapat(oda.oda);
  ia.join();
  ib.join();
  EXPECT_EQ(durum_blogu_oku(*a.o).baglanti, BaglantiDurumu::Kapali);
  EXPECT_EQ(durum_blogu_oku(*b.o).mesaj, "Bu ortak not, paylaşan kişi tarafından kapatıldı");
}

// A batch whose acknowledgement never comes: while it is in flight, the note file the editor
// would save still lists the item as unsent, and so does the document once the editor closed.
TEST(CanliOrtak, YoldakiOgeNotDosyasindaKirliKalir) {
  SahteSunucu sunucu;
  OrtamDegiskeni adres(TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str());
  const OdaAnahtari oda = oda_anahtari_uret();
  sunucu.oda_ac(oda.oda, oda.yetki);
  sunucu.ariza_ekle("ws:gonder", Ariza::sessizlik());
  TestOrtak a(oda);
  std::thread is(ortak_baglanti_yurut, a.o);
  {
    std::lock_guard kilit(a.o->belge->kilit);
    oge_uygula(a.belge(), test_ogesi("aaaaaaaa01"));
  }
  ASSERT_TRUE(bekle_ki([&] { return sunucu.istek_sayisi("ws:gonder") >= 1; }));
  std::this_thread::sleep_for(200ms);
  {
    std::lock_guard kilit(a.o->belge->kilit);
    EXPECT_EQ(a.o->yoldakiler.count("aaaaaaaa01"), 1u);  // really in flight
    const nlohmann::json dosya = nlohmann::json::parse(belge_json_yaz(a.belge()));
    EXPECT_EQ(dosya["kirli"], nlohmann::json::array({"aaaaaaaa01"}));
  }
  ortak_durdur(*a.o);
  is.join();
  EXPECT_EQ(a.belge().kirli.count("aaaaaaaa01"), 1u);
}

// The upgrade is refused again and again: after three failed attempts both participants poll
// over HTTP, and a stroke still travels, pushed by the sender thread and pulled by the poll.
TEST(CanliOrtak, WebSoketOlmayincaUzunYoklamaylaTasinir) {
  SahteSunucu sunucu;
  OrtamDegiskeni adres(TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str());
  KisaSureler kisa;
  OrtakSureleri s = ortak_sureleri_oku();
  s.uzun_yoklama = std::chrono::seconds(20);
  ortak_sureleri_yaz(s);
  OdaAyari ayar = sunucu.oda_ayari();
  ayar.bekleme = 200ms;
  sunucu.oda_ayari_yaz(ayar);
  const OdaAnahtari oda = oda_anahtari_uret();
  sunucu.oda_ac(oda.oda, oda.yetki);
  sunucu.ariza_ekle("ws", Ariza::yanit(503), 6);
  TestOrtak a(oda, "ayse00000001");
  TestOrtak b(oda, "bora00000001");
  std::thread ia(ortak_baglanti_yurut, a.o);
  std::thread ib(ortak_baglanti_yurut, b.o);
  ASSERT_TRUE(bekle_ki([&] { return sunucu.istek_sayisi("al") >= 2; }));
  {
    std::lock_guard kilit(a.o->belge->kilit);
    oge_uygula(a.belge(), test_ogesi("aaaaaaaa01"));
  }
  EXPECT_TRUE(bekle_ki([&] {
    std::lock_guard kilit(b.o->belge->kilit);
    return b.belge().ogeler.count("aaaaaaaa01") == 1;
  }));
  EXPECT_GE(sunucu.istek_sayisi("gonder"), 1u);
  EXPECT_EQ(sunucu.istek_sayisi("ws"), 6u);
  EXPECT_TRUE(bekle_ki([&] { return durum_blogu_oku(*b.o).baglanti == BaglantiDurumu::Bagli; }));
  ortak_durdur(*a.o);
  ortak_durdur(*b.o);
  ia.join();
  ib.join();
  EXPECT_EQ(a.o.use_count(), 1);
}

}  // namespace
