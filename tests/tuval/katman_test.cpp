// The layer decisions and their bookkeeping: full, incremental or reuse, the live list, the
// size rule, and the geometry of showing the cache and the live layer's content.
#include "tuval/katman.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "tuval_test_ortak.h"

namespace {

constexpr uint32_t DOKU = 16384;  // a usual GL maximum texture size

// Records the ids the bookkeeping asks to draw, in order.
struct CizimKaydi {
  std::vector<std::string> kimlikler;
  OgeCizimi ciz() {
    return [this](const Oge& o) { kimlikler.push_back(o.kimlik); };
  }
};

// Runs one frame's decision and applies its bookkeeping; gives the decision and what was drawn.
std::pair<OnbellekKarari, std::vector<std::string>> katman_karesi(Senaryo& s, float oran = 1,
                                                                   uint32_t doku = DOKU) {
  const OnbellekPlani plan = onbellek_plani_yap(s.t, s.b, oran, doku, s.saat);
  CizimKaydi kayit;
  if (plan.karar == OnbellekKarari::TAM) {
    s.t.onbellek = onbellek_tam_ciz(s.t, s.b, plan, oran, kayit.ciz());
  } else if (plan.karar == OnbellekKarari::ARTIMLI) {
    onbellek_artimli_ciz(*s.t.onbellek, s.b, plan, kayit.ciz());
  }
  return {plan.karar, kayit.kimlikler};
}

Senaryo uc_ogeli() {
  Senaryo s;
  s.ekle(kalem("00000001", {10, 10, 1}));
  s.ekle(kalem("00000002", {20, 20, 1}));
  s.ekle(kalem("00000003", {30, 30, 1}));
  katman_karesi(s);
  return s;
}

}  // namespace

// One row per rule, each starting from a cache just rendered of three items; after a render the
// next frame reuses the cache.
TEST(Katman, KararTablosu) {
  using K = OnbellekKarari;
  const std::vector<std::string> hepsi = {"00000001", "00000002", "00000003"};
  struct Satir {
    const char* ad;
    std::function<void(Senaryo&)> hazirla;
    K karar;
    std::vector<std::string> cizilen;
    float oran = 1;
    uint32_t doku = DOKU;
    bool sonra_aynen = true;  // the next frame reuses what was rendered
  };
  const Satir tablo[] = {
      {"no cache", [](Senaryo& s) { s.t.onbellek.reset(); }, K::TAM, hepsi},
      {"zoom while the view moves",
       [](Senaryo& s) { s.t.son_gorunum_degisimi = s.saat - 149, s.t.yakinlik = 2; }, K::AYNEN, {}},
      {"panning", [](Senaryo& s) { s.t.durum = IsaretciDurumu::Kaydirma, s.t.kaydirma = {5, 5}; },
       K::AYNEN, {}},
      {"theme while the view moves",
       [](Senaryo& s) { s.t.son_gorunum_degisimi = s.saat, s.t.koyu = true; }, K::TAM, hepsi},
      {"size while the view moves",
       [](Senaryo& s) { s.t.son_gorunum_degisimi = s.saat, s.t.alan.x1 = 1200; }, K::TAM, hepsi},
      {"zoom 150 ms after the last change",
       [](Senaryo& s) { s.t.son_gorunum_degisimi = s.saat - 150, s.t.yakinlik = 2; }, K::TAM,
       hepsi},
      {"pan", [](Senaryo& s) { s.t.kaydirma = {1, 0}; }, K::TAM, hepsi},
      {"NaN zoom is never equal", [](Senaryo& s) { s.t.yakinlik = std::nanf(""); }, K::TAM, hepsi,
       1, DOKU, false},
      {"pixel ratio alone", [](Senaryo&) {}, K::TAM, hepsi, 1.0001f},
      {"an eraser hit",
       [](Senaryo& s) { s.t.silinenler.emplace("00000002", s.b.ogeler.at("00000002")); }, K::TAM,
       {"00000001", "00000003"}},
      {"a peer's new version", [](Senaryo& s) { s.degistir("00000002").surum = 7; }, K::TAM,
       hepsi},
      {"a peer's new tie-break", [](Senaryo& s) { s.degistir("00000002").kura = 7; }, K::TAM,
       hepsi},
      {"a drawn item gone", [](Senaryo& s) { s.b.ogeler.erase("00000002"); }, K::TAM,
       {"00000001", "00000003"}},
      {"nothing changed", [](Senaryo&) {}, K::AYNEN, {}},
      {"a new item on top", [](Senaryo& s) { s.ekle(kalem("00000009", {40, 40, 1})); },
       K::ARTIMLI, {"00000009"}},
      {"a new tombstone on top",
       [](Senaryo& s) {
         s.ekle(kalem("00000009", {40, 40, 1}));
         s.degistir("00000009").silindi = true;
       },
       K::ARTIMLI, {}},
      {"a peer's item below the last drawn one",
       [](Senaryo& s) { s.ekle(kalem("00000000", {40, 40, 1})); }, K::TAM,
       {"00000000", "00000001", "00000002", "00000003"}},
      {"the live stroke written for peers",
       [](Senaryo& s) {
         s.t.canli_kimlik = "00000009";
         s.ekle(kalem("00000009", {40, 40, 1}));
       },
       K::AYNEN, {}},
      {"a full render beyond the GL texture size keeps the cache",
       [](Senaryo& s) { s.t.yakinlik = 2; }, K::AYNEN, {}, 1, 999},
      {"a width of 2^29 pixels keeps the cache",
       [](Senaryo& s) { s.t.alan.x1 = float(1u << 29); }, K::AYNEN, {}, 1,
       std::numeric_limits<uint32_t>::max()},
  };
  for (const Satir& r : tablo) {
    Senaryo s = uc_ogeli();
    r.hazirla(s);
    const auto [karar, cizilen] = katman_karesi(s, r.oran, r.doku);
    EXPECT_EQ(karar, r.karar) << r.ad;
    EXPECT_EQ(cizilen, r.cizilen) << r.ad;
    if (karar != K::AYNEN && r.sonra_aynen) {
      EXPECT_EQ(katman_karesi(s, r.oran, r.doku).first, K::AYNEN) << r.ad << " (next frame)";
    }
  }
}

