// The view: zoom about a point, fitting, the first fit, wheel, pinch and panning; and what a
// frame does with input closed.
#include <gtest/gtest.h>

#include "tuval/gorunum.h"
#include "tuval_test_ortak.h"

TEST(Gorunum, NoktayaGoreYakinlastirma) {
  struct Satir {
    float z, f, beklenen;
  };
  const Satir tablo[] = {{1, 2, 2}, {8, 2, 10}, {0.15f, 0.5f, 0.1f}, {10, 1.5f, 10}, {2, 0.5f, 1}};
  for (const Satir& s : tablo) {
    Tuval t = tuval_olustur(Zemin::DUZ, Arac::SEC);
    t.alan = {50, 30, 1050, 830};
    t.kaydirma = {7, -3};
    t.yakinlik = s.z;
    const Konum c = {150, 130};
    const Konum once = dunyaya_cevir(t, c);
    gorunum_yakinlastir(t, c, s.f);
    EXPECT_FLOAT_EQ(t.yakinlik, s.beklenen) << s.z << " x " << s.f;
    const Konum sonra = dunyaya_cevir(t, c);  // the world point under c stays there
    EXPECT_NEAR(sonra.x, once.x, 1e-4) << s.z << " x " << s.f;
    EXPECT_NEAR(sonra.y, once.y, 1e-4) << s.z << " x " << s.f;
  }
  Tuval t = tuval_olustur(Zemin::DUZ, Arac::SEC);
  t.alan = {0, 0, 1000, 800};
  gorunum_yakinlastir(t, {100, 100}, 2);
  EXPECT_EQ(t.kaydirma, (Konum{-100, -100}));
}

TEST(Gorunum, Sigdirma) {
  Senaryo s;
  s.t.alt_bosluk = 150;
  s.ekle(sekil("aaaaaaaa", OgeTuru::Resim, 100, 50, 600, 450));  // no pad: bounds = points
  gorunum_sigdir(s.t, s.b, false);
  EXPECT_FLOAT_EQ(s.t.yakinlik, 1);
  EXPECT_EQ(s.t.kaydirma, (Konum{64, 16}));
  gorunum_sigdir(s.t, s.b, true);
  EXPECT_FLOAT_EQ(s.t.yakinlik, 1.505f);
  EXPECT_NEAR(s.t.kaydirma.x, -26.75, 1e-3);
  EXPECT_NEAR(s.t.kaydirma.y, -51.25, 1e-3);

  // Only deleted items (or none): zoom 1, origin 64 in and 16 below the covered band.
  s.t.ust_bosluk = 40;
  s.b.ogeler.yazilacak(s.b.ogeler.begin()->first).silindi = true;
  gorunum_sigdir(s.t, s.b, true);
  EXPECT_FLOAT_EQ(s.t.yakinlik, 1);
  EXPECT_EQ(s.t.kaydirma, (Konum{64, 56}));
}

TEST(Gorunum, SigdirmaSinirlari) {
  struct Satir {
    Kutu icerik;
    bool iki_eksen;
    float z;
  };
  const Satir tablo[] = {
      {{0, 0, 1, 1}, true, 2},              // tiny content never beyond 2
      {{0, 0, 1e6f, 1e6f}, true, 0.1f},     // huge content never below 0.1
      {{0, 0, 1, 1}, false, 1},             // width-only never beyond 1
      {{0, 0, 1e6f, 10}, false, 0.35f},     // nor below 0.35
  };
  for (const Satir& r : tablo) {
    Senaryo s;
    s.ekle(sekil("aaaaaaaa", OgeTuru::Resim, r.icerik.x0, r.icerik.y0, r.icerik.x1, r.icerik.y1));
    gorunum_sigdir(s.t, s.b, r.iki_eksen);
    EXPECT_FLOAT_EQ(s.t.yakinlik, r.z) << r.icerik.x1 << " " << r.iki_eksen;
  }
  // Content whose start is off the left: its top-left corner goes to (24, 24).
  Senaryo s;
  s.ekle(sekil("aaaaaaaa", OgeTuru::Resim, -500, 2000, 100, 2100));
  gorunum_sigdir(s.t, s.b, false);
  EXPECT_FLOAT_EQ(s.t.yakinlik, 1);
  EXPECT_EQ(s.t.kaydirma, (Konum{524, -1976}));
}

// The first frames of a zero-width canvas wait; the fit happens once, on the first frame wider
// than 10 points.
TEST(Gorunum, IlkSigdirmaBirKez) {
  Senaryo s;
  s.t = tuval_olustur(Zemin::CIZGILI, Arac::KALEM);
  s.ekle(sekil("aaaaaaaa", OgeTuru::Resim, 0, 0, 2000, 100));
  s.alan = {0, 0, 10, 800};
  s.kare();
  EXPECT_FALSE(s.t.ilk_sigdirma_yapildi);
  EXPECT_FLOAT_EQ(s.t.yakinlik, 1);
  s.alan = {0, 0, 1000, 800};
  s.kare();
  EXPECT_TRUE(s.t.ilk_sigdirma_yapildi);
  EXPECT_FLOAT_EQ(s.t.yakinlik, 0.476f);  // (1000 - 48) / 2000
  EXPECT_FALSE(s.t.son_gorunum_degisimi);
  s.t.yakinlik = 3;
  s.kare();
  EXPECT_FLOAT_EQ(s.t.yakinlik, 3);
}

