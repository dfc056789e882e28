// The fake server's front door and its WebSocket sessions (Boost.Beast over Asio, one thread).
// The program derives ws://HOST:PORT/ws from the HTTP base address, so both share one port: the
// door reads a connection's request head; "GET /ws" becomes a live channel, anything else is
// relayed byte for byte to the HTTP server on its internal port. This is the only translation
// unit of the fake server that includes Beast (it is slow to compile).
#include <utility>  // Boost 1.74's asio/awaitable.hpp uses std::exchange without including it

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <deque>
#include <thread>

#include "sahte_sunucu/kanal.h"

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using beast::error_code;

struct KanalSunucusu {
  explicit KanalSunucusu(SahteSunucuIci& i) : ic(i) {}
  SahteSunucuIci& ic;
  net::io_context baglam;
  tcp::acceptor kapi{baglam};
  tcp::endpoint http_ucu;
  std::thread is;
};

namespace {

// The largest message a client may send; the program itself caps at 64 MiB.
constexpr size_t EN_BUYUK_MESAJ = 256u << 20;

// [BOLUM] relay to the HTTP server

struct Aktarma : std::enable_shared_from_this<Aktarma> {
  tcp::socket istemci;
  tcp::socket sunucu;
  std::string ilk;  // what the door read already
  std::array<char, 65536> gidis{}, donus{};

  Aktarma(tcp::socket s, std::string bas) : istemci(std::move(s)), sunucu(istemci.get_executor()),
                                            ilk(std::move(bas)) {}

  void basla(const tcp::endpoint& hedef) {
    sunucu.async_connect(hedef, [self = shared_from_this()](error_code ec) {
      if (ec) return;
      net::async_write(self->sunucu, net::buffer(self->ilk), [self](error_code yazma, size_t) {
        if (yazma) return;
        self->pompala(self->istemci, self->sunucu, self->gidis);
        self->pompala(self->sunucu, self->istemci, self->donus);
      });
    });
  }

  // Copies one direction until its end, which is passed on as a half close.
  void pompala(tcp::socket& kaynak, tcp::socket& hedef, std::array<char, 65536>& tampon) {
    kaynak.async_read_some(net::buffer(tampon), [self = shared_from_this(), &kaynak, &hedef,
                                                 &tampon](error_code ec, size_t n) {
      if (ec) {
        error_code yok;
        hedef.shutdown(tcp::socket::shutdown_send, yok);
        return;
      }
      net::async_write(hedef, net::buffer(tampon.data(), n),
                       [self, &kaynak, &hedef, &tampon](error_code yazma, size_t) {
                         if (yazma) {
                           error_code yok;
                           kaynak.close(yok);
                           return;
                         }
                         self->pompala(kaynak, hedef, tampon);
                       });
    });
  }
};

// [BOLUM] one WebSocket session

struct Giden {
  enum Tur { Metin, Yavas, Ping, Kapat, Kes } tur;
  std::string metin;  // Metin: the text; Yavas: the whole frame's bytes
  size_t parca = 0;
  std::chrono::milliseconds ara{0};
};

// A server frame as it goes on the wire (unmasked, one text frame with FIN).
std::string ham_cerceve(const std::string& metin) {
  std::string c(1, '\x81');
  size_t n = metin.size();
  if (n < 126) {
    c += static_cast<char>(n);
  } else if (n <= 0xFFFF) {
    c += static_cast<char>(126);
    for (int i = 1; i >= 0; --i) c += static_cast<char>((n >> (8 * i)) & 0xFF);
  } else {
    c += static_cast<char>(127);
    for (int i = 7; i >= 0; --i) c += static_cast<char>((n >> (8 * i)) & 0xFF);
  }
  return c + metin;
}

class Oturum : public KanalKaydi, public std::enable_shared_from_this<Oturum> {
 public:
  Oturum(KanalSunucusu& s, tcp::socket soket)
      : s_(s), ws_(std::move(soket)), ping_(s.baglam), bekletme_(s.baglam), yavas_(s.baglam) {}

