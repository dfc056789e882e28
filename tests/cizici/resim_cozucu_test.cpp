// The picture decoder of a canvas: pictures done and not yet taken stay within its budget (the
// worker pauses and is started again when they are taken), and only an item's latest text waits.
#include "cizici/resim_cozucu.h"

#include <gtest/gtest.h>

#include <chrono>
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

}  // namespace
