// The full render of the cached layer spread over frames (a frame budget of 0 walks one item per
// frame): while it goes on the old picture stays as it was, and the picture it ends in, with its
// record, is the one a render in one go gives for the document and view as they then are, also
// when the document or the view changed on the way.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "doku_kaydi.h"
#include "tuval/katman_cizimi.h"
#include "tuval_test_ortak.h"

namespace {

constexpr int KAREDE_EN_COK = 200;  // frames before a test gives up waiting for a still picture

std::string kimlik_yap(int i) {
  char k[16];
  std::snprintf(k, sizeof k, "%08d", i);
  return k;
}

// Half-transparent strokes of several colours crossing each other, so the order in which they are
// drawn shows in the pixels; item 5 is deleted and item 9 lies outside the view.
Oge capraz(int i) {
  const float x = 20 + 14 * float(i), y = 10 + 7 * float(i % 4);
  const uint32_t renkler[] = {0x80D03030, 0x8030A040, 0x803050E0, 0xC0E0A000};
  Oge o = oge_olustur(kimlik_yap(i), OgeTuru::Kalem, renkler[i % 4], 9,
                      nokta_listesi_olustur({x, y, 1, x + 40, y + 60, 1, x + 70, y + 20, 1}), "");
  if (i == 5) o.silindi = true;
  if (i == 9) o = oge_olustur(kimlik_yap(i), OgeTuru::Kalem, renkler[1], 9,
                              nokta_listesi_olustur({900, 900, 1, 950, 950, 1}), "");
  return o;
}

constexpr int OGE_SAYISI = 12;

struct Parcali {
  Senaryo s;
  DokuKaydi doku;
  SayanCizici sayan;
  KatmanAraclari araclar{doku, sayan.cizici(), 0};
  float oran = 2;

  Parcali() {
    s.alan = {0, 0, 200, 100};
    s.t.alan = s.alan;
    for (int i = 1; i <= OGE_SAYISI; ++i) s.ekle(capraz(i));
  }
  OnbellekKarari kare() {
    const OnbellekKarari k = onbellek_katmanini_ciz(s.t, s.b, oran, s.saat, araclar);
    s.saat += s.adim;
    return k;
  }
  // Frames until the picture is still: no render under way and a frame that keeps it.
  int durulana_dek() {
    for (int n = 1; n <= KAREDE_EN_COK; ++n) {
      if (kare() == OnbellekKarari::AYNEN && !s.t.hazirlanan) return n;
    }
    ADD_FAILURE() << "the picture never settled";
    return KAREDE_EN_COK;
  }
};

// The cache a render in one go gives for this canvas and document, on a fresh renderer context,
// with the ids it drew in order.
std::pair<TuvalOnbellegi, std::vector<std::string>> tek_seferde(const Tuval& t, const Belge& b,
                                                                 float oran) {
  Tuval kopya = t;
  kopya.onbellek.reset();
  kopya.hazirlanan.reset();
  kopya.cizici = {};
  DokuKaydi doku;
  SayanCizici sayan;
  KatmanAraclari araclar{doku, sayan.cizici()};
  EXPECT_EQ(onbellek_katmanini_ciz(kopya, b, oran, 0, araclar), OnbellekKarari::TAM);
  return {std::move(*kopya.onbellek), *sayan.cizilenler};
}

void ayni_onbellek(const TuvalOnbellegi& o, const TuvalOnbellegi& beklenen, const std::string& ad) {
  EXPECT_EQ(o.piksel_haritasi.pikseller, beklenen.piksel_haritasi.pikseller) << ad;
  EXPECT_EQ(o.cizilenler, beklenen.cizilenler) << ad;
  EXPECT_EQ(o.son_cizilen, beklenen.son_cizilen) << ad;
  EXPECT_EQ(o.canli_kimlikler, beklenen.canli_kimlikler) << ad;
  EXPECT_EQ(o.eksikler, beklenen.eksikler) << ad;
  EXPECT_EQ(o.damga.has_value(), beklenen.damga.has_value()) << ad;
  EXPECT_EQ(o.yakinlik, beklenen.yakinlik) << ad;
  EXPECT_EQ(o.kaydirma, beklenen.kaydirma) << ad;
  EXPECT_EQ(o.koyu, beklenen.koyu) << ad;
}

}  // namespace

