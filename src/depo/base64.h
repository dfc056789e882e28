// Standard base64 (alphabet "A-Za-z0-9+/", "=" padding) for the stored master-key blob. Private
// to the store.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace depo_ic {

std::string base64_yaz(std::span<const uint8_t> baytlar);

// Strict: the length is a multiple of 4, only alphabet characters, "=" only as the last one or
// two characters, and the unused low bits before the padding are zero. No white space. Anything
// else gives nothing; "" gives no bytes.
std::optional<std::vector<uint8_t>> base64_oku(std::string_view metin);

}  // namespace depo_ic
