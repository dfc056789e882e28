// The cache decision without a walk over the items: while the document matches the cache's stamp
// the decision looks only at the ids the picture may lack. Every frame here is also decided with
// the stamp dropped (the walk over every item), and both must agree.
#include <gtest/gtest.h>

#include <functional>

#include "belge/geri_al.h"
#include "doku_kaydi.h"
#include "tuval/hareket.h"
#include "tuval/katman.h"
#include "tuval/katman_cizimi.h"
#include "tuval_test_ortak.h"

namespace {

constexpr uint32_t DOKU = 16384;

struct Damgali {
  Senaryo s;
  DokuKaydi doku;
  SayanCizici sayan;
  KatmanAraclari araclar{doku, sayan.cizici()};

  // The plan with the walk over every item: the cache's stamp left out.
  OnbellekPlani yuruyerek() {
    std::optional<BelgeDamgasi> damga;
    if (s.t.onbellek) std::swap(damga, s.t.onbellek->damga);
    OnbellekPlani p = onbellek_plani_yap(s.t, s.b, 1, DOKU, s.saat);
    if (s.t.onbellek) s.t.onbellek->damga = damga;
    return p;
  }

  // One frame of the cached layer, after checking that the stamp gives the walk's plan.
  // Gives the decision carried out and the ids drawn.
  std::pair<OnbellekKarari, std::vector<std::string>> kare() {
    const OnbellekPlani damgayla = onbellek_plani_yap(s.t, s.b, 1, DOKU, s.saat);
    const OnbellekPlani yuruyus = yuruyerek();
    EXPECT_EQ(damgayla.karar, yuruyus.karar);
    EXPECT_EQ(damgayla.yeniler, yuruyus.yeniler);
    sayan.cizilenler->clear();
    const OnbellekKarari k = onbellek_katmanini_ciz(s.t, s.b, 1, s.saat, araclar);
    return {k, *sayan.cizilenler};
  }

  bool damga_guncel() const {
    return s.t.onbellek && s.t.onbellek->damga == belge_damgasi_al(s.b);
  }
};

Damgali uc_cizgili() {
  Damgali d;
  for (const char* k : {"00000001", "00000002", "00000003"}) {
    d.s.ekle(kalem(k, {10, 10, 1, 50, 10, 1}));
  }
  d.kare();
  return d;
}

Oge yeni_surum(const Belge& b, const std::string& kimlik) {
  Oge o = oge_kopyala(b.ogeler.at(kimlik));
  ++o.surum;
  return o;
}

}  // namespace

// Changes made the way the program makes them, each from a cache of three strokes that matches
// the document: the decision, what is drawn, and that the next frame keeps the picture.
TEST(OnbellekDamgasi, BelgeDegisimleri) {
  using K = OnbellekKarari;
  const std::vector<std::string> hepsi = {"00000001", "00000002", "00000003"};
  struct Satir {
    const char* ad;
    std::function<void(Damgali&)> degistir;
    K karar;
    std::vector<std::string> cizilen;
  };
  const Satir tablo[] = {
      {"nothing", [](Damgali&) {}, K::AYNEN, {}},
      {"a peer's version of a drawn item",
       [](Damgali& d) { gelen_ogeler_birlestir(d.s.b, {yeni_surum(d.s.b, "00000002")}); }, K::TAM,
       hepsi},
      {"a peer's item on top",
       [](Damgali& d) { gelen_ogeler_birlestir(d.s.b, {kalem("00000009", {5, 5, 1})}); },
       K::ARTIMLI, {"00000009"}},
      {"a peer's item below",
       [](Damgali& d) { gelen_ogeler_birlestir(d.s.b, {kalem("00000000", {5, 5, 1})}); }, K::TAM,
       {"00000000", "00000001", "00000002", "00000003"}},
      {"a local action on top",
       [](Damgali& d) {
         eylem_uygula(d.s.b, {{std::nullopt, kalem("00000009", {5, 5, 1})}}, d.s.kaynak);
       },
       K::ARTIMLI, {"00000009"}},
      {"undo of a local change",
       [](Damgali& d) {
         eylem_uygula(d.s.b, {{d.s.b.ogeler.at("00000002"), yeni_surum(d.s.b, "00000002")}},
                      d.s.kaynak);
         d.kare();
         belge_geri_al(d.s.b, d.s.kaynak);
       },
       K::TAM, hepsi},
  };
  for (const Satir& r : tablo) {
    Damgali d = uc_cizgili();
    d.kare();  // a kept frame stamps the document it was checked against
    ASSERT_TRUE(d.damga_guncel()) << r.ad;
    r.degistir(d);
    const auto [karar, cizilen] = d.kare();
    EXPECT_EQ(karar, r.karar) << r.ad;
    EXPECT_EQ(cizilen, r.cizilen) << r.ad;
    EXPECT_TRUE(d.damga_guncel()) << r.ad;
    EXPECT_EQ(d.kare(), (std::pair<K, std::vector<std::string>>{K::AYNEN, {}})) << r.ad;
  }
}

