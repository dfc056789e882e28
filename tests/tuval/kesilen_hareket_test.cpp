// Gestures whose release the canvas never sees: a dialog takes the input in the middle of a
// gesture, or the window loses the focus and the platform lets go of the buttons without a
// release event. Every tool's gesture and panning end on that frame, keep what was done so far,
// and leave nothing for a later press or release to finish.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "belge/geri_al.h"
#include "tuval/hareket.h"
#include "tuval_test_ortak.h"

namespace {

enum class Kesme { GIRDI_KAPANDI, BIRAKMA_KAYBOLDU };

// The frame on which the canvas stops receiving input. With input closed its events are never
// read: the pointer's wandering to the far corner must not reach the gesture.
void kesme_karesi(Senaryo& s, Kesme k) {
  TuvalGirdisi g = s.girdi({IsaretciHareketi{{900, 700}}});
  if (k == Kesme::GIRDI_KAPANDI) {
    g.girdi_acik = false;
  } else {
    g.olaylar.clear();
    g.basili = BasiliDugmeler{};  // nothing held, and no release came
  }
  s.kare(g);
}

std::map<std::string, int64_t> surumler(const Belge& b) {
  std::map<std::string, int64_t> m;
  for (const auto& [k, o] : b.ogeler) m[k] = o.surum;
  return m;
}

struct Satir {
  const char* ad;
  Arac arac;
  std::vector<Konum> yol;  // press at the first point, moves through the rest
  std::function<void(Senaryo&)> hazirla;
  std::function<void(const Senaryo&)> denetle;  // the document right after the cut
};

const Oge& son_oge(const Senaryo& s) { return s.b.ogeler.rbegin()->second; }

std::vector<Satir> tablo() {
  const auto hic = [](Senaryo&) {};
  const auto dikdortgen = [](Senaryo& s) {
    s.ekle(sekil("aaaaaaaa", OgeTuru::Dikdortgen, 100, 100, 200, 200));
    s.t.secim = {"aaaaaaaa"};
  };
  const auto bir_eylem = [](const Senaryo& s) {
    EXPECT_EQ(s.b.geri.size(), 1u);
    return !s.b.ogeler.empty();
  };
  return {
      {"kalem", Arac::KALEM, {{10, 20}, {30, 20}, {50, 40}}, hic,
       [=](const Senaryo& s) {
         ASSERT_TRUE(bir_eylem(s));
         EXPECT_EQ(son_oge(s).tur, OgeTuru::Kalem);
         EXPECT_EQ(noktalar(son_oge(s)), (std::vector<float>{10, 20, 1, 30, 20, 1, 50, 40, 1}));
       }},
      {"fosfor", Arac::FOSFOR, {{10, 20}, {30, 20}}, hic,
       [=](const Senaryo& s) {
         ASSERT_TRUE(bir_eylem(s));
         EXPECT_EQ(son_oge(s).tur, OgeTuru::Fosfor);
         EXPECT_EQ(noktalar(son_oge(s)), (std::vector<float>{10, 20, 1, 30, 20, 1}));
       }},
      {"elips", Arac::ELIPS, {{100, 100}, {180, 130}, {200, 150}}, hic,
       [=](const Senaryo& s) {
         ASSERT_TRUE(bir_eylem(s));
         EXPECT_EQ(son_oge(s).tur, OgeTuru::Elips);
         EXPECT_EQ(noktalar(son_oge(s)), (std::vector<float>{100, 100, 1, 200, 150, 1}));
       }},
      {"kisa ok", Arac::OK, {{100, 100}, {103, 103}}, hic,  // under 6 points: not kept
       [](const Senaryo& s) {
         EXPECT_TRUE(s.b.ogeler.empty());
         EXPECT_TRUE(s.b.geri.empty());
       }},
      {"silgi", Arac::SILGI, {{50, 100}, {400, 100}},
       [](Senaryo& s) {
         s.ekle(kalem("aaaaaaaa", {100, 0, 1, 100, 200, 1}));
         s.ekle(kalem("bbbbbbbb", {300, 90, 1, 310, 110, 1}));
         s.ekle(kalem("cccccccc", {600, 600, 1}));
       },
       [=](const Senaryo& s) {
         bir_eylem(s);
         EXPECT_TRUE(s.b.ogeler.at("aaaaaaaa").silindi);
         EXPECT_TRUE(s.b.ogeler.at("bbbbbbbb").silindi);
         EXPECT_FALSE(s.b.ogeler.at("cccccccc").silindi);
       }},
      {"tasima", Arac::SEC, {{150, 150}, {160, 170}}, dikdortgen,
       [=](const Senaryo& s) {
         bir_eylem(s);
         EXPECT_EQ(noktalar(s.b.ogeler.at("aaaaaaaa")),
                   (std::vector<float>{110, 120, 1, 210, 220, 1}));
       }},
      {"olcekleme", Arac::SEC, {{207, 207}, {307, 307}}, dikdortgen,  // bottom-right corner
       [=](const Senaryo& s) {
         bir_eylem(s);
         const std::vector<float> n = noktalar(s.b.ogeler.at("aaaaaaaa"));
         EXPECT_GT(n[3], 280);  // the far corner followed the pointer, about doubled
         EXPECT_GT(n[4], 280);
       }},
      {"dondurme", Arac::SEC, {{150, 143}, {207, 150}},  // top midpoint, a quarter turn
       [](Senaryo& s) {
         s.ekle(kalem("aaaaaaaa", {100, 150, 1, 200, 150, 1}));
         s.t.secim = {"aaaaaaaa"};
       },
       [=](const Senaryo& s) {
         bir_eylem(s);
         const std::vector<float> n = noktalar(s.b.ogeler.at("aaaaaaaa"));
         const float beklenen[] = {150, 100, 1, 150, 200, 1};
         for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(n[i], beklenen[i], 1e-3) << i;
       }},
      {"cerceve", Arac::SEC, {{50, 50}, {250, 250}},
       [](Senaryo& s) {
         s.ekle(sekil("aaaaaaaa", OgeTuru::Dikdortgen, 100, 100, 200, 200));
         s.ekle(sekil("bbbbbbbb", OgeTuru::Dikdortgen, 300, 300, 400, 400));
       },
       [](const Senaryo& s) {
         EXPECT_EQ(s.t.secim, std::vector<std::string>{"aaaaaaaa"});
         EXPECT_EQ(s.cikti.secim_sayisi, 1u);
         EXPECT_TRUE(s.b.geri.empty());
       }},
      {"yazi tiklamasi", Arac::YAZI, {{300, 300}}, hic,
       [](const Senaryo& s) { EXPECT_TRUE(s.b.geri.empty()); }},
      {"secili yaziya tiklama", Arac::SEC, {{305, 310}},
       [](Senaryo& s) {
         s.ekle(yazi("aaaaaaaa", 300, 300, "abcdefgh"));
         s.t.secim = {"aaaaaaaa"};
       },
       [](const Senaryo& s) {
         EXPECT_TRUE(s.b.geri.empty());
         EXPECT_FALSE(s.t.duzenlenecek_yazi);
       }},
  };
}

}  // namespace

