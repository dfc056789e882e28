#include "sahte_sunucu/tls_sunucu.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include <httplib.h>

namespace {

// A P-256 key and a one-day certificate for CN=127.0.0.1 that names the address 127.0.0.1 too,
// signed by itself.
std::pair<X509*, EVP_PKEY*> kendinden_imzali() {
  EVP_PKEY* anahtar = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
  X509* sertifika = X509_new();
  if (!anahtar || !sertifika) throw std::runtime_error("tls: anahtar");
  ASN1_INTEGER_set(X509_get_serialNumber(sertifika), 1);
  X509_gmtime_adj(X509_getm_notBefore(sertifika), -60);
  X509_gmtime_adj(X509_getm_notAfter(sertifika), 86400);
  X509_set_pubkey(sertifika, anahtar);
  X509_NAME* ad = X509_get_subject_name(sertifika);
  X509_NAME_add_entry_by_txt(ad, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(sertifika, ad);
  X509_set_version(sertifika, 2);  // v3: the address is an extension
  X509_EXTENSION* adlar =
      X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1");
  if (!adlar || X509_add_ext(sertifika, adlar, -1) != 1) throw std::runtime_error("tls: ad");
  X509_EXTENSION_free(adlar);
  if (X509_sign(sertifika, anahtar, EVP_sha256()) <= 0) throw std::runtime_error("tls: imza");
  return {sertifika, anahtar};
}

}  // namespace

struct TlsSunucuIci {
  X509* sertifika;
  EVP_PKEY* anahtar;
  std::unique_ptr<httplib::SSLServer> sunucu;
  std::thread dongu;
  int port = 0;
  std::atomic<int> istek{0};
};

SahteTlsSunucu::SahteTlsSunucu() : ic_(std::make_unique<TlsSunucuIci>()) {
  auto [sertifika, anahtar] = kendinden_imzali();
  ic_->sertifika = sertifika;
  ic_->anahtar = anahtar;
  ic_->sunucu = std::make_unique<httplib::SSLServer>(sertifika, anahtar);
  ic_->sunucu->Post(".*", [this](const httplib::Request&, httplib::Response& y) {
    ++ic_->istek;
    y.set_content("{}", "application/json");
  });
  ic_->port = ic_->sunucu->bind_to_any_port("127.0.0.1");
  if (ic_->port <= 0) throw std::runtime_error("tls: port");
  ic_->dongu = std::thread([this] { ic_->sunucu->listen_after_bind(); });
  while (!ic_->sunucu->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

SahteTlsSunucu::~SahteTlsSunucu() {
  ic_->sunucu->stop();
  if (ic_->dongu.joinable()) ic_->dongu.join();
  ic_->sunucu.reset();
  X509_free(ic_->sertifika);
  EVP_PKEY_free(ic_->anahtar);
}

std::string SahteTlsSunucu::adres() const { return "https://127.0.0.1:" + std::to_string(ic_->port); }
int SahteTlsSunucu::istek_sayisi() const { return ic_->istek; }

// [BOLUM] the relay

struct TlsAktariciIci {
  X509* sertifika = nullptr;
  EVP_PKEY* anahtar = nullptr;
  SSL_CTX* baglam = nullptr;
  int dinleyici = -1;
  int port = 0;
  int hedef_port = 0;
  bool bildirim = false;  // written by the thread, read after it ends
  std::thread is;
};

namespace {

int aktarici_dinle(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t boy = sizeof a;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), boy) != 0 || ::listen(fd, 4) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &boy) != 0)
    throw std::runtime_error("tls: dinleme");
  port = ntohs(a.sin_port);
  return fd;
}

