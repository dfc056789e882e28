#include "cizici/is_paylasimi.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr unsigned EN_COK_IS_PARCACIGI = 8;

}  // namespace

unsigned is_parcacigi_sayisi() {
  return std::clamp(std::thread::hardware_concurrency(), 1u, EN_COK_IS_PARCACIGI);
}

void parcalari_paylas(size_t adet, unsigned isci_sayisi,
                      const std::function<void(size_t, unsigned)>& is) {
  std::atomic<size_t> siradaki{0};
  const auto calis = [&](unsigned isci) {
    for (size_t p = siradaki++; p < adet; p = siradaki++) is(p, isci);
  };
  const unsigned n = unsigned(std::min<size_t>(std::max(isci_sayisi, 1u), adet));
  std::vector<std::thread> isler;
  for (unsigned i = 1; i < n; ++i) {
    try {
      isler.emplace_back(calis, i);
    } catch (const std::system_error&) {
      break;
    }
  }
  calis(0);
  for (std::thread& t : isler) t.join();
}

void buyuk_sayfa_iste(void* adres, size_t bayt) {
  constexpr uintptr_t SAYFA = uintptr_t{2} << 20;
  const uintptr_t bas = (reinterpret_cast<uintptr_t>(adres) + SAYFA - 1) & ~(SAYFA - 1);
  const uintptr_t son = (reinterpret_cast<uintptr_t>(adres) + bayt) & ~(SAYFA - 1);
  if (son > bas) madvise(reinterpret_cast<void*>(bas), son - bas, MADV_HUGEPAGE);
}
