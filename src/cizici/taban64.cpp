#include "cizici/taban64.h"

#include <array>
#include <cstdint>

namespace {

constexpr char ALFABE[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of each byte in the alphabet, or -1.
constexpr std::array<int8_t, 256> degerler_olustur() {
  std::array<int8_t, 256> d{};
  for (auto& x : d) x = -1;
  for (int i = 0; i < 64; ++i) d[static_cast<uint8_t>(ALFABE[i])] = static_cast<int8_t>(i);
  return d;
}
constexpr auto DEGER = degerler_olustur();

}  // namespace

std::string taban64_yaz(std::string_view baytlar) {
  std::string s;
  s.reserve((baytlar.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= baytlar.size(); i += 3) {
    const uint32_t v = static_cast<uint8_t>(baytlar[i]) << 16 |
                       static_cast<uint8_t>(baytlar[i + 1]) << 8 |
                       static_cast<uint8_t>(baytlar[i + 2]);
    s += ALFABE[v >> 18];
    s += ALFABE[(v >> 12) & 63];
    s += ALFABE[(v >> 6) & 63];
    s += ALFABE[v & 63];
  }
  const size_t kalan = baytlar.size() - i;
  if (kalan > 0) {
    uint32_t v = static_cast<uint8_t>(baytlar[i]) << 16;
    if (kalan == 2) v |= static_cast<uint8_t>(baytlar[i + 1]) << 8;
    s += ALFABE[v >> 18];
    s += ALFABE[(v >> 12) & 63];
    s += kalan == 2 ? ALFABE[(v >> 6) & 63] : '=';
    s += '=';
  }
  return s;
}

std::optional<std::string> taban64_oku(std::string_view metin) {
  if (metin.size() % 4 != 0) return std::nullopt;
  size_t dolgu = 0;
  if (!metin.empty() && metin.back() == '=')
    dolgu = metin.size() >= 2 && metin[metin.size() - 2] == '=' ? 2 : 1;
  std::string b;
  b.reserve(metin.size() / 4 * 3);
  for (size_t i = 0; i < metin.size(); i += 4) {
    const bool son = i + 4 == metin.size();
    const size_t gecerli = son ? 4 - dolgu : 4;
    uint32_t v = 0;
    for (size_t j = 0; j < 4; ++j) {
      int d = 0;
      if (j < gecerli) {
        d = DEGER[static_cast<uint8_t>(metin[i + j])];
        if (d < 0) return std::nullopt;
      }
      v = v << 6 | static_cast<uint32_t>(d);
    }
    // The bits that padding leaves unused must be zero, so every text has one reading.
    if (son && ((dolgu == 1 && (v & 0xFF) != 0) || (dolgu == 2 && (v & 0xFFFF) != 0)))
      return std::nullopt;
    b += static_cast<char>(v >> 16);
    if (gecerli >= 3) b += static_cast<char>((v >> 8) & 0xFF);
    if (gecerli == 4) b += static_cast<char>(v & 0xFF);
  }
  return b;
}
