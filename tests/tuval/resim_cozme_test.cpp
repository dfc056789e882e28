// Picture items on the canvas are decoded off the frame: a frame draws a picture not yet decoded
// as its box and returns while the decoder is held, and once the picture is done the cached layer
// shows it in the next frame without any input. A text that changes meanwhile never shows its old
// picture, and a canvas dropped mid-decode leaves a worker that ends on its own.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "cizici/kodlayicilar.h"
#include "cizici/resim_cozucu.h"
#include "doku_kaydi.h"
#include "model/taban64.h"
#include "tuval/katman_cizimi.h"
#include "tuval_test_ortak.h"

namespace {

using namespace std::chrono_literals;

constexpr uint32_t KUTU = 0xFFE6E9EE;  // a picture that is not (yet) decoded
constexpr uint32_t YESIL = 0xFF00FF00, MAVI = 0xFF0000FF;

// A one-colour PNG larger than a picture item is kept decoded (2400 x 1800: fitted to 1600 on
// its longer side), as an item's base64 text.
GorselVeri buyuk_gorsel(uint32_t renk) {
  PikselHaritasi h{2400, 1800, std::vector<uint32_t>(size_t{2400} * 1800, renk)};
  return gorsel_veri_olustur(taban64_yaz(*png_kodla(h)));
}

// The real decoding behind a gate the test opens; counts the decodes begun, and the pictures done
// (the decoder's repaint request).
struct KapiliCozucu {
  struct Ortak {
    std::mutex kilit;
    std::condition_variable kosul;
    bool acik = false;
    int baslayan = 0;
    std::thread::id is_parcacigi;
    std::atomic<int> biten{0};
  };
  std::shared_ptr<Ortak> o = std::make_shared<Ortak>();

  std::shared_ptr<ResimCozucu> olustur() const {
    return resim_cozucusu_olustur([o = o] { ++o->biten; },
                                  [o = o](const std::string& metin) {
                                    {
                                      std::unique_lock k(o->kilit);
                                      ++o->baslayan;
                                      o->is_parcacigi = std::this_thread::get_id();
                                      o->kosul.notify_all();
                                      o->kosul.wait(k, [&] { return o->acik; });
                                    }
                                    return resim_ogesi_coz(metin);
                                  });
  }
  void ac() const {
    std::lock_guard k(o->kilit);
    o->acik = true;
    o->kosul.notify_all();
  }
  // Waits (generously: a sanitizer build on a loaded machine) until n decodes have begun.
  bool baslamis(int n) const {
    std::unique_lock k(o->kilit);
    return o->kosul.wait_for(k, 60s, [&] { return o->baslayan >= n; });
  }
  bool bitmis(int n) const {
    for (auto son = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < son;
         std::this_thread::sleep_for(5ms))
      if (o->biten >= n) return true;
    return false;
  }
};

struct ResimliTuval {
  Senaryo s;
  DokuKaydi doku;
  KatmanAraclari araclar{doku};
  KapiliCozucu kapi;

  ResimliTuval() { s.t.cizici.cozucu = kapi.olustur(); }

