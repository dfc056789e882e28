// The loopback listener of the sign-in: one TCP socket on 127.0.0.1 with a port the system
// chooses, and the few blocking steps the sign-in takes on each connection. POSIX sockets.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/sonuc.h"

class YerelBaglanti {
 public:
  explicit YerelBaglanti(int fd) : fd_(fd) {}
  ~YerelBaglanti();
  YerelBaglanti(YerelBaglanti&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  YerelBaglanti(const YerelBaglanti&) = delete;
  YerelBaglanti& operator=(const YerelBaglanti&) = delete;

  // The request's first line up to and including its line feed, each read waiting at most
  // `zaman_asimi` and the whole at most `zaman_asimi` too. A read that fails or times out gives
  // the line as far as it came; at most 8 KiB are read.
  std::string ilk_satir_oku(std::chrono::milliseconds zaman_asimi);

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

  // A waiting connection, made blocking; "none yet" as an empty optional; an accept failure as its
  // system text.
  Sonuc<std::optional<YerelBaglanti>> kabul_et();

 private:
  YerelDinleyici(int fd, uint16_t port) : fd_(fd), port_(port) {}
  int fd_;
  uint16_t port_;
};