TEST(KesilenHareket, HerAracinHareketiOlduguYerdeBiter) {
  for (const Satir& r : tablo()) {
    for (Kesme k : {Kesme::GIRDI_KAPANDI, Kesme::BIRAKMA_KAYBOLDU}) {
      SCOPED_TRACE(std::string(r.ad) + (k == Kesme::GIRDI_KAPANDI ? " / girdi" : " / birakma"));
      Senaryo s;
      s.t.arac = r.arac;
      r.hazirla(s);
      s.bas(r.yol.front());
      for (size_t i = 1; i < r.yol.size(); ++i) s.git(r.yol[i]);
      ASSERT_EQ(s.t.durum, IsaretciDurumu::Hareket);
      kesme_karesi(s, k);

      EXPECT_EQ(s.t.durum, IsaretciDurumu::Bosta);
      EXPECT_FALSE(s.t.canli_kimlik);
      EXPECT_FALSE(s.t.tasiniyor || s.t.olcekleniyor || s.t.donduruluyor);
      EXPECT_FALSE(s.t.secim_cercevesi);
      EXPECT_TRUE(s.t.silinenler.empty());
      EXPECT_FALSE(s.t.silgi_imleci);
      EXPECT_EQ(s.cikti.yazi_istegi, YaziIstegi::Yok);  // the input belongs elsewhere now
      if (k == Kesme::GIRDI_KAPANDI) {
        EXPECT_FALSE(s.cikti.isaretci);
      }
      r.denetle(s);

      // The late release, and pointer moves with the button up, find nothing to finish.
      const auto once = surumler(s.b);
      const size_t geri = s.b.geri.size();
      s.git({700, 500});
      s.birak({700, 500});
      EXPECT_EQ(surumler(s.b), once);
      EXPECT_EQ(s.b.geri.size(), geri);
    }
  }
}

