// One costly item does not hold a frame: within the frame budget it is drawn a band of pixel rows
// at a time, over as many frames as it takes, and the finished picture is the one a render in one
// go gives. The clock is the test's: every renderer call advances it by a fixed step, so the
// frames are counted, never timed.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "doku_kaydi.h"
#include "tuval/katman_cizimi.h"
#include "tuval_test_ortak.h"

namespace {

constexpr int64_t CAGRI_US = 1000;   // test clock per renderer call
constexpr int64_t BUTCE_US = 2500;   // so a frame makes at most three calls
constexpr int KAREDE_EN_COK = 5000;  // guard

// A pen stroke of `n` points zigzagging across the 1000 x 800 canvas at width 30.
Oge zikzak(std::string kimlik, int n, float y0 = 40) {
  std::vector<float> p;
  for (int i = 0; i < n; ++i) p.insert(p.end(), {i % 2 ? 960.0f : 40.0f, y0 + float(i) * 0.2f, 1});
  return kalem(std::move(kimlik), p, 30);
}

// A text box of 60 lines of 50 characters.
Oge uzun_yazi(std::string kimlik) {
  std::string metin;
  for (int i = 0; i < 60 * 50; ++i) metin += i % 50 == 49 ? '\n' : char('a' + i % 26);
  Oge o = yazi(std::move(kimlik), 10, 10, metin);
  o.kalinlik = 11;
  return o;
}

struct Cagri {
  std::string kimlik;
  std::optional<PikselKirpmasi> kirpma;
};

struct Butceli {
  Senaryo s;
  DokuKaydi doku;
  int64_t saat_us = 0;
  std::vector<Cagri> cagrilar;
  KatmanAraclari araclar{doku,
                         [this](CiziciBaglami& b, PikselHaritasi& h, const Oge& o,
                                const Donusum& d, std::optional<PikselKirpmasi> k) {
                           cagrilar.push_back({o.kimlik, k});
                           saat_us += CAGRI_US;
                           oge_kirpilmis_ciz(b, h, o, d, k);
                         },
                         BUTCE_US, [this] { return saat_us; }};

