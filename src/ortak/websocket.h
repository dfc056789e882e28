// The WebSocket channel to the service (RFC 6455 text frames), over TLS for a "https://" base
// address (certificates checked against the system's authorities, host name included) and over
// plain TCP for "http://" (loopback tests). Boost.Beast lives behind this interface, in
// websocket.cpp (the WebSocket protocol over one type-erased layer) and websocket_katmani.cpp (the
// TCP and TLS streams under it) alone: it is costly to compile.
//
// A connection belongs to one thread. Reads wait a bounded time and never lose a frame that was
// half received when the wait ran out: the read stays pending and resumes at the next call.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/sonuc.h"

// The largest message accepted (64 MiB); a larger one fails the read.
inline constexpr size_t WEBSOCKET_EN_BUYUK_MESAJ = size_t{64} << 20;

// The waits of a connection. The production values are the defaults; tests shorten them.
struct SoketSureleri {
  std::chrono::milliseconds baglanti{10'000};    // the TCP connection
  std::chrono::milliseconds el_sikisma{10'000};  // TLS and the upgrade request, each
  // A message out fails when its bytes stop moving for this long, however long it takes whole.
  std::chrono::milliseconds yazma{10'000};
  // SO_SNDBUF of the socket in bytes; 0 leaves the system's own. Tests hold it near a real link's
  // buffer: on loopback the kernel would otherwise take megabytes of a message at once.
  int gonderme_tamponu = 0;
};

// Where the channel of a base address goes. Host and port come from the base address itself:
// the text after the first "://" without trailing "/"; a colon separates a port of 0 to 65535
// (else, and without a colon, 443). A bracketed IPv6 host ("[::1]:8080") keeps its colons.
struct SoketAdresi {
  bool tls = true;           // "https://" (wss); false for "http://" (ws)
  std::string ana_makine;    // host name or address literal, without brackets
  uint16_t port = 443;
  std::string host_basligi;  // the "Host" header: the host, and ":port" when the address names one
  std::string adres;         // the session address: "wss://" or "ws://", the host part, "/ws"
};
SoketAdresi soket_adresi_coz(std::string_view taban_adres);

// Why no connection came about. `el_sikisma` false: the address could not be resolved or the
// TCP connection failed; true: TLS or the WebSocket upgrade failed, `aciklama` being the
// layer's own description of the failure.
struct SoketBaglantiHatasi {
  bool el_sikisma = false;
  std::string aciklama;
};

struct WebSoket;
struct WebSoketSilici {
  void operator()(WebSoket* s) const;
};
using WebSoketTutucu = std::unique_ptr<WebSoket, WebSoketSilici>;

// Resolves the host (the first address only), connects, turns TCP_NODELAY on, runs TLS when the
// address asks for it, and the upgrade: GET /ws with Host, Connection, Upgrade,
// Sec-WebSocket-Version and Sec-WebSocket-Key and no other header.
Sonuc<WebSoketTutucu, SoketBaglantiHatasi> websocket_baglan(std::string_view taban_adres,
                                                            const SoketSureleri& sureler = {});

// Sends one text message; false when it failed or its bytes stopped moving for the write wait
// (the connection is then unusable). A message whose bytes keep moving is sent to its end.
bool websocket_gonder(WebSoket& soket, std::string_view metin);

enum class OkumaTuru : uint8_t {
  Yok,      // nothing arrived within the wait
  Metin,    // a text message, in `metin`
  Diger,    // a ping, pong or binary message (pings are answered by the layer)
  Kapandi,  // the server closed the connection (its close frame, or the end of the stream)
  Hata,     // anything else: network error, protocol violation, a message above the limit
};
struct SoketOkumasi {
  OkumaTuru tur = OkumaTuru::Yok;
  std::string metin;
  // Bytes came from the server since the previous read returned (while a message was being sent
  // too), whether or not they completed a frame: a message still arriving is not silence.
  bool ilerledi = false;
};

// Waits at most `en_cok` for the next frame. After Kapandi or Hata the connection is finished.
SoketOkumasi websocket_oku(WebSoket& soket, std::chrono::milliseconds en_cok);

// Sends a close frame without a status code, waiting briefly; a failure is ignored.
void websocket_kapat(WebSoket& soket);
