// The layer under the WebSocket stream: a TCP connection, plain or wrapped in TLS, behind one
// type. Boost.Beast instantiates each of its WebSocket operations for the layer under it; with
// one type they are compiled once instead of once per stream kind, and the TCP and TLS streams
// themselves live in websocket_katmani.cpp, a unit of their own. Seen only by websocket*.cpp.
#pragma once

#include <boost/asio/buffer.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/role.hpp>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "model/sonuc.h"
#include "ortak/websocket.h"

namespace websocket_katmani {

namespace net = boost::asio;
using HataKodu = boost::beast::error_code;

// A move-only completion handler of a read, write or teardown, its type erased. Called at most
// once; the handler is moved out of its storage, and the storage freed, before it runs.
class Tamamlama {
 public:
  Tamamlama() = default;
  template <class Isleyici>
    requires(!std::is_same_v<std::decay_t<Isleyici>, Tamamlama>)
  explicit Tamamlama(Isleyici&& h)
      : tutulan_(new Tutulan<std::decay_t<Isleyici>>(std::forward<Isleyici>(h))) {}

  void operator()(HataKodu ec, size_t aktarilan) {
    Taban* t = tutulan_.release();
    t->cagir(ec, aktarilan);
  }

 private:
  struct Taban {
    virtual ~Taban() = default;
    virtual void cagir(HataKodu ec, size_t aktarilan) = 0;  // runs the handler and frees this
  };
  template <class Isleyici>
  struct Tutulan final : Taban {
    Isleyici isleyici;
    explicit Tutulan(Isleyici&& h) : isleyici(std::move(h)) {}
    explicit Tutulan(const Isleyici& h) : isleyici(h) {}
    void cagir(HataKodu ec, size_t aktarilan) override {
      Isleyici yerel(std::move(isleyici));
      delete this;
      std::move(yerel)(ec, aktarilan);
    }
  };
  std::unique_ptr<Taban> tutulan_;
};

// A buffer sequence copied into one type: its first 64 buffers, as many as a gathered socket
// read or write takes at once (a TLS stream takes the first non-empty one).
template <class Tampon>
class TamponDizisi {
 public:
  using value_type = Tampon;
  using const_iterator = const Tampon*;

  template <class Dizi>
  explicit TamponDizisi(const Dizi& dizi) {
    for (auto i = net::buffer_sequence_begin(dizi), son = net::buffer_sequence_end(dizi);
         i != son && sayi_ < tamponlar_.size(); ++i)
      tamponlar_[sayi_++] = Tampon(*i);
  }
  const Tampon* begin() const { return tamponlar_.data(); }
  const Tampon* end() const { return tamponlar_.data() + sayi_; }

 private:
  std::array<Tampon, 64> tamponlar_{};
  size_t sayi_ = 0;
};
using OkumaTamponlari = TamponDizisi<net::mutable_buffer>;
using YazmaTamponlari = TamponDizisi<net::const_buffer>;

// The connected stream: TCP, or TLS over TCP. Its operations complete on the I/O context it
// was opened on. The expiry is the TCP stream's: it bounds every read and write of the stream,
// TLS records included, until it is lifted.
struct AltAkis {
  virtual ~AltAkis() = default;
  virtual void oku(const OkumaTamponlari& tamponlar, Tamamlama bitince) = 0;
  virtual void yaz(const YazmaTamponlari& tamponlar, Tamamlama bitince) = 0;
  // The stream's end of a WebSocket close: TLS close_notify for TLS, and for TCP a shutdown of
  // the sending side, a read to the end of the stream, and closing the socket.
  virtual void ayril(boost::beast::role_type rol, Tamamlama bitince) = 0;
  virtual void soketi_kapat() = 0;  // cancels what is pending; they finish with an error
  virtual void sure_koy(std::chrono::steady_clock::duration sure) = 0;
  virtual void sureyi_kaldir() = 0;
  // From here on, the upgrade reply's head ends a read: bytes that came after its blank line in
  // the same read are handed out by the reads that follow. Beast 1.74's response parser, in the
  // eager mode its read uses, goes on into a body whose Content-Length it has just refused as over
  // its limit when the body's first bytes came in the same read, and reserves that length: a
  // reply announcing 2^62 bytes ended the process. Given the head alone, it refuses it whole.
  virtual void basligi_ayri_oku() = 0;
};

// Resolves the address's host (its first address only), connects within the connection wait,
// turns TCP_NODELAY on, and runs TLS within the handshake wait when the address asks for it
// (certificates checked against the system's authorities, the host name or address included).
Sonuc<std::unique_ptr<AltAkis>, SoketBaglantiHatasi> alt_akis_ac(net::io_context& ioc,
                                                                 const SoketAdresi& adres,
                                                                 const SoketSureleri& sureler);

// The next layer of the WebSocket stream: what Beast asks of one, handed to the stream inside.
class Katman {
 public:
  using executor_type = net::io_context::executor_type;

