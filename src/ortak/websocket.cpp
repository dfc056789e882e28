#include "ortak/websocket.h"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

namespace beast = boost::beast;
namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
namespace ws = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;
using Saat = std::chrono::steady_clock;

// [BOLUM] the address

namespace {

void hepsini_degistir(std::string& metin, std::string_view eski, std::string_view yeni) {
  for (size_t i = metin.find(eski); i != std::string::npos; i = metin.find(eski, i + yeni.size()))
    metin.replace(i, eski.size(), yeni);
}

std::optional<uint16_t> port_oku(std::string_view metin) {
  unsigned deger = 0;
  auto [son, hata] = std::from_chars(metin.data(), metin.data() + metin.size(), deger);
  if (hata != std::errc() || son != metin.data() + metin.size() || deger > 65535) return std::nullopt;
  return static_cast<uint16_t>(deger);
}

}  // namespace

SoketAdresi soket_adresi_coz(std::string_view taban_adres) {
  SoketAdresi a;
  a.tls = !taban_adres.starts_with("http://");
  a.adres = std::string(taban_adres);
  hepsini_degistir(a.adres, "https://", "wss://");
  hepsini_degistir(a.adres, "http://", "ws://");
  a.adres += "/ws";

  const size_t sema = taban_adres.find("://");
  std::string_view makine = sema == std::string_view::npos ? "" : taban_adres.substr(sema + 3);
  while (makine.ends_with('/')) makine.remove_suffix(1);
  a.host_basligi = std::string(makine);
  size_t iki_nokta = makine.find(':');
  if (makine.starts_with('[')) {  // "[v6 address]" or "[v6 address]:port"
    const size_t kapa = makine.find(']');
    a.ana_makine = std::string(makine.substr(1, kapa == std::string_view::npos ? kapa : kapa - 1));
    iki_nokta = kapa == std::string_view::npos ? kapa : makine.find(':', kapa);
  } else {
    a.ana_makine = std::string(makine.substr(0, iki_nokta));
  }
  if (iki_nokta != std::string_view::npos)
    a.port = port_oku(makine.substr(iki_nokta + 1)).value_or(443);
  return a;
}

// [BOLUM] the connection

// The I/O context comes first so that it outlives the stream built on it, whose pending
// operations it owns.
struct WebSoket {
  net::io_context ioc;
  SoketSureleri sureler;
  virtual ~WebSoket() = default;
  virtual bool gonder(std::string_view metin) = 0;
  virtual SoketOkumasi oku(std::chrono::milliseconds en_cok) = 0;
  virtual void kapat() = 0;
};

void WebSoketSilici::operator()(WebSoket* s) const { delete s; }

namespace {

using DuzAkis = ws::stream<beast::tcp_stream>;
using TlsAkis = ws::stream<beast::ssl_stream<beast::tcp_stream>>;

// Runs the context until `bitti` holds, nothing is pending any more, or `son` passes. Handlers
// stop the context when they finish, so a wait ends as soon as its operation does.
template <class Bitti, class Bekliyor>
void calistir(net::io_context& ioc, Saat::time_point son, Bitti bitti, Bekliyor bekliyor) {
  while (!bitti() && bekliyor()) {
    const Saat::time_point simdi = Saat::now();
    if (simdi >= son) return;
    ioc.restart();
    ioc.run_for(son - simdi);
  }
}

// A connection of either stream type. One read is kept pending across calls of oku: its result
// waits in `okunan` until a call takes it, and a frame half received when a wait runs out is
// completed by the next wait.
template <class Akis>
struct Baglanti final : WebSoket {
  std::optional<ssl::context> tls;  // outlives the stream that refers to it
  std::optional<Akis> akis;
  beast::flat_buffer tampon;
  bool okuma_bekliyor = false;
  std::optional<SoketOkumasi> okunan;
  bool kontrol_geldi = false;  // a ping or pong arrived while the read was pending
  bool kapanis_geldi = false;  // the server's close frame arrived
  bool bitti = false;          // closed or failed: no further reads

  ~Baglanti() override {
    if (!akis) return;
    beast::error_code yok;
    beast::get_lowest_layer(*akis).socket().close(yok);
    // Let the cancelled operations finish while the stream they refer to still exists.
    ioc.restart();
    ioc.run_for(std::chrono::seconds(1));
  }

  void okumayi_baslat() {
    okuma_bekliyor = true;
    akis->async_read(tampon, [this](beast::error_code ec, size_t) {
      okuma_bekliyor = false;
      okunan = okuma_sonucu(ec);
      ioc.stop();
    });
  }

