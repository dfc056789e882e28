/*
 * Reads and writes URL query text. sorgu_degeri_bul walks the '&'-separated pairs and decodes the
 * value of the first one whose raw key matches, through yuzde_coz. yuzde_kodla escapes every byte
 * other than letters, digits and '-', '.', '_', '~' as upper-case %XX.
 */
#include "hesap/sorgu.h"

#include <unicode/unistr.h>

namespace {

int onaltilik(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A '%' without two hex digits after it stays as typed: "%4g" decodes to itself, while "%41"
// becomes "A".
std::string yuzde_coz(std::string_view deger) {
  std::string bayt;
  for (size_t i = 0; i < deger.size(); ++i) {
    char c = deger[i];
    if (c == '+') {
      bayt += ' ';
    } else if (c == '%' && i + 2 < deger.size() && onaltilik(deger[i + 1]) >= 0 &&
               onaltilik(deger[i + 2]) >= 0) {
      bayt += static_cast<char>(onaltilik(deger[i + 1]) * 16 + onaltilik(deger[i + 2]));
      i += 2;
    } else {
      bayt += c;
    }
  }
  // ICU replaces every ill-formed sequence with U+FFFD on the way in.
  std::string metin;
  icu::UnicodeString::fromUTF8(icu::StringPiece(bayt.data(), static_cast<int32_t>(bayt.size())))
      .toUTF8String(metin);
  return metin;
}

}  // namespace

std::string yuzde_kodla(std::string_view metin) {
  static constexpr char RAKAM[] = "0123456789ABCDEF";
  std::string s;
  for (char c : metin) {
    auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
        b == '.' || b == '_' || b == '~') {
      s += c;
    } else {
      s += '%';
      s += RAKAM[b >> 4];
      // Byte 0xC3 gives "%C3": its high nibble 12 and low nibble 3 index RAKAM.
      s += RAKAM[b & 15];
    }
  }
  return s;
}

std::optional<std::string> sorgu_degeri_bul(std::string_view sorgu, std::string_view anahtar) {
  while (true) {
    size_t son = sorgu.find('&');
    std::string_view parca = sorgu.substr(0, son);
    size_t esit = parca.find('=');
    // The key is compared before any decoding, so "a%62=1" does not match "ab". A part without '='
    // is skipped.
    if (esit != std::string_view::npos && parca.substr(0, esit) == anahtar) {
      return yuzde_coz(parca.substr(esit + 1));
    }
    if (son == std::string_view::npos) return std::nullopt;
    sorgu.remove_prefix(son + 1);
  }
}