TEST(Gorunum, TekerlekKaydirirCtrlIleKaydirmaz) {
  Senaryo s;
  TuvalGirdisi g = s.girdi();
  g.kaydirma_farki = {0, -50};
  EXPECT_EQ(s.kare(g).yeniden_cizim_ms, 160);  // stamped in this very frame
  EXPECT_EQ(s.t.kaydirma, (Konum{0, -50}));
  EXPECT_EQ(s.t.son_gorunum_degisimi, s.saat - s.adim);

  g.ctrl = true;  // Ctrl + wheel with a factor of exactly 1: no pan
  s.kare(g);
  EXPECT_EQ(s.t.kaydirma, (Konum{0, -50}));

  g.yakinlastirma = 2;  // the toolkit's zoom factor zooms about the pointer
  g.isaretci = Konum{100, 100};
  s.kare(g);
  EXPECT_FLOAT_EQ(s.t.yakinlik, 2);
  EXPECT_EQ(s.t.kaydirma, (Konum{-100, -200}));

  g.alan_uzerinde = false;  // not hovered: nothing
  s.kare(g);
  EXPECT_FLOAT_EQ(s.t.yakinlik, 2);
}

// A repaint 160 ms later is asked while the last view change is less than 200 ms old.
TEST(Gorunum, GorunumDegisinceYenidenCizimIstenir) {
  Senaryo s;
  s.adim = 0;
  TuvalGirdisi g = s.girdi();
  g.kaydirma_farki = {5, 0};
  s.kare(g);
  s.saat += 199;
  EXPECT_EQ(s.kare().yeniden_cizim_ms, 160);
  s.saat += 1;
  EXPECT_FALSE(s.kare().yeniden_cizim_ms);
}

TEST(Gorunum, OrtaDugmeIleKaydirmaVePencereDisi) {
  Senaryo s;
  s.bas({100, 100}, IsaretciDugmesi::ORTA);
  EXPECT_EQ(s.t.durum, IsaretciDurumu::Kaydirma);
  s.git({130, 90});
  EXPECT_EQ(s.t.kaydirma, (Konum{30, -10}));
  s.kare({IsaretciAyrildi{}});  // leaving the window ends panning
  EXPECT_EQ(s.t.durum, IsaretciDurumu::Bosta);
  s.git({200, 200});
  EXPECT_EQ(s.t.kaydirma, (Konum{30, -10}));
  s.bas({100, 100}, IsaretciDugmesi::DIGER);  // other buttons are ignored
  EXPECT_EQ(s.t.durum, IsaretciDurumu::Bosta);
}

// A pinch during a stroke aborts it, zooms about the fingers' centre, pans by their movement and
// drops the frame's pointer events.
TEST(Gorunum, IkiParmakCizgiyiIptalEderVeYakinlastirir) {
  for (bool ortak : {false, true}) {
    Senaryo s;
    s.t.ortak = ortak;
    s.bas({10, 10});
    s.git({50, 10});
    TuvalGirdisi g = s.girdi({IsaretciHareketi{{90, 10}}, DugmeDegisimi{{90, 10}, {}, false}});
    g.iki_parmak = IkiParmakJesti{{100, 100}, 2, {5, 7}};
    s.kare(g);
    EXPECT_EQ(s.t.durum, IsaretciDurumu::Bosta);
    EXPECT_FLOAT_EQ(s.t.yakinlik, 2);
    EXPECT_EQ(s.t.kaydirma, (Konum{-95, -93}));
    EXPECT_TRUE(s.t.son_gorunum_degisimi);
    EXPECT_FALSE(s.cikti.isaretci);  // the move and release were dropped
    EXPECT_TRUE(s.b.geri.empty());
    if (ortak) {
      ASSERT_EQ(s.b.ogeler.size(), 1u);
      EXPECT_TRUE(s.b.ogeler.begin()->second.silindi);
    } else {
      EXPECT_TRUE(s.b.ogeler.empty());
    }
  }
}

TEST(Gorunum, IsaretciBildirimi) {
  Senaryo s;
  s.git({20, 30});
  ASSERT_TRUE(s.cikti.isaretci);
  EXPECT_EQ(s.cikti.isaretci->dunya, (Konum{20, 30}));
  EXPECT_FALSE(s.cikti.isaretci->basili);
  EXPECT_EQ(s.t.isaretci, (Konum{20, 30}));

  s.git({1200, 30});  // outside the canvas: nothing reported
  EXPECT_FALSE(s.cikti.isaretci);
  EXPECT_FALSE(s.t.isaretci);

  TuvalGirdisi g = s.girdi({IsaretciHareketi{{20, 30}}});
  g.alan_uzerinde = false;  // covered by a toolbar row: no pen preview there
  s.kare(g);
  EXPECT_FALSE(s.t.isaretci);
}

// With a dialog open the canvas reads no input and reports no pointer, but still prunes the
// selection of items a peer deleted and tells the editor the new count.
TEST(Gorunum, GirdiKapaliykenSecimYineTemizlenir) {
  Senaryo s;
  s.ekle(kalem("aaaaaaaa", {0, 0, 1}));
  s.ekle(kalem("bbbbbbbb", {5, 5, 1}));
  s.t.secim = {"aaaaaaaa", "bbbbbbbb", "cccccccc"};
  s.b.ogeler.yazilacak("aaaaaaaa").silindi = true;
  TuvalGirdisi g = s.girdi({DugmeDegisimi{{10, 10}, {}, true}});
  g.girdi_acik = false;
  g.kaydirma_farki = {10, 10};
  s.kare(g);
  EXPECT_EQ(s.t.secim, std::vector<std::string>{"bbbbbbbb"});
  EXPECT_EQ(s.cikti.secim_sayisi, 1u);
  EXPECT_FALSE(s.cikti.isaretci);
  EXPECT_EQ(s.t.durum, IsaretciDurumu::Bosta);
  EXPECT_EQ(s.t.kaydirma, (Konum{0, 0}));

  s.kare();  // nothing removed: no count reported
  EXPECT_FALSE(s.cikti.secim_sayisi);
}
