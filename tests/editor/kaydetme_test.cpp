#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <iterator>
#include <limits>
#include <set>
#include <thread>

#include "belge/belge_dosyasi.h"
#include "belge/geri_al.h"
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
  // The writer runs its saves, and the next frame takes their results.
  void yazdir() {
    servis.isleri_calistir();
    denetle();
  }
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
  EXPECT_FALSE(std::filesystem::exists(n.not_dosyasi()));  // the frame only asks for the save
  n.yazdir();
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
  n.yazdir();
  EXPECT_TRUE(std::filesystem::exists(n.not_dosyasi()));
}

TEST(Kaydetme, ZorlananKayitSayacDegismedenYazar) {
  Kayit n;
  n.e->kayitli_sayac = std::numeric_limits<uint64_t>::max();
  n.denetle();
  EXPECT_FALSE(std::filesystem::exists(n.not_dosyasi()));
  n.servis.ilerle(milliseconds(2500));
  n.denetle();
  n.yazdir();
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
  n.yazdir();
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
  n.yazdir();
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
  EXPECT_FALSE(std::filesystem::exists(n.not_dosyasi())) << "the closing job writes";
  n.servis.isleri_calistir();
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

  // A save is reported once written, not when asked for.
  ogeler_ekle(*n.e, {kalem_ogesi("0000000010000001")});
  SahteServisler::durum_temizle();
  kisayollari_isle(*n.e, g, c, n.depo(), k, false);
  EXPECT_FALSE(durum_metni());
  n.yazdir();
  EXPECT_TRUE(std::filesystem::exists(n.not_dosyasi()));
  EXPECT_EQ(durum_metni(), "Kaydedildi");

  // A failed save is never reported as done.
  SahteServisler::durum_temizle();
  ogeler_ekle(*n.e, {kalem_ogesi("0000000010000002")});
  const std::filesystem::path klasor = n.depo().klasor;
  n.depo().klasor = klasor / "yok";
  kisayollari_isle(*n.e, g, c, n.depo(), k, false);
  n.yazdir();
  ASSERT_TRUE(durum_metni());
  EXPECT_EQ(durum_metni()->rfind("Kaydedilemedi: ", 0), 0u);
  n.depo().klasor = klasor;
}

// The editor's workers on real threads, joined when the test ends.
struct GercekIsciler {
  std::vector<std::thread> isciler;
  GercekIsciler() {
    editor_servisleri().is_baslat = [this](std::function<void()> is) {
      isciler.emplace_back(std::move(is));
    };
  }
  ~GercekIsciler() {
    for (std::thread& t : isciler) t.join();
  }
  GercekIsciler(const GercekIsciler&) = delete;
  GercekIsciler& operator=(const GercekIsciler&) = delete;
};

std::string cift_kimligi(char harf, int i) {
  char kimlik[17];
  std::snprintf(kimlik, sizeof kimlik, "%c%015d", harf, i);
  return kimlik;
}

TEST(Kaydetme, IsciCalisirkenYeniIstekBekleyeninYerineGecer) {
  Kayit n;
  ogeler_ekle(*n.e, {kalem_ogesi("0000000010000001")});
  kaydi_baslat(*n.e, n.depo());
  ogeler_ekle(*n.e, {kalem_ogesi("0000000010000002")});
  kaydi_baslat(*n.e, n.depo());
  EXPECT_EQ(n.servis.isler.size(), 1u);  // one writer at a time
  EXPECT_FALSE(std::filesystem::exists(n.not_dosyasi()));
  n.saat_ms = 3'000'000;
  n.yazdir();
  EXPECT_EQ(dosya_metni(n.not_dosyasi()), belge_json_yaz(n.belge()));
  EXPECT_EQ(n.e->kayitli_sayac, n.belge().degisiklik_sayaci);
  EXPECT_EQ(n.diskteki_kayit().guncelleme, 3'000'000);
  EXPECT_TRUE(not_yazici_bos_mu(*n.e->yazici));

  ogeler_ekle(*n.e, {kalem_ogesi("0000000010000003")});
  kaydi_baslat(*n.e, n.depo());  // the first writer has ended: a new one starts
  EXPECT_EQ(n.servis.isler.size(), 1u);
}

