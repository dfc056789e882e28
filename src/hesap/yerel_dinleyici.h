// The loopback listener of the sign-in: one TCP socket on 127.0.0.1 with a port the system
// chooses, and the few blocking steps the sign-in takes on each connection. POSIX sockets.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "model/sonuc.h"

// The cancel of one sign-in's waits: set from any thread, it ends a wait of kabul_et or
// ilk_satir_oku at once (an eventfd the waits poll beside their socket) and every later wait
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
  YerelBaglanti(const YerelBaglanti&) = delete;
  YerelBaglanti& operator=(const YerelBaglanti&) = delete;

  // The request's first line up to and including its line feed, each read waiting at most
  // `zaman_asimi` and the whole at most `zaman_asimi` too. A read that fails or times out gives
  // the line as far as it came; at most 8 KiB are read. A cancel ends the read at once.
  std::string ilk_satir_oku(std::chrono::milliseconds zaman_asimi,
                            const IptalIsareti* iptal = nullptr);

  // Writes all of `veri`; errors are ignored (the browser may have gone).
  void yaz(std::string_view veri);

 private:
  int fd_;
};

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

  // A connection, made blocking, waiting at most `bekleme` for one to come; "none yet" (also
  // when `iptal` is or becomes set) as an empty optional; an accept failure as its system text.
  Sonuc<std::optional<YerelBaglanti>> kabul_et(std::chrono::milliseconds bekleme = {},
                                               const IptalIsareti* iptal = nullptr);

 private:
  YerelDinleyici(int fd, uint16_t port) : fd_(fd), port_(port) {}
  int fd_;
  uint16_t port_;
};
