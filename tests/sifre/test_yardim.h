// Small helpers shared by the encryption tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/bayt.h"

// Hex digits to bytes; spaces are skipped so vectors can be copied in their published layout.
inline std::vector<uint8_t> hex(std::string_view metin) {
  auto deger = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  std::vector<uint8_t> bayt;
  int yarim = -1;
  for (char c : metin) {
    if (c == ' ') continue;
    if (yarim < 0) {
      yarim = deger(c);
    } else {
      bayt.push_back(static_cast<uint8_t>(yarim * 16 + deger(c)));
      yarim = -1;
    }
  }
  return bayt;
}

inline Anahtar anahtar_hex(std::string_view metin) {
  const std::vector<uint8_t> b = hex(metin);
  Anahtar a{};
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) a[i] = b[i];
  return a;
}

inline std::vector<uint8_t> baytlar(std::string_view metin) { return {metin.begin(), metin.end()}; }

inline std::string metin(const std::vector<uint8_t>& b) { return {b.begin(), b.end()}; }