// On a note with a room the stroke was already written for peers while it was drawn; cut off,
// it is kept (not tombstoned) and recorded once, and the next press starts a new item.
TEST(KesilenHareket, OrtakNottaCizgiSaklanirSonrakiBasmaYeniOge) {
  Senaryo s;
  s.t.ortak = true;
  s.bas({10, 10});
  s.git({40, 10});
  ASSERT_TRUE(s.t.canli_yazildi);
  const std::string kimlik = *s.t.canli_kimlik;
  kesme_karesi(s, Kesme::GIRDI_KAPANDI);
  ASSERT_EQ(s.b.geri.size(), 1u);
  EXPECT_FALSE(s.b.ogeler.at(kimlik).silindi);
  EXPECT_EQ(noktalar(s.b.ogeler.at(kimlik)), (std::vector<float>{10, 10, 1, 40, 10, 1}));

  s.surukle({{100, 100}, {140, 100}});
  ASSERT_EQ(s.b.geri.size(), 2u);
  EXPECT_EQ(s.b.ogeler.size(), 2u);
  EXPECT_EQ(noktalar(s.b.ogeler.at(kimlik)), (std::vector<float>{10, 10, 1, 40, 10, 1}));
}

// Panning with the middle or the secondary button stops; later moves do not pan. A pinch while
// input is closed is not read at all.
TEST(KesilenHareket, KaydirmaVeIkiParmak) {
  for (IsaretciDugmesi d : {IsaretciDugmesi::ORTA, IsaretciDugmesi::IKINCIL}) {
    for (Kesme k : {Kesme::GIRDI_KAPANDI, Kesme::BIRAKMA_KAYBOLDU}) {
      Senaryo s;
      s.bas({100, 100}, d);
      s.git({130, 110});
      ASSERT_EQ(s.t.durum, IsaretciDurumu::Kaydirma);
      kesme_karesi(s, k);
      EXPECT_EQ(s.t.durum, IsaretciDurumu::Bosta);
      EXPECT_EQ(s.t.kaydirma, (Konum{30, 10}));
      s.git({300, 300});
      EXPECT_EQ(s.t.kaydirma, (Konum{30, 10}));
    }
  }

  Senaryo s;
  s.bas({10, 10});
  TuvalGirdisi g = s.girdi();
  g.girdi_acik = false;
  g.iki_parmak = IkiParmakJesti{{500, 400}, 2, {10, 10}};
  s.kare(g);
  EXPECT_EQ(s.t.yakinlik, 1);
  EXPECT_EQ(s.t.kaydirma, (Konum{0, 0}));
  EXPECT_EQ(s.t.durum, IsaretciDurumu::Bosta);
  EXPECT_EQ(s.b.geri.size(), 1u);  // the dot drawn before the dialog is kept
}

// Buttons that are still held keep the gesture going; only a known-up button without its
// release ends it. A stroke whose press and moves came in the same frame as the state is fine.
TEST(KesilenHareket, BasiliDugmeHareketiSurdurur) {
  Senaryo s;
  TuvalGirdisi g = s.girdi({DugmeDegisimi{{10, 10}, IsaretciDugmesi::BIRINCIL, true},
                            IsaretciHareketi{{30, 10}}});
  g.basili = BasiliDugmeler{true, false, false};
  s.kare(g);
  g = s.girdi({IsaretciHareketi{{50, 10}}});
  g.basili = BasiliDugmeler{true, false, false};
  s.kare(g);
  EXPECT_EQ(s.t.durum, IsaretciDurumu::Hareket);
  g = s.girdi({DugmeDegisimi{{70, 10}, IsaretciDugmesi::BIRINCIL, false}});
  g.basili = BasiliDugmeler{};
  s.kare(g);
  EXPECT_EQ(s.t.durum, IsaretciDurumu::Bosta);
  ASSERT_EQ(s.b.geri.size(), 1u);
  EXPECT_EQ(noktalar(son_oge(s)), (std::vector<float>{10, 10, 1, 30, 10, 1, 50, 10, 1, 70, 10, 1}));
}
