#include "hesap/yerel_dinleyici.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr size_t SATIR_SINIRI = 8192;

std::string sistem_hatasi(int hata) { return std::strerror(hata); }

}  // namespace

YerelBaglanti::~YerelBaglanti() {
  if (fd_ >= 0) ::close(fd_);
}

std::string YerelBaglanti::ilk_satir_oku(std::chrono::milliseconds zaman_asimi) {
  std::string satir;
  auto son = std::chrono::steady_clock::now() + zaman_asimi;
  char tampon[512];
  while (satir.size() < SATIR_SINIRI) {
    auto kalan = std::chrono::duration_cast<std::chrono::milliseconds>(son - std::chrono::steady_clock::now());
    if (kalan.count() <= 0) break;
    pollfd p{fd_, POLLIN, 0};
    int r = ::poll(&p, 1, static_cast<int>(kalan.count()));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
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

Sonuc<std::optional<YerelBaglanti>> YerelDinleyici::kabul_et() {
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
