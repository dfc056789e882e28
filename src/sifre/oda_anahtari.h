// A room's key material and its text forms (room key text, room token, shared-note link).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct OdaAnahtari {
  std::string oda;                        // room id: 16 to 32 ASCII letters or digits
  std::string yetki;                      // 64 lower-case hex characters shown to the server
  std::array<uint8_t, 32> anahtar{};      // the room key
  std::array<uint8_t, 32> sifre_anahtari{};  // cipher key derived from `anahtar`
};

// The first shared-note link found anywhere in `metin`, or none.
std::optional<OdaAnahtari> oda_baglantisi_bul(std::string_view metin);
