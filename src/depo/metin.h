// Reading helpers private to the store: UTF-8 text and stored integers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace depo_ic {

bool utf8_gecerli_mi(std::string_view metin);

// Drops Unicode White_Space from both ends. A byte that is not valid UTF-8 is not white space.
std::string_view bosluklari_kirp(std::string_view metin);

// The first n Unicode scalar values; an ill-formed sequence counts as one.
std::string_view ilk_karakterler(std::string_view metin, size_t n);

// A JSON integer within the signed 64-bit range (not a fraction, not a larger unsigned value).
std::optional<int64_t> int64_oku(const nlohmann::json& j);

}  // namespace depo_ic
