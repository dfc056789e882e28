#include "model/metin.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

// ICU's U8_NEXT / U8_PREV index with int32_t; every call below looks at a window of at most four
// bytes (the longest UTF-8 sequence), so texts of any length are safe.
namespace {

constexpr size_t EN_UZUN_DIZI = 4;

const uint8_t* baytlar(std::string_view metin) {
  return reinterpret_cast<const uint8_t*>(metin.data());
}

// The code point that starts `metin` and its length in bytes; a negative code point when the
// bytes there are not well-formed.
std::pair<UChar32, size_t> ilk_kod_noktasi(std::string_view metin) {
  const int32_t boy = static_cast<int32_t>(std::min(metin.size(), EN_UZUN_DIZI));
  int32_t i = 0;
  UChar32 c;
  U8_NEXT(baytlar(metin), i, boy, c);
  return {c, static_cast<size_t>(i)};
}

std::pair<UChar32, size_t> son_kod_noktasi(std::string_view metin) {
  const size_t pencere = std::min(metin.size(), EN_UZUN_DIZI);
  const uint8_t* bas = baytlar(metin) + metin.size() - pencere;
  int32_t i = static_cast<int32_t>(pencere);
  UChar32 c;
  U8_PREV(bas, 0, i, c);
  return {c, pencere - static_cast<size_t>(i)};
}

}  // namespace

std::string kucuk_harfe_cevir(std::string_view metin) {
  std::string kucuk;
  icu::UnicodeString::fromUTF8(icu::StringPiece(metin.data(), static_cast<int32_t>(metin.size())))
      .toLower(icu::Locale::getRoot())
      .toUTF8String(kucuk);
  return kucuk;
}

std::string_view bosluk_kirp(std::string_view metin) {
  while (!metin.empty()) {
    const auto [c, boy] = ilk_kod_noktasi(metin);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    metin.remove_prefix(boy);
  }
  while (!metin.empty()) {
    const auto [c, boy] = son_kod_noktasi(metin);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    metin.remove_suffix(boy);
  }
  return metin;
}

bool utf8_gecerli_mi(std::string_view metin) {
  while (!metin.empty()) {
    if (static_cast<uint8_t>(metin.front()) < 0x80) {  // ASCII, the bulk of every payload
      metin.remove_prefix(1);
      continue;
    }
    const auto [c, boy] = ilk_kod_noktasi(metin);
    if (c < 0) return false;
    metin.remove_prefix(boy);
  }
  return true;
}

std::string_view ilk_karakterler(std::string_view metin, size_t n) {
  size_t bas = 0;
  for (size_t sayi = 0; sayi < n && bas < metin.size(); ++sayi) {
    const auto [c, boy] = ilk_kod_noktasi(metin.substr(bas));
    bas += boy > 0 ? boy : 1;  // U8_NEXT always advances; guard anyway
  }
  return metin.substr(0, bas);
}

std::optional<int64_t> int64_oku(const nlohmann::json& j) {
  if (!j.is_number_integer()) return std::nullopt;
  if (j.is_number_unsigned()) {
    const auto u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  return j.get<int64_t>();
}
