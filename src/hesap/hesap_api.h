// The account API: POST {server}/api/hesap with a JSON object that names its operation in
// "islem". Two ways in: hesap_api_cagir for a signed-in user (it adds the stored token) and
// hesap_api_jetonsuz_cagir for the body exactly as the caller built it ("giris", "durum", "sil",
// "cikis"). Both block until the reply; run them on worker threads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "depo/depo.h"
#include "hesap/istek.h"
#include "model/sonuc.h"

inline constexpr const char* OTURUM_AC_METNI = "Google hesabıyla oturum açın";
inline constexpr const char* BAGLANTI_YOK_METNI = "İnternet bağlantısı yok";
inline constexpr const char* OTURUM_KAPANMIS_METNI =
    "Oturum kapanmış; yeniden Google ile oturum açın";
inline constexpr const char* SUNUCU_YANITI_GECERSIZ_METNI = "Sunucu yanıtı geçersiz";

// The failure of hesap_api_jetonsuz_cagir.
struct ApiHatasi {
  uint16_t durum = 0;  // the HTTP status outside 200-299, or 0 when no reply came
  std::string metin;   // for 0 the transport's description; else the reply's "hata" text or ""
};

// "Sunucu hatası ({status})".
std::string sunucu_hatasi_metni(uint16_t durum);

// The account API's address under the server in use.
std::string hesap_api_adresi();

// Takes the token of the calling thread's job, or on a thread without one the stored
// "hesap_jeton" (absent: "Google hesabıyla oturum açın", nothing is sent), puts "islem" and
// "jeton" into `govde` (replacing fields of those names) and sends it with the account read
// timeout. A job whose account was signed out before the request or while it was under way gets
// HESAP_DEGISTI_METNI and no reply. A test address that is set but not accepted: its text, nothing
// is sent. No reply: "İnternet bağlantısı yok", and the same for a 2xx reply that is not a whole
// JSON (cut, empty, HTML, too large), or to "anahtarlik_al" without "surum". HTTP 401: the
// keyring state becomes OturumYok and the text is "Oturum kapanmış; yeniden Google ile oturum
// açın"; the stored token stays. Any other status is returned as the reply.
Sonuc<ApiYaniti> hesap_api_cagir(Depo& depo, std::string_view islem, nlohmann::json govde);

// The body of a 2xx reply, else the user text of its "hata": "sahip", "sinir" and "yetki" have
// their own texts; anything else is "Sunucu hatası ({status})".
Sonuc<nlohmann::json> api_sonucu_denetle(ApiYaniti yanit);

// hesap_api_cagir, then api_sonucu_denetle: the body of a 2xx reply, else the user text.
Sonuc<nlohmann::json> hesap_api_sonucu_al(Depo& depo, std::string_view islem, nlohmann::json govde);

// Sends `govde` unchanged with the token-less read timeout. The reply's body for a 2xx that is a
// whole JSON, else an ApiHatasi (status 0 and the transport's description when no reply
// came, or the text of a test address that is set but not accepted, when nothing is sent; a 2xx
// with any other body gives its status and "").
Sonuc<nlohmann::json, ApiHatasi> hesap_api_jetonsuz_cagir(nlohmann::json govde);

// The user text of an ApiHatasi. The server's "hata" is never shown; only the transport's
// description is (status 0). A 2xx status (a body that was not JSON) is "Sunucu yanıtı geçersiz".
std::string giris_hatasi_cevir(uint16_t durum, std::string_view metin);

// "surum" of a keyring record as a signed 64-bit integer; anything else (missing, a fraction, a
// text, an unsigned value above 2^63-1) reads as 0, which means "no keyring".
int64_t surum_oku(const nlohmann::json& kayit);

// The text member `anahtar` of a reply; missing or not a text gives "".
std::string metin_alani_oku(const nlohmann::json& nesne, const char* anahtar);