  // Frames until the picture is still (a frame keeps it and no render goes on); gives how many,
  // and checks that none made more calls than the budget allows (one started when time was left,
  // and at most one over).
  int bitene_dek() {
    for (int n = 1; n <= KAREDE_EN_COK; ++n) {
      const size_t once = cagrilar.size();
      const OnbellekKarari k = onbellek_katmanini_ciz(s.t, s.b, 1, s.saat, araclar);
      EXPECT_LE(cagrilar.size() - once, size_t(BUTCE_US / CAGRI_US + 1));
      s.saat += s.adim;
      if (k == OnbellekKarari::AYNEN && !onbellek_suruyor_mu(s.t)) return n;
    }
    ADD_FAILURE() << "the render never ended";
    return KAREDE_EN_COK;
  }
  size_t cagri_sayisi(const std::string& kimlik) const {
    size_t n = 0;
    for (const Cagri& c : cagrilar) n += c.kimlik == kimlik;
    return n;
  }
};

// The picture of `b` rendered in one go, without a budget.
PikselHaritasi tek_seferde(const Belge& b) {
  Senaryo s;
  s.b = b;
  DokuKaydi doku;
  KatmanAraclari araclar{doku};
  onbellek_katmanini_ciz(s.t, s.b, 1, s.saat, araclar);
  EXPECT_TRUE(s.t.onbellek);
  return s.t.onbellek ? s.t.onbellek->piksel_haritasi : PikselHaritasi{};
}

void ayni_resim(const PikselHaritasi& a, const PikselHaritasi& b, const char* ad) {
  ASSERT_EQ(a.genislik, b.genislik) << ad;
  ASSERT_EQ(a.yukseklik, b.yukseklik) << ad;
  size_t farkli = 0;
  for (size_t i = 0; i < a.pikseller.size(); ++i) farkli += a.pikseller[i] != b.pikseller[i];
  EXPECT_EQ(farkli, 0u) << ad;
}

// A first picture (full render) and an item received on top of a picture (incremental): the
// costly item is drawn in bands over many frames, each frame within the budget, and the result
// is the picture of a render in one go.
TEST(ParcaliCizim, AgirOgeKarelereBolunurVeAyniResmiVerir) {
  struct Satir {
    const char* ad;
    std::function<Oge()> agir;
  };
  const Satir tablo[] = {{"stroke", [] { return zikzak("00000005", 3000); }},
                         {"text", [] { return uzun_yazi("00000005"); }}};
  for (const Satir& r : tablo) {
    for (const bool artimli : {false, true}) {
      Butceli d;
      d.s.ekle(kalem("00000001", {10, 10, 1, 500, 700, 1}, 4));
      if (artimli) {
        d.bitene_dek();
        ASSERT_TRUE(d.s.t.onbellek) << r.ad;
        gelen_ogeler_birlestir(d.s.b, {r.agir()});
      } else {
        d.s.ekle(r.agir());
      }
      d.cagrilar.clear();
      const int kareler = d.bitene_dek();
      EXPECT_GT(kareler, 3) << r.ad << " " << artimli;
      EXPECT_GT(d.cagri_sayisi("00000005"), 3u) << r.ad << " " << artimli;
      for (const Cagri& c : d.cagrilar) {
        if (c.kimlik == "00000005") {
          EXPECT_TRUE(c.kirpma) << r.ad << ": drawn whole in one call";
        }
      }
      ASSERT_TRUE(d.s.t.onbellek);
      ayni_resim(d.s.t.onbellek->piksel_haritasi, tek_seferde(d.s.b), r.ad);
    }
  }
}

// While a costly item is half drawn: a new version of it, or an item arriving below it, makes
// the picture start again, and what shows in the end holds nothing of the old version; an item
// arriving above it is drawn after it.
TEST(ParcaliCizim, YarimOgeDegisinceBastanCizilir) {
  struct Satir {
    const char* ad;
    std::function<void(Butceli&)> degistir;
  };
  const Satir tablo[] = {
      {"new version",
       [](Butceli& d) {
         Oge o = zikzak("00000005", 3000, 300);
         o.surum = d.s.b.ogeler.at("00000005").surum + 1;
         gelen_ogeler_birlestir(d.s.b, {o});
       }},
      {"deleted",
       [](Butceli& d) {
         Oge o = oge_kopyala(d.s.b.ogeler.at("00000005"));
         ++o.surum;
         o.silindi = true;
         gelen_ogeler_birlestir(d.s.b, {o});
       }},
      {"an item below", [](Butceli& d) { gelen_ogeler_birlestir(d.s.b, {zikzak("00000003", 40)}); }},
      {"an item above", [](Butceli& d) { gelen_ogeler_birlestir(d.s.b, {zikzak("00000009", 40)}); }},
  };
  for (const Satir& r : tablo) {
    for (const bool artimli : {false, true}) {
      Butceli d;
      d.s.ekle(kalem("00000001", {10, 10, 1, 500, 700, 1}, 4));
      if (artimli) d.bitene_dek();
      gelen_ogeler_birlestir(d.s.b, {zikzak("00000005", 3000)});
      for (int i = 0; i < 4; ++i) onbellek_katmanini_ciz(d.s.t, d.s.b, 1, d.s.saat, d.araclar);
      ASSERT_TRUE(onbellek_suruyor_mu(d.s.t)) << r.ad;
      r.degistir(d);
      d.bitene_dek();
      ASSERT_TRUE(d.s.t.onbellek) << r.ad;
      ayni_resim(d.s.t.onbellek->piksel_haritasi, tek_seferde(d.s.b), r.ad);
    }
  }
}

}  // namespace
