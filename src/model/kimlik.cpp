#include "model/kimlik.h"

#include <sys/random.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr char ALFABE[] = "0123456789abcdefghijklmnopqrstuvwxyz";

[[noreturn]] void rastgele_hatasi() {
  std::fputs("rastgele sayı üretilemedi\n", stderr);
  std::abort();
}

}  // namespace

int64_t simdi_ms() {
  using namespace std::chrono;
  const int64_t ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return ms > 0 ? ms : 0;
}

std::vector<uint8_t> rastgele_bayt_uret(size_t n) {
  std::vector<uint8_t> bayt(n);
  size_t alinan = 0;
  while (alinan < n) {
    const ssize_t r = getrandom(bayt.data() + alinan, n - alinan, 0);
    if (r < 0) {
      if (errno == EINTR) continue;
      rastgele_hatasi();
    }
    alinan += static_cast<size_t>(r);
  }
  return bayt;
}

std::string rastgele_metin_uret(size_t n, const RastgeleKaynak& kaynak) {
  std::string metin;
  metin.reserve(n);
  while (metin.size() < n) {
    for (uint8_t b : kaynak(2 * n)) {
      if (metin.size() == n) break;
      if (b >= 252) continue;  // 252 = 7 * 36: the rest spread evenly over the alphabet
      metin.push_back(ALFABE[b % 36]);
    }
  }
  return metin;
}

std::string zaman_parcasi_yaz(int64_t ms) {
  uint64_t t = ms > 0 ? static_cast<uint64_t>(ms) : 0;
  std::string ters;
  do {
    ters.push_back(ALFABE[t % 36]);
    t /= 36;
  } while (t > 0);
  while (ters.size() < 9) ters.push_back('0');
  return std::string(ters.rbegin(), ters.rend());
}

std::string kimlik_uret() { return zaman_parcasi_yaz(simdi_ms()) + rastgele_metin_uret(7); }
