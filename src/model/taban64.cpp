#include "model/taban64.h"

namespace {

constexpr char STANDART[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char URL[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string yaz(std::span<const uint8_t> veri, const char* alfabe, bool dolgulu) {
  std::string metin;
  metin.reserve((veri.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= veri.size(); i += 3) {
    const uint32_t v = (uint32_t{veri[i]} << 16) | (uint32_t{veri[i + 1]} << 8) | veri[i + 2];
    metin += {alfabe[v >> 18], alfabe[(v >> 12) & 63], alfabe[(v >> 6) & 63], alfabe[v & 63]};
  }
  const size_t kalan = veri.size() - i;
  if (kalan == 0) return metin;
  const uint32_t v = (uint32_t{veri[i]} << 16) | (kalan == 2 ? uint32_t{veri[i + 1]} << 8 : 0);
  metin += {alfabe[v >> 18], alfabe[(v >> 12) & 63]};
  if (kalan == 2) metin += alfabe[(v >> 6) & 63];
  if (dolgulu) metin.append(3 - kalan, '=');
  return metin;
}

// The 6-bit value of one character of the chosen alphabet, or -1.
int deger(char c, bool url) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == (url ? '-' : '+')) return 62;
  if (c == (url ? '_' : '/')) return 63;
  return -1;
}

// Decodes alphabet characters only (padding already removed). A length of 4k+1 cannot come from
// any byte string; the bits left over after the last whole byte must be zero.
std::optional<std::vector<uint8_t>> govde_coz(std::string_view govde, bool url) {
  if (govde.size() % 4 == 1) return std::nullopt;
  std::vector<uint8_t> bayt;
  bayt.reserve(govde.size() / 4 * 3 + 2);
  uint32_t birikim = 0;
  int bit = 0;
  for (char c : govde) {
    const int d = deger(c, url);
    if (d < 0) return std::nullopt;
    birikim = (birikim << 6) | static_cast<uint32_t>(d);
    bit += 6;
    if (bit >= 8) {
      bit -= 8;
      bayt.push_back(static_cast<uint8_t>(birikim >> bit));
      birikim &= (1u << bit) - 1;
    }
  }
  if (birikim != 0) return std::nullopt;
  return bayt;
}

}  // namespace

std::string taban64_yaz(std::span<const uint8_t> veri) { return yaz(veri, STANDART, true); }

std::string taban64url_yaz(std::span<const uint8_t> veri) { return yaz(veri, URL, false); }

std::optional<std::vector<uint8_t>> taban64_coz(std::string_view metin) {
  if (metin.size() % 4 != 0) return std::nullopt;
  // At most two "=", and only at the end: a third, or one further in, is not in the alphabet and
  // fails below. With the length a multiple of 4, two "=" leave 2 characters in the last group
  // and one leaves 3, exactly what the padding rule asks.
  for (int i = 0; i < 2 && !metin.empty() && metin.back() == '='; ++i) metin.remove_suffix(1);
  return govde_coz(metin, false);
}

std::optional<std::vector<uint8_t>> taban64url_coz(std::string_view metin) {
  return govde_coz(metin, true);
}
