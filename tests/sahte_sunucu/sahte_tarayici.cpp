/*
 * Drives the fake sign-in visit on a thread of its own: ac starts ziyaret, which asks the /auth
 * URL without following redirects, keeps the Location, then speaks raw HTTP to the loopback port
 * that Location names. Each reply from there (first those of once_gonder, then the redirect's own
 * GET unless geri_donme) is appended under kilit_, so the test thread reads them through the
 * getters. bekle joins the thread, and ac and the destructor call it first, so one visit runs at a
 * time.
 */
#include "sahte_sunucu/sahte_tarayici.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

#include <httplib.h>

// Gives "" when no socket can be made or connect fails. Otherwise it reads until the peer closes,
// recv fails, or 15000 ms pass with nothing new to read. MSG_NOSIGNAL keeps a peer that has
// already closed from raising SIGPIPE.
std::string ham_http_istegi(int port, const std::string& istek) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return "";
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  std::string yanit;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    if (!istek.empty()) (void)::send(fd, istek.data(), istek.size(), MSG_NOSIGNAL);
    char tampon[4096];
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, 15000) > 0) {
      ssize_t n = ::recv(fd, tampon, sizeof tampon, 0);
      if (n <= 0) break;
      yanit.append(tampon, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  return yanit;
}

namespace {

// Percent-escapes every byte of the state value and leaves the rest as it is, e.g.
// "/?state=ab&x=1" becomes "/?state=%61%62&x=1"; with no '&' after it, son is npos and the value
// runs to the end.
std::string durumu_kodla(const std::string& hedef) {
  size_t bas = hedef.find("state=");
  if (bas == std::string::npos) return hedef;
  bas += 6;
  size_t son = hedef.find('&', bas);
  std::string kodlu;
  for (char c : hedef.substr(bas, son - bas)) {
    char parca[4];
    std::snprintf(parca, sizeof parca, "%%%02X", static_cast<unsigned char>(c));
    kodlu += parca;
  }
  return hedef.substr(0, bas) + kodlu + (son == std::string::npos ? "" : hedef.substr(son));
}

}  // namespace

SahteTarayici::~SahteTarayici() { bekle(); }

void SahteTarayici::bekle() {
  if (is_.joinable()) is_.join();
}

// Always answers none at once: what the visit got is read later through the getters.
std::optional<std::string> SahteTarayici::ac(const std::string& adres) {
  bekle();
  is_ = std::thread([this, adres] { ziyaret(adres); });
  return std::nullopt;
}

void SahteTarayici::ziyaret(std::string adres) {
  {
    std::lock_guard k(kilit_);
    adres_ = adres;
  }
  // "http://127.0.0.1:PORT/auth?..." -> host part and path.
  size_t yol = adres.find('/', std::string("http://").size());
  httplib::Client istemci(adres.substr(0, yol));
  istemci.set_follow_location(false);
  // Sends the /auth path exactly as the program built it, without re-encoding.
  istemci.set_url_encode(false);
  auto sonuc = istemci.Get(adres.substr(yol).c_str());
  if (!sonuc || !sonuc->has_header("Location")) return;
  std::string konum = sonuc->get_header_value("Location");
  {
    std::lock_guard k(kilit_);
    yonlendirme_ = konum;
  }
  const std::string on = "http://127.0.0.1:";
  // A Location off the loopback host, such as an error page, ends the visit once it is recorded.
  if (!konum.starts_with(on)) return;
  size_t port_sonu = konum.find_first_not_of("0123456789", on.size());
  int port = std::stoi(konum.substr(on.size(), port_sonu - on.size()));
  std::string hedef = "/" + (port_sonu == std::string::npos ? "" : konum.substr(port_sonu));
  if (durumu_yuzdele) hedef = durumu_kodla(hedef);
  for (const std::string& istek : once_gonder) {
    std::string y = ham_http_istegi(port, istek);
    std::lock_guard k(kilit_);
    yanitlar_.push_back(std::move(y));
  }
  // With geri_donme the once_gonder requests still go out, but the redirect is never followed.
  if (geri_donme) return;
  std::string y = ham_http_istegi(
      port, "GET " + hedef + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n");
  std::lock_guard k(kilit_);
  yanitlar_.push_back(std::move(y));
}

std::string SahteTarayici::acilan_adres() const {
  std::lock_guard k(kilit_);
  return adres_;
}

std::string SahteTarayici::yonlendirme() const {
  std::lock_guard k(kilit_);
  return yonlendirme_;
}

std::vector<std::string> SahteTarayici::yanitlar() const {
  std::lock_guard k(kilit_);
  return yanitlar_;
}
