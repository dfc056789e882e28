// The cached layer with items of huge finite coordinates (a damaged file or a peer can send any
// float): each is handed to the real renderer, the render finishes, and ordinary items beside
// them still show.
#include <gtest/gtest.h>

#include "cizici/kodlayicilar.h"
#include "doku_kaydi.h"
#include "model/taban64.h"
#include "tuval/katman_cizimi.h"
#include "tuval_test_ortak.h"

namespace {

// One item of every kind spanning -v .. v, ids ordered so that the ordinary stroke comes last.
std::vector<Oge> dev_ogeler(float v, float aci) {
  std::vector<Oge> o = {
      kalem("0000000001", {-v, -v, 0.5f, v, -v, 0.6f, v, v, 0.5f}, 8),
      kalem("0000000002", {-v, -v, 1, v, v, 1, -v, v, 1}, 8),
      sekil("0000000003", OgeTuru::Cizgi, -v, v, v, -v, 4),
      sekil("0000000004", OgeTuru::Ok, v, -v, -v, v, 4),
      sekil("0000000005", OgeTuru::Dikdortgen, -v, -v, v, v, 4),
      sekil("0000000006", OgeTuru::Elips, -v, -v, v, v, 4),
      yazi("0000000007", -v, -v, "büyük\nyazı"),
      sekil("0000000008", OgeTuru::Resim, -v, -v, v, v),
  };
  o[1].tur = OgeTuru::Fosfor;
  PikselHaritasi resim{2, 1, {0xFFFF0000, 0xFF0000FF}};
  o[7].gorsel = gorsel_veri_olustur(taban64_yaz(*png_kodla(resim)));
  for (size_t i = 4; i < o.size(); ++i) o[i].aci = aci;
  return o;
}

TEST(BuyukKoordinatKatmani, OnbellekCizilirSiradanOgeGorunur) {
  for (float v : {1e20f, -1e20f, 3e38f})
    for (float aci : {0.0f, 0.7f}) {
      Senaryo s;
      s.alan = {0, 0, 300, 200};
      s.t.alan = s.alan;
      s.t.yakinlik = 1.5f;
      s.t.kaydirma = {40, 30};
      for (const Oge& o : dev_ogeler(v, aci)) s.ekle(o);
      s.ekle(kalem("0000000009", {100, 20, 1, 140, 20, 1}, 6));
      DokuKaydi doku;
      SayanCizici sayan;
      KatmanAraclari araclar{doku, sayan.cizici()};
      ASSERT_EQ(onbellek_katmanini_ciz(s.t, s.b, 2, s.saat, araclar), OnbellekKarari::TAM);
      // Everything reaches the renderer but the text, whose short line starts far away.
      std::vector<std::string> beklenen = {"0000000001", "0000000002", "0000000003",
                                           "0000000004", "0000000005", "0000000006",
                                           "0000000008", "0000000009"};
      EXPECT_EQ(*sayan.cizilenler, beklenen) << v << " " << aci;
      ASSERT_TRUE(s.t.onbellek);
      // The stroke's middle, (120, 20) in the world, at zoom 1.5, pan (40, 30), ratio 2.
      EXPECT_GT(alfa(s.t.onbellek->piksel_haritasi, 440, 120), 200u) << v << " " << aci;
    }
}

}  // namespace
