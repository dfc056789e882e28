#include "depo/base64.h"

namespace depo_ic {

namespace {

constexpr char ALFABE[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int deger(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string base64_yaz(std::span<const uint8_t> baytlar) {
  std::string metin;
  metin.reserve((baytlar.size() + 2) / 3 * 4);
  for (size_t i = 0; i < baytlar.size(); i += 3) {
    const size_t kalan = baytlar.size() - i;
    uint32_t ucluk = uint32_t{baytlar[i]} << 16;
    if (kalan > 1) ucluk |= uint32_t{baytlar[i + 1]} << 8;
    if (kalan > 2) ucluk |= baytlar[i + 2];
    metin += ALFABE[(ucluk >> 18) & 63];
    metin += ALFABE[(ucluk >> 12) & 63];
    metin += kalan > 1 ? ALFABE[(ucluk >> 6) & 63] : '=';
    metin += kalan > 2 ? ALFABE[ucluk & 63] : '=';
  }
  return metin;
}

std::optional<std::vector<uint8_t>> base64_oku(std::string_view metin) {
  if (metin.size() % 4 != 0) return std::nullopt;
  size_t dolgu = 0;
  if (!metin.empty() && metin.back() == '=') dolgu = metin[metin.size() - 2] == '=' ? 2 : 1;
  std::vector<uint8_t> baytlar;
  baytlar.reserve(metin.size() / 4 * 3);
  for (size_t i = 0; i < metin.size(); i += 4) {
    const bool son = i + 4 == metin.size();
    const size_t gecerli = son ? 4 - dolgu : 4;  // characters of this group that carry bits
    uint32_t ucluk = 0;
    for (size_t k = 0; k < 4; ++k) {
      const int d = k < gecerli ? deger(metin[i + k]) : 0;
      if (d < 0) return std::nullopt;  // "=" inside the text lands here too
      ucluk = ucluk << 6 | static_cast<uint32_t>(d);
    }
    if (son && dolgu == 2 && (ucluk & 0xFFFF) != 0) return std::nullopt;
    if (son && dolgu == 1 && (ucluk & 0xFF) != 0) return std::nullopt;
    baytlar.push_back(static_cast<uint8_t>(ucluk >> 16));
    if (gecerli > 2) baytlar.push_back(static_cast<uint8_t>(ucluk >> 8));
    if (gecerli > 3) baytlar.push_back(static_cast<uint8_t>(ucluk));
  }
  return baytlar;
}

}  // namespace depo_ic
