#include "model/json_metni.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <new>
#include <string>
#include <system_error>
#include <vector>

using nlohmann::json;

namespace {

bool rakam_mi(char c) { return c >= '0' && c <= '9'; }

// The nlohmann verdict on one number token, reached without parsing it as a text of its own
// (one exception per token made a text of many such tokens take seconds): true only when the
// token starts with a number, as nlohmann's reader takes it (the longest prefix of the JSON
// number grammar; a token that breaks the grammar inside, such as "1.e5" or "-", is no number and
// gives false), and that number rounds to infinity as a double. What follows the number is not
// looked at: nlohmann refuses the overflow before it reads the next token. Only a token with an
// exponent, or one of 309 characters or more (10^308 has 309 digits), can overflow.
bool sayi_tasiyor(std::string_view sayi) {
  if (sayi.find_first_of("eE") == std::string_view::npos && sayi.size() < 309) return false;
  const size_t n = sayi.size();
  size_t i = sayi[0] == '-' ? 1 : 0;
  if (i == n || !rakam_mi(sayi[i])) return false;
  const size_t tam_bas = i;
  if (sayi[i] == '0') {
    ++i;
  } else {
    while (i < n && rakam_mi(sayi[i])) ++i;
  }
  const size_t tam_son = i;
  size_t kesir_bas = i;
  size_t kesir_son = i;
  if (i < n && sayi[i] == '.') {
    kesir_bas = ++i;
    while (i < n && rakam_mi(sayi[i])) ++i;
    kesir_son = i;
    if (kesir_son == kesir_bas) return false;
  }
  // The exponent, held within +-10^15: far beyond any double, far from int64's ends.
  constexpr int64_t US_SINIRI = 1'000'000'000'000'000;
  int64_t us = 0;
  if (i < n && (sayi[i] == 'e' || sayi[i] == 'E')) {
    ++i;
    const bool us_eksi = i < n && sayi[i] == '-';
    if (i < n && (sayi[i] == '-' || sayi[i] == '+')) ++i;
    const size_t us_bas = i;
    for (; i < n && rakam_mi(sayi[i]); ++i) {
      if (us < US_SINIRI) us = us * 10 + (sayi[i] - '0');
    }
    if (i == us_bas) return false;
    if (us_eksi) us = -us;
  }
  // The power of ten of the first significant digit: the value lies in [10^p, 10^(p+1)).
  int64_t p = 0;
  if (sayi[tam_bas] != '0') {
    p = static_cast<int64_t>(tam_son - tam_bas) - 1 + us;
  } else {
    const size_t ilk = sayi.find_first_not_of('0', kesir_bas);
    if (ilk >= kesir_son) return false;  // zero, whatever its exponent
    p = -static_cast<int64_t>(ilk - kesir_bas + 1) + us;
  }
  // Below 10^308 every value is finite; from 10^309 on every value overflows (DBL_MAX is about
  // 1.8 * 10^308). Between them only the exact rounding decides: from_chars rounds as strtod
  // does, needs no locale, and cannot underflow in that range.
  if (p != 308) return p > 308;
  double deger = 0;
  const std::from_chars_result r = std::from_chars(sayi.data(), sayi.data() + i, deger);
  return r.ec == std::errc::result_out_of_range || (r.ec == std::errc() && std::isinf(deger));
}

bool sayi_karakteri(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// A copy of the text in which every number token outside strings that overflows a double is
// replaced by +-1e308. Strings (with their escapes) are copied untouched.
std::string tasan_sayilari_degistir(std::string_view metin) {
  std::string sonuc;
  sonuc.reserve(metin.size());
  bool dizgide = false;
  size_t i = 0;
  while (i < metin.size()) {
    const char c = metin[i];
    if (dizgide || c == '"' || !(c == '-' || (c >= '0' && c <= '9'))) {
      sonuc.push_back(c);
      ++i;
      if (dizgide && c == '\\' && i < metin.size()) {
        sonuc.push_back(metin[i++]);
      } else if (c == '"') {
        dizgide = !dizgide;
      }
      continue;
    }
    size_t son = i + 1;
    while (son < metin.size() && sayi_karakteri(metin[son])) ++son;
    const std::string_view sayi = metin.substr(i, son - i);
    if (sayi_tasiyor(sayi)) {
      sonuc += c == '-' ? "-1e308" : "1e308";
    } else {
      sonuc += sayi;
    }
    i = son;
  }
  return sonuc;
}

// Calls `karakter` with each byte of `metin` outside strings (a string runs from its quote to the
// next quote that no backslash escapes) until it returns true; whether it did.
template <typename F>
bool dizeler_disinda_ara(std::string_view metin, F&& karakter) {
  size_t i = 0;
  while (i < metin.size()) {
    const char c = metin[i++];
    if (c != '"') {
      if (karakter(c)) return true;
      continue;
    }
    for (;;) {  // skip the string
      i = metin.find_first_of("\\\"", i);
      if (i == std::string_view::npos) return false;
      if (metin[i++] == '"') break;
      ++i;  // the escaped character
    }
  }
  return false;
}

// True when brackets outside strings nest deeper than `sinir`. Run before parsing, so a hostile
// text never becomes a value that deep. Brackets of a text that is not JSON at all may be
// miscounted; the parser refuses such a text anyway.
bool metin_cok_derin_mi(std::string_view metin, size_t sinir) {
  size_t derinlik = 0;
  return dizeler_disinda_ara(metin, [&](char c) {
    if (c == '[' || c == '{') return ++derinlik > sinir;
    if ((c == ']' || c == '}') && derinlik > 0) --derinlik;
    return false;
  });
}

}  // namespace

std::optional<json> json_metni_ayristir(std::string_view metin) {
  // nlohmann's reader takes a NUL byte where a token starts as the end of the text, and refuses
  // one anywhere else (in a string, a number's place or a literal): the text it reads ends at its
  // first NUL. Cut there first, so the depth check and the number pass see that same text.
  metin = metin.substr(0, metin.find('\0'));
  try {
    if (metin_cok_derin_mi(metin, JSON_EN_DERIN)) return std::nullopt;
    try {
      return json::parse(metin);
    } catch (const json::out_of_range&) {
      // Only a number overflow (406) gets here; the slow path runs for such texts alone.
    }
    return json::parse(tasan_sayilari_degistir(metin));
  } catch (const json::exception&) {
    return std::nullopt;
  } catch (const std::bad_alloc&) {
    return std::nullopt;  // a text too large for memory reads as unreadable, never as a crash
  }
}

bool json_cok_derin_mi(const json& deger, size_t sinir) {
  std::vector<const json*> katman{&deger};
  for (size_t derinlik = 0; !katman.empty(); ++derinlik) {
    std::vector<const json*> sonraki;
    for (const json* d : katman) {
      if (!d->is_structured()) continue;
      if (derinlik >= sinir) return true;  // a container at depth derinlik + 1
      for (const json& e : *d) sonraki.push_back(&e);
    }
    katman = std::move(sonraki);
  }
  return false;
}

bool json_deger_sayisi_asar_mi(std::string_view metin, size_t sinir) {
  return json_deger_sayisi(metin, sinir) > sinir;
}

size_t json_deger_sayisi(std::string_view metin, size_t sinir) {
  size_t sayi = 1;
  dizeler_disinda_ara(
      metin, [&](char c) { return (c == '[' || c == '{' || c == ',') && ++sayi > sinir; });
  return sayi;
}
