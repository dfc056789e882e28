// Where the program's requests go: the service's server and Google's OAuth endpoints. Both are
// fixed when the program is built; a test may point a running program at fakes on loopback.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The service's base address as built ("https://" and the host, no trailing slash; CMake refuses
// any other value). The account API lies under "/api/hesap", the room API under "/api", the
// WebSocket channel under "/ws".
extern const std::string_view SUNUCU_ADRESI;

// The environment variables that replace the server and Google's endpoints for tests.
inline constexpr const char* TEST_SUNUCU_DEGISKENI = "VELMOR_TEST_SUNUCU";
inline constexpr const char* TEST_GOOGLE_DEGISKENI = "VELMOR_TEST_GOOGLE";

// True only for exactly "http://127.0.0.1:PORT" or "http://[::1]:PORT" with a decimal port of 1
// to 65535 (no leading zero, no path, no trailing slash). Anything else could carry the account
// token or the sign-in to a host other than the built one, so it is never honoured.
bool yerel_test_adresi_mi(std::string_view adres);

// The same for the Google base, which may also carry a path after the port: "/" and segments of
// letters, digits, ".", "_", "~" and "-" (no empty, "." or ".." segment, no trailing slash).
bool yerel_google_adresi_mi(std::string_view adres);

// Set when VELMOR_TEST_SUNUCU or VELMOR_TEST_GOOGLE is set (even to the empty text) but not
// accepted: a Turkish text naming the variable. The account calls and the sign-in then fail at
// once with it, and nothing goes to the built-in service or to Google. Read anew at every call.
std::optional<std::string> test_adresi_hatasi();

// SUNUCU_ADRESI, or the value of VELMOR_TEST_SUNUCU when that is a loopback test address. While
// test_adresi_hatasi() is set, the empty text: a request to it fails at once without leaving the
// computer. Read anew at every call.
std::string sunucu_adresi();

// Google's authorization and token endpoints: the real ones, or "/auth" and "/token" under the
// value of VELMOR_TEST_GOOGLE when that is a loopback Google base. While test_adresi_hatasi() is
// set, both are empty.
struct GoogleUclari {
  std::string yetkilendirme;
  std::string jeton;
};
GoogleUclari google_uclari();
