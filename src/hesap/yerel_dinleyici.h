// The loopback listener of the sign-in: one TCP socket on 127.0.0.1 with a port the system
// chooses, serving the connections that come to it several at once, so that a local client that
// connects and sends nothing cannot keep the browser's redirect waiting. POSIX sockets.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "model/sonuc.h"

// The cancel of one sign-in's waits: set from any thread, it ends a wait of istekleri_karsila at
// once (an eventfd the waits poll beside their socket) and every later wait
// before it starts.
class IptalIsareti {
 public:
  IptalIsareti();
  ~IptalIsareti();
  IptalIsareti(const IptalIsareti&) = delete;
  IptalIsareti& operator=(const IptalIsareti&) = delete;

  void iptal_et();
  bool iptal_edildi_mi() const { return iptal_.load(); }
  int fd() const { return fd_; }  // readable once cancelled; -1 when no eventfd could be made

 private:
  std::atomic<bool> iptal_{false};
  int fd_;
};

class YerelBaglanti {
 public:
  explicit YerelBaglanti(int fd) : fd_(fd) {}
  ~YerelBaglanti();
  YerelBaglanti(YerelBaglanti&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  YerelBaglanti& operator=(YerelBaglanti&& o) noexcept;
  YerelBaglanti(const YerelBaglanti&) = delete;
  YerelBaglanti& operator=(const YerelBaglanti&) = delete;

  // Writes all of `veri`; errors are ignored (the browser may have gone).
  void yaz(std::string_view veri);

  int fd() const { return fd_; }

 private:
  int fd_;
};

// The longest request line read, and the most connections served at once: one more closes the
// connection that came first, so connections left open cannot keep a new one out.
inline constexpr size_t YEREL_SATIR_SINIRI = 8192;
inline constexpr size_t YEREL_BAGLANTI_SINIRI = 64;

// A request's first line up to and including its line feed (at most YEREL_SATIR_SINIRI bytes; as
// far as it came when the connection ended or its time ran out), with the connection to answer
// on. True ends the wait.
using IstekIsleyici = std::function<bool(const std::string& satir, YerelBaglanti& baglanti)>;

class YerelDinleyici {
 public:
  // Binds 127.0.0.1:0 and listens. Errors: "yerel port açılamadı: {system text}", or the system's
  // text when the bound port cannot be read back.
  static Sonuc<YerelDinleyici> ac();
  ~YerelDinleyici();
  YerelDinleyici(YerelDinleyici&& o) noexcept : fd_(std::exchange(o.fd_, -1)), port_(o.port_) {}
  YerelDinleyici(const YerelDinleyici&) = delete;
  YerelDinleyici& operator=(const YerelDinleyici&) = delete;

  uint16_t port() const { return port_; }

  // Serves the connections that come, several at once, handing each request line to `isle` as
  // soon as it is whole (lines that became whole together in the order their connections came);
  // the connection is closed after it.
  // Each connection has `satir_suresi` from its acceptance to send its line: an idle or slow one
  // delays no other. True when `isle` ended the wait; false when `sure` passed or `iptal` is or
  // becomes set (a cancel ends the wait at once); an accept or wait failure as its system text.
  Sonuc<bool> istekleri_karsila(std::chrono::milliseconds sure,
                                std::chrono::milliseconds satir_suresi, const IptalIsareti* iptal,
                                const IstekIsleyici& isle);

 private:
  YerelDinleyici(int fd, uint16_t port) : fd_(fd), port_(port) {}
  int fd_;
  uint16_t port_;
};
