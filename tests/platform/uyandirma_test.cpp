#include "platform/uyandirma.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <SDL.h>

using namespace std::chrono_literals;

namespace {

// SDL's event queue alone (no video): enough for the wake-up path, and runs without a display.
struct OlayKuyrugu {
  OlayKuyrugu() {
    EXPECT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    EXPECT_TRUE(uyandirma_baslat());
  }
  ~OlayKuyrugu() {
    uyandirma_bitir();
    SDL_Quit();
  }
};

// Waits for the next event of ours; YOK when none came within `sure`.
UyandirmaTuru bekle(std::chrono::milliseconds sure) {
  SDL_Event o;
  const auto son = std::chrono::steady_clock::now() + sure;
  while (std::chrono::steady_clock::now() < son) {
    if (!SDL_WaitEventTimeout(&o, 50)) continue;
    const auto tur = uyandirma_olayi_mi(o.type, o.user.code);
    if (tur != UyandirmaTuru::YOK) return tur;
  }
  return UyandirmaTuru::YOK;
}

}  // namespace

// The bound is generous on purpose: this checks that a worker's request wakes a sleeping loop
// at all, not how fast.
TEST(Uyandirma, IsciIstegiUyuyanDonguyuUyandirir) {
  OlayKuyrugu kuyruk;
  std::thread isci([] {
    std::this_thread::sleep_for(50ms);
    yenileme_iste();
  });
  EXPECT_EQ(bekle(10s), UyandirmaTuru::YENILE);
  isci.join();
}

TEST(Uyandirma, IsciGecikmeliIstekteBeklemeyiKisaltir) {
  OlayKuyrugu kuyruk;
  EXPECT_FALSE(yenileme_zamani());
  std::thread([] { yenileme_iste_sonra(200ms); }).join();
  EXPECT_EQ(bekle(10s), UyandirmaTuru::ZAMANLAMA);
  const auto an = yenileme_zamani();
  ASSERT_TRUE(an);
  // a later request does not move the deadline back
  yenileme_iste_sonra(10s);
  EXPECT_EQ(yenileme_zamani(), an);
  EXPECT_FALSE(yenileme_zamani_gecti_mi(*an - 1ms));
  EXPECT_TRUE(yenileme_zamani_gecti_mi(*an));
  EXPECT_FALSE(yenileme_zamani());
}

TEST(Uyandirma, BirikenIsteklerTekOlayOlur) {
  OlayKuyrugu kuyruk;
  for (int i = 0; i < 100; ++i) yenileme_iste();
  EXPECT_EQ(bekle(5s), UyandirmaTuru::YENILE);
  EXPECT_EQ(bekle(200ms), UyandirmaTuru::YOK);
}

TEST(Uyandirma, BittiktenSonraIstekSessizceYokSayilir) {
  {
    OlayKuyrugu kuyruk;
  }
  yenileme_iste();
  yenileme_iste_sonra(1ms);
  EXPECT_FALSE(yenileme_zamani());
}
