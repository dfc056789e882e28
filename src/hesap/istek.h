// One request to a server: a new connection, one POST, one reply. Every request of the account
// API, the room API and Google's token endpoint goes through here; none keeps state between calls.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "model/sonuc.h"

// A reply that reached us, whatever its status.
struct ApiYaniti {
  uint16_t durum = 0;                               // HTTP status (2xx, 4xx and 5xx alike)
  nlohmann::json govde = nlohmann::json::object();  // {} when the body was not read (below)
  // The body arrived whole and parsed as JSON within YANIT_DEGER_SINIRI. False when it was empty,
  // cut short, not JSON or too large, and `govde` is only the stand-in {}: a caller that would act
  // on a missing field (a keyring version of 0, say) must not take {} for what the server said.
  bool govde_tam = true;
};

// True for a 2xx reply whose body arrived whole and parsed as JSON: the only success a client
// may act on (a JSON value of another shape is the caller's to judge, as a malformed reply). A
// 2xx with anything else (empty, cut short, too large, a captive portal's or a proxy's web page)
// did not come from the server's handling of the request.
bool yanit_kullanilir_mi(const ApiYaniti& yanit);

// True for a status from 200 to 299.
bool basari_durumu_mu(uint16_t durum);

// A reply with its body as received. `tam` is false when the connection broke or timed out after
// the status line arrived, so `govde` may be a part of the body.
struct HamYanit {
  uint16_t durum = 0;
  std::string govde;
  bool tam = true;
};

// The waits of the requests. The production values are the defaults; tests shorten them.
struct IstekSureleri {
  std::chrono::milliseconds baglanti{10'000};      // establishing the connection (TLS included)
  std::chrono::milliseconds hesap{30'000};         // read timeout of hesap_api_cagir
  std::chrono::milliseconds jetonsuz{20'000};      // read timeout of hesap_api_jetonsuz_cagir
  std::chrono::milliseconds google_jeton{20'000};  // read timeout of the sign-in's token request
};
IstekSureleri istek_sureleri_oku();
void istek_sureleri_yaz(const IstekSureleri& sureler);

// POSTs `govde` to `adres` with the header Content-Type `icerik_turu`. The connection may take
// the `baglanti` time of istek_sureleri_oku(); after that the transfer ends when no byte has gone
// either way for `zaman_asimi`, checked about once a second (there is no overall deadline). TLS is verified against
// the system's certificate authorities with the host name checked; redirects are not followed
// (a 3xx is returned like any reply). Error: libcurl's description of why no reply came.
Sonuc<HamYanit> http_istegi_gonder(const std::string& adres, std::string_view icerik_turu,
                                   std::string govde, std::chrono::milliseconds zaman_asimi);

// The plain JSON POST: `govde` as compact JSON with sorted keys, "application/json;
// charset=utf-8". Every reply becomes an ApiYaniti; the error text is the transport's description.
Sonuc<ApiYaniti> json_istek_gonder(const std::string& adres, nlohmann::json govde,
                                   std::chrono::milliseconds zaman_asimi);
// The same for a body already written as compact JSON text (with sorted keys).
Sonuc<ApiYaniti> json_metni_gonder(const std::string& adres, std::string govde,
                                   std::chrono::milliseconds zaman_asimi);

// The most JSON values (scalars, arrays and objects alike; an object's member counts once) that a
// text a server sent may parse into. Counted on the text before anything is built, so the memory
// a reply takes is bounded along with its 64 MB of text: nlohmann spends about 16 bytes per array
// element and some 80 per object member, many times the bytes of a text like [0,0,0,...]. What
// the program reads stays far below it: a keyring of 10,000 notes opens to about 130,000 values,
// and the longest lists of invitations, members or room versions to a few tens of thousands.
inline constexpr size_t YANIT_DEGER_SINIRI = 500'000;

// A text from a server (a reply, or a JSON text inside one) through the shared gate
// json_metni_ayristir: absent when it is not JSON, nests too deep, or holds more than
// YANIT_DEGER_SINIRI values.
std::optional<nlohmann::json> sunucu_json_ayristir(std::string_view metin);

// A body as JSON, or {} when sunucu_json_ayristir refuses it (a parse never fails a request).
nlohmann::json yanit_govdesi_coz(std::string_view govde);

// Compact JSON with sorted keys; ill-formed UTF-8 in a text becomes U+FFFD instead of failing.
std::string json_metni_yaz(const nlohmann::json& deger);
