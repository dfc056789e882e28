#include "hesap/yerel_dinleyici.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr size_t SATIR_SINIRI = 8192;

std::string sistem_hatasi(int hata) { return std::strerror(hata); }

// Waits up to `sure` for `fd` to be readable, or for the cancel. 1: readable; 0: the time ran out
// or the wait was cancelled; -1: poll failed. EINTR is retried with the time that is left.
int okunur_bekle(int fd, std::chrono::milliseconds sure, const IptalIsareti* iptal) {
  auto son = std::chrono::steady_clock::now() + sure;
  while (true) {
    if (iptal && iptal->iptal_edildi_mi()) return 0;
    auto kalan = std::chrono::ceil<std::chrono::milliseconds>(son - std::chrono::steady_clock::now());
    if (kalan.count() < 0) kalan = std::chrono::milliseconds(0);
    pollfd p[2] = {{fd, POLLIN, 0}, {iptal ? iptal->fd() : -1, POLLIN, 0}};
    // Without an eventfd the cancel is still seen, at the latest after a slice of 100 ms.
    const bool dilimli = iptal && iptal->fd() < 0;
    const int bekleme = static_cast<int>(dilimli ? std::min<int64_t>(kalan.count(), 100) : kalan.count());
    int r = ::poll(p, 2, bekleme);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (iptal && iptal->iptal_edildi_mi()) return 0;
    if (p[0].revents != 0) return 1;
    if (std::chrono::steady_clock::now() >= son) return 0;
  }
}

}  // namespace

IptalIsareti::IptalIsareti() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

IptalIsareti::~IptalIsareti() {
  if (fd_ >= 0) ::close(fd_);
}

void IptalIsareti::iptal_et() {
  iptal_.store(true);
  if (fd_ >= 0) {
    const uint64_t bir = 1;
    [[maybe_unused]] ssize_t n = ::write(fd_, &bir, sizeof bir);  // stays readable: never read
  }
}

YerelBaglanti::~YerelBaglanti() {
  if (fd_ >= 0) ::close(fd_);
}

std::string YerelBaglanti::ilk_satir_oku(std::chrono::milliseconds zaman_asimi,
                                        const IptalIsareti* iptal) {
  std::string satir;
  auto son = std::chrono::steady_clock::now() + zaman_asimi;
  char tampon[512];
  while (satir.size() < SATIR_SINIRI) {
    auto kalan = std::chrono::duration_cast<std::chrono::milliseconds>(son - std::chrono::steady_clock::now());
    if (kalan.count() <= 0) break;
    if (okunur_bekle(fd_, kalan, iptal) != 1) break;
    // Peek first, so no byte after the line feed is taken from the socket.
    ssize_t n = ::recv(fd_, tampon, std::min(sizeof tampon, SATIR_SINIRI - satir.size()), MSG_PEEK);
    if (n <= 0) break;
    const char* lf = static_cast<const char*>(std::memchr(tampon, '\n', static_cast<size_t>(n)));
    size_t al = lf ? static_cast<size_t>(lf - tampon) + 1 : static_cast<size_t>(n);
    n = ::recv(fd_, tampon, al, 0);
    if (n <= 0) break;
    satir.append(tampon, static_cast<size_t>(n));
    if (lf) break;
  }
  return satir;
}

void YerelBaglanti::yaz(std::string_view veri) {
  while (!veri.empty()) {
    ssize_t n = ::send(fd_, veri.data(), veri.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    veri.remove_prefix(static_cast<size_t>(n));
  }
}

Sonuc<YerelDinleyici> YerelDinleyici::ac() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return Hata("yerel port açılamadı: " + sistem_hatasi(errno));
  sockaddr_in adres{};
  adres.sin_family = AF_INET;
  adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  adres.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&adres), sizeof adres) != 0 || ::listen(fd, 16) != 0) {
    int hata = errno;
    ::close(fd);
    return Hata("yerel port açılamadı: " + sistem_hatasi(hata));
  }
  socklen_t boy = sizeof adres;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&adres), &boy) != 0) {
    int hata = errno;
    ::close(fd);
    return Hata(sistem_hatasi(hata));
  }
  return YerelDinleyici(fd, ntohs(adres.sin_port));
}

YerelDinleyici::~YerelDinleyici() {
  if (fd_ >= 0) ::close(fd_);
}

Sonuc<std::optional<YerelBaglanti>> YerelDinleyici::kabul_et(std::chrono::milliseconds bekleme,
                                                             const IptalIsareti* iptal) {
  if (iptal && iptal->iptal_edildi_mi()) return std::optional<YerelBaglanti>();
  if (bekleme.count() > 0) {
    const int r = okunur_bekle(fd_, bekleme, iptal);
    if (r < 0) return Hata(sistem_hatasi(errno));
    if (r == 0) return std::optional<YerelBaglanti>();
  }
  int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED) {
      return std::optional<YerelBaglanti>();
    }
    return Hata(sistem_hatasi(errno));
  }
  // accept4 without SOCK_NONBLOCK gives a blocking socket whatever the listener is.
  return std::optional<YerelBaglanti>(YerelBaglanti(fd));
}
