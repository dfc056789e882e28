#include "depo/metin.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <limits>

namespace depo_ic {

namespace {

// The scalar value starting at byte i (advancing i), or a negative value for an ill-formed
// sequence (then i has moved past it).
UChar32 sonraki(std::string_view m, int32_t& i) {
  UChar32 c = 0;
  U8_NEXT(reinterpret_cast<const uint8_t*>(m.data()), i, static_cast<int32_t>(m.size()), c);
  return c;
}

bool bosluk_mu(UChar32 c) { return c >= 0 && u_isUWhiteSpace(c); }

}  // namespace

bool utf8_gecerli_mi(std::string_view metin) {
  if (metin.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return false;
  for (int32_t i = 0; i < static_cast<int32_t>(metin.size());) {
    if (sonraki(metin, i) < 0) return false;
  }
  return true;
}

std::string_view bosluklari_kirp(std::string_view metin) {
  if (metin.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return metin;
  const auto boy = static_cast<int32_t>(metin.size());
  int32_t bas = 0;
  int32_t son = 0;  // end of the last character that is not white space
  bool ilk = true;
  for (int32_t i = 0; i < boy;) {
    const int32_t once = i;
    if (bosluk_mu(sonraki(metin, i))) continue;
    if (ilk) bas = once;
    ilk = false;
    son = i;
  }
  if (ilk) return {};
  return metin.substr(static_cast<size_t>(bas), static_cast<size_t>(son - bas));
}

std::string_view ilk_karakterler(std::string_view metin, size_t n) {
  if (metin.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return metin;
  int32_t i = 0;
  for (size_t sayi = 0; sayi < n && i < static_cast<int32_t>(metin.size()); ++sayi) {
    sonraki(metin, i);
  }
  return metin.substr(0, static_cast<size_t>(i));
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

}  // namespace depo_ic