  // `hemen_kes`: drop the connection as soon as the upgrade is answered.
  void baslat(http::request<http::empty_body> istek, bool hemen_kes) {
    ws_.read_message_max(EN_BUYUK_MESAJ);
    websocket::stream_base::timeout sure{std::chrono::seconds(10), websocket::stream_base::none(), false};
    ws_.set_option(sure);
    auto self = shared_from_this();
    ws_.async_accept(istek, [self, hemen_kes](error_code ec) {
      if (ec) return self->bitir();
      if (hemen_kes) return self->kes();
      self->ping_kur();
      self->oku();
    });
  }

  // Called from any thread, also with the store's lock held: the work goes to the session's thread.
  void yaz(std::string tip, std::string metin) override {
    net::post(s_.baglam, [self = shared_from_this(), tip = std::move(tip), m = std::move(metin)]() mutable {
      self->kuyruga_al(tip, std::move(m));
    });
  }

  void kapat(bool sert) override {
    net::post(s_.baglam, [self = shared_from_this(), sert] {
      self->kuyruga_ekle({sert ? Giden::Kes : Giden::Kapat, {}, 0, {}});
    });
  }

 private:
  // [BOLUM] reading

  void oku() {
    ws_.async_read(okunan_, [self = shared_from_this()](error_code ec, size_t) {
      if (ec) return self->bitir();
      std::string metin = beast::buffers_to_string(self->okunan_.data());
      self->okunan_.consume(self->okunan_.size());
      if (!self->ws_.got_text()) return self->oku();
      self->mesaji_al(metin);
    });
  }

  void mesaji_al(const std::string& metin) {
    nlohmann::json mesaj;
    std::optional<Ariza> ariza = kanal_mesajini_kaydet(s_.ic, metin, mesaj);
    if (!ariza) return isle_ve_oku(mesaj);
    switch (ariza->tur) {
      case ArizaTuru::Durum:
        kanal_reddet(*this, *ariza);
        return oku();
      case ArizaTuru::Sessizlik:
        sustur(ariza->sure);
        return oku();
      case ArizaTuru::YanitiYut:
        kanal_mesaji_isle(s_.ic, shared_from_this(), mesaj);
        sustur(ariza->sure);
        return oku();
      case ArizaTuru::Gecikme:
        bekletme_.expires_after(ariza->sure);
        bekletme_.async_wait([self = shared_from_this(), mesaj](error_code ec) {
          if (!ec) self->isle_ve_oku(mesaj);
        });
        return;
      case ArizaTuru::Kopar:
        return kes();
      default:
        return isle_ve_oku(mesaj);
    }
  }

  void isle_ve_oku(const nlohmann::json& mesaj) {
    kanal_mesaji_isle(s_.ic, shared_from_this(), mesaj);
    oku();
  }

  // [BOLUM] writing: one operation at a time, in order

  void kuyruga_al(const std::string& tip, std::string metin) {
    if (bitti_ || sessiz_mi()) return;
    std::optional<Ariza> ariza = kanal_arizasi(s_.ic, "ws>" + tip);
    if (ariza && ariza->tur == ArizaTuru::YavasCerceve) {
      return kuyruga_ekle({Giden::Yavas, ham_cerceve(metin), std::max<size_t>(ariza->parca, 1), ariza->sure});
    }
    if (ariza && ariza->tur == ArizaTuru::Kopar) return kes();
    if (ariza && ariza->tur == ArizaTuru::Sessizlik) return sustur(ariza->sure);
    if (ariza && ariza->tur == ArizaTuru::OgeTekrari) {
      metin = ilk_ogeyi_tekrarla(nlohmann::json::parse(metin, nullptr, false), ariza->parca).dump();
    }
    kuyruga_ekle({Giden::Metin, std::move(metin), 0, {}});
  }

  void kuyruga_ekle(Giden g) {
    if (bitti_) return;
    kuyruk_.push_back(std::move(g));
    if (!yaziyor_) sonrakini_yaz();
  }

