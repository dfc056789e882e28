#include "sahte_sunucu/yavas_hat.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

using Saat = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct YavasHatIci {
  HatAyari ayar;
  int hedef_port = 0;
  int dinleyici = -1;
  int port = 0;
  std::thread kabul;

  mutable std::mutex kilit;
  mutable std::condition_variable degisti;
  bool duruyor = false;
  std::array<uint64_t, 2> tasinan{};
  std::array<std::optional<uint64_t>, 2> sinir;
  size_t baglanti = 0;
  std::vector<int> soketler;          // every relayed socket, shut down when the relay stops
  std::vector<std::thread> pompalar;  // two per connection

  size_t hiz(HatYonu yon) const { return yon == HatYonu::Yukari ? ayar.yukari_hizi : ayar.asagi_hizi; }
  uint64_t baglanti_basina(HatYonu yon) const {
    return yon == HatYonu::Yukari ? ayar.baglanti_basina_yukari : ayar.baglanti_basina_asagi;
  }
};

namespace {

constexpr auto DILIM = 20ms;  // the pacing step: a rate's worth of 20 ms is read at most at once

void tamponlari_kucult(int fd, int boy) {
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &boy, sizeof boy);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &boy, sizeof boy);
}

sockaddr_in geri_donus(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  return a;
}

int hedefe_baglan(const YavasHatIci& ic) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  tamponlari_kucult(fd, ic.ayar.tampon);  // before connect, so the window is small from the start
  sockaddr_in a = geri_donus(ic.hedef_port);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool hepsini_yaz(int fd, const char* b, size_t n) {
  while (n > 0) {
    const ssize_t y = ::send(fd, b, n, MSG_NOSIGNAL);
    if (y <= 0) return false;
    b += y;
    n -= static_cast<size_t>(y);
  }
  return true;
}

// How much the direction may carry now (at most `kalan`, what the connection has left), waiting
// while the direction's bound holds it at zero; none once the relay stops.
std::optional<size_t> izin_bekle(YavasHatIci& ic, HatYonu yon, size_t en_cok, uint64_t kalan) {
  const size_t i = static_cast<size_t>(yon);
  std::unique_lock k(ic.kilit);
  for (;;) {
    if (ic.duruyor) return std::nullopt;
    uint64_t izin = std::min<uint64_t>(en_cok, kalan);
    if (ic.sinir[i]) izin = std::min(izin, *ic.sinir[i] - std::min(*ic.sinir[i], ic.tasinan[i]));
    if (izin > 0) return static_cast<size_t>(izin);
    ic.degisti.wait(k);
  }
}

// A connection stalled for good: held open, carrying nothing, until its sending side ends it.
void baglanti_bitene_dek_bekle(const YavasHatIci& ic, int kaynak) {
  for (;;) {
    {
      std::lock_guard k(ic.kilit);
      if (ic.duruyor) return;
    }
    pollfd p{kaynak, POLLRDHUP, 0};
    if (::poll(&p, 1, 50) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0) return;
  }
}

// Carries one direction of one connection at the direction's rate until either side ends it.
void pompala(YavasHatIci& ic, int kaynak, int hedef, HatYonu yon) {
  const size_t hiz = std::max<size_t>(ic.hiz(yon), 1);
  const size_t dilim = std::max<size_t>(hiz * DILIM.count() / 1000, 1);
  std::vector<char> tampon(dilim);
  uint64_t kalan = ic.baglanti_basina(yon) > 0 ? ic.baglanti_basina(yon) : UINT64_MAX;
  Saat::time_point sonraki = Saat::now();
  for (;;) {
    {
      std::unique_lock k(ic.kilit);
      ic.degisti.wait_until(k, sonraki, [&] { return ic.duruyor; });
    }
    if (kalan == 0) {
      baglanti_bitene_dek_bekle(ic, kaynak);
      break;
    }
    const std::optional<size_t> izin = izin_bekle(ic, yon, dilim, kalan);
    if (!izin) break;
    pollfd p{kaynak, POLLIN, 0};
    if (::poll(&p, 1, 50) == 0) continue;
    const ssize_t n = ::recv(kaynak, tampon.data(), *izin, 0);
    if (n <= 0 || !hepsini_yaz(hedef, tampon.data(), static_cast<size_t>(n))) break;
    kalan -= static_cast<uint64_t>(n);
    sonraki = std::max(sonraki, Saat::now()) +
              std::chrono::duration_cast<Saat::duration>(std::chrono::duration<double>(
                  static_cast<double>(n) / static_cast<double>(hiz)));
    std::lock_guard k(ic.kilit);
    ic.tasinan[static_cast<size_t>(yon)] += static_cast<uint64_t>(n);
    ic.degisti.notify_all();
  }
  // The end of one direction is passed on; the other goes on until its own end.
  ::shutdown(hedef, SHUT_WR);
  ::shutdown(kaynak, SHUT_RD);
}

