// The layers send only the pixels that changed: the live layer clears where its last frame drew
// and names that region and this frame's, the cached layer names the region of its new items. A
// texture side that copies only the named region must end up holding exactly the pixmap, and the
// live pixmap must be what drawing its items afresh gives.
#include <gtest/gtest.h>

#include <map>

#include "doku_kaydi.h"
#include "tuval/gl_dokusu.h"
#include "tuval/katman_cizimi.h"
#include "tuval_test_ortak.h"

namespace {

constexpr float ORAN = 2;

// A texture side that keeps each texture's pixels and applies a region update to that region
// alone, as a GPU texture would.
struct AynaDoku final : DokuAktarimi {
  std::map<uint64_t, PikselHaritasi> icerik;
  std::vector<PikselBolgesi> bolgeler;  // of every region update, in order
  uint64_t sonraki = 1;

  uint32_t en_buyuk_boyut() override { return 16384; }
  std::shared_ptr<KatmanDokusu> olustur(std::string_view, const PikselHaritasi& h) override {
    icerik[sonraki] = h;
    return std::make_shared<KatmanDokusu>(KatmanDokusu{sonraki++, h.genislik, h.yukseklik});
  }
  bool degistir(KatmanDokusu& d, const PikselHaritasi& h) override {
    icerik[d.tutamac] = h;
    d.genislik = h.genislik;
    d.yukseklik = h.yukseklik;
    return true;
  }
  bool bolge_degistir(KatmanDokusu& d, const PikselHaritasi& h, PikselBolgesi b) override {
    PikselHaritasi& hedef = icerik.at(d.tutamac);
    EXPECT_EQ(hedef.genislik, h.genislik);
    EXPECT_EQ(hedef.yukseklik, h.yukseklik);
    bolgeler.push_back(b);
    for (uint32_t y = b.y0; y < b.y1; ++y) {
      for (uint32_t x = b.x0; x < b.x1; ++x) {
        hedef.pikseller[size_t(y) * h.genislik + x] = h.pikseller[size_t(y) * h.genislik + x];
      }
    }
    return true;
  }
};

struct Sahne {
  Senaryo s;
  AynaDoku doku;
  KatmanAraclari araclar{doku};

  // Paints both layers and checks what the textures and the live pixmap then hold.
  void boya(const char* ne) {
    onbellek_katmanini_ciz(s.t, s.b, ORAN, s.saat, araclar);
    const TuvalOnbellegi& o = *s.t.onbellek;
    EXPECT_EQ(doku.icerik.at(o.doku->tutamac).pikseller, o.piksel_haritasi.pikseller) << ne;
    if (!canli_katmani_ciz(s.t, s.b, ORAN, araclar)) return;
    EXPECT_EQ(doku.icerik.at(s.t.canli_doku->tutamac).pikseller, s.t.canli_haritasi.pikseller)
        << ne;
    EXPECT_EQ(s.t.canli_haritasi.pikseller, bastan_canli().pikseller) << ne;
  }

  // The live layer drawn from nothing.
  PikselHaritasi bastan_canli() const {
    const KatmanBoyutu k = katman_boyutu_hesapla(s.t.alan, ORAN);
    PikselHaritasi h = *piksel_haritasi_olustur(k.genislik, k.yukseklik);
    CiziciBaglami baglam;
    for (const Oge& o : canli_katman_ogeleri_al(s.t, s.b)) {
      oge_ciz(baglam, h, o, katman_donusumu(s.t, ORAN));
    }
    return h;
  }
};

}  // namespace

// A selection moved across the canvas, then a stroke drawn, then a new item on top: every frame
// the textures hold their pixmaps, and the live pixmap holds nothing where the moved items were.
TEST(CanliBolgesi, DokuPiksellerleAyni) {
  Sahne y;
  y.s.ekle(kalem("00000001", {100, 100, 1, 160, 120, 0.4f}, 8));
  y.s.ekle(yazi("00000002", 300, 300, "Ağ"));
  y.s.ekle(sekil("00000003", OgeTuru::Elips, 600, 500, 700, 560, 4));
  y.boya("first frame");
  y.s.t.arac = Arac::SEC;
  y.s.surukle({{50, 50}, {800, 700}});  // marquee over all three
  y.boya("selected");
  y.s.bas({130, 110});
  for (const Konum k : {Konum{180, 150}, Konum{400, 200}, Konum{420, 650}, Konum{900, 700}}) {
    y.s.git(k);
    y.boya("moving");
  }
  y.s.birak({900, 700});
  y.boya("moved");
  y.s.t.arac = Arac::KALEM;
  y.s.bas({200, 400});
  for (int i = 1; i <= 10; ++i) {
    y.s.git({200.0f + 30 * i, 400.0f + 10 * (i % 3)});
    y.boya("stroke");
  }
  y.s.birak({500, 400});
  y.boya("committed");
  // Every live frame after the one that made the live texture, and the committed stroke.
  EXPECT_EQ(y.doku.bolgeler.size(), 3u + 10u + 1u);
  // The last region update was the committed stroke's, well inside the 2000 x 1600 layer.
  const PikselBolgesi son = y.doku.bolgeler.back();
  EXPECT_FALSE(son.bos());
  EXPECT_LT((son.x1 - son.x0) * (son.y1 - son.y0), 2000u * 1600u / 10);
}

// A canvas that changes size while a stroke is drawn gets a new live pixmap, sent whole.
TEST(CanliBolgesi, BoyutDegisince) {
  Sahne y;
  y.s.bas({100, 100});
  y.s.git({200, 120});
  y.boya("drawing");
  y.s.alan = {0, 0, 600, 500};
  y.s.git({250, 150});
  y.boya("smaller canvas");
  EXPECT_EQ(y.doku.icerik.at(y.s.t.canli_doku->tutamac).genislik, 1200u);
}

// Only the region's bytes are converted for the texture; the rest of the buffer stays.
TEST(CanliBolgesi, BolgeDonusumu) {
  PikselHaritasi h = *piksel_haritasi_olustur(4, 3);
  for (size_t i = 0; i < h.pikseller.size(); ++i) h.pikseller[i] = 0x80102030u + uint32_t(i);
  std::vector<uint8_t> tum;
  rgba_baytlarina_cevir(h, tum);
  EXPECT_EQ(std::vector<uint8_t>(tum.begin(), tum.begin() + 4),
            (std::vector<uint8_t>{0x10, 0x20, 0x30, 0x80}));
  std::vector<uint8_t> bolge(tum.size(), 0xEE);
  rgba_bolgesini_cevir(h, {1, 1, 3, 9}, bolge);  // rows beyond the pixmap are ignored
  for (uint32_t y = 0; y < 3; ++y) {
    for (uint32_t x = 0; x < 4; ++x) {
      const size_t i = (size_t(y) * 4 + x) * 4;
      const bool icinde = x >= 1 && x < 3 && y >= 1;
      for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(bolge[i + k], icinde ? tum[i + k] : 0xEE) << x << "," << y;
      }
    }
  }
}