// The writer keeps its copy of the document from one save to the next and copies only what
// changed in between; each file is still the whole document. A document put in the open note's
// place, as a note loaded again, is written as it is, with nothing left over from the old one.
TEST(Kaydetme, ArdisikKayitlarBelgeninTamaminiYazar) {
  Kayit n;
  ogeler_ekle(*n.e, {kalem_ogesi("0000000010000001"), kalem_ogesi("0000000010000002")});
  const std::function<void(Belge&)> degisimler[] = {
      [](Belge& b) { eylem_uygula(b, {{std::nullopt, kalem_ogesi("0000000010000003")}}); },
      [](Belge& b) { belge_geri_al(b); },
      [](Belge& b) { kirli_ogeler_bosalt(b); },
      [](Belge& b) {
        Oge gelen = kalem_ogesi("0000000010000001", 50);
        gelen.surum = 9;
        gelen_ogeler_birlestir(b, {gelen});
        b.seq = 12;
      },
      [](Belge& b) {
        Belge yeni;
        oge_uygula(yeni, kalem_ogesi("0000000020000001"));
        yeni.degisiklik_sayaci = b.degisiklik_sayaci + 1;
        b = std::move(yeni);
      },
  };
  for (size_t i = 0; i <= std::size(degisimler); ++i) {
    if (i > 0) {
      std::lock_guard k(n.e->belge->kilit);
      degisimler[i - 1](n.belge());
      ++n.belge().degisiklik_sayaci;
    }
    kaydi_baslat(*n.e, n.depo());
    n.yazdir();
    EXPECT_EQ(dosya_metni(n.not_dosyasi()), belge_json_yaz(n.belge())) << i;
  }
}

// A drawing thread adds items in pairs, one action per pair, while the writer saves again and
// again on its own thread: every file written holds whole pairs only, and a dirty set that names
// exactly its items, so each is the document at one instant.
TEST(Kaydetme, YazilanHerDosyaBelgeninBirAni) {
  Kayit n;
  GercekIsciler isciler;
  std::atomic<bool> bitti{false};
  std::thread cizen([&] {
    for (int i = 0; i < 1500; ++i)
      ogeler_ekle(*n.e, {kalem_ogesi(cift_kimligi('a', i)), kalem_ogesi(cift_kimligi('b', i))});
    bitti = true;
  });
  int okunan = 0;
  while (!bitti || okunan < 3) {
    kaydi_baslat(*n.e, n.depo());
    while (!not_yazici_bos_mu(*n.e->yazici)) {
      ASSERT_TRUE(kayit_sonuclarini_isle(*n.e));
      std::this_thread::yield();
    }
    if (!std::filesystem::exists(n.not_dosyasi())) continue;
    const Belge b = belge_yukle(n.depo().klasor, n.kayit.kimlik);
    std::set<std::string> kimlikler;
    for (const auto& [kimlik, oge] : b.ogeler) kimlikler.insert(kimlik);
    EXPECT_EQ(b.kirli, kimlikler);
    for (const std::string& k : kimlikler) {
      const std::string es = (k[0] == 'a' ? "b" : "a") + k.substr(1);
      ASSERT_TRUE(kimlikler.count(es)) << k << " without " << es;
    }
    ++okunan;
  }
  cizen.join();
  EXPECT_TRUE(acik_notu_kaydet(*n.e, n.depo()));
  EXPECT_EQ(dosya_metni(n.not_dosyasi()), belge_json_yaz(n.belge()));
}

TEST(Kaydetme, KapanisSurenKaydiBitirirVeSonHaliYazar) {
  Kayit n;
  GercekIsciler isciler;
  std::vector<Oge> ogeler;
  for (int i = 0; i < 3000; ++i) ogeler.push_back(kalem_ogesi(cift_kimligi('a', i)));
  ogeler_ekle(*n.e, ogeler);
  kaydi_baslat(*n.e, n.depo());  // the writer is at work when the note closes
  ogeler_ekle(*n.e, {kalem_ogesi(cift_kimligi('z', 1))});
  editor_kapat(*n.e, n.depo());
  EXPECT_FALSE(n.e->belge) << "the closing job holds and frees the document";
  kapanan_notlari_bekle();
  EXPECT_TRUE(not_yazici_bos_mu(*n.e->yazici));
  EXPECT_EQ(dosya_metni(n.not_dosyasi()), belge_json_yaz(n.belge()));
  EXPECT_EQ(n.e->kayitli_sayac, n.belge().degisiklik_sayaci);
}

}  // namespace
