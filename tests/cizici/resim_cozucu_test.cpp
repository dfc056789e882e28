// The picture decoder of a canvas: pictures done and not yet taken stay within its budget (the
// worker pauses and is started again when they are taken), and only an item's latest text waits.
#include "cizici/resim_cozucu.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "cizici/kodlayicilar.h"
#include "model/taban64.h"

namespace {

GorselVeri gorsel(uint32_t renk) {
  const PikselHaritasi h{2, 2, {renk, renk, renk, renk}};
  return gorsel_veri_olustur(taban64_yaz(*png_kodla(h)));
}

// Waits until no worker runs; gives the number of pictures done and not taken.
size_t durunca_biten(ResimCozucu& c) {
  for (int i = 0; i < 12000; ++i) {
    {
      std::lock_guard k(c.ortak->kilit);
      if (!c.ortak->calisiyor) return c.ortak->bitenler.size();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ADD_FAILURE() << "the worker did not end";
  return 0;
}

TEST(ResimCozucu, BitenlerButceyiAsmazAlininceSurer) {
  auto c = resim_cozucusu_olustur({}, resim_ogesi_coz, 1);  // one picture pauses the worker
  ASSERT_TRUE(resim_cozumu_iste(*c, "a", gorsel(0xFF0000FF)));
  ASSERT_TRUE(resim_cozumu_iste(*c, "b", gorsel(0xFF00FF00)));
  ASSERT_TRUE(resim_cozumu_iste(*c, "b", gorsel(0xFFFF0000)));  // only this text of b waits
  std::vector<std::string> alinan;
  std::vector<uint32_t> renkler;
  for (int tur = 0; tur < 3 && alinan.size() < 2; ++tur) {
    EXPECT_LE(durunca_biten(*c), 1u);
    for (ResimIsi& is : biten_resimleri_al(*c)) {
      alinan.push_back(is.kimlik);
      ASSERT_TRUE(is.resim);
      renkler.push_back(is.resim->pikseller.at(0));
    }
  }
  EXPECT_EQ(alinan, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(renkler, (std::vector<uint32_t>{0xFF0000FF, 0xFFFF0000}));
  EXPECT_EQ(durunca_biten(*c), 0u);
}

// The owner gone, the decoding under way is given up: the decoder sees its flag set (the real
// decoders then stop at their next check) and nothing waiting is decoded after it.
TEST(ResimCozucu, SahibiGidinceSurenCozumdenVazgecilir) {
  struct Kapi {
    std::mutex kilit;
    std::condition_variable kosul;
    int baslayan = 0;
    bool acik = false;
    bool vazgecildi = false;
  };
  auto k = std::make_shared<Kapi>();
  auto c = resim_cozucusu_olustur({}, [k](const GorselVeri&, const VazgecmeIsareti& v) {
    std::unique_lock l(k->kilit);
    ++k->baslayan;
    k->kosul.notify_all();
    k->kosul.wait(l, [&] { return k->acik; });
    k->vazgecildi = v;
    k->kosul.notify_all();
    return OrtakResim{};
  });
  ASSERT_TRUE(resim_cozumu_iste(*c, "a", gorsel(0xFF0000FF)));
  ASSERT_TRUE(resim_cozumu_iste(*c, "b", gorsel(0xFF00FF00)));
  std::unique_lock l(k->kilit);
  ASSERT_TRUE(k->kosul.wait_for(l, std::chrono::seconds(60), [&] { return k->baslayan == 1; }));
  l.unlock();
  c.reset();
  l.lock();
  k->acik = true;
  k->kosul.notify_all();
  ASSERT_TRUE(k->kosul.wait_for(l, std::chrono::seconds(60), [&] { return k->vazgecildi; }));
  EXPECT_EQ(k->baslayan, 1);
}

}  // namespace
