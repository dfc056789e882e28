// A room's key material and its text forms. A room is named by its id and protected by a 32-byte
// secret that only the members' computers know.
//   room key text: base64url of the secret without padding, 43 characters
//   room token:    room id "." room key text
//   shared link:   the service's base address "/#" room token
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/sonuc.h"
#include "sifre/sikistirma.h"

struct OdaAnahtari {
  std::string oda;                        // room id: 16 to 32 ASCII letters or digits
  std::string yetki;                      // 64 lower-case hex characters shown to the server
  std::array<uint8_t, 32> anahtar{};      // the room key
  std::array<uint8_t, 32> sifre_anahtari{};  // cipher key derived from `anahtar`
};

// Derives the key material of (id, secret). The id is taken as it is, unchecked; `yetki` and
// `sifre_anahtari` depend on the secret only. Cheap (two SHA-256): fine on the UI thread.
OdaAnahtari oda_anahtari_olustur(std::string oda, const std::array<uint8_t, 32>& anahtar);

// A new room: 32 random bytes and a 20-character id of digits and lower-case letters. Nothing is
// registered with the server.
OdaAnahtari oda_anahtari_uret();

// The one way from stored fields to key material: both present, the id 16 to 32 ASCII letters
// or digits (case kept), the key text strict base64url of exactly 32 bytes after any trailing "="
// is removed. Anything else gives none.
std::optional<OdaAnahtari> oda_baglantisi_coz(std::optional<std::string_view> oda,
                                              std::optional<std::string_view> anahtar_metni);

// The first shared-note link found anywhere in `metin`, or none. It looks at every "." in turn:
// the run of ASCII letters and digits before it (its last 32 characters) and the run of
// base64url characters after it (its first 43) must make an acceptable token; the first from
// the left wins. So a bare token, a link of any base address, or a message holding a link all work.
std::optional<OdaAnahtari> oda_baglantisi_bul(std::string_view metin);

// The text forms: 43-character room key text, room token, and shared-note link under
// `sunucu_adresi` (the service's base address, no trailing slash).
std::string oda_anahtar_metni_yaz(const OdaAnahtari& oda);
std::string oda_jetonu_yaz(const OdaAnahtari& oda);
std::string oda_baglantisi_yaz(const OdaAnahtari& oda, std::string_view sunucu_adresi);

// Opens a room payload: veri_coz under `sifre_anahtari`, then veri_genislet (with its cap lowered
// to `genisletme_siniri` when that is smaller), then a UTF-8 check. Errors pass through as they
// come: "base64", "kısa", "çözülemedi", "çok büyük", "açılamadı"; then "utf8". (Writing is
// veri_sikistir then veri_sifrele under `sifre_anahtari`.)
Sonuc<std::string> oda_verisi_coz(const OdaAnahtari& oda, std::string_view metin,
                                  size_t genisletme_siniri = GENISLETME_SINIRI);
