/*
 * Tests for the helpers that write into the shared collaboration state and its store. The fixture
 * counts each repaint request through the `arayuz` callback, so each test can check that a helper
 * asks for a repaint only when it really changed the status or the document. The last test checks
 * that the queue of rooms to close, kept in a temporary store, holds a room's token once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "depo/ayarlar.h"
#include "depo/gecici_depo.h"
#include "ortak/oda_kapatma.h"
#include "ortak/ortak_durum.h"

namespace {

struct Ortak {
  std::shared_ptr<OrtakDurum> o = std::make_shared<OrtakDurum>();
  // The callback captures its own copy of this shared pointer, so the counter stays alive for as
  // long as the callback is kept, even if the fixture itself is gone.
  std::shared_ptr<std::atomic<int>> yenileme = std::make_shared<std::atomic<int>>(0);
  Ortak() {
    o->belge = std::make_shared<PaylasilanBelge>();
    o->arayuz = [y = yenileme] { ++*y; };
  }
};

TEST(BaglantiDurumuYaz, YalnizcaDegisiklikYenilemeIster) {
  Ortak t;
  baglanti_durumu_yaz(*t.o, BaglantiDurumu::Kopuk, "zaman aşımı");
  // The same state and text again changes nothing, so the count stays at one.
  baglanti_durumu_yaz(*t.o, BaglantiDurumu::Kopuk, "zaman aşımı");
  EXPECT_EQ(*t.yenileme, 1);
  baglanti_durumu_yaz(*t.o, BaglantiDurumu::Kopuk, "başka");
  EXPECT_EQ(*t.yenileme, 2);
  baglanti_durumu_yaz(*t.o, BaglantiDurumu::Baglaniyor, "başka");
  EXPECT_EQ(*t.yenileme, 3);
  baglanti_durumu_yaz(*t.o, BaglantiDurumu::Bagli, std::nullopt);
  EXPECT_EQ(*t.yenileme, 4);
  DurumBlogu d = durum_blogu_oku(*t.o);
  EXPECT_EQ(d.baglanti, BaglantiDurumu::Bagli);
  EXPECT_FALSE(d.mesaj);  // Bagli without text clears the earlier text
}

TEST(UzakImleclerTemizle, BosHaritaYenilemeIstemez) {
  Ortak t;
  uzak_imlecler_temizle(*t.o);
  EXPECT_EQ(*t.yenileme, 0);
  t.o->belge->belge.imlecler["kisi1"] = UzakImlec{"Ayşe", 1, 0, 2, 3, false};
  uzak_imlecler_temizle(*t.o);
  EXPECT_EQ(*t.yenileme, 1);
  EXPECT_TRUE(t.o->belge->belge.imlecler.empty());
}

TEST(KirliKimliklerGeriEkle, KumeyeBirKezGirer) {
  Ortak t;
  t.o->belge->belge.kirli = {"a"};
  // Adding "a" again and "b" twice still leaves one copy of each, because the dirty ids are a set.
  kirli_kimlikler_geri_ekle(*t.o, {"a", "b", "b"});
  EXPECT_EQ(t.o->belge->belge.kirli, (std::set<std::string>{"a", "b"}));
  // An empty list takes no lock: holding the lock here would otherwise deadlock.
  std::lock_guard kilit(t.o->belge->kilit);
  kirli_kimlikler_geri_ekle(*t.o, {});
}

TEST(OdaKapatmaKuyrugu, OdaJetonuKuyrugaBirKezGirer) {
  GeciciDepo g;
  const OdaAnahtari oda = oda_anahtari_uret();
  kapatilacak_odaya_ekle(*g.depo, oda_jetonu_yaz(oda));
  kapatilacak_odaya_ekle(*g.depo, oda_jetonu_yaz(oda));
  const std::vector<std::string> kuyruk = kapatilacak_odalar_oku(*g.depo);
  // Queuing the same room's token twice still leaves one entry.
  ASSERT_EQ(kuyruk.size(), 1u);
  // Each queued entry is the room name, a dot, and the room key written as text.
  EXPECT_EQ(kuyruk[0], oda.oda + "." + oda_anahtar_metni_yaz(oda));
}

}  // namespace
