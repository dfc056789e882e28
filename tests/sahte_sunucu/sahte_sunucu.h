// The fake service server for tests: started in-process on 127.0.0.1 with a port the OS chooses,
// stopped when the object goes. It speaks the account API (POST /api/hesap) over an in-memory
// store and Google's OAuth endpoints (GET /auth, POST /token), injects faults on request, and
// logs every request with its body. Point the program at it with VELMOR_TEST_SUNUCU and
// VELMOR_TEST_GOOGLE set to adres().
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "sahte_sunucu/ariza.h"
#include "sahte_sunucu/hesap_deposu.h"

// One request as the server received it.
struct IstekKaydi {
  std::string yontem;       // "GET", "POST"
  std::string yol;          // "/api/hesap", "/token", ...
  std::string hedef;        // the account operation, else the path
  std::string icerik_turu;  // the Content-Type header
  std::string govde;        // the body's bytes
  std::string sorgu;        // the query parameters of a GET, as "k=v&..." (decoded values)
  nlohmann::json json;      // the body as JSON (discarded when not JSON)
};

// The OAuth client the fake Google expects, and the Google account the user "picks".
struct SahteGoogleAyari {
  std::string istemci_kimligi = "velmor-test-istemci";
  std::string istemci_sirri = "velmor-test-sirri";
  GoogleKimligi kisi{"deneme@ornek.com", "Deneme Kişi"};
  bool reddet = false;  // the user refuses: the redirect carries "error" and no "code"
  bool meydan_okumayi_boz = false;  // remember a wrong code_challenge: the PKCE check must fail
};

struct SahteSunucuIci;

class SahteSunucu {
 public:
  SahteSunucu();
  ~SahteSunucu();
  SahteSunucu(const SahteSunucu&) = delete;
  SahteSunucu& operator=(const SahteSunucu&) = delete;

  // "http://127.0.0.1:PORT".
  std::string adres() const;
  int port() const;

  HesapDeposu& depo();
  // The fake Google's settings, read and replaced under the server's lock (its handlers run on
  // other threads).
  SahteGoogleAyari google() const;
  void google_yaz(SahteGoogleAyari ayar);

  // A signed-in account of that identity: its token (64 characters).
  std::string hesap_ac(const std::string& eposta, const std::string& ad = "");

  // The next `adet` requests of `hedef` meet `ariza` (see ariza.h).
  void ariza_ekle(std::string hedef, Ariza ariza, int adet = 1);

  std::vector<IstekKaydi> kayitlar() const;
  // Requests of one target so far.
  size_t istek_sayisi(std::string_view hedef) const;
  // The bodies of the requests of one target as JSON, in order.
  std::vector<nlohmann::json> govdeler(std::string_view hedef) const;
  void kayitlari_sil();

 private:
  std::unique_ptr<SahteSunucuIci> ic_;
};