// A full render draws only the items whose bounds meet the visible world rectangle (touching
// counts) but records every item, so the others do not count as new later.
TEST(Katman, TamCizimGorunmeyenleriAtlar) {
  Senaryo s;  // 1000 x 800 points at zoom 2, pan (-100, 0): world x 50 ... 550, y 0 ... 400
  s.t.yakinlik = 2;
  s.t.kaydirma = {-100, 0};
  s.ekle(sekil("00000001", OgeTuru::Resim, 0, 0, 50, 10));    // touches the left edge
  s.ekle(sekil("00000002", OgeTuru::Resim, 0, 0, 49, 10));    // just outside
  s.ekle(sekil("00000003", OgeTuru::Resim, 300, 401, 310, 410));
  s.ekle(sekil("00000004", OgeTuru::Resim, 500, 390, 600, 500));
  const auto [karar, cizilen] = katman_karesi(s);
  EXPECT_EQ(karar, OnbellekKarari::TAM);
  EXPECT_EQ(cizilen, (std::vector<std::string>{"00000001", "00000004"}));
  EXPECT_EQ(s.t.onbellek->cizilenler.size(), 4u);
  EXPECT_EQ(s.t.onbellek->son_cizilen, "00000004");
  EXPECT_EQ(s.t.onbellek->genislik, 1000u);
  EXPECT_EQ(s.t.onbellek->yukseklik, 800u);
  EXPECT_EQ(katman_karesi(s).first, OnbellekKarari::AYNEN);
}

// A stroke on a room note: while drawn its written versions never touch the cache; committed, it
// costs one incremental draw of that item alone.
TEST(Katman, CanliCizgiArtimliGirer) {
  Senaryo s = uc_ogeli();
  s.t.ortak = true;
  s.bas({100, 100});
  for (int i = 1; i < 20; ++i) {
    s.git({100.0f + i * 10, 100});
    EXPECT_EQ(katman_karesi(s).first, OnbellekKarari::AYNEN);
  }
  ASSERT_EQ(s.b.ogeler.size(), 4u);  // written for peers
  const std::vector<Oge> canli = canli_katman_ogeleri_al(s.t, s.b);
  ASSERT_EQ(canli.size(), 1u);
  EXPECT_EQ(canli[0].surum, 0);
  s.birak({300, 100});
  const auto [karar, cizilen] = katman_karesi(s);
  EXPECT_EQ(karar, OnbellekKarari::ARTIMLI);
  ASSERT_EQ(cizilen.size(), 1u);
  EXPECT_EQ(cizilen[0], s.b.ogeler.rbegin()->first);
  EXPECT_EQ(s.t.onbellek->son_cizilen, cizilen[0]);
  EXPECT_TRUE(canli_katman_ogeleri_al(s.t, s.b).empty());
}

