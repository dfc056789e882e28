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
};
GirisSureleri giris_sureleri_oku();
void giris_sureleri_yaz(const GirisSureleri& sureler);

// Opens the address in the user's browser (the platform layer's xdg-open): none on success, else
// the opener's description of the failure.
using TarayiciAcici = std::function<std::optional<std::string>(const std::string& adres)>;

// A sign-in's result: an error text, or success with the stored "hesap_eposta" (none when the
// reply had none, and also when the user cancelled in the browser).
using GirisSonucu = Sonuc<std::optional<std::string>>;

// [BOLUM] the running sign-in, as the account panel shows and steers it

// One sign-in attempt: its cancel and how far it got. Made by giris_denemesi_baslat on the UI
// thread, shared with its worker.
struct GirisDenemesi;

enum class GirisAsamasi : uint8_t {
  YOK,       // no sign-in runs
  TARAYICI,  // waiting for the browser to come back to the loopback port
  HESAP,     // the browser came back: the token request, "giris", the keyring check
};

struct GirisDurumu {
  GirisAsamasi asama = GirisAsamasi::YOK;
  // What the last attempt that failed left for the panel; cleared when an attempt starts.
  std::optional<std::string> hata;
};

// A copy of the sign-in state (any thread).
GirisDurumu giris_durumu_oku();

// Makes a new attempt the running one (UI thread; the shell starts one only while none runs) and
// clears the last failure.
std::shared_ptr<GirisDenemesi> giris_denemesi_baslat();

// Cancels the running attempt (UI thread): from now on no sign-in runs as far as the panel and
// the shell know, a new one may start at once, and the worker's waits end now, closing the
// loopback port. A request already sent runs to its reply or timeout, but nothing of it is stored
// and its result is "cancelled". False when nothing was cancelled: no attempt ran, or it was
// already storing the account it got (it then ends as a completed sign-in).
bool giris_iptal_et();

// The panel's lines for an attempt that got no reply from the service or from Google's token
// endpoint (the error text itself carries the transport's own, English description). Any other
// failure leaves its error text as the line.
inline constexpr const char* GIRIS_SUNUCUYA_ULASILAMADI =
    "Sunucuya ulaşılamadı. İnternet bağlantınızı denetleyip yeniden deneyin.";
inline constexpr const char* GIRIS_GOOGLEA_ULASILAMADI =
    "Google'a ulaşılamadı. İnternet bağlantınızı denetleyip yeniden deneyin.";

// [BOLUM] the sign-in

// The whole sign-in; blocks while the browser is out (up to 300 s) and for the two requests.
// Nothing is stored unless "giris" gave a valid token and `deneme` (when given) was not cancelled
// before that: then "hesap_jeton", "hesap_eposta", "hesap_kimlik" and, when none is set yet, the
// display name "ad". A cancelled attempt ends as "cancelled" (success without an e-mail).
GirisSonucu google_ile_giris_yap(Depo& depo, const TarayiciAcici& tarayici,
                                 const std::shared_ptr<GirisDenemesi>& deneme = nullptr);

// The sign-in worker: the sign-in, the keyring check when it gave an e-mail, then the result to
// `sonuc` (the shell's result slot: store, then repaint). Without `deneme` it starts its own.
// The sign-in state is updated before `sonuc` is called.
void oturum_ac_isi(std::shared_ptr<Depo> depo, TarayiciAcici tarayici,
                   std::function<void(GirisSonucu)> sonuc,
                   std::shared_ptr<GirisDenemesi> deneme = nullptr);

// The longest reply of Google's token endpoint read: a few kilobytes are expected (the ID token
// is a JWT of one or two).
inline constexpr size_t GOOGLE_YANITI_EN_COK = 64 * 1024;
inline constexpr const char* GOOGLE_YANITI_OKUNAMADI = "Google jetonu alınamadı: yanıt okunamadı";
inline constexpr const char* GOOGLE_YANITI_BUYUK = "Google jetonu alınamadı: yanıt çok büyük";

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
