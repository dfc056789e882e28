#include "ortak/websocket_katmani.h"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <boost/beast/websocket/teardown.hpp>
#include <algorithm>
#include <cstdint>
#include <string>

namespace websocket_katmani {

namespace beast = boost::beast;
namespace ssl = boost::asio::ssl;
using tcp = boost::asio::ip::tcp;

namespace {

// A stream of either kind; `tcp_akisi` reaches its TCP stream.
template <class Akis>
struct Akisli : AltAkis {
  virtual Akis& akis() = 0;
  beast::tcp_stream& tcp_akisi() { return beast::get_lowest_layer(akis()); }

  bool baslik_okunuyor = false;
  uint32_t son_baytlar = 0;  // the last four bytes of the head read so far
  std::string artan;         // bytes that came after the head, handed out before the socket's

  void oku(const OkumaTamponlari& tamponlar, Tamamlama bitince) override {
    if (!artan.empty()) {
      const size_t n = net::buffer_copy(tamponlar, net::buffer(artan));
      artan.erase(0, n);
      net::post(akis().get_executor(), [b = std::move(bitince), n]() mutable { b({}, n); });
      return;
    }
    if (!baslik_okunuyor) {
      akis().async_read_some(tamponlar, std::move(bitince));
      return;
    }
    akis().async_read_some(
        tamponlar, Tamamlama([this, tamponlar, b = std::move(bitince)](HataKodu ec, size_t n) mutable {
          b(ec, basligi_ayir(tamponlar, n));
        }));
  }
  // Of the `okunan` bytes just read into `tamponlar`, how many belong to the head; those after
  // its blank line move to `artan`.
  size_t basligi_ayir(const OkumaTamponlari& tamponlar, size_t okunan) {
    std::string gelen(okunan, '\0');
    net::buffer_copy(net::buffer(gelen), tamponlar, okunan);
    size_t baslikta = 0;
    while (baslik_okunuyor && baslikta < gelen.size()) {
      son_baytlar = (son_baytlar << 8) | static_cast<uint8_t>(gelen[baslikta++]);
      if (son_baytlar == 0x0D0A0D0A) baslik_okunuyor = false;  // "\r\n\r\n"
    }
    artan.append(gelen, baslikta);
    return baslikta;
  }
  void basligi_ayri_oku() override {
    baslik_okunuyor = true;
    son_baytlar = 0;
  }
  void yaz(const YazmaTamponlari& tamponlar, Tamamlama bitince) override {
    akis().async_write_some(tamponlar, std::move(bitince));
  }
  void ayril(beast::role_type rol, Tamamlama bitince) override {
    using beast::websocket::async_teardown;
    async_teardown(rol, akis(), [b = std::move(bitince)](HataKodu ec) mutable { b(ec, 0); });
  }
  void soketi_kapat() override {
    HataKodu yok;
    tcp_akisi().socket().close(yok);
  }
  void sure_koy(std::chrono::steady_clock::duration sure) override {
    tcp_akisi().expires_after(sure);
  }
  void sureyi_kaldir() override { tcp_akisi().expires_never(); }
};

struct DuzAkis final : Akisli<beast::tcp_stream> {
  beast::tcp_stream tcp_;
  explicit DuzAkis(net::io_context& ioc) : tcp_(ioc) {}
  beast::tcp_stream& akis() override { return tcp_; }
};

// The context comes first: the stream refers to it.
struct TlsAkis final : Akisli<beast::ssl_stream<beast::tcp_stream>> {
  ssl::context baglam{ssl::context::tls_client};
  beast::ssl_stream<beast::tcp_stream> tls_;
  explicit TlsAkis(net::io_context& ioc) : tls_(ioc, baglam_hazirla(baglam)) {}
  beast::ssl_stream<beast::tcp_stream>& akis() override { return tls_; }

  static ssl::context& baglam_hazirla(ssl::context& b) {
    b.set_default_verify_paths();
    b.set_verify_mode(ssl::verify_peer);
    return b;
  }
};

Sonuc<tcp::endpoint, SoketBaglantiHatasi> ilk_adres(net::io_context& ioc, const SoketAdresi& a) {
  tcp::resolver cozucu(ioc);
  HataKodu ec;
  auto sonuclar = cozucu.resolve(a.ana_makine, std::to_string(a.port), ec);
  if (ec) return baglanti_hatasi(ec);
  if (sonuclar.empty()) return Hatali{{false, "adres bulunamadı"}};
  return sonuclar.begin()->endpoint();
}

HataKodu tcp_baglan(net::io_context& ioc, beast::tcp_stream& tcp_akis, const tcp::endpoint& hedef,
                    const SoketSureleri& sureler) {
  tcp_akis.expires_after(sureler.baglanti);
  HataKodu ec = bekle(ioc, [&](auto h) { tcp_akis.async_connect(hedef, h); });
  if (ec) return ec;
  HataKodu yok;
  tcp_akis.socket().set_option(tcp::no_delay(true), yok);  // a failure only costs latency
  if (sureler.gonderme_tamponu > 0)
    tcp_akis.socket().set_option(net::socket_base::send_buffer_size(sureler.gonderme_tamponu), yok);
  return {};
}

// The certificate must name the host: a DNS name, or an address literal matched as an IP.
bool tls_hazirla(beast::ssl_stream<beast::tcp_stream>& tls, const std::string& makine) {
  SSL* s = tls.native_handle();
  HataKodu ec;
  net::ip::make_address(makine, ec);
  if (!ec) return X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(s), makine.c_str()) == 1;
  return SSL_set_tlsext_host_name(s, makine.c_str()) == 1 && SSL_set1_host(s, makine.c_str()) == 1;
}

}  // namespace

Sonuc<std::unique_ptr<AltAkis>, SoketBaglantiHatasi> alt_akis_ac(net::io_context& ioc,
                                                                 const SoketAdresi& a,
                                                                 const SoketSureleri& sureler) {
  auto hedef = ilk_adres(ioc, a);
  if (!hedef) return Hata(hedef.hata());
  if (!a.tls) {
    auto duz = std::make_unique<DuzAkis>(ioc);
    if (HataKodu ec = tcp_baglan(ioc, duz->tcp_, *hedef, sureler)) return baglanti_hatasi(ec);
    return std::unique_ptr<AltAkis>(std::move(duz));
  }
  auto tls = std::make_unique<TlsAkis>(ioc);
  if (HataKodu ec = tcp_baglan(ioc, tls->tcp_akisi(), *hedef, sureler)) return baglanti_hatasi(ec);
  if (!tls_hazirla(tls->tls_, a.ana_makine)) return Hatali{{true, "TLS ayarlanamadı"}};
  tls->sure_koy(sureler.el_sikisma);
  HataKodu ec = bekle(ioc, [&](auto h) { tls->tls_.async_handshake(ssl::stream_base::client, h); });
  if (ec) return el_sikisma_hatasi(ec);
  return std::unique_ptr<AltAkis>(std::move(tls));
}

}  // namespace websocket_katmani