void kabul_et(YavasHatIci& ic) {
  for (;;) {
    const int istemci = ::accept(ic.dinleyici, nullptr, nullptr);
    if (istemci < 0) return;
    tamponlari_kucult(istemci, ic.ayar.tampon);
    const int sunucu = hedefe_baglan(ic);
    std::lock_guard k(ic.kilit);
    if (sunucu < 0 || ic.duruyor) {
      ::close(istemci);
      if (sunucu >= 0) ::close(sunucu);
      if (ic.duruyor) return;
      continue;
    }
    ic.soketler.insert(ic.soketler.end(), {istemci, sunucu});
    ++ic.baglanti;
    ic.pompalar.emplace_back(pompala, std::ref(ic), istemci, sunucu, HatYonu::Yukari);
    ic.pompalar.emplace_back(pompala, std::ref(ic), sunucu, istemci, HatYonu::Asagi);
    ic.degisti.notify_all();
  }
}

}  // namespace

YavasHat::YavasHat(int hedef_port, HatAyari ayar) : ic_(std::make_unique<YavasHatIci>()) {
  ic_->ayar = ayar;
  ic_->hedef_port = hedef_port;
  ic_->dinleyici = ::socket(AF_INET, SOCK_STREAM, 0);
  // Accepted sockets take the listener's buffers, so the client's first window is small too.
  tamponlari_kucult(ic_->dinleyici, ayar.tampon);
  sockaddr_in a = geri_donus(0);
  ::bind(ic_->dinleyici, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(ic_->dinleyici, 16);
  socklen_t boy = sizeof a;
  ::getsockname(ic_->dinleyici, reinterpret_cast<sockaddr*>(&a), &boy);
  ic_->port = ntohs(a.sin_port);
  ic_->kabul = std::thread(kabul_et, std::ref(*ic_));
}

YavasHat::~YavasHat() {
  {
    std::lock_guard k(ic_->kilit);
    ic_->duruyor = true;
    for (int fd : ic_->soketler) ::shutdown(fd, SHUT_RDWR);
    ic_->degisti.notify_all();
  }
  ::shutdown(ic_->dinleyici, SHUT_RDWR);
  ic_->kabul.join();
  for (std::thread& p : ic_->pompalar) p.join();
  for (int fd : ic_->soketler) ::close(fd);
  ::close(ic_->dinleyici);
}

int YavasHat::port() const { return ic_->port; }
std::string YavasHat::adres() const { return "http://127.0.0.1:" + std::to_string(ic_->port); }

void YavasHat::sinir_koy(HatYonu yon, uint64_t toplam) {
  std::lock_guard k(ic_->kilit);
  ic_->sinir[static_cast<size_t>(yon)] = toplam;
  ic_->degisti.notify_all();
}

void YavasHat::siniri_kaldir(HatYonu yon) {
  std::lock_guard k(ic_->kilit);
  ic_->sinir[static_cast<size_t>(yon)].reset();
  ic_->degisti.notify_all();
}

uint64_t YavasHat::tasinan(HatYonu yon) const {
  std::lock_guard k(ic_->kilit);
  return ic_->tasinan[static_cast<size_t>(yon)];
}

size_t YavasHat::baglanti_sayisi() const {
  std::lock_guard k(ic_->kilit);
  return ic_->baglanti;
}

bool YavasHat::bekle(const std::function<bool()>& kosul, std::chrono::milliseconds en_cok) const {
  // The condition may turn on something other than the link (what the server stored): it is
  // looked at again at least every 50 ms as well.
  const Saat::time_point son = Saat::now() + en_cok;
  for (;;) {
    if (kosul()) return true;
    std::unique_lock k(ic_->kilit);
    if (ic_->duruyor || Saat::now() >= son) break;
    ic_->degisti.wait_until(k, std::min(son, Saat::now() + 50ms));
  }
  return kosul();
}
