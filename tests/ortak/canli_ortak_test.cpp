#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "destek/ortam_degiskeni.h"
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

}  // namespace
