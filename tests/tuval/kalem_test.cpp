// Drawing tools driven by scripted pointer events: the items, actions, versions, tie-breaks and
// dirty ids they leave in the document.
#include <gtest/gtest.h>

#include "belge/geri_al.h"
#include "tuval/hareket.h"
#include "tuval_test_ortak.h"

namespace {

const Oge& tek_oge(const Belge& b) {
  EXPECT_EQ(b.ogeler.size(), 1u);
  return b.ogeler.begin()->second;
}

}  // namespace

TEST(Kalem, CizgiTekEylemOlarakSaklanir) {
  Senaryo s;
  s.ekle(kalem("000000000aaaaaaa", {500, 500, 1}));  // an older id: the stroke sorts after it
  s.b.kirli.clear();
  s.t.arac_rengi = 0xFF1971C2;
  s.t.arac_kalinligi = 4;
  s.surukle({{10, 20}, {30, 20}, {50, 40}});

  ASSERT_EQ(s.b.ogeler.size(), 2u);
  const auto& [kimlik, o] = *s.b.ogeler.rbegin();
  EXPECT_EQ(kimlik.size(), 16u);
  EXPECT_EQ(o.tur, OgeTuru::Kalem);
  EXPECT_EQ(o.renk, 0xFF1971C2u);
  EXPECT_EQ(o.kalinlik, 4);
  EXPECT_EQ(noktalar(o), (std::vector<float>{10, 20, 1, 30, 20, 1, 50, 40, 1}));
  EXPECT_EQ(o.surum, 1);
  EXPECT_EQ(o.kura, 1);  // the first draw of the random source
  EXPECT_EQ(s.b.kirli, std::set<std::string>{kimlik});
  EXPECT_EQ(s.b.degisiklik_sayaci, 1u);
  ASSERT_EQ(s.b.geri.size(), 1u);
  EXPECT_FALSE(s.b.geri.back().degisimler[0].onceki);
  EXPECT_EQ(s.t.durum, IsaretciDurumu::Bosta);
  EXPECT_FALSE(s.t.canli_kimlik);
  ASSERT_TRUE(s.cikti.isaretci);
  EXPECT_FALSE(s.cikti.isaretci->basili);
}

TEST(Kalem, FosforVeTekTiklamaNokta) {
  Senaryo s;
  s.t.arac = Arac::FOSFOR;
  s.surukle({{10, 10}, {10.5f, 10}});  // never more than 1.2 points away
  const Oge& o = tek_oge(s.b);
  EXPECT_EQ(o.tur, OgeTuru::Fosfor);
  EXPECT_EQ(noktalar(o), (std::vector<float>{10, 10, 1}));
}

// The merge threshold is in screen points: at zoom 2, 0.6 world units apart is 1.2 points.
TEST(Kalem, YakinNoktalarEkranNoktasiylaBirlesir) {
  Senaryo s;
  s.t.yakinlik = 2;
  s.bas({0, 0});
  s.git({1.1f, 0});  // 0.55 world units: merged
  s.git({2.4f, 0});  // 1.2 world units from the first: kept
  EXPECT_EQ(s.t.canli_noktalar, (std::vector<float>{0, 0, 1, 1.2f, 0, 1}));
}

// Pressure applies only when a force was reported before the press; it is cleared at release.
TEST(Kalem, BasincYalnizcaBasmadanOnceGelirse) {
  Senaryo s;
  s.kare({DokunmaOlcumu{DokunmaAsamasi::BASLANGIC, 0.5f}, DugmeDegisimi{{0, 0}, {}, true}});
  s.kare({DokunmaOlcumu{DokunmaAsamasi::HAREKET, 0.02f}, IsaretciHareketi{{10, 0}}});
  s.kare({DokunmaOlcumu{DokunmaAsamasi::HAREKET, 0.6f}, IsaretciHareketi{{20, 0}}});
  s.kare({DokunmaOlcumu{DokunmaAsamasi::HAREKET, 0.9f}, IsaretciHareketi{{20.5f, 0}}});
  s.kare({DokunmaOlcumu{DokunmaAsamasi::HAREKET, 0.7f}, IsaretciHareketi{{20.8f, 0}}});
  s.birak({40, 0});
  // 0.02 is clamped to 0.05; the still pen keeps its highest pressure; the release point takes
  // the last point's pressure.
  EXPECT_EQ(noktalar(tek_oge(s.b)),
            (std::vector<float>{0, 0, 0.5f, 10, 0, 0.05f, 20, 0, 0.9f, 40, 0, 0.9f}));
  EXPECT_FALSE(s.t.basinc_var);

  Senaryo f;  // force only after the press: mouse mode for this gesture
  f.bas({0, 0});
  f.kare({DokunmaOlcumu{DokunmaAsamasi::HAREKET, 0.3f}, IsaretciHareketi{{10, 0}}});
  f.birak({20, 0});
  EXPECT_EQ(noktalar(tek_oge(f.b)), (std::vector<float>{0, 0, 1, 10, 0, 1, 20, 0, 1}));

  Senaryo g;  // touch end and cancel phases and zero force are not force reports
  g.kare({DokunmaOlcumu{DokunmaAsamasi::BITIS, 0.5f}, DokunmaOlcumu{DokunmaAsamasi::HAREKET, 0.0f},
          DokunmaOlcumu{DokunmaAsamasi::HAREKET, std::nullopt}});
  EXPECT_FALSE(g.t.basinc_var);
}

