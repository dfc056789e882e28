// An HTTPS server on 127.0.0.1 with a self-signed certificate made at start, answering every POST
// with 200 {}: a server whose certificate no system authority vouches for, to show that the
// program's TLS refuses it.
#pragma once

#include <memory>
#include <string>

struct TlsSunucuIci;

class SahteTlsSunucu {
 public:
  SahteTlsSunucu();
  ~SahteTlsSunucu();
  SahteTlsSunucu(const SahteTlsSunucu&) = delete;
  SahteTlsSunucu& operator=(const SahteTlsSunucu&) = delete;

  // "https://127.0.0.1:PORT".
  std::string adres() const;
  // POST requests that reached a handler (after a completed handshake).
  int istek_sayisi() const;

 private:
  std::unique_ptr<TlsSunucuIci> ic_;
};
