#include "ortak/websocket.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl/error.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "model/metin.h"
#include "ortak/websocket_katmani.h"

namespace beast = boost::beast;
namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
namespace ws = boost::beast::websocket;
using websocket_katmani::HataKodu;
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

using Akis = ws::stream<websocket_katmani::Katman>;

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

// A connection, plain or TLS. One read is kept pending across calls of oku: its result waits in
// `okunan` until a call takes it, and a frame half received when a wait runs out is completed by
// the next wait.
struct Baglanti final : WebSoket {
  std::optional<Akis> akis;
  beast::flat_buffer tampon;
  bool okuma_bekliyor = false;
  std::optional<SoketOkumasi> okunan;
  bool kontrol_geldi = false;  // a ping or pong arrived while the read was pending
  bool kapanis_geldi = false;  // the server's close frame arrived
  bool bitti = false;          // closed or failed: no further reads
  // The text message just read is not well-formed UTF-8: the connection is to be failed.
  bool bozuk_metin = false;
  uint64_t bildirilen_bayt = 0;  // the layer's byte count when the last read returned

  ~Baglanti() override {
    if (!akis) return;
    soketi_kapat();
    // Let the cancelled operations finish while the stream they refer to still exists.
    ioc.restart();
    ioc.run_for(std::chrono::seconds(1));
  }

  void soketi_kapat() { akis->next_layer().alt().soketi_kapat(); }

  void okumayi_baslat() {
    okuma_bekliyor = true;
    akis->async_read(tampon, [this](HataKodu ec, size_t) {
      okuma_bekliyor = false;
      okunan = okuma_sonucu(ec);
      ioc.stop();
    });
  }

  SoketOkumasi okuma_sonucu(HataKodu ec) {
    SoketOkumasi s;
    if (ec == ws::error::closed || ec == net::error::eof || ec == ssl::error::stream_truncated) {
      s.tur = OkumaTuru::Kapandi;
    } else if (ec) {
      s.tur = OkumaTuru::Hata;
    } else if (akis->got_text()) {
      s.tur = OkumaTuru::Metin;
      s.metin = beast::buffers_to_string(tampon.data());
      // Beast checks UTF-8 frame by frame and lets a message through whose last frame is an
      // empty continuation, whatever the frames before it left unfinished: the message is
      // checked whole here.
      if (!utf8_gecerli_mi(s.metin)) {
        s = {OkumaTuru::Hata, {}};
        bozuk_metin = true;
      }
    } else {
      s.tur = OkumaTuru::Diger;
    }
    tampon.consume(tampon.size());
    if (ec) bitti = true;
    return s;
  }

  websocket_katmani::Katman& katman() { return akis->next_layer(); }

  SoketOkumasi oku(std::chrono::milliseconds en_cok) override {
    SoketOkumasi s = cerceve_bekle(en_cok);
    const uint64_t okunan_bayt = katman().okunan_bayt();
    s.ilerledi = okunan_bayt != bildirilen_bayt;
    bildirilen_bayt = okunan_bayt;
    return s;
  }

  SoketOkumasi cerceve_bekle(std::chrono::milliseconds en_cok) {
    if (!okunan && !kontrol_geldi && !okuma_bekliyor && !bitti) okumayi_baslat();
    // In slices, so that a session that began to close is noticed within one of them.
    const Saat::time_point son = Saat::now() + en_cok;
    while (!okunan && !kontrol_geldi && okuma_bekliyor && akis->is_open() && Saat::now() < son)
      calistir(ioc, std::min(son, Saat::now() + std::chrono::milliseconds(20)),
               [&] { return okunan || kontrol_geldi; }, [&] { return okuma_bekliyor; });
    if (okunan) {
      // Failed as Beast fails a frame with ill-formed UTF-8: close code 1007, then no more.
      if (std::exchange(bozuk_metin, false)) kapat_kodla(ws::close_code::bad_payload);
      return *std::exchange(okunan, std::nullopt);
    }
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
    // After the server's close frame, Beast answers it and then ends TLS with close_notify; the
    // read finishes once that is done. A slice of the wait may end between the two, so the end
    // gets its own short wait before the connection is cut.
    if (kapanis_geldi) {
      calistir(ioc, Saat::now() + std::chrono::seconds(1), [&] { return !okuma_bekliyor; },
               [&] { return okuma_bekliyor; });
    }
    soketi_kapat();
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
    HataKodu sonuc;
    akis->text(true);
    akis->async_write(net::buffer(metin.data(), metin.size()), [&](HataKodu ec, size_t) {
      sonuc = ec;
      yaziyor = false;
      yazildi = true;
      ioc.stop();
    });
    yazmayi_bekle(yazildi, yaziyor);
    if (yazildi && !sonuc) return true;
    // A write that failed or hung leaves the stream in no usable state: end it, and let the
    // aborted write finish while its captures are still alive.
    bitti = true;
    soketi_kapat();
    calistir(ioc, Saat::now() + std::chrono::seconds(1), [&] { return !yaziyor; }, [] { return true; });
    return false;
  }