TEST(Kalem, NoktaSiniriDolunca60000SayidaDurur) {
  Senaryo s;
  s.bas({0, 0});
  for (int i = 1; i < 20100; ++i) {
    s.kare({IsaretciHareketi{{float(i % 500) * 2, float(i / 500) * 2}}});
  }
  EXPECT_EQ(s.t.canli_noktalar.size(), OGE_EN_COK_NOKTA_SAYISI);
  s.birak({999, 799});
  EXPECT_EQ(tek_oge(s.b).noktalar->size(), OGE_EN_COK_NOKTA_SAYISI);
}

TEST(Sekil, DortSekilAraciIkiNoktaBirakir) {
  const std::pair<Arac, OgeTuru> tablo[] = {{Arac::CIZGI, OgeTuru::Cizgi},
                                             {Arac::OK, OgeTuru::Ok},
                                             {Arac::DIKDORTGEN, OgeTuru::Dikdortgen},
                                             {Arac::ELIPS, OgeTuru::Elips}};
  for (const auto& [arac, tur] : tablo) {
    Senaryo s;
    s.t.arac = arac;
    s.kare({DokunmaOlcumu{DokunmaAsamasi::BASLANGIC, 0.4f}});
    s.surukle({{10, 10}, {40, 30}, {60, 50}});
    const Oge& o = tek_oge(s.b);
    EXPECT_EQ(o.tur, tur);
    // The press point keeps the pen's pressure; the moving end always has 1.
    EXPECT_EQ(noktalar(o), (std::vector<float>{10, 10, 0.4f, 60, 50, 1}));
    EXPECT_EQ(s.b.geri.size(), 1u);
  }
}

// A shape shorter than 6 screen points is dropped; on a room note it was already shown to peers,
// so it is written and then tombstoned, without an undo action.
TEST(Sekil, KisaSekilSaklanmaz) {
  Senaryo s;
  s.t.arac = Arac::DIKDORTGEN;
  s.surukle({{10, 10}, {14, 13}});  // 5 points
  EXPECT_TRUE(s.b.ogeler.empty());
  EXPECT_EQ(s.b.degisiklik_sayaci, 0u);

  Senaryo o;
  o.t.arac = Arac::ELIPS;
  o.t.ortak = true;
  o.surukle({{10, 10}, {30, 30}, {14, 13}});
  const Oge& mezar = tek_oge(o.b);
  EXPECT_TRUE(mezar.silindi);
  EXPECT_EQ(mezar.surum, 2);  // the live write, then the tombstone
  EXPECT_EQ(o.b.kirli.size(), 1u);
  EXPECT_TRUE(o.b.geri.empty());
  EXPECT_EQ(o.b.degisiklik_sayaci, 2u);

  Senaryo u;  // exactly 6 points is kept
  u.t.arac = Arac::CIZGI;
  u.surukle({{10, 10}, {16, 10}});
  EXPECT_EQ(u.b.ogeler.size(), 1u);
}

TEST(Yazi, TiklamaYeniYaziYaDaEnUsttekiniAcar) {
  Senaryo s;
  s.t.arac = Arac::YAZI;
  s.t.yakinlik = 2;
  s.ekle(yazi("aaaaaaaa", 100, 100, "alt"));
  s.ekle(yazi("bbbbbbbb", 100, 100, "ust"));
  s.ekle(kalem("cccccccc", {100, 100, 1, 200, 200, 1}));  // not a text: never opened

  s.surukle({{210, 210}, {215, 212}});
  EXPECT_EQ(s.cikti.yazi_istegi, YaziIstegi::Duzenle);
  ASSERT_TRUE(s.cikti.yazi_ogesi);
  EXPECT_EQ(s.cikti.yazi_ogesi->kimlik, "bbbbbbbb");
  EXPECT_EQ(s.cikti.yazi_konumu, (Konum{107.5f, 106}));

  s.surukle({{1000, 100}, {1000, 111}});  // 11 points of drag still counts as a click
  EXPECT_EQ(s.cikti.yazi_istegi, YaziIstegi::Yeni);
  EXPECT_FALSE(s.cikti.yazi_ogesi);
  EXPECT_EQ(s.cikti.yazi_konumu, (Konum{500, 55.5f}));

  s.surukle({{210, 210}, {222, 210}});  // 12 points: nothing
  EXPECT_EQ(s.cikti.yazi_istegi, YaziIstegi::Yok);
  EXPECT_EQ(s.b.ogeler.size(), 3u);
  EXPECT_TRUE(s.b.geri.empty());
}

