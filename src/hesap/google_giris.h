// Google sign-in: the OAuth 2.0 authorization code flow with PKCE (S256) and a loopback
// redirect to 127.0.0.1, then the account API's "giris" with the ID token Google gave.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "depo/depo.h"
#include "model/sonuc.h"

// The settings that hold the program's registered OAuth client. Without a client id the sign-in
// ends at once.
inline constexpr const char* GOOGLE_ISTEMCI_KIMLIGI_AYARI = "google_istemci_kimligi";
inline constexpr const char* GOOGLE_ISTEMCI_SIRRI_AYARI = "google_istemci_sirri";
inline constexpr const char* GOOGLE_AYARSIZ_METNI =
    "Google ile oturum açma bu kurulumda ayarlanmamış: Google istemci kimliği yok";

// The waits of one sign-in; the production values are the defaults, tests shorten them.
struct GirisSureleri {
  std::chrono::milliseconds tarayici{300'000};  // for the browser to come back
  std::chrono::milliseconds okuma{10'000};      // for a loopback connection's request line
  std::chrono::milliseconds uyku{150};          // between looks for a new connection
};
GirisSureleri giris_sureleri_oku();
void giris_sureleri_yaz(const GirisSureleri& sureler);

// Opens the address in the user's browser (the platform layer's xdg-open): none on success, else
// the opener's description of the failure.
using TarayiciAcici = std::function<std::optional<std::string>(const std::string& adres)>;

// A sign-in's result: an error text, or success with the stored "hesap_eposta" (none when the
// reply had none, and also when the user cancelled in the browser).
using GirisSonucu = Sonuc<std::optional<std::string>>;

// The whole sign-in; blocks while the browser is out (up to 300 s) and for the two requests.
// Nothing is stored unless "giris" gave a valid token: then "hesap_jeton", "hesap_eposta",
// "hesap_kimlik" and, when none is set yet, the display name "ad".
GirisSonucu google_ile_giris_yap(Depo& depo, const TarayiciAcici& tarayici);

// The sign-in worker: the sign-in, the keyring check when it gave an e-mail, then the result to
// `sonuc` (the shell's result slot: store, then repaint).
void oturum_ac_isi(std::shared_ptr<Depo> depo, TarayiciAcici tarayici,
                   std::function<void(GirisSonucu)> sonuc);

// The parts of one attempt, built from random bytes: the PKCE verifier (64 characters), its S256
// challenge (43) and the state value (22), all base64url without padding.
struct PkceDegerleri {
  std::string dogrulayici;
  std::string meydan_okuma;
  std::string durum;
};
PkceDegerleri pkce_uret();

// The authorization URL: the endpoint, then client_id, redirect_uri, response_type, scope,
// code_challenge, code_challenge_method, state and prompt, in this order.
std::string yetki_adresi_yaz(const std::string& uc, const std::string& istemci,
                             const std::string& yonlendirme, const PkceDegerleri& pkce);

// The reply page on the loopback connection, with its heading for a request with or without
// "code"; and the 64-byte refusal of a request without the right state.
std::string giris_sayfasi_yaz(bool kod_var);
inline constexpr std::string_view GIRIS_REDDI =
    "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