// One row per reason for a full render. Each frame walks one item; until the last, the frame
// keeps the old picture (or none) untouched and uploads nothing; the last one uploads the whole
// new picture once, into the old texture when there was one. The result is the render in one
// go: the same pixels, record and items drawn in the same order.
TEST(HazirlananOnbellek, TekSeferdekiyleAyniBiter) {
  struct Satir {
    const char* ad;
    bool eski_resim;  // a picture of the items at zoom 1 exists before
    std::function<void(Parcali&)> hazirla;
  };
  const Satir tablo[] = {
      {"first picture", false, [](Parcali&) {}},
      {"first picture at ratio 1", false, [](Parcali& p) { p.oran = 1; }},
      {"dark theme", false, [](Parcali& p) { p.s.t.koyu = true; }},
      {"zoomed and panned, items cut by the edge", true,
       [](Parcali& p) {
         p.s.t.yakinlik = 1.7f;
         p.s.t.kaydirma = {-60, -15};
       }},
      {"an eraser hit", true,
       [](Parcali& p) { p.s.t.silinenler.emplace("00000003", p.s.b.ogeler.at("00000003")); }},
      {"a stroke drawn meanwhile", true,
       [](Parcali& p) {
         p.s.t.canli_kimlik = "00000007";  // on the live list, so left off the picture
         p.s.t.yakinlik = 0.9f;
       }},
  };
  for (const Satir& r : tablo) {
    Parcali p;
    std::optional<TuvalOnbellegi> eski;
    if (r.eski_resim) {
      p.s.t.onbellek = tek_seferde(p.s.t, p.s.b, p.oran).first;
      p.s.t.onbellek->doku = p.doku.olustur(ONBELLEK_DOKUSU, p.s.t.onbellek->piksel_haritasi);
      eski = p.s.t.onbellek;
      p.doku.yuklemeler.clear();
    }
    r.hazirla(p);
    const auto [beklenen, beklenen_sira] = tek_seferde(p.s.t, p.s.b, p.oran);
    for (int i = 1; i < OGE_SAYISI; ++i) {
      ASSERT_EQ(p.kare(), OnbellekKarari::AYNEN) << r.ad << " frame " << i;
      ASSERT_TRUE(p.s.t.hazirlanan) << r.ad;
      EXPECT_TRUE(p.doku.yuklemeler.empty()) << r.ad;
      ASSERT_EQ(p.s.t.onbellek.has_value(), r.eski_resim) << r.ad;
      if (eski) {
        EXPECT_EQ(p.s.t.onbellek->yakinlik, eski->yakinlik) << r.ad;
        EXPECT_EQ(p.s.t.onbellek->piksel_haritasi.pikseller, eski->piksel_haritasi.pikseller);
      }
    }
    ASSERT_EQ(p.kare(), OnbellekKarari::TAM) << r.ad;
    EXPECT_FALSE(p.s.t.hazirlanan) << r.ad;
    ASSERT_TRUE(p.s.t.onbellek && p.s.t.onbellek->doku) << r.ad;
    ayni_onbellek(*p.s.t.onbellek, beklenen, r.ad);
    EXPECT_EQ(*p.sayan.cizilenler, beklenen_sira) << r.ad;
    ASSERT_EQ(p.doku.yuklemeler.size(), 1u) << r.ad;
    EXPECT_EQ(p.doku.yuklemeler[0].yeni, !r.eski_resim) << r.ad;
    EXPECT_EQ(p.doku.yuklemeler[0].resim.pikseller, beklenen.piksel_haritasi.pikseller) << r.ad;
    if (eski) {
      EXPECT_EQ(p.s.t.onbellek->doku->tutamac, eski->doku->tutamac) << r.ad;
    }
    p.sayan.cizilenler->clear();
    EXPECT_EQ(p.kare(), OnbellekKarari::AYNEN) << r.ad << " (next frame)";
    EXPECT_TRUE(p.sayan.cizilenler->empty()) << r.ad;
  }
}