// Erased items leave the cache at the first hit and come back after an abort; a committed move
// is rendered once more without holes.
TEST(Katman, SilgiVeTasimaCanliListeyiDegistirir) {
  Senaryo s = uc_ogeli();
  s.t.arac = Arac::SILGI;
  s.bas({20, 20});
  auto [karar, cizilen] = katman_karesi(s);
  EXPECT_EQ(karar, OnbellekKarari::TAM);
  EXPECT_EQ(cizilen, (std::vector<std::string>{"00000001", "00000003"}));
  s.git({20, 21});  // no new hit
  EXPECT_EQ(katman_karesi(s).first, OnbellekKarari::AYNEN);
  s.bas({20, 21}, IsaretciDugmesi::IKINCIL);  // the abort starts panning: the cache is kept
  EXPECT_EQ(katman_karesi(s).first, OnbellekKarari::AYNEN);
  s.birak({20, 21}, IsaretciDugmesi::IKINCIL);
  s.saat += 150;  // the view has settled
  std::tie(karar, cizilen) = katman_karesi(s);
  EXPECT_EQ(karar, OnbellekKarari::TAM);
  EXPECT_EQ(cizilen, (std::vector<std::string>{"00000001", "00000002", "00000003"}));

  s.t.arac = Arac::SEC;
  s.bas({30, 30});
  s.git({60, 30});
  std::tie(karar, cizilen) = katman_karesi(s);
  EXPECT_EQ(cizilen, (std::vector<std::string>{"00000001", "00000002"}));
  s.birak({60, 30});
  std::tie(karar, cizilen) = katman_karesi(s);
  EXPECT_EQ(karar, OnbellekKarari::TAM);
  EXPECT_EQ(cizilen, (std::vector<std::string>{"00000001", "00000002", "00000003"}));
  EXPECT_EQ(noktalar(s.b.ogeler.at("00000003"))[0], 60);
}

TEST(Katman, PikselBoyutuVeBaytSiniri) {
  struct Satir {
    Kutu alan;
    float oran;
    KatmanBoyutu boyut;
  };
  const float sonsuz = std::numeric_limits<float>::infinity();
  const Satir tablo[] = {
      {{0, 0, 100.25f, 50}, 2, {201, 100}},        // 200.5 rounds away from zero
      {{0, 0, 0, 0}, 1, {1, 1}},                    // at least 1
      {{0, 0, std::nanf(""), 10}, 1, {1, 10}},      // NaN counts as 0
      {{sonsuz, sonsuz, -sonsuz, -sonsuz}, 1, {1, 1}},  // the empty rectangle of a new canvas
      {{0, 0, 1e30f, 1e30f}, 1, {UINT32_MAX, UINT32_MAX}},
  };
  for (const Satir& r : tablo) EXPECT_EQ(katman_boyutu_hesapla(r.alan, r.oran), r.boyut);

  EXPECT_EQ(katman_bayt_sayisi({1000, 800}, DOKU), 3200000u);
  EXPECT_FALSE(katman_bayt_sayisi({DOKU + 1, 800}, DOKU));
  EXPECT_FALSE(katman_bayt_sayisi({800, DOKU + 1}, DOKU));
  EXPECT_FALSE(katman_bayt_sayisi({1u << 29, 1}, UINT32_MAX));
  // The largest accepted layer needs 63 bits: the product is taken in 64 bits.
  EXPECT_EQ(katman_bayt_sayisi({(1u << 29) - 1, UINT32_MAX}, UINT32_MAX),
            uint64_t{(1u << 29) - 1} * uint64_t{UINT32_MAX} * 4);
}

// The cache is shown moved and stretched with the world: rendered at zoom 1, pan (10, 20), ratio
// 2 into 200 x 100 pixels, then shown at zoom 2, pan (30, 50).
TEST(Katman, OnbellekEkranDikdortgeni) {
  Tuval t = tuval_olustur(Zemin::DUZ, Arac::SEC);
  t.alan = {5, 7, 105, 57};
  TuvalOnbellegi o;
  o.genislik = 200;
  o.yukseklik = 100;
  o.kaydirma = {10, 20};
  o.piksel_orani = 2;
  t.yakinlik = 2;
  t.kaydirma = {30, 50};
  const Kutu k = onbellek_ekran_dikdortgeni(t, o);
  EXPECT_EQ((std::vector<float>{k.x0, k.y0, k.x1, k.y1}), (std::vector<float>{15, 17, 215, 117}));
  t.yakinlik = 1;
  t.kaydirma = o.kaydirma;  // the same view: exactly alan
  const Kutu a = onbellek_ekran_dikdortgeni(t, o);
  EXPECT_EQ((std::vector<float>{a.x0, a.y0, a.x1, a.y1}), (std::vector<float>{5, 7, 105, 57}));
}