  void sonrakini_yaz() {
    if (bitti_ || kuyruk_.empty()) {
      yaziyor_ = false;
      return;
    }
    yaziyor_ = true;
    simdiki_ = std::move(kuyruk_.front());
    kuyruk_.pop_front();
    auto self = shared_from_this();
    auto sonra = [self](error_code ec, size_t = 0) {
      if (ec) return self->bitir();
      self->sonrakini_yaz();
    };
    switch (simdiki_.tur) {
      case Giden::Metin:
        ws_.text(true);
        return ws_.async_write(net::buffer(simdiki_.metin), sonra);
      case Giden::Yavas:
        return parca_yaz(0);
      case Giden::Ping:
        return ws_.async_ping({}, [sonra](error_code ec) { sonra(ec); });
      case Giden::Kapat:
        return ws_.async_close(websocket::close_code::normal, [self](error_code) { self->bitir(); });
      case Giden::Kes:
        return kes();
    }
  }

  // Writes the frame's bytes past Beast, piece by piece. Beast itself writes only when it
  // answers a ping or a close of the client, which the program does not send during a frame.
  void parca_yaz(size_t konum) {
    size_t n = std::min(simdiki_.parca, simdiki_.metin.size() - konum);
    auto self = shared_from_this();
    net::async_write(ws_.next_layer(), net::buffer(simdiki_.metin.data() + konum, n),
                     [self, konum, n](error_code ec, size_t) {
                       if (ec) return self->bitir();
                       if (konum + n == self->simdiki_.metin.size()) return self->sonrakini_yaz();
                       self->yavas_.expires_after(self->simdiki_.ara);
                       self->yavas_.async_wait([self, son = konum + n](error_code bekleme) {
                         if (bekleme) return self->bitir();
                         self->parca_yaz(son);
                       });
                     });
  }

  // [BOLUM] pings, silence, the end

  void ping_kur() {
    auto aralik = kanal_ping_araligi(s_.ic);
    ping_.expires_after(aralik);
    ping_.async_wait([self = shared_from_this()](error_code ec) {
      if (ec || self->bitti_) return;
      if (!self->sessiz_mi()) self->kuyruga_ekle({Giden::Ping, {}, 0, {}});
      self->ping_kur();
    });
  }

  bool sessiz_mi() const { return sessiz_ && SahteSaat::now() < sessizlik_sonu_; }

  void sustur(std::chrono::milliseconds sure) {
    sessiz_ = true;
    sessizlik_sonu_ = sure.count() > 0 ? SahteSaat::now() + sure : SahteSaat::time_point::max();
    kuyruk_.clear();
  }

  void kes() {
    error_code yok;
    ws_.next_layer().close(yok);
    bitir();
  }

  void bitir() {
    if (bitti_) return;
    bitti_ = true;
    kuyruk_.clear();
    ping_.cancel();
    bekletme_.cancel();
    yavas_.cancel();
    error_code yok;
    ws_.next_layer().close(yok);
    kanal_ayrildi(s_.ic, shared_from_this());
  }

  KanalSunucusu& s_;
  websocket::stream<tcp::socket> ws_;
  beast::flat_buffer okunan_;
  net::steady_timer ping_, bekletme_, yavas_;
  std::deque<Giden> kuyruk_;
  Giden simdiki_{Giden::Metin, {}, 0, {}};
  bool yaziyor_ = false;
  bool bitti_ = false;
  bool sessiz_ = false;
  SahteSaat::time_point sessizlik_sonu_;
};

// [BOLUM] the door

void cevap_yaz_ve_kapat(std::shared_ptr<tcp::socket> soket, int durum) {
  auto metin = std::make_shared<std::string>("HTTP/1.1 " + std::to_string(durum) +
                                             " Ariza\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  net::async_write(*soket, net::buffer(*metin), [soket, metin](error_code, size_t) {
    error_code yok;
    soket->shutdown(tcp::socket::shutdown_both, yok);
    soket->close(yok);
  });
}

void oturum_ac(KanalSunucusu& s, tcp::socket soket, http::request<http::empty_body> istek,
               bool hemen_kes) {
  std::make_shared<Oturum>(s, std::move(soket))->baslat(std::move(istek), hemen_kes);
}

