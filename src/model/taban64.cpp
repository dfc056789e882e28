#include "model/taban64.h"

#include <array>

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

// The 6-bit value of every byte in one alphabet; 0xFF for a byte outside it.
constexpr std::array<uint8_t, 256> deger_tablosu(bool url) {
  std::array<uint8_t, 256> t{};
  for (uint8_t& d : t) d = 0xFF;
  for (int i = 0; i < 26; ++i) {
    t['A' + i] = static_cast<uint8_t>(i);
    t['a' + i] = static_cast<uint8_t>(26 + i);
  }
  for (int i = 0; i < 10; ++i) t['0' + i] = static_cast<uint8_t>(52 + i);
  t[url ? '-' : '+'] = 62;
  t[url ? '_' : '/'] = 63;
  return t;
}
constexpr std::array<uint8_t, 256> STANDART_DEGER = deger_tablosu(false);
constexpr std::array<uint8_t, 256> URL_DEGER = deger_tablosu(true);

// Decodes alphabet characters only (padding already removed). A length of 4k+1 cannot come from
// any byte string; the bits left over after the last whole byte must be zero. Whole groups of
// four go through a table with no branch per character (a room payload is decoded for every item
// that arrives); any byte outside the alphabet sets bit 7 of its value, checked once at the end.
std::optional<std::vector<uint8_t>> govde_coz(std::string_view govde, bool url) {
  const size_t artik = govde.size() % 4;
  if (artik == 1) return std::nullopt;
  const std::array<uint8_t, 256>& t = url ? URL_DEGER : STANDART_DEGER;
  const auto* g = reinterpret_cast<const uint8_t*>(govde.data());
  const size_t tam = govde.size() / 4;
  std::vector<uint8_t> bayt(tam * 3 + (artik == 0 ? 0 : artik - 1));
  uint8_t* c = bayt.data();
  uint32_t disarida = 0;  // bit 7 set once any character was outside the alphabet
  for (size_t i = 0; i < tam; ++i, g += 4, c += 3) {
    const uint32_t a = t[g[0]], b = t[g[1]], d = t[g[2]], e = t[g[3]];
    disarida |= a | b | d | e;
    const uint32_t v = a << 18 | b << 12 | d << 6 | e;
    c[0] = static_cast<uint8_t>(v >> 16);
    c[1] = static_cast<uint8_t>(v >> 8);
    c[2] = static_cast<uint8_t>(v);
  }
  if (disarida & 0x80) return std::nullopt;
  if (artik == 0) return bayt;
  uint32_t v = 0;
  for (size_t k = 0; k < artik; ++k) {
    if (t[g[k]] & 0x80) return std::nullopt;
    v = v << 6 | t[g[k]];
  }
  const unsigned bos = artik == 2 ? 4 : 2;
  if (v & ((1u << bos) - 1)) return std::nullopt;
  v >>= bos;
  if (artik == 3) *c++ = static_cast<uint8_t>(v >> 8);
  *c = static_cast<uint8_t>(v);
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
