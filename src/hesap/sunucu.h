// Where the program's requests go: the service's server and Google's OAuth endpoints. Both are
// fixed when the program is built; a test may point a running program at fakes on loopback.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The service's base address as built ("https://" and the host, no trailing slash). The account
// API lies under "/api/hesap", the room API under "/api", the WebSocket channel under "/ws".
extern const std::string_view SUNUCU_ADRESI;

// The environment variables that replace the server and Google's endpoints for tests.
inline constexpr const char* TEST_SUNUCU_DEGISKENI = "VELMOR_TEST_SUNUCU";
inline constexpr const char* TEST_GOOGLE_DEGISKENI = "VELMOR_TEST_GOOGLE";

// True only for exactly "http://127.0.0.1:PORT" or "http://[::1]:PORT" with a decimal port of 1
// to 65535 (no leading zero, no path, no trailing slash). Anything else could carry the account
// token or the sign-in to a host other than the built one, so it is never honoured.
bool yerel_test_adresi_mi(std::string_view adres);

// SUNUCU_ADRESI, or the value of VELMOR_TEST_SUNUCU when that is a loopback test address.
// Read anew at every call.
std::string sunucu_adresi();

// Google's authorization and token endpoints: the real ones, or "/auth" and "/token" under the
// value of VELMOR_TEST_GOOGLE when that is a loopback test address.
struct GoogleUclari {
  std::string yetkilendirme;
  std::string jeton;
};
GoogleUclari google_uclari();