// The upgrade request, with the fault rule of target "ws" applied.
void yukselt(KanalSunucusu& s, tcp::socket soket, const std::string& bas) {
  http::request_parser<http::empty_body> ayristirici;
  error_code ec;
  ayristirici.put(net::buffer(bas), ec);
  auto paylasilan = std::make_shared<tcp::socket>(std::move(soket));
  if (ec || !ayristirici.is_header_done() || !websocket::is_upgrade(ayristirici.get())) {
    return cevap_yaz_ve_kapat(paylasilan, 400);
  }
  std::optional<Ariza> ariza = kanal_istegini_kaydet(s.ic, bas);
  auto istek = ayristirici.release();
  if (!ariza) return oturum_ac(s, std::move(*paylasilan), std::move(istek), false);
  switch (ariza->tur) {
    case ArizaTuru::Durum:
      return cevap_yaz_ve_kapat(paylasilan, ariza->durum);
    case ArizaTuru::Sessizlik: {
      // Holds the connection open without a word until the time is up or the server stops.
      auto saat = std::make_shared<net::steady_timer>(s.baglam);
      saat->expires_after(ariza->sure.count() > 0 ? ariza->sure : std::chrono::hours(24));
      saat->async_wait([saat, paylasilan](error_code) {
        error_code yok;
        paylasilan->close(yok);
      });
      return;
    }
    case ArizaTuru::Gecikme: {
      auto saat = std::make_shared<net::steady_timer>(s.baglam);
      saat->expires_after(ariza->sure);
      saat->async_wait([&s, saat, paylasilan, istek = std::move(istek)](error_code bekleme) mutable {
        if (!bekleme) oturum_ac(s, std::move(*paylasilan), std::move(istek), false);
      });
      return;
    }
    case ArizaTuru::Kopar:
      return oturum_ac(s, std::move(*paylasilan), std::move(istek), true);
    default:
      return oturum_ac(s, std::move(*paylasilan), std::move(istek), false);
  }
}

// Reads a connection's request head and sends it on its way.
void yonlendir(KanalSunucusu& s, tcp::socket soket) {
  auto soket_p = std::make_shared<tcp::socket>(std::move(soket));
  auto bas = std::make_shared<std::string>();
  net::async_read_until(*soket_p, net::dynamic_buffer(*bas, 1 << 16), "\r\n\r\n",
                        [&s, soket_p, bas](error_code ec, size_t) {
                          if (ec) return;
                          if (bas->starts_with("GET /ws ") || bas->starts_with("GET /ws?")) {
                            return yukselt(s, std::move(*soket_p), *bas);
                          }
                          std::make_shared<Aktarma>(std::move(*soket_p), std::move(*bas))
                              ->basla(s.http_ucu);
                        });
}

void kabul_et(KanalSunucusu& s) {
  s.kapi.async_accept([&s](error_code ec, tcp::socket soket) {
    if (ec) return;
    error_code yok;
    soket.set_option(tcp::no_delay(true), yok);
    yonlendir(s, std::move(soket));
    kabul_et(s);
  });
}

}  // namespace

KanalSunucusu* kanal_sunucusu_baslat(SahteSunucuIci& ic, int http_portu) {
  auto* s = new KanalSunucusu(ic);
  auto yerel = net::ip::make_address("127.0.0.1");
  s->http_ucu = tcp::endpoint(yerel, static_cast<unsigned short>(http_portu));
  s->kapi.open(tcp::v4());
  s->kapi.set_option(net::socket_base::reuse_address(true));
  s->kapi.bind(tcp::endpoint(yerel, 0));
  s->kapi.listen();
  kabul_et(*s);
  s->is = std::thread([s] { s->baglam.run(); });
  return s;
}

int kanal_sunucusu_portu(const KanalSunucusu& s) { return s.kapi.local_endpoint().port(); }

void kanal_sunucusu_durdur(KanalSunucusu* s) {
  s->baglam.stop();
  if (s->is.joinable()) s->is.join();
}

void kanal_sunucusu_sil(KanalSunucusu* s) { delete s; }
