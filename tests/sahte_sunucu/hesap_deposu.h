// The fake server's in-memory accounts: Google identities, accounts, account tokens, keyring
// records with their version check, published public keys. Guarded by one mutex; every function
// here takes it by itself.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sahte_sunucu/oda_deposu.h"

struct SahteAnahtarlik {
  int64_t surum = 0;  // 1 after the first write, +1 with every accepted write
  std::string kasa;
  std::string veri;
  nlohmann::json odalar = nlohmann::json::array();
};

struct SahteHesap {
  std::string kimlik;  // the account id ("kimlik" of the replies)
  std::string eposta;
  std::string ad;
  std::optional<SahteAnahtarlik> anahtarlik;  // none: the account has no keyring
  std::optional<std::string> acik;            // the published public key ("acik_yaz")
};

// What Google would vouch for in an ID token.
struct GoogleKimligi {
  std::string eposta;
  std::string ad;
};

struct SahteDavet {
  std::string id;
  std::string oda;
  std::string gonderen;  // account id of the inviter
  std::string alici;     // the invitee's e-mail
  std::optional<std::string> zarf;  // the envelope; none until the invitee has a key and it is sealed
};

struct HesapDeposu {
  std::mutex kilit;
  std::map<std::string, SahteHesap> hesaplar;       // by account id
  std::map<std::string, std::string> jetonlar;      // account token -> account id
  std::map<std::string, GoogleKimligi> id_jetonlari;  // ID token -> identity
  int64_t silinme = 0;  // "silinme" of every keyring record (ms since 1970)
  std::map<std::string, SahteOda> odalar;  // by room id (registered by tests or made by the room API)
  OdaAyari oda_ayari;
  std::condition_variable oda_degisti;  // notified with `kilit` when a room's `degisim` moves
  bool durdu = false;                   // the server is stopping: long polls answer at once
  std::vector<SahteDavet> davetler;
  std::map<std::string, std::vector<std::string>> gecmis;  // account id -> e-mails invited
  std::map<std::string, int> davet_sayisi;                 // account id -> invitations sent
  int davet_siniri = 20;  // invitations per account before "sinir"
};

// Registers a room owned by the account (an empty, open room; an existing one is replaced).
void oda_kaydet(HesapDeposu& d, const std::string& oda, const std::string& yetki,
                const std::string& sahip);

// A new ID token that "giris" accepts for this identity.
std::string id_jetonu_ver(HesapDeposu& d, GoogleKimligi kimlik);

// Signs in the identity as "giris" does: the account of that e-mail (made when missing) and a new
// 64-character token. Returns the token.
std::string oturum_ac(HesapDeposu& d, const GoogleKimligi& kimlik);

// The account id of a token, or none.
std::optional<std::string> jeton_sahibi(HesapDeposu& d, const std::string& jeton);

// A copy of the account, or none.
std::optional<SahteHesap> hesap_bul(HesapDeposu& d, const std::string& kimlik);

// Replaces the keyring record of an account as if another computer had written it (a test's
// "other computer"); none removes it.
void anahtarlik_koy(HesapDeposu& d, const std::string& kimlik, std::optional<SahteAnahtarlik> a);

// 2 * n random lower-case hexadecimal characters.
std::string rastgele_onaltilik(size_t n);
