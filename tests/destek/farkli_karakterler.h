// Texts of many distinct characters beyond U+FFFF, for the fields' stand-ins.
#pragma once

#include <cstddef>
#include <string>

// `n` distinct characters beyond U+FFFF from `ilk` on, as UTF-8.
inline std::string farkli_karakterler(char32_t ilk, size_t n) {
  std::string s;
  for (char32_t c = ilk; c < ilk + n; ++c) {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}