// The release is taken wherever it happens; presses count only inside the hovered canvas.
TEST(Hareket, BasmaYalnizcaAlanIcindeBirakmaHerYerde) {
  Senaryo s;
  s.bas({1001, 10});
  TuvalGirdisi g = s.girdi({DugmeDegisimi{{10, 10}, IsaretciDugmesi::BIRINCIL, true}});
  g.alan_uzerinde = false;  // a toolbar row covers the canvas there
  s.kare(g);
  EXPECT_EQ(s.t.durum, IsaretciDurumu::Bosta);

  s.bas({10, 10});
  s.git({1200, 900});
  s.kare({IsaretciAyrildi{}});  // leaving the window does not end a tool gesture
  EXPECT_EQ(s.t.durum, IsaretciDurumu::Hareket);
  s.t.arac = Arac::SILGI;  // a tool change cannot redirect the running gesture
  s.birak({1300, 900});
  EXPECT_EQ(s.t.durum, IsaretciDurumu::Bosta);
  EXPECT_EQ(noktalar(tek_oge(s.b)), (std::vector<float>{10, 10, 1, 1200, 900, 1, 1300, 900, 1}));
}

// A secondary or middle press aborts the stroke and starts panning: no item, no action.
TEST(Hareket, IkincilBasmaCizgiyiIptalEder) {
  for (bool ortak : {false, true}) {
    Senaryo s;
    s.t.ortak = ortak;
    s.bas({10, 10});
    s.git({50, 50});
    s.bas({50, 50}, IsaretciDugmesi::IKINCIL);
    EXPECT_EQ(s.t.durum, IsaretciDurumu::Kaydirma);
    EXPECT_FALSE(s.t.canli_kimlik);
    s.git({70, 60});
    s.birak({70, 60}, IsaretciDugmesi::BIRINCIL);  // ignored while panning
    EXPECT_EQ(s.t.durum, IsaretciDurumu::Kaydirma);
    s.birak({70, 60}, IsaretciDugmesi::IKINCIL);
    EXPECT_EQ(s.t.durum, IsaretciDurumu::Bosta);
    EXPECT_EQ(s.t.kaydirma, (Konum{20, 10}));
    EXPECT_TRUE(s.b.geri.empty());
    if (!ortak) {
      EXPECT_TRUE(s.b.ogeler.empty());
      EXPECT_EQ(s.b.degisiklik_sayaci, 0u);
    } else {  // peers saw the half-drawn stroke: they get its tombstone
      ASSERT_EQ(s.b.ogeler.size(), 1u);
      EXPECT_TRUE(s.b.ogeler.begin()->second.silindi);
    }
  }
}

// On a room note the stroke is written while it is drawn, at most once per 90 ms, each write a
// new version with a fresh tie-break, and once more as the undoable action at the release.
TEST(CanliYazim, OdaNotundaEnCok90MsdeBir) {
  Senaryo s;
  s.t.ortak = true;
  s.adim = 20;
  s.bas({0, 0});
  std::vector<uint64_t> sayaclar;
  std::vector<int64_t> yazim_zamanlari;
  uint64_t onceki = s.b.degisiklik_sayaci;
  for (int i = 1; i <= 25; ++i) {
    const int64_t an = s.saat;
    s.git({float(i) * 5, 0});
    if (s.b.degisiklik_sayaci != onceki) yazim_zamanlari.push_back(an);
    onceki = s.b.degisiklik_sayaci;
    ASSERT_EQ(s.b.ogeler.size(), yazim_zamanlari.empty() ? 0u : 1u);
  }
  // The first move writes; then every 5th frame of 20 ms (100 ms >= 90).
  ASSERT_EQ(yazim_zamanlari.size(), 5u);
  for (size_t i = 1; i < yazim_zamanlari.size(); ++i) {
    EXPECT_GE(yazim_zamanlari[i] - yazim_zamanlari[i - 1], 90);
  }
  const Oge canli = s.b.ogeler.begin()->second;
  EXPECT_EQ(canli.surum, 5);
  EXPECT_EQ(canli.kura, 5);
  EXPECT_TRUE(s.b.geri.empty());
  s.b.kirli.clear();

  s.birak({125, 0});
  const Oge& son = s.b.ogeler.at(canli.kimlik);
  EXPECT_EQ(son.surum, 6);
  EXPECT_EQ(son.kura, 6);
  EXPECT_EQ(noktalar(son).size(), 26u * 3);
  EXPECT_EQ(s.b.kirli.count(canli.kimlik), 1u);
  EXPECT_EQ(s.b.degisiklik_sayaci, 6u);
  EXPECT_EQ(s.b.geri.size(), 1u);

  // Undo of a stroke written live leaves a tombstone for the peers too.
  belge_geri_al(s.b, s.kaynak);
  EXPECT_TRUE(s.b.ogeler.at(canli.kimlik).silindi);
}

TEST(CanliYazim, OdasizNotaCizerkenYazilmaz) {
  Senaryo s;
  s.bas({0, 0});
  for (int i = 1; i < 20; ++i) s.git({float(i) * 5, 0});
  EXPECT_TRUE(s.b.ogeler.empty());
  EXPECT_EQ(s.b.degisiklik_sayaci, 0u);
  ASSERT_TRUE(canli_iz_ogeye_cevir(s.t));
  EXPECT_EQ(canli_iz_ogeye_cevir(s.t)->surum, 0);
}