  SoketOkumasi okuma_sonucu(beast::error_code ec) {
    SoketOkumasi s;
    if (ec == ws::error::closed || ec == net::error::eof || ec == ssl::error::stream_truncated) {
      s.tur = OkumaTuru::Kapandi;
    } else if (ec) {
      s.tur = OkumaTuru::Hata;
    } else if (akis->got_text()) {
      s.tur = OkumaTuru::Metin;
      s.metin = beast::buffers_to_string(tampon.data());
    } else {
      s.tur = OkumaTuru::Diger;
    }
    tampon.consume(tampon.size());
    if (ec) bitti = true;
    return s;
  }

  SoketOkumasi oku(std::chrono::milliseconds en_cok) override {
    if (!okunan && !kontrol_geldi && !okuma_bekliyor && !bitti) okumayi_baslat();
    // In slices, so that a session that began to close is noticed within one of them.
    const Saat::time_point son = Saat::now() + en_cok;
    while (!okunan && !kontrol_geldi && okuma_bekliyor && akis->is_open() && Saat::now() < son)
      calistir(ioc, std::min(son, Saat::now() + std::chrono::milliseconds(20)),
               [&] { return okunan || kontrol_geldi; }, [&] { return okuma_bekliyor; });
    if (okunan) return *std::exchange(okunan, std::nullopt);
    if (std::exchange(kontrol_geldi, false)) return {OkumaTuru::Diger, {}};
    if (okuma_bekliyor && !akis->is_open()) return kapanisi_bitir();
    return {bitti ? OkumaTuru::Hata : OkumaTuru::Yok, {}};
  }

  // The session is closing while the read is still pending: Beast answered a close frame, or
  // failed the session (an oversize message, a protocol violation) and sent one, and now waits
  // for the server to drop the connection, which a misbehaving server never does. The
  // connection ends here instead.
  SoketOkumasi kapanisi_bitir() {
    const OkumaTuru tur = kapanis_geldi ? OkumaTuru::Kapandi : OkumaTuru::Hata;
    bitti = true;
    beast::error_code yok;
    beast::get_lowest_layer(*akis).socket().close(yok);
    calistir(ioc, Saat::now() + std::chrono::seconds(1), [] { return false; },
             [&] { return okuma_bekliyor; });
    okunan.reset();
    tampon.consume(tampon.size());
    return {tur, {}};
  }

  bool gonder(std::string_view metin) override {
    if (bitti) return false;
    bool yazildi = false;
    bool yaziyor = true;
    beast::error_code sonuc;
    akis->text(true);
    akis->async_write(net::buffer(metin.data(), metin.size()), [&](beast::error_code ec, size_t) {
      sonuc = ec;
      yaziyor = false;
      yazildi = true;
      ioc.stop();
    });
    calistir(ioc, Saat::now() + sureler.yazma, [&] { return yazildi; }, [&] { return yaziyor; });
    if (yazildi && !sonuc) return true;
    // A write that failed or hung leaves the stream in no usable state: end it, and let the
    // aborted write finish while its captures are still alive.
    bitti = true;
    beast::error_code yok;
    beast::get_lowest_layer(*akis).socket().close(yok);
    calistir(ioc, Saat::now() + std::chrono::seconds(1), [&] { return !yaziyor; }, [] { return true; });
    return false;
  }

  void kapat() override {
    if (bitti) return;
    bool kapandi = false;
    akis->async_close(ws::close_code::none, [&](beast::error_code) {
      kapandi = true;
      ioc.stop();
    });
    // The frame leaves at once; the server's answering close frame is not worth a long wait.
    calistir(ioc, Saat::now() + std::chrono::milliseconds(200), [&] { return kapandi; },
             [] { return true; });
    bitti = true;
    beast::error_code yok;
    beast::get_lowest_layer(*akis).socket().close(yok);
    calistir(ioc, Saat::now() + std::chrono::seconds(1), [&] { return kapandi; },
             [] { return true; });
  }
};

using Hatali = Hata<SoketBaglantiHatasi>;

Hatali baglanti_hatasi(const beast::error_code& ec) { return Hatali{{false, ec.message()}}; }
Hatali el_sikisma_hatasi(const beast::error_code& ec) { return Hatali{{true, ec.message()}}; }

// Runs one operation of the connection phase to its end; its own expiry bounds it.
template <class Baslat>
beast::error_code bekle(net::io_context& ioc, Baslat baslat) {
  std::optional<beast::error_code> sonuc;
  baslat([&](beast::error_code ec, auto&&...) { sonuc = ec; });
  ioc.restart();
  ioc.run();
  return sonuc.value_or(net::error::operation_aborted);
}

Sonuc<tcp::endpoint, SoketBaglantiHatasi> ilk_adres(net::io_context& ioc, const SoketAdresi& a) {
  tcp::resolver cozucu(ioc);
  beast::error_code ec;
  auto sonuclar = cozucu.resolve(a.ana_makine, std::to_string(a.port), ec);
  if (ec) return baglanti_hatasi(ec);
  if (sonuclar.empty()) return Hatali{{false, "adres bulunamadı"}};
  return sonuclar.begin()->endpoint();
}

// The certificate must name the host: a DNS name, or an address literal matched as an IP.
bool tls_hazirla(beast::ssl_stream<beast::tcp_stream>& tls, const std::string& makine) {
  SSL* s = tls.native_handle();
  beast::error_code ec;
  net::ip::make_address(makine, ec);
  if (!ec) return X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(s), makine.c_str()) == 1;
  return SSL_set_tlsext_host_name(s, makine.c_str()) == 1 && SSL_set1_host(s, makine.c_str()) == 1;
}

