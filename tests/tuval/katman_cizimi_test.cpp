// The layers painted with the real renderer into pixmaps and handed to a recording texture side:
// which items are rasterised, which texture is made or refilled, and what the pictures hold.
#include "tuval/katman_cizimi.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "doku_kaydi.h"
#include "tuval/hareket.h"
#include "tuval_test_ortak.h"

namespace {

constexpr float ORAN = 2;  // physical pixels per point throughout, unless a row says otherwise

// Three strokes across a 200 x 100 point canvas, each probed at its middle.
const std::map<std::string, Konum> ORTALAR = {
    {"00000000", {160, 20}}, {"00000001", {40, 20}}, {"00000002", {40, 50}},
    {"00000003", {40, 80}},  {"00000004", {120, 50}}};

Oge cizgi(const std::string& kimlik) {
  const Konum m = ORTALAR.at(kimlik);
  return kalem(kimlik, {m.x - 20, m.y, 1, m.x + 20, m.y, 1}, 6);
}

struct Boyama {
  Senaryo s;
  DokuKaydi doku;
  SayanCizici sayan;
  KatmanAraclari araclar{doku, sayan.cizici()};

  Boyama() {
    s.alan = {0, 0, 200, 100};
    s.t.alan = s.alan;
  }
  OnbellekKarari onbellek(float oran = ORAN) {
    return onbellek_katmanini_ciz(s.t, s.b, oran, s.saat, araclar);
  }
  bool canli(float oran = ORAN) { return canli_katmani_ciz(s.t, s.b, oran, araclar); }
  void sifirla() {
    doku.yuklemeler.clear();
    sayan.cizilenler->clear();
  }
};

// The ids whose stroke shows in a picture of the cache's view (alpha of the middle pixel).
std::set<std::string> gorunenler(const PikselHaritasi& h, const TuvalOnbellegi& o) {
  std::set<std::string> sonuc;
  const double z = double(o.yakinlik) * o.piksel_orani;
  for (const auto& [kimlik, m] : ORTALAR) {
    const double x = m.x * z + o.kaydirma.x * o.piksel_orani;
    const double y = m.y * z + o.kaydirma.y * o.piksel_orani;
    if (x < 0 || y < 0) continue;
    if (alfa(h, uint32_t(x), uint32_t(y)) > 200) sonuc.insert(kimlik);
  }
  return sonuc;
}

Boyama uc_cizgili() {
  Boyama y;
  for (const char* k : {"00000001", "00000002", "00000003"}) y.s.ekle(cizgi(k));
  y.onbellek();
  y.sifirla();
  return y;
}

enum class Yukleme { YOK, YENI, DEGISTIR };

}  // namespace

