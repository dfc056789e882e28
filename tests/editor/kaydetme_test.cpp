#include <gtest/gtest.h>

#include <limits>

#include "editor/kaydetme.h"
#include "editor/kisayollar.h"
#include "editor_test_ortak.h"

namespace {

using std::chrono::milliseconds;

struct Kayit : AcikNot {
  SayacBaglami& ui = yayinlanmis_sahte_baglam();
  int64_t saat_ms = 1'000'000;
  Kayit() { g.depo->saat = [this] { return saat_ms; }; }
  void denetle() { degisiklik_denetle(*e, depo(), ui, servis.simdi); }
  std::vector<milliseconds> gecikmeler() {
    std::lock_guard k(ui.kilit);
    return ui.gecikmeler;
  }
};

TEST(Kaydetme, SonDegisiklikten25SaniyeSonraKaydedilir) {
  Kayit n;
  const NotKaydi once = n.diskteki_kayit();
  n.denetle();  // opening writes nothing
  EXPECT_FALSE(std::filesystem::exists(n.not_dosyasi()));
  EXPECT_TRUE(n.gecikmeler().empty());

  ogeler_ekle(*n.e, {kalem_ogesi("0000000010000001")});
  n.denetle();  // the change is seen now
  n.servis.ilerle(milliseconds(2400));
  n.ui.sifirla();
  n.denetle();
  EXPECT_FALSE(std::filesystem::exists(n.not_dosyasi()));
  EXPECT_EQ(n.gecikmeler(), std::vector<milliseconds>{milliseconds(150)});

  n.servis.ilerle(milliseconds(100));
  n.saat_ms = 2'000'000;
  n.denetle();
  ASSERT_TRUE(std::filesystem::exists(n.not_dosyasi()));
  EXPECT_NE(dosya_metni(n.not_dosyasi()).find("0000000010000001"), std::string::npos);
  const NotKaydi sonra = n.diskteki_kayit();
  EXPECT_EQ(sonra.guncelleme, 2'000'000);
  EXPECT_EQ(n.e->not_kaydi.guncelleme, 2'000'000);
  EXPECT_EQ(sonra.ust_veri_zamani, once.ust_veri_zamani);  // "m" never moves on a save
}

TEST(Kaydetme, CizimSurerkenBeklerBitinceHemenKaydeder) {
  Kayit n;
  ogeler_ekle(*n.e, {kalem_ogesi("0000000010000001")});
  n.denetle();
  n.e->tuval.durum = IsaretciDurumu::Hareket;
  n.servis.ilerle(milliseconds(10'000));
  n.ui.sifirla();
  n.denetle();
  EXPECT_FALSE(std::filesystem::exists(n.not_dosyasi()));
  EXPECT_EQ(n.gecikmeler(), std::vector<milliseconds>{milliseconds(50)});
  n.e->tuval.durum = IsaretciDurumu::Bosta;
  n.denetle();
  EXPECT_TRUE(std::filesystem::exists(n.not_dosyasi()));
}

TEST(Kaydetme, ZorlananKayitSayacDegismedenYazar) {
  Kayit n;
  n.e->kayitli_sayac = std::numeric_limits<uint64_t>::max();
  n.denetle();
  EXPECT_FALSE(std::filesystem::exists(n.not_dosyasi()));
  n.servis.ilerle(milliseconds(2500));
  n.denetle();
  EXPECT_TRUE(std::filesystem::exists(n.not_dosyasi()));
  EXPECT_EQ(n.e->kayitli_sayac, n.belge().degisiklik_sayaci);
}

TEST(Kaydetme, KaydiSilinmisNotunDosyasiYineYazilir) {
  Kayit n;
  {
    std::lock_guard k(n.depo().not_kilidi);
    not_listesi_kaydet(n.depo(), {});
  }
  ogeler_ekle(*n.e, {kalem_ogesi("0000000010000001")});
  EXPECT_TRUE(acik_notu_kaydet(*n.e, n.depo()));
  EXPECT_TRUE(std::filesystem::exists(n.not_dosyasi()));
  EXPECT_EQ(dosya_metni(n.g.liste_dosyasi()), "[]");
}

TEST(Kaydetme, YazilamayanNotKaydedilmemisKalirVeSonraDenenir) {
  Kayit n;
  const int64_t g_once = n.diskteki_kayit().guncelleme;
  const std::filesystem::path klasor = n.depo().klasor;
  n.depo().klasor = klasor / "yok";  // the note file cannot be written there
  ogeler_ekle(*n.e, {kalem_ogesi("0000000010000001")});
  n.denetle();
  n.servis.ilerle(milliseconds(2500));
  n.ui.sifirla();
  n.saat_ms += 5000;
  n.denetle();
  ASSERT_TRUE(durum_metni());
  EXPECT_EQ(durum_metni()->rfind("Kaydedilemedi: ", 0), 0u);
  EXPECT_NE(n.e->kayitli_sayac, n.belge().degisiklik_sayaci);  // still unsaved
  EXPECT_EQ(n.e->not_kaydi.guncelleme, g_once);
  n.depo().klasor = klasor;
  EXPECT_EQ(n.diskteki_kayit().guncelleme, g_once);  // the index claims no save
  EXPECT_EQ(n.gecikmeler(), std::vector<milliseconds>{milliseconds(2550)});

  n.servis.ilerle(milliseconds(1000));  // not yet a quiet time since the failure
  n.denetle();
  EXPECT_FALSE(std::filesystem::exists(n.not_dosyasi()));
  n.servis.ilerle(milliseconds(1500));
  n.denetle();
  EXPECT_TRUE(std::filesystem::exists(n.not_dosyasi()));
  EXPECT_EQ(n.e->kayitli_sayac, n.belge().degisiklik_sayaci);
}

TEST(Kaydetme, KapatmaBasarisizKaydiBirKezDahaDener) {
  Kayit n;
  const std::filesystem::path klasor = n.depo().klasor;
  ogeler_ekle(*n.e, {kalem_ogesi("0000000010000001")});
  n.depo().klasor = klasor / "yok";
  EXPECT_FALSE(acik_notu_kaydet(*n.e, n.depo()));
  n.depo().klasor = klasor;
  editor_kapat(*n.e, n.depo());
  EXPECT_TRUE(std::filesystem::exists(n.not_dosyasi()));
}

TEST(Kaydetme, CtrlSDegisiklikYokkenYazmazAmaKaydedildiDer) {
  Kayit n;
  KareGirdisi g;
  g.ctrl = true;
  g.olaylar.push_back(TusOlayi{'s', true, false, true});
  TuvalCiktisi c;
  Komutlar k;
  kisayollari_isle(*n.e, g, c, n.depo(), k, false);
  EXPECT_FALSE(std::filesystem::exists(n.not_dosyasi()));
  EXPECT_EQ(durum_metni(), "Kaydedildi");

  // A failed save is never reported as done.
  SahteServisler::durum_temizle();
  ogeler_ekle(*n.e, {kalem_ogesi("0000000010000001")});
  const std::filesystem::path klasor = n.depo().klasor;
  n.depo().klasor = klasor / "yok";
  kisayollari_isle(*n.e, g, c, n.depo(), k, false);
  ASSERT_TRUE(durum_metni());
  EXPECT_NE(*durum_metni(), "Kaydedildi");
  n.depo().klasor = klasor;
}

}  // namespace