// The stamp is what lets an unchanged frame skip the items: an item written without moving the
// document's counter is still seen (the write log names it), and another document object with
// the same counter and size is compared item by item.
TEST(OnbellekDamgasi, SayacVeBelgeKimligi) {
  Damgali d = uc_cizgili();
  d.kare();
  d.s.b.ogeler.yazilacak("00000002").surum = 7;
  const OnbellekPlani p = onbellek_plani_yap(d.s.t, d.s.b, 1, DOKU, d.s.saat);
  EXPECT_EQ(p.karar, OnbellekKarari::TAM);
  EXPECT_EQ(p.bakilan, 1u);
  const Belge baska = d.s.b;  // same counter and item count, another object
  EXPECT_EQ(onbellek_plani_yap(d.s.t, baska, 1, DOKU, d.s.saat).karar, OnbellekKarari::TAM);
}

// A stroke drawn on a room note is written into the document as it grows: those writes keep the
// cache's stamp (the canvas knows it changed only the live item), the committed stroke is drawn
// incrementally, and an aborted one leaves a tombstone that draws nothing.
TEST(OnbellekDamgasi, OrtakNottaCanliCizgi) {
  for (const bool iptal : {false, true}) {
    Damgali d = uc_cizgili();
    d.s.t.ortak = true;
    d.s.bas({100, 100});
    EXPECT_EQ(d.kare().first, OnbellekKarari::AYNEN);
    const uint64_t once = d.s.b.degisiklik_sayaci;
    for (int i = 1; i <= 6; ++i) {
      d.s.adim = 50;  // some moves come after the 90 ms throttle, so the item is written
      d.s.git({100.0f + 20 * i, 100});
      EXPECT_EQ(d.kare().first, OnbellekKarari::AYNEN) << i;
      EXPECT_TRUE(d.damga_guncel()) << i;
    }
    ASSERT_GT(d.s.b.degisiklik_sayaci, once);
    const std::string kimlik = *d.s.t.canli_kimlik;
    if (iptal) {
      canli_iz_iptal_et(d.s.t, d.s.b, d.s.kaynak);
    } else {
      d.s.birak({220, 100});
    }
    EXPECT_TRUE(d.damga_guncel());
    const auto [karar, cizilen] = d.kare();
    EXPECT_EQ(karar, OnbellekKarari::ARTIMLI) << iptal;
    EXPECT_EQ(cizilen, iptal ? std::vector<std::string>{} : std::vector<std::string>{kimlik});
    EXPECT_EQ(d.s.t.onbellek->cizilenler.count(kimlik), 1u);
    EXPECT_EQ(d.kare().first, OnbellekKarari::AYNEN);
  }
}

// A change found through the document's write log costs the items it wrote, whatever the size of
// the note: the same count of items looked at for a note of 10 strokes and one of 3,000. A burst
// of writes longer than the log falls back to comparing every item, and still decides right.
TEST(OnbellekDamgasi, DegisimIsiNotunBoyunaBaglanmaz) {
  using K = OnbellekKarari;
  struct Satir {
    const char* ad;
    std::function<void(Damgali&)> degistir;
    K karar;
  };
  const Satir tablo[] = {
      {"a peer's item on top",
       [](Damgali& d) { gelen_ogeler_birlestir(d.s.b, {kalem("z0000009", {5, 5, 1})}); },
       K::ARTIMLI},
      {"a peer's version of a drawn item",
       [](Damgali& d) { gelen_ogeler_birlestir(d.s.b, {yeni_surum(d.s.b, "a0000002")}); }, K::TAM},
      {"a local action on top",
       [](Damgali& d) {
         eylem_uygula(d.s.b, {{std::nullopt, kalem("z0000009", {5, 5, 1})}}, d.s.kaynak);
       },
       K::ARTIMLI},
  };
  for (const Satir& r : tablo) {
    std::vector<size_t> bakilanlar;
    for (int adet : {10, 3000}) {
      Damgali d;
      for (int i = 0; i < adet; ++i) {
        char k[16];
        std::snprintf(k, sizeof k, "a%07d", i);
        d.s.ekle(kalem(k, {float(i % 900), 10, 1, float(i % 900) + 20, 10, 1}));
      }
      d.kare();
      d.kare();
      ASSERT_TRUE(d.damga_guncel()) << r.ad;
      r.degistir(d);
      const OnbellekPlani p = onbellek_plani_yap(d.s.t, d.s.b, 1, DOKU, d.s.saat);
      EXPECT_EQ(p.karar, r.karar) << r.ad;
      bakilanlar.push_back(p.bakilan);
      EXPECT_EQ(d.kare().first, r.karar) << r.ad;  // and the walk agrees
    }
    EXPECT_EQ(bakilanlar[0], bakilanlar[1]) << r.ad;
    EXPECT_LE(bakilanlar[1], 2u) << r.ad;
  }

  Damgali d = uc_cizgili();
  d.kare();
  for (int i = 0; i < 1100; ++i) d.s.degistir("00000003").kalinlik = float(i);
  gelen_ogeler_birlestir(d.s.b, {kalem("00000009", {5, 5, 1})});
  EXPECT_EQ(d.kare(), (std::pair<K, std::vector<std::string>>{K::ARTIMLI, {"00000009"}}));
}
