#include "arayuz/arayuz_baglami.h"

#include "platform/pencere.h"
#include "platform/uyandirma.h"

namespace {

struct PlatformBaglami final : ArayuzBaglami {
  void yenile() override { yenileme_iste(); }
  void yenile_sonra(std::chrono::milliseconds sure) override { yenileme_iste_sonra(sure); }
  void dikkat_iste() override { pencere_dikkat_iste(); }
};

}  // namespace

bool arayuz_baglamini_yayinla(ArayuzBaglami* baglam) {
  ArayuzBaglami* bos = nullptr;
  return ARAYUZ_BAGLAMI.compare_exchange_strong(bos, baglam, std::memory_order_acq_rel);
}

void ekrani_yenile() {
  if (ArayuzBaglami* b = ARAYUZ_BAGLAMI.load(std::memory_order_acquire)) b->yenile();
}

ArayuzBaglami& platform_arayuz_baglami() {
  static ArayuzBaglami& b = *new PlatformBaglami;
  return b;
}