int aktarici_hedefe_baglan(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Writes all of `b` on the non-blocking TLS connection.
void aktarici_tls_yaz(SSL* ssl, int fd, const char* b, int n) {
  while (n > 0) {
    const int r = SSL_write(ssl, b, n);
    if (r > 0) {
      b += r;
      n -= r;
      continue;
    }
    const int neden = SSL_get_error(ssl, r);
    if (neden != SSL_ERROR_WANT_WRITE && neden != SSL_ERROR_WANT_READ) return;
    pollfd p{fd, static_cast<short>(neden == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN), 0};
    ::poll(&p, 1, 50);
  }
}

// Passes bytes both ways until the client's TLS ends (or 20 s pass). Returns whether it ended
// with the client's close_notify.
bool aktarici_tasi(SSL* ssl, int tls_fd, int hedef_fd) {
  ::fcntl(tls_fd, F_SETFL, ::fcntl(tls_fd, F_GETFL) | O_NONBLOCK);
  const auto son = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool hedef_bitti = false;
  char b[16384];
  while (std::chrono::steady_clock::now() < son) {
    pollfd p[2] = {{tls_fd, POLLIN, 0}, {hedef_bitti ? -1 : hedef_fd, POLLIN, 0}};
    if (SSL_pending(ssl) == 0) ::poll(p, 2, 50);
    if (SSL_pending(ssl) > 0 || p[0].revents != 0) {
      const int r = SSL_read(ssl, b, sizeof b);
      const int neden = r > 0 ? SSL_ERROR_NONE : SSL_get_error(ssl, r);
      if (r > 0) {
        ::send(hedef_fd, b, static_cast<size_t>(r), MSG_NOSIGNAL);
      } else if (neden != SSL_ERROR_WANT_READ && neden != SSL_ERROR_WANT_WRITE) {
        return neden == SSL_ERROR_ZERO_RETURN;
      }
    }
    if (p[1].revents != 0) {
      const ssize_t r = ::recv(hedef_fd, b, sizeof b, 0);
      if (r > 0) {
        aktarici_tls_yaz(ssl, tls_fd, b, static_cast<int>(r));
      } else {
        hedef_bitti = true;
        SSL_shutdown(ssl);
      }
    }
  }
  return false;
}

void aktarici_calis(TlsAktariciIci& ic) {
  const int tls_fd = ::accept(ic.dinleyici, nullptr, nullptr);
  if (tls_fd < 0) return;
  SSL* ssl = SSL_new(ic.baglam);
  SSL_set_fd(ssl, tls_fd);
  const int hedef_fd = SSL_accept(ssl) == 1 ? aktarici_hedefe_baglan(ic.hedef_port) : -1;
  if (hedef_fd >= 0) {
    ic.bildirim = aktarici_tasi(ssl, tls_fd, hedef_fd);
    SSL_shutdown(ssl);  // the answer to the client's close_notify, if not sent yet
    ::close(hedef_fd);
  }
  SSL_free(ssl);
  ::close(tls_fd);
}

}  // namespace

SahteTlsAktarici::SahteTlsAktarici(int hedef_port) : ic_(std::make_unique<TlsAktariciIci>()) {
  auto [sertifika, anahtar] = kendinden_imzali();
  ic_->sertifika = sertifika;
  ic_->anahtar = anahtar;
  ic_->baglam = SSL_CTX_new(TLS_server_method());
  if (!ic_->baglam || SSL_CTX_use_certificate(ic_->baglam, sertifika) != 1 ||
      SSL_CTX_use_PrivateKey(ic_->baglam, anahtar) != 1)
    throw std::runtime_error("tls: baglam");
  ic_->hedef_port = hedef_port;
  ic_->dinleyici = aktarici_dinle(ic_->port);
  ic_->is = std::thread([ic = ic_.get()] { aktarici_calis(*ic); });
}

SahteTlsAktarici::~SahteTlsAktarici() {
  ::shutdown(ic_->dinleyici, SHUT_RDWR);
  if (ic_->is.joinable()) ic_->is.join();
  ::close(ic_->dinleyici);
  SSL_CTX_free(ic_->baglam);
  X509_free(ic_->sertifika);
  EVP_PKEY_free(ic_->anahtar);
}

std::string SahteTlsAktarici::adres() const {
  return "https://127.0.0.1:" + std::to_string(ic_->port);
}

std::string SahteTlsAktarici::sertifika_pem() const {
  BIO* bellek = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bellek, ic_->sertifika);
  char* veri = nullptr;
  const long boy = BIO_get_mem_data(bellek, &veri);
  std::string pem(veri, static_cast<size_t>(boy));
  BIO_free(bellek);
  return pem;
}

bool SahteTlsAktarici::kapanis_bildirimi_geldi() {
  if (ic_->is.joinable()) ic_->is.join();
  return ic_->bildirim;
}