// The upgrade request carries only the headers RFC 6455 asks for; Beast would add a User-Agent.
void istek_basligini_sadelestir(ws::request_type& istek) { istek.erase(beast::http::field::user_agent); }

template <class Akis>
Sonuc<WebSoketTutucu, SoketBaglantiHatasi> yukselt(std::unique_ptr<Baglanti<Akis>> b,
                                                   const SoketAdresi& a) {
  auto& akis = *b->akis;
  akis.set_option(ws::stream_base::decorator(istek_basligini_sadelestir));
  akis.read_message_max(WEBSOCKET_EN_BUYUK_MESAJ);
  akis.control_callback([bp = b.get()](ws::frame_type tur, beast::string_view) {
    if (tur == ws::frame_type::close) {
      bp->kapanis_geldi = true;
      return;
    }
    bp->kontrol_geldi = true;
    bp->ioc.stop();
  });
  beast::get_lowest_layer(akis).expires_after(b->sureler.el_sikisma);
  beast::error_code ec = bekle(b->ioc, [&](auto h) { akis.async_handshake(a.host_basligi, "/ws", h); });
  if (ec) return el_sikisma_hatasi(ec);
  // From here on each call bounds its own wait.
  beast::get_lowest_layer(akis).expires_never();
  return WebSoketTutucu(b.release());
}

}  // namespace

Sonuc<WebSoketTutucu, SoketBaglantiHatasi> websocket_baglan(std::string_view taban_adres,
                                                            const SoketSureleri& sureler) {
  const SoketAdresi a = soket_adresi_coz(taban_adres);
  if (!a.tls) {
    auto b = std::make_unique<Baglanti<DuzAkis>>();
    b->sureler = sureler;
    auto hedef = ilk_adres(b->ioc, a);
    if (!hedef) return Hata(hedef.hata());
    b->akis.emplace(b->ioc);
    auto& tcp_akis = beast::get_lowest_layer(*b->akis);
    tcp_akis.expires_after(sureler.baglanti);
    beast::error_code ec = bekle(b->ioc, [&](auto h) { tcp_akis.async_connect(*hedef, h); });
    if (ec) return baglanti_hatasi(ec);
    tcp_akis.socket().set_option(tcp::no_delay(true), ec);  // a failure only costs latency
    return yukselt(std::move(b), a);
  }

  auto b = std::make_unique<Baglanti<TlsAkis>>();
  b->sureler = sureler;
  auto hedef = ilk_adres(b->ioc, a);
  if (!hedef) return Hata(hedef.hata());
  b->tls.emplace(ssl::context::tls_client);
  b->tls->set_default_verify_paths();
  b->tls->set_verify_mode(ssl::verify_peer);
  b->akis.emplace(b->ioc, *b->tls);
  auto& tcp_akis = beast::get_lowest_layer(*b->akis);
  tcp_akis.expires_after(sureler.baglanti);
  beast::error_code ec = bekle(b->ioc, [&](auto h) { tcp_akis.async_connect(*hedef, h); });
  if (ec) return baglanti_hatasi(ec);
  tcp_akis.socket().set_option(tcp::no_delay(true), ec);
  auto& tls = b->akis->next_layer();
  if (!tls_hazirla(tls, a.ana_makine)) return Hatali{{true, "TLS ayarlanamadı"}};
  tcp_akis.expires_after(sureler.el_sikisma);
  ec = bekle(b->ioc, [&](auto h) { tls.async_handshake(ssl::stream_base::client, h); });
  if (ec) return el_sikisma_hatasi(ec);
  return yukselt(std::move(b), a);
}

bool websocket_gonder(WebSoket& soket, std::string_view metin) { return soket.gonder(metin); }

SoketOkumasi websocket_oku(WebSoket& soket, std::chrono::milliseconds en_cok) {
  return soket.oku(en_cok);
}

void websocket_kapat(WebSoket& soket) { soket.kapat(); }