// One row per rule, from a cache of three strokes rendered at ratio 2: the decision carried out,
// the items rasterised, the upload, and the strokes the cache's picture then shows. The texture
// always holds the cache's pixmap, and the next frame keeps it unless the row says otherwise.
TEST(KatmanCizimi, KararTablosu) {
  using K = OnbellekKarari;
  const std::set<std::string> uc = {"00000001", "00000002", "00000003"};
  const std::vector<std::string> hepsi(uc.begin(), uc.end());
  struct Satir {
    const char* ad;
    std::function<void(Boyama&)> hazirla;
    K karar;
    std::vector<std::string> cizilen;
    Yukleme yukleme;
    std::set<std::string> gorunen;
    float oran = ORAN;
    bool sonra_aynen = true;
  };
  const Satir tablo[] = {
      {"no cache", [](Boyama& y) { y.s.t.onbellek.reset(); }, K::TAM, hepsi, Yukleme::YENI, uc},
      {"zoom while the view moves",
       [](Boyama& y) { y.s.t.son_gorunum_degisimi = y.s.saat - 10, y.s.t.yakinlik = 0.5f; },
       K::AYNEN, {}, Yukleme::YOK, uc},
      {"zoom, settled", [](Boyama& y) { y.s.t.yakinlik = 0.5f; }, K::TAM, hepsi,
       Yukleme::DEGISTIR, uc},
      {"pan, settled", [](Boyama& y) { y.s.t.kaydirma = {30, 10}; }, K::TAM, hepsi,
       Yukleme::DEGISTIR, uc},
      {"pixel ratio", [](Boyama&) {}, K::TAM, hepsi, Yukleme::DEGISTIR, uc, 1},
      {"an eraser hit",
       [](Boyama& y) { y.s.t.silinenler.emplace("00000002", y.s.b.ogeler.at("00000002")); },
       K::TAM, {"00000001", "00000003"}, Yukleme::DEGISTIR, {"00000001", "00000003"}},
      {"a peer's new version", [](Boyama& y) { y.s.degistir("00000002").surum = 7; }, K::TAM,
       hepsi, Yukleme::DEGISTIR, uc},
      {"a peer's tombstone",
       [](Boyama& y) {
         Oge& o = y.s.degistir("00000002");
         o.silindi = true, o.surum = 2;
       },
       K::TAM, {"00000001", "00000003"}, Yukleme::DEGISTIR, {"00000001", "00000003"}},
      {"nothing changed", [](Boyama&) {}, K::AYNEN, {}, Yukleme::YOK, uc},
      {"a new item on top", [](Boyama& y) { y.s.ekle(cizgi("00000004")); }, K::ARTIMLI,
       {"00000004"}, Yukleme::DEGISTIR, {"00000001", "00000002", "00000003", "00000004"}},
      {"a peer's item below the last drawn one",
       [](Boyama& y) { y.s.ekle(cizgi("00000000")); }, K::TAM,
       {"00000000", "00000001", "00000002", "00000003"}, Yukleme::DEGISTIR,
       {"00000000", "00000001", "00000002", "00000003"}},
      {"a full render beyond the GL texture size keeps the cache",
       [](Boyama& y) { y.doku.en_buyuk = 399, y.s.t.kaydirma = {10, 0}; }, K::AYNEN, {},
       Yukleme::YOK, uc, ORAN, false},
      {"a refused upload keeps the cache",
       [](Boyama& y) { y.doku.reddet = true, y.s.t.kaydirma = {10, 0}; }, K::AYNEN, hepsi,
       Yukleme::YOK, uc, ORAN, false},
  };
  for (const Satir& r : tablo) {
    Boyama y = uc_cizgili();
    const uint64_t tutamac = y.s.t.onbellek->doku->tutamac;
    r.hazirla(y);
    EXPECT_EQ(y.onbellek(r.oran), r.karar) << r.ad;
    EXPECT_EQ(*y.sayan.cizilenler, r.cizilen) << r.ad;
    ASSERT_TRUE(y.s.t.onbellek && y.s.t.onbellek->doku) << r.ad;
    const TuvalOnbellegi& o = *y.s.t.onbellek;
    EXPECT_EQ(gorunenler(o.piksel_haritasi, o), r.gorunen) << r.ad;
    EXPECT_EQ(o.piksel_haritasi.genislik, uint32_t(200 * o.piksel_orani)) << r.ad;
    switch (r.yukleme) {
      case Yukleme::YOK: EXPECT_TRUE(y.doku.yuklemeler.empty()) << r.ad; break;
      case Yukleme::YENI:
      case Yukleme::DEGISTIR:
        ASSERT_EQ(y.doku.yuklemeler.size(), 1u) << r.ad;
        EXPECT_EQ(y.doku.yuklemeler[0].ad, "tuval-onbellek") << r.ad;
        EXPECT_EQ(y.doku.yuklemeler[0].yeni, r.yukleme == Yukleme::YENI) << r.ad;
        EXPECT_EQ(y.doku.yuklemeler[0].tutamac, o.doku->tutamac) << r.ad;
        EXPECT_EQ(y.doku.yuklemeler[0].resim.pikseller, o.piksel_haritasi.pikseller) << r.ad;
        if (r.yukleme == Yukleme::DEGISTIR) {
          EXPECT_EQ(o.doku->tutamac, tutamac) << r.ad;
        }
        break;
    }
    if (r.sonra_aynen) {
      y.sifirla();
      EXPECT_EQ(y.onbellek(r.oran), K::AYNEN) << r.ad << " (next frame)";
      EXPECT_TRUE(y.sayan.cizilenler->empty() && y.doku.yuklemeler.empty()) << r.ad;
    }
  }
}

// The dark theme changes the ink of the cached picture, even while the view moves.
TEST(KatmanCizimi, KoyuTemaMurekkebi) {
  Boyama y = uc_cizgili();
  const auto orta = [&] { return piksel_al(y.s.t.onbellek->piksel_haritasi, 80, 40); };
  EXPECT_EQ(orta(), 0xFF1E1E1Eu);
  y.s.t.koyu = true;
  y.s.t.son_gorunum_degisimi = y.s.saat;
  EXPECT_EQ(y.onbellek(), OnbellekKarari::TAM);
  EXPECT_EQ(orta(), koyu_tema_rengi_bul(0xFF1E1E1Eu));
}

