// What the fake server's parts share: the store, the fault rules, the request log, and the one
// path every request takes through them. Internal to tests/sahte_sunucu.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "sahte_sunucu/sahte_sunucu.h"

// A handler's answer: the status and a JSON body, or a raw body with its own type.
struct Cevap {
  int durum = 200;
  nlohmann::json govde = nlohmann::json::object();
  std::optional<std::string> ham;  // sent instead of `govde` when set
  std::string tur = "text/plain";  // Content-Type of `ham`
  std::optional<std::string> yonlendir;  // Location of a 302

  Cevap(int d, nlohmann::json g) : durum(d), govde(std::move(g)) {}
  static Cevap ham_govde(int d, std::string metin, std::string tur) {
    Cevap c(d, {});
    c.ham = std::move(metin);
    c.tur = std::move(tur);
    return c;
  }
  static Cevap yonlendirme(std::string hedef) {
    Cevap c = ham_govde(302, "", "text/plain");
    c.yonlendir = std::move(hedef);
    return c;
  }
};

// An authorization code the fake Google handed out, with what the token request must match.
struct YetkiKodu {
  std::string meydan_okuma;  // code_challenge (S256)
  std::string yonlendirme;   // redirect_uri
  std::string istemci;       // client_id
  GoogleKimligi kisi;
};

struct KanalSunucusu;

struct SahteSunucuIci {
  httplib::Server sunucu;  // HTTP, on an internal port behind the front door
  std::thread dongu;
  int port = 0;            // the front door's port: HTTP and the live channel
  KanalSunucusu* kanal = nullptr;
  HesapDeposu depo;
  ArizaListesi arizalar;
  mutable std::mutex google_kilidi;  // guards `google` and `kodlar`
  SahteGoogleAyari google;
  std::map<std::string, YetkiKodu> kodlar;  // unused authorization codes
  mutable std::mutex gunluk_kilidi;
  std::vector<IstekKaydi> gunluk;
};

inline bool metin_mi(const nlohmann::json& g, const char* a) {
  return g.contains(a) && g[a].is_string();
}

// A request's body as JSON, discarded when it is not JSON. Each route parses it once and hands
// it to the log, the fault target and its handler: a batch of a megabyte takes a while to parse
// under a sanitizer.
nlohmann::json govde_ayristir(const httplib::Request& istek);
// The refusal of a JSON POST that should name its operation, given its parsed body `g`: 415 for
// another Content-Type, 400 for a body that is not an object with a text "islem"; none when the
// body is such an object.
std::optional<Cevap> islem_govdesi_reddi(const httplib::Request& istek, const nlohmann::json& g);
// The log and fault target of such a POST: its "islem", else the path.
std::string islem_hedefi(const httplib::Request& istek, const nlohmann::json& g);

// Adds a request (or a live channel's message) to the log.
void kayit_ekle(SahteSunucuIci& ic, IstekKaydi kayit);

// Logs the request under `hedef` with its parsed body `govde`, applies the fault rule it meets,
// and otherwise answers with `isle`'s Cevap. `govdeyle_isle` handles the request with another
// body, for the rules that change what was asked (EnCokYok); without it they handle it as it is.
void istegi_karsila(SahteSunucuIci& ic, const std::string& hedef, const httplib::Request& istek,
                    const nlohmann::json& govde, httplib::Response& yanit,
                    const std::function<Cevap()>& isle,
                    const std::function<Cevap(const nlohmann::json&)>& govdeyle_isle = {});

// Routes of each part.
void hesap_yollarini_kur(SahteSunucuIci& ic);
void google_yollarini_kur(SahteSunucuIci& ic);
void oda_yollarini_kur(SahteSunucuIci& ic);
