// TLS servers on 127.0.0.1 with a self-signed certificate made at start (its name: the address
// 127.0.0.1). SahteTlsSunucu is an HTTPS server answering every POST with 200 {}: a server whose
// certificate no system authority vouches for, to show that the program's TLS refuses it.
// SahteTlsAktarici puts TLS in front of a plain TCP server, for a test that trusts its
// certificate.
#pragma once

#include <memory>
#include <string>

struct TlsSunucuIci;
struct TlsAktariciIci;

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

// Takes one TLS connection and passes its bytes to 127.0.0.1:`hedef_port` and back. When either
// side ends, it sends its own close_notify and waits a little for the client's.
class SahteTlsAktarici {
 public:
  explicit SahteTlsAktarici(int hedef_port);
  ~SahteTlsAktarici();
  SahteTlsAktarici(const SahteTlsAktarici&) = delete;
  SahteTlsAktarici& operator=(const SahteTlsAktarici&) = delete;

  // "https://127.0.0.1:PORT".
  std::string adres() const;
  // The certificate in PEM, to be trusted as its own authority.
  std::string sertifika_pem() const;
  // Waits for the connection to end; true when the client ended its TLS with a close_notify.
  bool kapanis_bildirimi_geldi();

 private:
  std::unique_ptr<TlsAktariciIci> ic_;
};
