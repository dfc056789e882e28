// A fake browser for the sign-in: given the authorization URL, it asks the fake Google's /auth
// (which "picks" the account at once and redirects) and follows the redirect to the program's
// loopback port with a plain HTTP/1.1 GET, keeping every raw reply it gets there. It works on a
// thread of its own, as a real browser would, so the program's wait loop runs meanwhile.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class SahteTarayici {
 public:
  ~SahteTarayici();

  // What to do before following the redirect: raw requests sent to the loopback port first (each
  // on its own connection), e.g. "GET /?state=yanlis HTTP/1.1\r\n\r\n", or "" for a connection
  // that sends nothing.
  std::vector<std::string> once_gonder;
  bool geri_donme = false;  // open the page and never come back to the loopback port
  bool durumu_yuzdele = false;  // send every character of the state value as a %XX escape

  // The opener the sign-in calls: starts the visit and returns at once (none: success).
  std::optional<std::string> ac(const std::string& adres);

  // Waits for the visit to end.
  void bekle();

  std::string acilan_adres() const;
  std::string yonlendirme() const;           // the Location the fake /auth gave
  std::vector<std::string> yanitlar() const;  // raw loopback replies, in order

 private:
  void ziyaret(std::string adres);
  mutable std::mutex kilit_;
  std::thread is_;
  std::string adres_;
  std::string yonlendirme_;
  std::vector<std::string> yanitlar_;
};

// Sends `istek` as is to 127.0.0.1:`port` and reads the raw reply until the server closes
// (or 15 s pass).
std::string ham_http_istegi(int port, const std::string& istek);
