#include "depo/klasor_kilidi.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <optional>
#include <vector>
#include <thread>

#include "depo/depo.h"
#include "depo/dosya.h"

namespace fs = std::filesystem;
using Saat = std::chrono::steady_clock;

struct KlasorKilidiIci {
  fs::path klasor;        // the base folder as given ("." for the current folder)
  int klasor_fd = -1;     // the base folder, open for the *at calls and /proc/self/fd paths
  int kilit_fd = -1;      // "velmor.kilit", locked
  int soket_fd = -1;      // the listening socket, once bound
  int durdur_oku = -1;    // the listener's stop pipe: a byte written to durdur_yaz ends it
  int durdur_yaz = -1;
  std::thread dinleyici;
};

namespace {

std::error_code kilit_hatasi() { return {errno, std::system_category()}; }

void kapat(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Milliseconds left until `son` for poll, never negative.
int kalan_ms(Saat::time_point son) {
  const auto kalan = std::chrono::duration_cast<std::chrono::milliseconds>(son - Saat::now());
  return static_cast<int>(std::clamp<int64_t>(kalan.count(), 0, 60'000));
}

// The address of "velmor.soket" in `klasor` (open as `klasor_fd`). A path too long for sun_path
// is reached through the open folder's /proc/self/fd entry, which the kernel resolves to the same
// folder. False when even that does not fit.
bool soket_adresi(const fs::path& klasor, int klasor_fd, sockaddr_un& adres) {
  adres = {};
  adres.sun_family = AF_UNIX;
  std::string yol = (klasor / SOKET_DOSYASI).string();
  if (yol.size() >= sizeof adres.sun_path) {
    yol = "/proc/self/fd/" + std::to_string(klasor_fd) + "/" + SOKET_DOSYASI;
  }
  if (yol.size() >= sizeof adres.sun_path) return false;
  std::memcpy(adres.sun_path, yol.c_str(), yol.size() + 1);
  return true;
}

// The peer's user id, or none when the kernel does not say.
std::optional<uid_t> karsi_kullanici(int fd) {
  ucred kimlik{};
  socklen_t boy = sizeof kimlik;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &kimlik, &boy) != 0 || boy != sizeof kimlik) {
    return std::nullopt;
  }
  return kimlik.uid;
}

// True when the byte went out: false once the sender has stopped reading (shut its reading
// side down, or closed).
bool cevap_yaz(int fd, bool kabul) {
  const char c = kabul ? '1' : '0';
  ssize_t n;
  do {
    n = ::send(fd, &c, 1, MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  return n == 1;
}

// The most connections read at once: one more closes the connection that came first.
constexpr size_t EN_COK_BAGLANTI = 64;

// A connection whose message is being read, with the end of the time it has to send it.
struct OkunanIleti {
  int fd;
  std::string metin;
  Saat::time_point son;
};

// The answer to a whole message: an empty one only asks whether the holder is there.
void iletiyi_yanitla(int fd, std::string metin, const IletiAlici& alici) {
  if (metin.empty()) {
    cevap_yaz(fd, true);
    return;
  }
  if (!alici.denetle(metin)) {
    cevap_yaz(fd, false);
    return;
  }
  // A sender that gave up (a holder stopped for a while answers late) reported the hand-over as
  // failed: the message is taken only when the answer still reaches it.
  if (cevap_yaz(fd, true)) alici.al(std::move(metin));
}

// Reads what the sender has written so far, without waiting. True when the connection is done
// with: the sender shut its side down and the message was answered, it was refused as too long,
// or the connection failed.
bool okumayi_surdur(OkunanIleti& o, const IletiAlici& alici, const DinleyiciAyarlari& ayar) {
  char tampon[1024];
  for (;;) {
    // One byte over the limit is enough to know the message is too long.
    const size_t istenen = std::min(sizeof tampon, ayar.en_cok_bayt + 1 - o.metin.size());
    const ssize_t n = ::recv(o.fd, tampon, istenen, MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno != EAGAIN && errno != EWOULDBLOCK;
    if (n == 0) {
      iletiyi_yanitla(o.fd, std::move(o.metin), alici);
      return true;
    }
    o.metin.append(tampon, static_cast<size_t>(n));
    if (o.metin.size() > ayar.en_cok_bayt) {
      cevap_yaz(o.fd, false);
      return true;
    }
  }
}

// Takes every connection waiting: one of another user is closed unanswered. False when accepting
// fails for want of descriptors or memory (the waiting peers stay queued).
bool baglantilari_kabul_et(int soket_fd, std::deque<OkunanIleti>& acik,
                           const DinleyiciAyarlari& ayar) {
  for (;;) {
    const int fd = ::accept4(soket_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return errno == EAGAIN || errno == EWOULDBLOCK;
    }
    if (karsi_kullanici(fd) != ayar.kullanici) {
      ::close(fd);
      continue;
    }
    if (acik.size() >= EN_COK_BAGLANTI) {
      ::close(acik.front().fd);
      acik.pop_front();
    }
    acik.push_back({fd, {}, Saat::now() + ayar.zaman_asimi});
  }
}

// The listener's thread: the connections are read side by side, each within its own time from
// its acceptance, so a peer that connects and sends nothing holds no other sender. A connection
// whose time ran out is dropped unanswered.
void dinle(int soket_fd, int durdur_oku, IletiAlici alici, DinleyiciAyarlari ayar) {
  std::deque<OkunanIleti> acik;  // in the order they came
  std::vector<pollfd> p;
  for (;;) {
    const Saat::time_point simdi = Saat::now();
    std::erase_if(acik, [&](const OkunanIleti& o) {
      if (simdi < o.son) return false;
      ::close(o.fd);
      return true;
    });
    p.assign({{soket_fd, POLLIN, 0}, {durdur_oku, POLLIN, 0}});
    Saat::time_point uyanis = Saat::time_point::max();
    for (const OkunanIleti& o : acik) {
      p.push_back({o.fd, POLLIN, 0});
      uyanis = std::min(uyanis, o.son);
    }
    const int r = ::poll(p.data(), p.size(), acik.empty() ? -1 : kalan_ms(uyanis));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 || p[1].revents != 0) break;
    for (size_t i = p.size(); i-- > 2;) {
      if (p[i].revents == 0 || !okumayi_surdur(acik[i - 2], alici, ayar)) continue;
      ::close(acik[i - 2].fd);
      acik.erase(acik.begin() + static_cast<ptrdiff_t>(i - 2));
    }
    if (p[0].revents != 0 && !baglantilari_kabul_et(soket_fd, acik, ayar)) {
      // Out of descriptors or memory: try again shortly instead of spinning on a socket that
      // keeps reporting it.
      pollfd d{durdur_oku, POLLIN, 0};
      if (::poll(&d, 1, 100) > 0) break;
    }
  }
  for (const OkunanIleti& o : acik) ::close(o.fd);
}

// The holder's one-byte answer, waited for until `son`. Giving up, the reading side is shut
// down first: the kernel then refuses a later answer to the holder (which takes nothing, see
// baglanti_isle), while an answer that came before it is still read here. So a message is taken
// exactly when this reports KABUL.
IletimSonucu cevap_oku(int fd, Saat::time_point son) {
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    const int r = ::poll(&p, 1, kalan_ms(son));
    if (r < 0 && errno == EINTR) continue;
    const bool vazgecildi = r <= 0;
    if (vazgecildi) (void)::shutdown(fd, SHUT_RD);
    char c = 0;
    ssize_t n;
    do {
      n = ::recv(fd, &c, 1, MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n == 1 && c == '1') return IletimSonucu::KABUL;
    if (n == 1 && c == '0') return IletimSonucu::RED;
    const bool bekle = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    if (vazgecildi || !bekle) return IletimSonucu::ULASILAMADI;
  }
}

}  // namespace

KlasorKilidi::KlasorKilidi(std::unique_ptr<KlasorKilidiIci> ic) : ic_(std::move(ic)) {}

KlasorKilidi::~KlasorKilidi() {
  KlasorKilidiIci& k = *ic_;
  if (k.dinleyici.joinable()) {
    const char c = 0;
    while (::write(k.durdur_yaz, &c, 1) < 0 && errno == EINTR) {
    }
    k.dinleyici.join();
  }
  if (k.soket_fd >= 0) {
    kapat(k.soket_fd);
    ::unlinkat(k.klasor_fd, SOKET_DOSYASI, 0);
  }
  kapat(k.durdur_oku);
  kapat(k.durdur_yaz);
  // Removed while still locked: a start that opened the old file before this sees it gone
  // after locking it, and tries again with a new one (klasor_kilidi_al).
  ::unlinkat(k.klasor_fd, KILIT_DOSYASI, 0);
  kapat(k.kilit_fd);
  kapat(k.klasor_fd);
}

KilitSonucu klasor_kilidi_al(const fs::path& taban) {
  KilitSonucu sonuc;
  auto ic = std::make_unique<KlasorKilidiIci>();
  ic->klasor = taban.empty() ? fs::path(".") : taban;
  if (auto e = klasor_olustur(ic->klasor)) {
    sonuc.hata = e;
    return sonuc;
  }
  ic->klasor_fd = ::open(ic->klasor.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (ic->klasor_fd < 0) {
    sonuc.hata = kilit_hatasi();
    return sonuc;
  }
  // The holder removes the file when it ends; a file opened just before that is locked in vain,
  // so the lock counts only on the file that still has the name.
  for (int deneme = 0; deneme < 16; ++deneme) {
    int fd = ::openat(ic->klasor_fd, KILIT_DOSYASI, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                      0600);
    if (fd < 0) {
      sonuc.hata = kilit_hatasi();
      kapat(ic->klasor_fd);
      return sonuc;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int hata = errno;
      kapat(fd);
      if (hata == EINTR) continue;
      kapat(ic->klasor_fd);
      if (hata == EWOULDBLOCK) {
        sonuc.durum = KilitDurumu::BASKASINDA;
      } else {
        sonuc.hata = {hata, std::system_category()};
      }
      return sonuc;
    }
    struct stat acik {}, adli {};
    if (::fstat(fd, &acik) == 0 &&
        ::fstatat(ic->klasor_fd, KILIT_DOSYASI, &adli, AT_SYMLINK_NOFOLLOW) == 0 &&
        acik.st_dev == adli.st_dev && acik.st_ino == adli.st_ino) {
      ic->kilit_fd = fd;
      artik_gecici_dosyalari_sil(ic->klasor);
      artik_gecici_dosyalari_sil(not_klasoru_yolu(ic->klasor));
      sonuc.durum = KilitDurumu::ALINDI;
      sonuc.kilit = std::make_unique<KlasorKilidi>(std::move(ic));
      return sonuc;
    }
    kapat(fd);
  }
  kapat(ic->klasor_fd);
  sonuc.hata = std::make_error_code(std::errc::resource_unavailable_try_again);
  return sonuc;
}

std::error_code dinleyici_baslat(KlasorKilidi& kilit, IletiAlici alici, DinleyiciAyarlari ayar) {
  KlasorKilidiIci& k = kilit.ic();
  if (k.soket_fd >= 0) return std::make_error_code(std::errc::already_connected);
  sockaddr_un adres;
  if (!soket_adresi(k.klasor, k.klasor_fd, adres)) {
    return std::make_error_code(std::errc::filename_too_long);
  }
  // Non-blocking: the listener takes every waiting connection until none is left.
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return kilit_hatasi();
  // Only a holder binds, and this process holds the lock: a socket file there is a dead
  // holder's.
  ::unlinkat(k.klasor_fd, SOKET_DOSYASI, 0);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&adres), sizeof adres) != 0) {
    const auto e = kilit_hatasi();
    ::close(fd);
    return e;
  }
  k.soket_fd = fd;  // bound: the destructor removes the file from here on
  int boru[2];
  if (::fchmodat(k.klasor_fd, SOKET_DOSYASI, 0600, 0) != 0 || ::listen(fd, 8) != 0 ||
      ::pipe2(boru, O_CLOEXEC) != 0) {
    const auto e = kilit_hatasi();
    kapat(k.soket_fd);
    ::unlinkat(k.klasor_fd, SOKET_DOSYASI, 0);
    return e;
  }
  k.durdur_oku = boru[0];
  k.durdur_yaz = boru[1];
  k.dinleyici = std::thread(dinle, k.soket_fd, k.durdur_oku, std::move(alici), ayar);
  return {};
}

IletimSonucu ileti_gonder(const fs::path& taban, std::string_view metin,
                          std::chrono::milliseconds zaman_asimi, uid_t kullanici) {
  const fs::path klasor = taban.empty() ? fs::path(".") : taban;
  const auto son = Saat::now() + zaman_asimi;
  int klasor_fd = ::open(klasor.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (klasor_fd < 0) return IletimSonucu::ULASILAMADI;
  sockaddr_un adres;
  const bool adres_var = soket_adresi(klasor, klasor_fd, adres);
  int fd = adres_var ? ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0) : -1;
  IletimSonucu sonuc = IletimSonucu::ULASILAMADI;
  // A full backlog (EAGAIN) counts as not reached: the caller tries again.
  if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&adres), sizeof adres) == 0 &&
      karsi_kullanici(fd) == kullanici) {
    // A holder that refuses a message too long answers before reading all of it and closes:
    // the writing then fails, and the answer is still there to read.
    bool yazildi = true;
    while (!metin.empty()) {
      const ssize_t n = ::send(fd, metin.data(), metin.size(), MSG_NOSIGNAL);
      if (n > 0) {
        metin.remove_prefix(static_cast<size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      pollfd p{fd, POLLOUT, 0};
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && ::poll(&p, 1, kalan_ms(son)) > 0) {
        continue;
      }
      yazildi = false;
      break;
    }
    if (yazildi) (void)::shutdown(fd, SHUT_WR);
    sonuc = cevap_oku(fd, son);
  }
  kapat(fd);
  kapat(klasor_fd);
  return sonuc;
}
