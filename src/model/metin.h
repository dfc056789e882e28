// Text and number reading helpers shared by every layer that reads stored or received data.
// Unicode questions are answered through ICU.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// `metin` without the Unicode White_Space characters at its two ends (inner ones stay). Bytes
// that are not well-formed UTF-8 end the trimming on their side.
std::string_view bosluk_kirp(std::string_view metin);

// Unicode default lower-casing (the root locale: no Turkish dotless-i rule, as e-mail addresses
// need). Ill-formed UTF-8 becomes U+FFFD.
std::string kucuk_harfe_cevir(std::string_view metin);

// True when every byte belongs to a well-formed UTF-8 sequence (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool utf8_gecerli_mi(std::string_view metin);

// The first n Unicode scalar values of `metin`; an ill-formed sequence counts as one.
std::string_view ilk_karakterler(std::string_view metin, size_t n);

// A JSON integer within the signed 64-bit range: not a number with a fraction or exponent, not
// an unsigned value above INT64_MAX.
std::optional<int64_t> int64_oku(const nlohmann::json& j);
inline std::optional<int64_t> int64_oku(const nlohmann::json* j) {
  return j ? int64_oku(*j) : std::nullopt;
}

// The member `anahtar` of a JSON object, or null when it is missing.
inline const nlohmann::json* json_alani(const nlohmann::json& nesne, const char* anahtar) {
  auto it = nesne.find(anahtar);
  return it == nesne.end() ? nullptr : &*it;
}
