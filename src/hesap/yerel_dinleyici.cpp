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
#include <deque>
#include <vector>

namespace {

using Saat = std::chrono::steady_clock;

std::string sistem_hatasi(int hata) { return std::strerror(hata); }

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

YerelBaglanti& YerelBaglanti::operator=(YerelBaglanti&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(o.fd_, -1);
  }
  return *this;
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

namespace {

// A connection whose request line is being read.
struct OkunanBaglanti {
  YerelBaglanti baglanti;
  std::string satir;
  Saat::time_point son;  // its time to send the line ends here
  bool bitti = false;    // the line is whole, or the connection ended
};

// One read of what the connection has sent, taking no byte after the line feed (the peek looks
// first). True when the line is done: it ended with a line feed, reached YEREL_SATIR_SINIRI, or
// the connection ended or failed.
bool satira_ekle(int fd, std::string& satir) {
  char tampon[512];
  const size_t istenen = std::min(sizeof tampon, YEREL_SATIR_SINIRI - satir.size());
  ssize_t n = ::recv(fd, tampon, istenen, MSG_PEEK | MSG_DONTWAIT);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return false;
  if (n <= 0) return true;
  const char* lf = static_cast<const char*>(std::memchr(tampon, '\n', static_cast<size_t>(n)));
  const size_t al = lf ? static_cast<size_t>(lf - tampon) + 1 : static_cast<size_t>(n);
  n = ::recv(fd, tampon, al, MSG_DONTWAIT);
  if (n <= 0) return true;
  satir.append(tampon, static_cast<size_t>(n));
  return lf || satir.size() >= YEREL_SATIR_SINIRI;
}

// Milliseconds until `son` for poll, rounded up, never negative; in slices of 100 ms when the
// cancel has no descriptor to wake the wait.
int bekleme_ms(Saat::time_point son, const IptalIsareti* iptal) {
  const auto kalan = std::chrono::ceil<std::chrono::milliseconds>(son - Saat::now()).count();
  const int64_t ust = iptal && iptal->fd() < 0 ? 100 : 60'000;
  return static_cast<int>(std::clamp<int64_t>(kalan, 0, ust));
}

bool gecici_kabul_hatasi(int hata) {
  return hata == EAGAIN || hata == EWOULDBLOCK || hata == EINTR || hata == ECONNABORTED;
}

}  // namespace

Sonuc<bool> YerelDinleyici::istekleri_karsila(std::chrono::milliseconds sure,
                                              std::chrono::milliseconds satir_suresi,
                                              const IptalIsareti* iptal, const IstekIsleyici& isle) {
  const Saat::time_point son = Saat::now() + sure;
  std::deque<OkunanBaglanti> acik;  // in the order they came
  std::vector<pollfd> p;
  for (;;) {
    if (iptal && iptal->iptal_edildi_mi()) return false;
    const Saat::time_point simdi = Saat::now();
    for (auto it = acik.begin(); it != acik.end();) {
      if (!it->bitti && simdi < it->son) {
        ++it;
        continue;
      }
      if (isle(it->satir, it->baglanti)) return true;
      it = acik.erase(it);
    }
    if (simdi >= son) return false;
    Saat::time_point uyanis = son;
    for (const OkunanBaglanti& a : acik) uyanis = std::min(uyanis, a.son);
    p.assign({{fd_, POLLIN, 0}, {iptal ? iptal->fd() : -1, POLLIN, 0}});
    for (const OkunanBaglanti& a : acik) p.push_back({a.baglanti.fd(), POLLIN, 0});
    const int r = ::poll(p.data(), p.size(), bekleme_ms(uyanis, iptal));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return Hata(sistem_hatasi(errno));
    for (size_t i = 2; i < p.size(); ++i) {
      if (p[i].revents != 0) acik[i - 2].bitti = satira_ekle(p[i].fd, acik[i - 2].satir);
    }
    if (p[0].revents == 0) continue;
    // Every connection waiting is taken now; accept4 without SOCK_NONBLOCK gives a blocking
    // socket whatever the listener is, so the answer's write goes out whole.
    for (;;) {
      const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) {
        if (gecici_kabul_hatasi(errno)) break;
        return Hata(sistem_hatasi(errno));
      }
      if (acik.size() >= YEREL_BAGLANTI_SINIRI) acik.pop_front();
      acik.push_back({YerelBaglanti(fd), {}, Saat::now() + satir_suresi, false});
    }
  }
}