  Katman(net::io_context& ioc, std::unique_ptr<AltAkis> alt) : ioc_(ioc), alt_(std::move(alt)) {}

  executor_type get_executor() noexcept { return ioc_.get_executor(); }
  AltAkis& alt() { return *alt_; }

  template <class Tamponlar, class Isleyici>
  void async_read_some(const Tamponlar& tamponlar, Isleyici&& h) {
    alt_->oku(OkumaTamponlari(tamponlar),
              Tamamlama([this, h = std::forward<Isleyici>(h)](HataKodu ec, size_t n) mutable {
                okunan_ += n;
                std::move(h)(ec, n);
              }));
  }
  template <class Tamponlar, class Isleyici>
  void async_write_some(const Tamponlar& tamponlar, Isleyici&& h) {
    alt_->yaz(YazmaTamponlari(tamponlar),
              Tamamlama([this, h = std::forward<Isleyici>(h)](HataKodu ec, size_t n) mutable {
                if (n > 0) son_yazma_ = std::chrono::steady_clock::now();
                std::move(h)(ec, n);
              }));
  }

  // Progress of the connection, for waits that end only when it stops moving: the bytes read
  // so far (handshake included), and when a write last handed bytes on (TLS: a record).
  uint64_t okunan_bayt() const { return okunan_; }
  std::chrono::steady_clock::time_point son_yazma() const { return son_yazma_; }

 private:
  net::io_context& ioc_;
  std::unique_ptr<AltAkis> alt_;
  uint64_t okunan_ = 0;
  std::chrono::steady_clock::time_point son_yazma_{};
};

// Found by Beast through argument-dependent lookup: the end of a close, and closing the socket
// when the WebSocket stream's own timer runs out.
template <class Isleyici>
void async_teardown(boost::beast::role_type rol, Katman& k, Isleyici&& h) {
  k.alt().ayril(rol, Tamamlama([h = std::forward<Isleyici>(h)](HataKodu ec, size_t) mutable {
    std::move(h)(ec);
  }));
}
inline void beast_close_socket(Katman& k) { k.alt().soketi_kapat(); }

using Hatali = Hata<SoketBaglantiHatasi>;
inline Hatali baglanti_hatasi(const HataKodu& ec) { return Hatali{{false, ec.message()}}; }
inline Hatali el_sikisma_hatasi(const HataKodu& ec) { return Hatali{{true, ec.message()}}; }

// Runs one operation of the connection phase to its end; its own expiry bounds it.
template <class Baslat>
HataKodu bekle(net::io_context& ioc, Baslat baslat) {
  std::optional<HataKodu> sonuc;
  baslat([&](HataKodu ec, auto&&...) { sonuc = ec; });
  ioc.restart();
  ioc.run();
  return sonuc.value_or(net::error::operation_aborted);
}

}  // namespace websocket_katmani