  // Runs the write until it finishes, or until its bytes have not moved for the write wait: a
  // slow link that keeps carrying a large message is given the time it needs.
  void yazmayi_bekle(const bool& yazildi, const bool& yaziyor) {
    const Saat::time_point basla = Saat::now();
    for (;;) {
      const Saat::time_point son = std::max(basla, katman().son_yazma()) + sureler.yazma;
      if (Saat::now() >= son) return;
      calistir(ioc, son, [&] { return yazildi; }, [&] { return yaziyor; });
      if (yazildi) return;
    }
  }

  void kapat() override { kapat_kodla(ws::close_code::none); }

  // A close frame with `kod`, then the connection ends; errors ignored.
  void kapat_kodla(ws::close_code kod) {
    if (bitti) return;
    bool kapandi = false;
    akis->async_close(kod, [&](HataKodu) {
      kapandi = true;
      ioc.stop();
    });
    // The frame leaves at once; the server's answering close frame is not worth a long wait.
    calistir(ioc, Saat::now() + std::chrono::milliseconds(200), [&] { return kapandi; },
             [] { return true; });
    bitti = true;
    soketi_kapat();
    calistir(ioc, Saat::now() + std::chrono::seconds(1), [&] { return kapandi; },
             [] { return true; });
  }
};

// The upgrade request carries only the headers RFC 6455 asks for; Beast would add a User-Agent.
void istek_basligini_sadelestir(ws::request_type& istek) { istek.erase(beast::http::field::user_agent); }

Sonuc<WebSoketTutucu, SoketBaglantiHatasi> yukselt(std::unique_ptr<Baglanti> b,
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
  websocket_katmani::AltAkis& alt = akis.next_layer().alt();
  alt.sure_koy(b->sureler.el_sikisma);
  alt.basligi_ayri_oku();
  HataKodu ec = websocket_katmani::bekle(
      b->ioc, [&](auto h) { akis.async_handshake(a.host_basligi, "/ws", h); });
  if (ec) return websocket_katmani::el_sikisma_hatasi(ec);
  // From here on each call bounds its own wait.
  alt.sureyi_kaldir();
  b->bildirilen_bayt = akis.next_layer().okunan_bayt();
  return WebSoketTutucu(b.release());
}

}  // namespace

Sonuc<WebSoketTutucu, SoketBaglantiHatasi> websocket_baglan(std::string_view taban_adres,
                                                            const SoketSureleri& sureler) {
  const SoketAdresi a = soket_adresi_coz(taban_adres);
  auto b = std::make_unique<Baglanti>();
  b->sureler = sureler;
  auto alt = websocket_katmani::alt_akis_ac(b->ioc, a, sureler);
  if (!alt) return Hata(alt.hata());
  b->akis.emplace(b->ioc, std::move(*alt));
  return yukselt(std::move(b), a);
}

bool websocket_gonder(WebSoket& soket, std::string_view metin) { return soket.gonder(metin); }

SoketOkumasi websocket_oku(WebSoket& soket, std::chrono::milliseconds en_cok) {
  return soket.oku(en_cok);
}

void websocket_kapat(WebSoket& soket) { soket.kapat(); }