// A change in the middle of the walk, ahead of it or behind it, to the document or to what the
// picture must show: once the picture is still again it is the one a render in one go gives for
// the canvas and document as they are in the end.
TEST(HazirlananOnbellek, YoldakiDegisimKaybolmaz) {
  const auto surum = [](Parcali& p, const std::string& k) {
    Oge& o = p.s.degistir(k);
    o.renk = 0xFF00C0C0;
    ++o.surum;
  };
  const std::pair<const char*, std::function<void(Parcali&)>> tablo[] = {
      {"a new version behind the walk", [&](Parcali& p) { surum(p, "00000002"); }},
      {"a new version ahead of it", [&](Parcali& p) { surum(p, "00000011"); }},
      {"a tombstone behind the walk",
       [](Parcali& p) {
         Oge& o = p.s.degistir("00000004");
         o.silindi = true;
         ++o.surum;
       }},
      {"an item gone behind the walk",
       [](Parcali& p) {
         p.s.b.ogeler.erase("00000001");
         ++p.s.b.degisiklik_sayaci;
       }},
      {"a peer's item below the walk",
       [](Parcali& p) {
         Oge o = capraz(3);
         o.kimlik = "00000000";
         p.s.ekle(o);
         ++p.s.b.degisiklik_sayaci;
       }},
      {"an item on top", [](Parcali& p) { p.s.ekle(capraz(OGE_SAYISI + 1)); }},
      {"the view zoomed", [](Parcali& p) { p.s.t.yakinlik = 1.25f; }},
      {"an eraser hit behind the walk",
       [](Parcali& p) { p.s.t.silinenler.emplace("00000002", p.s.b.ogeler.at("00000002")); }},
      {"the theme", [](Parcali& p) { p.s.t.koyu = true; }},
  };
  for (const auto& [ad, degistir] : tablo) {
    Parcali p;
    for (int i = 0; i < OGE_SAYISI / 2; ++i) ASSERT_EQ(p.kare(), OnbellekKarari::AYNEN) << ad;
    ASSERT_TRUE(p.s.t.hazirlanan) << ad;
    degistir(p);
    p.durulana_dek();
    ASSERT_TRUE(p.s.t.onbellek) << ad;
    ayni_onbellek(*p.s.t.onbellek, tek_seferde(p.s.t, p.s.b, p.oran).first, ad);
    EXPECT_EQ(p.doku.yuklemeler.back().resim.pikseller, p.s.t.onbellek->piksel_haritasi.pikseller)
        << ad;
  }
}

// The budget is time on the given clock: here every reading moves it by one, so a budget of 3
// walks three items per frame.
TEST(HazirlananOnbellek, ButceSaateGore) {
  Parcali p;
  auto an = std::make_shared<int64_t>(0);
  p.araclar.saat_us = [an] { return ++*an; };
  p.araclar.kare_butcesi_us = 3;
  for (int i = 1; i <= OGE_SAYISI / 3 - 1; ++i) {
    ASSERT_EQ(p.kare(), OnbellekKarari::AYNEN);
    EXPECT_EQ(p.s.t.hazirlanan->son_gecilen, kimlik_yap(3 * i));
  }
  EXPECT_EQ(p.kare(), OnbellekKarari::TAM);
}

// A frame that decides anything but a full render drops the render under way: here the view
// goes back to the one of the old picture, which then stays, and nothing is uploaded.
TEST(HazirlananOnbellek, BaskaKararBirakir) {
  Parcali p;
  p.s.t.onbellek = tek_seferde(p.s.t, p.s.b, p.oran).first;
  p.s.t.onbellek->doku = p.doku.olustur(ONBELLEK_DOKUSU, p.s.t.onbellek->piksel_haritasi);
  p.doku.yuklemeler.clear();
  p.s.t.yakinlik = 2;
  ASSERT_EQ(p.kare(), OnbellekKarari::AYNEN);
  ASSERT_TRUE(p.s.t.hazirlanan);
  p.s.t.yakinlik = 1;
  EXPECT_EQ(p.kare(), OnbellekKarari::AYNEN);
  EXPECT_FALSE(p.s.t.hazirlanan);
  EXPECT_TRUE(p.doku.yuklemeler.empty());
  EXPECT_EQ(p.s.t.onbellek->yakinlik, 1);
}
