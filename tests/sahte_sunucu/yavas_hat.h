// A slow but honest link for tests: a TCP relay on 127.0.0.1 in front of a server port that
// carries each direction at a set rate, never alters a byte, and can stall a direction outright
// (bytes stop moving, the connection stays open). Its sockets keep small buffers, so that what a
// client has written is what the link has taken, as on a real link, not megabytes held by the
// kernel of a loopback connection.
//
// Each connection made to port() gets a connection of its own to the server. The byte counts are
// of what was carried, over every connection; tests wait for them, never for the clock.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

enum class HatYonu : uint8_t { Yukari, Asagi };  // client to server, server to client

struct HatAyari {
  size_t yukari_hizi = 32 * 1024;  // bytes a second, client to server
  size_t asagi_hizi = 32 * 1024;   // bytes a second, server to client
  int tampon = 16 * 1024;          // SO_RCVBUF and SO_SNDBUF of the relay's sockets
  // When not 0: each connection carries at most this many bytes in the direction, then stalls
  // for as long as it stays open (a proxy that stalls connections as they go).
  uint64_t baglanti_basina_yukari = 0;
  uint64_t baglanti_basina_asagi = 0;
};

struct YavasHatIci;

class YavasHat {
 public:
  YavasHat(int hedef_port, HatAyari ayar = {});
  ~YavasHat();
  YavasHat(const YavasHat&) = delete;
  YavasHat& operator=(const YavasHat&) = delete;

  int port() const;
  std::string adres() const;  // "http://127.0.0.1:PORT", a base address for the program

  // The direction carries no byte past `toplam` bytes in all (counted over every connection)
  // until the bound is lifted: a stall at a chosen point, or at once with tasinan(yon).
  void sinir_koy(HatYonu yon, uint64_t toplam);
  void siniri_kaldir(HatYonu yon);

  uint64_t tasinan(HatYonu yon) const;
  size_t baglanti_sayisi() const;  // connections accepted so far

  // Waits until `kosul` holds (looked at after every carried piece and every new connection),
  // at most `en_cok` (a guard against an event that never comes); false when it did not.
  bool bekle(const std::function<bool()>& kosul,
             std::chrono::milliseconds en_cok = std::chrono::minutes(3)) const;

 private:
  std::unique_ptr<YavasHatIci> ic_;
};
