#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "cizici/oge_ciz.h"

namespace {

TEST(KoyuTemaRengi, AcikligiTersCevrilir) {
  const struct {
    uint32_t renk, koyu;
  } tablo[] = {
      {0xFF000000, 0xFFFFFFFF}, {0xFF333333, 0xFFCCCCCC}, {0xFF800000, 0xFFFF7F7F},
      {0xFF2E7D32, 0xFF82D186}, {0xFF7F7F7F, 0xFF808080},
      {0xFF808080, 0xFF808080},  // lightness 0.5 and above stays
      {0xFF0000FF, 0xFF0000FF}, {0xFFFFFFFF, 0xFFFFFFFF},
      {0x80102030, 0x80CFDFEF},  // alpha kept
      {0x001E1E1E, 0x00E1E1E1},
  };
  for (const auto& s : tablo) EXPECT_EQ(koyu_tema_rengi_bul(s.renk), s.koyu) << std::hex << s.renk;
}

TEST(KoyuTemaRengi, IsParcaciklarindanAyniSonuc) {
  std::vector<std::thread> isler;
  std::vector<uint32_t> sonuclar(8);
  for (size_t i = 0; i < sonuclar.size(); ++i)
    isler.emplace_back([&, i] {
      for (uint32_t c = 0; c < 2000; ++c) koyu_tema_rengi_bul(0xFF000000 | c * 37);
      sonuclar[i] = koyu_tema_rengi_bul(0xFF2E7D32);
    });
  for (auto& t : isler) t.join();
  for (uint32_t s : sonuclar) EXPECT_EQ(s, 0xFF82D186u);
}

}  // namespace