  void resim_ekle(const std::string& kimlik, float x, const GorselVeri& g) {
    Oge o = sekil(kimlik, OgeTuru::Resim, x, 100, x + 300, 325);
    o.gorsel = g;
    s.ekle(o);
  }
  OnbellekKarari kare() {
    s.saat += s.adim;
    return onbellek_katmanini_ciz(s.t, s.b, 1, s.saat, araclar);
  }
  // The cached layer at the middle of the picture placed at x.
  uint32_t orta(float x) const {
    return piksel_al(s.t.onbellek->piksel_haritasi, uint32_t(x + 150), 212);
  }
};

TEST(ResimCozme, KareCozmeyiBeklemezResimGirdisizGelir) {
  ResimliTuval r;
  const GorselVeri yesil = buyuk_gorsel(YESIL);
  ASSERT_LE(yesil->size(), OGE_EN_COK_GORSEL);  // an item the note reader takes
  r.resim_ekle("resim001", 100, yesil);
  r.resim_ekle("resim002", 500, buyuk_gorsel(MAVI));
  r.s.ekle(kalem("yazi0001", {100, 500, 1, 600, 500, 1}, 6));
  // The decoder is held: the frame still returns, with the boxes and the stroke drawn.
  ASSERT_EQ(r.kare(), OnbellekKarari::TAM);
  EXPECT_EQ(r.orta(100), KUTU);
  EXPECT_EQ(r.orta(500), KUTU);
  EXPECT_GT(piksel_al(r.s.t.onbellek->piksel_haritasi, 300, 500) >> 24, 200u);
  ASSERT_TRUE(r.kapi.baslamis(1));
  EXPECT_NE(r.kapi.o->is_parcacigi, std::this_thread::get_id());
  // Frames while the decoder is held keep the picture and ask for nothing more.
  EXPECT_EQ(r.kare(), OnbellekKarari::AYNEN);
  r.kapi.ac();
  ASSERT_TRUE(r.kapi.bitmis(2));
  // The next frame, asked for by the decoder and not by any input, shows both pictures.
  EXPECT_EQ(r.kare(), OnbellekKarari::TAM);
  EXPECT_EQ(r.orta(100), YESIL);
  EXPECT_EQ(r.orta(500), MAVI);
  EXPECT_GT(piksel_al(r.s.t.onbellek->piksel_haritasi, 300, 500) >> 24, 200u);
  EXPECT_EQ(r.kare(), OnbellekKarari::AYNEN);
  const OnbellekliResim& g = r.s.t.cizici.resimler.at("resim001");
  ASSERT_TRUE(g.resim);
  EXPECT_EQ(g.resim->genislik, 1600u);  // the bound on what is kept decoded holds
}

// An item whose picture text changes (an undo, a peer's change) while its old text is being
// decoded, or after it was: its box shows until the new text is decoded, never the old picture.
TEST(ResimCozme, DegisenMetinEskiResmiGostermez) {
  const GorselVeri yesil = buyuk_gorsel(YESIL), mavi = buyuk_gorsel(MAVI);
  for (bool once_cozuldu : {false, true}) {
    SCOPED_TRACE(once_cozuldu ? "after the old one was shown" : "while the old one is decoded");
    ResimliTuval r;
    r.resim_ekle("resim001", 100, yesil);
    r.kare();
    ASSERT_TRUE(r.kapi.baslamis(1));
    if (once_cozuldu) {
      r.kapi.ac();
      ASSERT_TRUE(r.kapi.bitmis(1));
      r.kare();
      ASSERT_EQ(r.orta(100), YESIL);
    }
    Oge& o = r.s.degistir("resim001");
    o.gorsel = mavi;
    ++o.surum;
    r.kare();
    EXPECT_EQ(r.orta(100), KUTU);
    r.kapi.ac();
    ASSERT_TRUE(r.kapi.bitmis(2));  // the old text's picture too, dropped when taken
    r.kare();
    EXPECT_EQ(r.orta(100), MAVI);
  }
}

// Pictures on view that do not fit the decoded-picture budget together: a picture done that
// pushes out one the last render drew asks for no new render, so the two are not decoded in turn
// for ever; the one kept shows.
TEST(ResimCozme, ButceyeSigmayanResimlerDonguyeGirmez) {
  ResimliTuval r;
  r.s.t.cizici.resim_butcesi = size_t{10} << 20;  // one 1600 x 1200 picture fits, two do not
  r.resim_ekle("resim001", 100, buyuk_gorsel(YESIL));
  r.resim_ekle("resim002", 500, buyuk_gorsel(MAVI));
  r.kare();
  r.kapi.ac();
  ASSERT_TRUE(r.kapi.bitmis(2));
  // Both taken, the first pushed out by the second: one render, which asks for the first again.
  EXPECT_EQ(r.kare(), OnbellekKarari::TAM);
  EXPECT_EQ(r.orta(500), MAVI);
  ASSERT_TRUE(r.kapi.bitmis(3));
  // It pushes out the second, drawn by that render: no render, nothing asked for.
  EXPECT_EQ(r.kare(), OnbellekKarari::AYNEN);
  EXPECT_EQ(r.orta(500), MAVI);
  EXPECT_LE(r.s.t.cizici.resim_bayti, r.s.t.cizici.resim_butcesi);
  std::lock_guard k(r.s.t.cizici.cozucu->ortak->kilit);
  EXPECT_TRUE(r.s.t.cizici.cozucu->ortak->sira.empty());
}

// The canvas dropped (the note closed) while a picture is decoded and another waits: the worker
// drops what it decoded, asks for no repaint, and lets go of everything it shared.
TEST(ResimCozme, KapananTuvalIsciyiBirakir) {
  KapiliCozucu kapi;
  std::weak_ptr<ResimCozucuOrtagi> ortak;
  {
    ResimliTuval r;
    r.s.t.cizici.cozucu = kapi.olustur();
    ortak = r.s.t.cizici.cozucu->ortak;
    r.resim_ekle("resim001", 100, buyuk_gorsel(YESIL));
    r.resim_ekle("resim002", 500, buyuk_gorsel(MAVI));
    r.kare();
    ASSERT_TRUE(kapi.baslamis(1));
  }
  kapi.ac();
  bool birakildi = false;
  for (auto son = std::chrono::steady_clock::now() + 60s;
       !birakildi && std::chrono::steady_clock::now() < son; std::this_thread::sleep_for(5ms))
    birakildi = ortak.expired();
  EXPECT_TRUE(birakildi);
  std::lock_guard k(kapi.o->kilit);
  EXPECT_EQ(kapi.o->baslayan, 1);  // the waiting one was never decoded
  EXPECT_EQ(kapi.o->biten, 0);
}

}  // namespace
