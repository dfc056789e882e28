#include "model/json_metni.h"

#include <new>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

// The nlohmann verdict on one number token: true only when it overflows a double. Only a token
// with an exponent, or one of 309 characters or more (10^308 has 309 digits), can overflow.
bool sayi_tasiyor(std::string_view sayi) {
  if (sayi.find_first_of("eE") == std::string_view::npos && sayi.size() < 309) return false;
  try {
    [[maybe_unused]] const json sayi_degeri = json::parse(sayi);
    return false;
  } catch (const json::out_of_range&) {
    return true;
  } catch (const json::exception&) {
    return false;  // not a number at all: left as it is, so the text still fails to parse
  }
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

// True when brackets outside strings nest deeper than `sinir`. Run before parsing, so a hostile
// text never becomes a value that deep. Brackets of a text that is not JSON at all may be
// miscounted; the parser refuses such a text anyway.
bool metin_cok_derin_mi(std::string_view metin, size_t sinir) {
  size_t derinlik = 0;
  size_t i = 0;
  while (i < metin.size()) {
    const char c = metin[i++];
    if (c == '"') {
      // Skip the string: up to the next quote that no backslash escapes.
      for (;;) {
        i = metin.find_first_of("\\\"", i);
        if (i == std::string_view::npos) return false;
        if (metin[i++] == '"') break;
        ++i;  // the escaped character
      }
    } else if (c == '[' || c == '{') {
      if (++derinlik > sinir) return true;
    } else if ((c == ']' || c == '}') && derinlik > 0) {
      --derinlik;
    }
  }
  return false;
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