// While a stroke is drawn on a room note (so it is written into the document too), the cache is
// kept and only the live item is rasterised, into "tuval-canli", made once and then refilled;
// the release costs one incremental draw of that stroke, and the live texture stays unused.
TEST(KatmanCizimi, CanliKatmanCizgisi) {
  Boyama y = uc_cizgili();
  y.s.t.ortak = true;
  y.s.bas({100, 60});
  for (int i = 1; i <= 8; ++i) {
    y.s.git({100.0f + 10 * i, 60});
    y.sifirla();
    EXPECT_EQ(y.onbellek(), OnbellekKarari::AYNEN);
    ASSERT_TRUE(y.canli());
    ASSERT_EQ(y.sayan.cizilenler->size(), 1u);
    EXPECT_EQ(y.sayan.cizilenler->front(), *y.s.t.canli_kimlik);
    ASSERT_EQ(y.doku.yuklemeler.size(), 1u);
    const DokuYuklemesi& u = y.doku.yuklemeler[0];
    EXPECT_EQ(u.ad, "tuval-canli");
    EXPECT_EQ(u.yeni, i == 1);
    EXPECT_GT(alfa(u.resim, (100 + 10 * i) * 2 - 4, 120), 200u);  // the stroke's newest end
    EXPECT_EQ(alfa(u.resim, 80, 40), 0u);                          // no committed item here
  }
  EXPECT_EQ(y.s.b.ogeler.size(), 4u);
  y.s.birak({180, 60});
  y.sifirla();
  EXPECT_EQ(y.onbellek(), OnbellekKarari::ARTIMLI);
  EXPECT_EQ(*y.sayan.cizilenler, std::vector<std::string>{y.s.b.ogeler.rbegin()->first});
  EXPECT_FALSE(y.canli());
  ASSERT_EQ(y.doku.yuklemeler.size(), 1u);
  EXPECT_EQ(y.doku.yuklemeler[0].ad, "tuval-onbellek");
  EXPECT_GT(alfa(y.s.t.onbellek->piksel_haritasi, 300, 120), 200u);
  EXPECT_TRUE(y.s.t.canli_doku);
}

// A moved selection leaves the cache at the start of the move and shows, moved, on the live
// layer alone; the release renders the cache once more with the item at its new place.
TEST(KatmanCizimi, TasinanSecimCanliKatmanda) {
  Boyama y = uc_cizgili();
  y.s.t.arac = Arac::SEC;
  y.s.bas({40, 80});
  y.s.git({140, 80});
  y.sifirla();
  EXPECT_EQ(y.onbellek(), OnbellekKarari::TAM);
  EXPECT_EQ(gorunenler(y.s.t.onbellek->piksel_haritasi, *y.s.t.onbellek),
            (std::set<std::string>{"00000001", "00000002"}));
  ASSERT_TRUE(y.canli());
  const PikselHaritasi& canli = y.doku.yuklemeler.back().resim;
  EXPECT_GT(alfa(canli, 280, 160), 200u);
  EXPECT_EQ(alfa(canli, 80, 160), 0u);
  y.s.birak({140, 80});
  y.sifirla();
  EXPECT_EQ(y.onbellek(), OnbellekKarari::TAM);
  EXPECT_GT(alfa(y.s.t.onbellek->piksel_haritasi, 280, 160), 200u);
  EXPECT_EQ(alfa(y.s.t.onbellek->piksel_haritasi, 80, 160), 0u);
  EXPECT_FALSE(y.canli());
}

// A live layer that would exceed the texture size is neither drawn nor uploaded.
TEST(KatmanCizimi, BuyukCanliKatmanCizilmez) {
  Boyama y = uc_cizgili();
  y.doku.en_buyuk = 399;
  y.s.bas({100, 60});
  y.s.git({150, 60});
  EXPECT_FALSE(y.canli());
  EXPECT_TRUE(y.sayan.cizilenler->empty());
  EXPECT_TRUE(y.doku.yuklemeler.empty());
}

// The view transform puts world points at x * yakinlik * r + kaydirma.x * r.
TEST(KatmanCizimi, GorunumDonusumu) {
  Tuval t = tuval_olustur(Zemin::DUZ, Arac::KALEM);
  t.yakinlik = 2;
  t.kaydirma = {5, -3};
  const DonusmusNokta p = donusum_uygula(katman_donusumu(t, 1.5f), 10, 10);
  EXPECT_DOUBLE_EQ(p.x, 37.5);
  EXPECT_DOUBLE_EQ(p.y, 25.5);
}

// A canvas releases its textures when it is dropped; a full render refills the same texture.
TEST(KatmanCizimi, DokularTuvalleBirakilir) {
  std::shared_ptr<int> birakilan;
  {
    Boyama y = uc_cizgili();
    birakilan = y.doku.birakilan;
    y.s.t.yakinlik = 0.5f;
    y.onbellek();
    y.s.bas({100, 60});
    y.s.git({150, 60});
    y.canli();
    EXPECT_EQ(*birakilan, 0);
  }
  EXPECT_EQ(*birakilan, 2);
}
