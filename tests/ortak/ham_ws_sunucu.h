// A WebSocket server of a few lines over plain POSIX sockets, for the tests of the connection
// layer: it accepts one connection on 127.0.0.1 and runs a script on it, byte by byte where a
// test needs it (a frame split over many writes, a header announcing an oversize message,
// silence). The protocol tests of the room use the fake server instead.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/sha.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "model/taban64.h"

struct HamWsSunucu {
  int dinleyici = -1;
  int port = 0;
  std::string istek;  // the upgrade request as received
  std::thread is;

  // `senaryo` runs on the server's thread with the accepted connection's descriptor.
  explicit HamWsSunucu(std::function<void(HamWsSunucu&, int)> senaryo) {
    dinleyici = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(dinleyici, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(dinleyici, 4);
    socklen_t boy = sizeof a;
    ::getsockname(dinleyici, reinterpret_cast<sockaddr*>(&a), &boy);
    port = ntohs(a.sin_port);
    is = std::thread([this, senaryo = std::move(senaryo)] {
      const int fd = ::accept(dinleyici, nullptr, nullptr);
      if (fd < 0) return;
      senaryo(*this, fd);
      ::close(fd);
    });
  }
  ~HamWsSunucu() {
    ::shutdown(dinleyici, SHUT_RDWR);
    if (is.joinable()) is.join();
    ::close(dinleyici);
  }
  std::string adres() const { return "http://127.0.0.1:" + std::to_string(port); }

  // The address of a loopback port that nobody listens on (any more).
  static std::string bos_adres() {
    HamWsSunucu gecici([](HamWsSunucu&, int) {});
    const std::string a = gecici.adres();
    return a;
  }

  static bool yaz(int fd, const std::string& b) {
    return ::send(fd, b.data(), b.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(b.size());
  }
  static std::optional<std::string> oku(int fd, size_t n) {
    std::string b(n, '\0');
    for (size_t i = 0; i < n;) {
      const ssize_t r = ::recv(fd, b.data() + i, n - i, 0);
      if (r <= 0) return std::nullopt;
      i += static_cast<size_t>(r);
    }
    return b;
  }

  // Reads the upgrade request's head into `istek`.
  bool istegi_oku(int fd) {
    while (istek.find("\r\n\r\n") == std::string::npos) {
      auto b = oku(fd, 1);
      if (!b) return false;
      istek += *b;
    }
    return true;
  }

  // Reads the upgrade request and answers 101 with the accept key of RFC 6455; `ardindan` goes
  // out in the same write, right after the reply's head.
  bool el_sikis(int fd, const std::string& ardindan = "") {
    if (!istegi_oku(fd)) return false;
    const std::string baslik = "Sec-WebSocket-Key: ";
    const size_t i = istek.find(baslik);
    if (i == std::string::npos) return false;
    const std::string anahtar = istek.substr(i + baslik.size(), istek.find("\r\n", i) - i - baslik.size());
    const std::string kaynak = anahtar + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    uint8_t ozet[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const uint8_t*>(kaynak.data()), kaynak.size(), ozet);
    return yaz(fd, "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                   "Sec-WebSocket-Accept: " + taban64_yaz(std::span<const uint8_t>(ozet)) + "\r\n\r\n" +
                   ardindan);
  }

  // An unmasked server frame; `boy` overrides the announced payload length.
  static std::string cerceve(uint8_t opkod, const std::string& veri,
                             std::optional<uint64_t> boy = std::nullopt) {
    const uint64_t n = boy.value_or(veri.size());
    std::string b(1, static_cast<char>(0x80 | opkod));
    if (n < 126) {
      b += static_cast<char>(n);
    } else if (n < 65536) {
      b += static_cast<char>(126);
      b += static_cast<char>(n >> 8);
      b += static_cast<char>(n & 0xFF);
    } else {
      b += static_cast<char>(127);
      for (int k = 7; k >= 0; --k) b += static_cast<char>((n >> (8 * k)) & 0xFF);
    }
    return b + veri;
  }

  // One client frame: its opcode and unmasked payload.
  static std::optional<std::pair<uint8_t, std::string>> cerceve_oku(int fd) {
    bool son = false;
    return cerceve_oku(fd, son);
  }
  // One client message, its frames joined: the first frame's opcode and the whole payload.
  static std::optional<std::pair<uint8_t, std::string>> mesaj_oku(int fd) {
    bool son = false;
    auto mesaj = cerceve_oku(fd, son);
    while (mesaj && !son) {
      auto devam = cerceve_oku(fd, son);
      if (!devam) return std::nullopt;
      mesaj->second += devam->second;
    }
    return mesaj;
  }
  // `son`: the frame is the last of its message (FIN).
  static std::optional<std::pair<uint8_t, std::string>> cerceve_oku(int fd, bool& son) {
    auto bas = oku(fd, 2);
    if (!bas) return std::nullopt;
    son = (static_cast<uint8_t>((*bas)[0]) & 0x80) != 0;
    const uint8_t opkod = static_cast<uint8_t>((*bas)[0]) & 0x0F;
    uint64_t n = static_cast<uint8_t>((*bas)[1]) & 0x7F;
    const size_t ek = n == 126 ? 2 : n == 127 ? 8 : 0;
    if (ek) {
      auto u = oku(fd, ek);
      if (!u) return std::nullopt;
      n = 0;
      for (char c : *u) n = (n << 8) | static_cast<uint8_t>(c);
    }
    auto maske = oku(fd, 4);
    auto veri = oku(fd, n);
    if (!maske || !veri) return std::nullopt;
    for (size_t i = 0; i < veri->size(); ++i) (*veri)[i] ^= (*maske)[i % 4];
    return std::pair{opkod, *veri};
  }
};
