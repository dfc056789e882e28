// Base64 of RFC 4648 in the two forms the system writes: the standard alphabet with "=" padding
// (sealed text, public keys, salts, picture data, the stored master-key blob) and the URL-safe
// alphabet without padding (room key text).
// Decoding is strict: OpenSSL's decoder (EVP_DecodeBlock) skips white space and ignores non-zero
// unused bits, which would let several texts stand for one byte string.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/bayt.h"

std::string taban64_yaz(std::span<const uint8_t> veri);
std::string taban64url_yaz(std::span<const uint8_t> veri);

// The same for a text's bytes (picture data held as std::string).
inline std::string taban64_yaz(std::string_view veri) { return taban64_yaz(bayt_gorunumu(veri)); }

// Standard alphabet only; length a multiple of 4 with exactly the "=" the last group needs; the
// unused low bits of the last character zero. An empty text is zero bytes.
std::optional<std::vector<uint8_t>> taban64_coz(std::string_view metin);

// URL-safe alphabet ("-", "_") only, no "=" anywhere; the unused low bits of the last character zero.
std::optional<std::vector<uint8_t>> taban64url_coz(std::string_view metin);

