// The fake service server for tests: started in-process on 127.0.0.1 with a port the OS chooses,
// stopped when the object goes. It speaks the account API (POST /api/hesap) over an in-memory
// store, the room API (POST /api) with long polls, the live channel (WebSocket on GET /ws, the
// same port) and Google's OAuth endpoints (GET /auth, POST /token), injects faults on request,
// and logs every request and channel message with its body. Point the program at it with
// VELMOR_TEST_SUNUCU and VELMOR_TEST_GOOGLE set to adres().
#pragma once

#include <map>
#include <memory>
#include <optional>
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

// A room as a test sees it (a copy taken under the server's lock).
struct OdaGorunumu {
  std::string yetki;
  std::string sahip;  // account id of the owner
  std::vector<std::string> uyeler;
  bool kisitli = false;
  bool kapali = false;
  int64_t seq = 0;
  std::map<std::string, OdaKaydi> ogeler;        // by item id
  std::map<std::string, std::string> imlecler;   // person id -> sealed cursor
  std::vector<std::string> burada;               // person ids present now
  size_t kanal_sayisi = 0;                       // joined live channels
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
  // Ends the session of that token, as the server does when it revokes one: every later request
  // or channel message that carries it counts as from no account (401 from the account API,
  // "hesap" from a room open only to invited accounts). The account and its other tokens stay.
  void jeton_iptal(const std::string& jeton);

  // [BOLUM] rooms
  // Registers an open, empty room; owned by the account of `sahip_jetonu` when given.
  void oda_ac(const std::string& oda, const std::string& yetki, const std::string& sahip_jetonu = "");
  // The room, or none when the server does not know it.
  std::optional<OdaGorunumu> oda(const std::string& oda) const;
  // Stores items ("ogeler" entries) as a push would, and tells the live channels.
  void oda_ogesi_koy(const std::string& oda, const nlohmann::json& ogeler);
  // Adds a member by e-mail; a restricted room admits only its owner and members.
  void oda_uye_ekle(const std::string& oda, const std::string& eposta);
  // Takes a member off as "uye_cikar" does: the live channels of accounts the room no longer
  // admits are refused with "hesap" and closed.
  void oda_uye_cikar(const std::string& oda, const std::string& eposta);
  void oda_kisitla(const std::string& oda, bool kisitli);
  // Closes the room as "kapat" does: its channels get "kapali" and every later use is refused.
  void oda_kapat(const std::string& oda);
  OdaAyari oda_ayari() const;
  void oda_ayari_yaz(OdaAyari ayar);

  // [BOLUM] live channels
  // Ends every live channel that joined a room: by dropping the connection (sert), or with a
  // close frame.
  void kanallari_kes(bool sert = true);
  // Sends a text frame as it is to every channel joined to the room (malformed or huge messages).
  void kanala_yaz(const std::string& oda, std::string metin);

  // Moves the clock of presences, cursors and silences on by `sure` (for every fake server of the
  // process; a new server starts it from the steady clock again).
  void saati_ilerlet(std::chrono::milliseconds sure);

  // The next `adet` requests of `hedef` meet `ariza` (see ariza.h).
  void ariza_ekle(std::string hedef, Ariza ariza, int adet = 1);
  // Lets through every request waiting at the gate now (rules made with Ariza::kapida); later
  // ones wait for the next opening.
  void kapiyi_ac();
  // Waits until `n` requests wait at the gate: true once they do, false after `sure` (a guard
  // against a request that never comes, generous for a loaded machine).
  bool kapidakileri_bekle(size_t n, std::chrono::milliseconds sure = std::chrono::seconds(30));

  std::vector<IstekKaydi> kayitlar() const;
  // Requests of one target so far.
  size_t istek_sayisi(std::string_view hedef) const;
  // The bodies of the requests of one target as JSON, in order.
  std::vector<nlohmann::json> govdeler(std::string_view hedef) const;
  void kayitlari_sil();

 private:
  std::unique_ptr<SahteSunucuIci> ic_;
};
