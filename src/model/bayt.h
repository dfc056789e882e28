// Byte strings and keys as the encryption and picture code pass them around.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// A 32-byte key: AES-256 key, room secret, derived purpose key or P-256 private scalar.
using Anahtar = std::array<uint8_t, 32>;

// The bytes of a text, without a copy (UTF-8 text is sealed, compressed and hashed as bytes).
inline std::span<const uint8_t> bayt_gorunumu(std::string_view metin) {
  return {reinterpret_cast<const uint8_t*>(metin.data()), metin.size()};
}
