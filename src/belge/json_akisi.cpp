#include "belge/json_akisi.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "model/json_metni.h"

namespace {

// [BOLUM] bytes

bool parca_al(JsonAkisi& a) {
  if (a.bitti || a.hata) return false;
  std::string_view parca = a.kaynak();
  // The text ends at its first NUL byte, as the gate reads it (model/json_metni.h).
  if (const size_t nul = parca.find('\0'); nul != std::string_view::npos) {
    parca = parca.substr(0, nul);
    a.bitti = true;
  }
  if (parca.empty()) {
    a.bitti = true;
    return false;
  }
  a.p = parca.data();
  a.son = parca.data() + parca.size();
  return true;
}

// True when a byte is there to look at (*a.p).
inline bool bayt_var(JsonAkisi& a) { return a.p != a.son || parca_al(a); }

inline unsigned char bayt(const JsonAkisi& a) { return static_cast<unsigned char>(*a.p); }

bool hata(JsonAkisi& a) {
  a.hata = true;
  a.p = a.son;
  return false;
}

inline bool bosluk_mu(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The next byte after white space, or -1 at the end or after a fault.
inline int bak(JsonAkisi& a) {
  if (a.p != a.son && !bosluk_mu(*a.p)) return static_cast<unsigned char>(*a.p);
  while (bayt_var(a)) {
    const char* q = a.p;
    while (q != a.son && bosluk_mu(*q)) ++q;
    a.p = q;
    if (q != a.son) return static_cast<unsigned char>(*q);
  }
  return -1;
}

// Takes the byte `c` when it comes next (white space aside).
bool al(JsonAkisi& a, char c) {
  if (bak(a) != static_cast<unsigned char>(c)) return hata(a);
  ++a.p;
  return true;
}

// [BOLUM] strings

// Takes one byte in [alt, ust] (a UTF-8 continuation byte or a hex digit's range) into `c`.
bool bayt_al(JsonAkisi& a, unsigned char alt, unsigned char ust, unsigned char& c) {
  if (!bayt_var(a)) return hata(a);
  c = bayt(a);
  if (c < alt || c > ust) return hata(a);
  ++a.p;
  return true;
}

struct Yazici {
  std::string* hedef;
  size_t sinir;
  void operator()(char c) const {
    if (hedef && hedef->size() < sinir) hedef->push_back(c);
  }
  void operator()(const char* bas, const char* son) const {
    if (hedef && hedef->size() < sinir) {
      hedef->append(bas, std::min(static_cast<size_t>(son - bas), sinir - hedef->size()));
    }
  }
};

// A byte that stands for itself in a string: printable ASCII but the quote and the backslash.
inline bool duz_bayt_mi(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

// The rest of a UTF-8 sequence whose first byte `c` was taken: well-formed sequences only, as
// the nlohmann 3.11 lexer accepts them (no overlong forms, no surrogates, nothing above U+10FFFF).
bool utf8_devami(JsonAkisi& a, unsigned char c, const Yazici& yaz) {
  unsigned char ikinci_alt = 0x80, ikinci_ust = 0xBF;
  int devam;
  if (c >= 0xC2 && c <= 0xDF) {
    devam = 1;
  } else if (c >= 0xE0 && c <= 0xEF) {
    devam = 2;
    if (c == 0xE0) ikinci_alt = 0xA0;
    if (c == 0xED) ikinci_ust = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    devam = 3;
    if (c == 0xF0) ikinci_alt = 0x90;
    if (c == 0xF4) ikinci_ust = 0x8F;
  } else {
    return hata(a);
  }
  yaz(static_cast<char>(c));
  for (int i = 0; i < devam; ++i) {
    unsigned char d;
    if (!bayt_al(a, i == 0 ? ikinci_alt : 0x80, i == 0 ? ikinci_ust : 0xBF, d)) return false;
    yaz(static_cast<char>(d));
  }
  return true;
}

bool hex_oku(JsonAkisi& a, uint32_t& deger) {
  deger = 0;
  for (int i = 0; i < 4; ++i) {
    if (!bayt_var(a)) return hata(a);
    const unsigned char c = bayt(a);
    uint32_t d;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else {
      return hata(a);
    }
    deger = deger * 16 + d;
    ++a.p;
  }
  return true;
}

void utf8_yaz(uint32_t k, const Yazici& yaz) {
  if (k < 0x80) {
    yaz(static_cast<char>(k));
  } else if (k < 0x800) {
    yaz(static_cast<char>(0xC0 | (k >> 6)));
    yaz(static_cast<char>(0x80 | (k & 0x3F)));
  } else if (k < 0x10000) {
    yaz(static_cast<char>(0xE0 | (k >> 12)));
    yaz(static_cast<char>(0x80 | ((k >> 6) & 0x3F)));
    yaz(static_cast<char>(0x80 | (k & 0x3F)));
  } else {
    yaz(static_cast<char>(0xF0 | (k >> 18)));
    yaz(static_cast<char>(0x80 | ((k >> 12) & 0x3F)));
    yaz(static_cast<char>(0x80 | ((k >> 6) & 0x3F)));
    yaz(static_cast<char>(0x80 | (k & 0x3F)));
  }
}

// \uXXXX after the "\u": a high surrogate must be followed by an escaped low one.
bool unicode_kacisi(JsonAkisi& a, const Yazici& yaz) {
  uint32_t k;
  if (!hex_oku(a, k)) return false;
  if (k >= 0xDC00 && k <= 0xDFFF) return hata(a);
  if (k >= 0xD800 && k <= 0xDBFF) {
    uint32_t dusuk;
    unsigned char c;
    if (!bayt_al(a, '\\', '\\', c) || !bayt_al(a, 'u', 'u', c)) return false;
    if (!hex_oku(a, dusuk)) return false;
    if (dusuk < 0xDC00 || dusuk > 0xDFFF) return hata(a);
    k = 0x10000 + ((k - 0xD800) << 10) + (dusuk - 0xDC00);
  }
  utf8_yaz(k, yaz);
  return true;
}

bool kacis(JsonAkisi& a, const Yazici& yaz) {
  if (!bayt_var(a)) return hata(a);
  const char c = static_cast<char>(bayt(a));
  ++a.p;
  switch (c) {
    case '"': case '\\': case '/': yaz(c); return true;
    case 'b': yaz('\b'); return true;
    case 'f': yaz('\f'); return true;
    case 'n': yaz('\n'); return true;
    case 'r': yaz('\r'); return true;
    case 't': yaz('\t'); return true;
    case 'u': return unicode_kacisi(a, yaz);
    default: return hata(a);
  }
}

// [BOLUM] numbers

inline bool rakam_mi(char c) { return c >= '0' && c <= '9'; }

// What a number token holds, gathered as its characters go by. The token's text is where the
// reader has passed since `bas`; a token that runs over the end of a piece has the part before
// the piece's end kept in a.sayi (`parcali`).
struct SayiParcalari {
  const char* bas = nullptr;  // the token's first byte in the current piece
  bool parcali = false;
  uint64_t anlamli = 0;  // the digits of the integer and fraction parts as one integer
  int rakam = 0;         // digits in `anlamli`
  bool fazla = false;    // more than 19 digits: `anlamli` is not all of them
  int kesir = 0;         // digits after the point
  int us = 0;            // the written exponent, clamped to +-100000
  bool tam = true;       // no fraction, no exponent
};

// bayt_var for a byte of the token being read: the part of the token in a piece that is
// finished goes to a.sayi first.
bool sayi_bayti_var(JsonAkisi& a, SayiParcalari& s) {
  if (a.p != a.son) return true;
  a.sayi.append(s.bas, a.son);
  s.parcali = true;
  s.bas = a.son;  // nothing of this piece is left to keep, whether another comes or not
  if (!parca_al(a)) return false;
  s.bas = a.p;
  return true;
}

bool sayi_rakami_var(JsonAkisi& a, SayiParcalari& s) {
  return sayi_bayti_var(a, s) && rakam_mi(*a.p);
}

// Takes the next byte when it is `c` (or, given, `c2`).
bool sayi_baytini_al(JsonAkisi& a, SayiParcalari& s, char c, char c2 = 0) {
  if (!sayi_bayti_var(a, s) || (*a.p != c && (c2 == 0 || *a.p != c2))) return false;
  ++a.p;
  return true;
}

// The token's text, once all of it has been read; valid until the next read.
std::string_view sayi_metni(JsonAkisi& a, const SayiParcalari& s) {
  if (!s.parcali) return {s.bas, static_cast<size_t>(a.p - s.bas)};
  a.sayi.append(s.bas, a.p);
  return a.sayi;
}

// Digits from `q` on, within the piece, into the integer of the token.
const char* parcadaki_rakamlar(const char* q, const char* son, SayiParcalari& s, bool kesirde) {
  for (; q != son && rakam_mi(*q); ++q) {
    if (s.rakam == 19) {
      s.fazla = true;
    } else {
      s.anlamli = s.anlamli * 10 + static_cast<uint64_t>(*q - '0');
      ++s.rakam;
      s.kesir += kesirde;
    }
  }
  return q;
}

void rakamlari_al(JsonAkisi& a, SayiParcalari& s, bool kesirde) {
  while (sayi_rakami_var(a, s)) a.p = parcadaki_rakamlar(a.p, a.son, s, kesirde);
}

// The exponent after the "e": an optional sign, then at least one digit.
bool us_al(JsonAkisi& a, SayiParcalari& s) {
  const bool eksi = sayi_baytini_al(a, s, '-');
  if (!eksi) sayi_baytini_al(a, s, '+');
  if (!sayi_rakami_var(a, s)) return hata(a);
  while (sayi_rakami_var(a, s)) {
    const char* q = a.p;
    for (; q != a.son && rakam_mi(*q); ++q) {
      if (s.us < 100000) s.us = s.us * 10 + (*q - '0');
    }
    a.p = q;
  }
  if (eksi) s.us = -s.us;
  return true;
}

enum class ParcadaSayi { OKUNDU, HATA, PARCA_BITTI };

// The number token at the reader's place when it ends within the current piece, the way
// sayi_karakterleri reads it but without looking for another piece at every byte. PARCA_BITTI
// (nothing taken, `s` left half filled) when the piece ends before the token is known to end.
ParcadaSayi parcadaki_sayi(JsonAkisi& a, SayiParcalari& s) {
  const char* q = a.p;
  const char* const son = a.son;
  if (*q == '-') ++q;
  if (q == son) return ParcadaSayi::PARCA_BITTI;
  if (!rakam_mi(*q)) return ParcadaSayi::HATA;
  if (*q == '0') {
    ++q;
    s.rakam = 1;
  } else {
    q = parcadaki_rakamlar(q, son, s, false);
  }
  if (q == son) return ParcadaSayi::PARCA_BITTI;
  if (*q == '.') {
    s.tam = false;
    if (++q == son) return ParcadaSayi::PARCA_BITTI;
    if (!rakam_mi(*q)) return ParcadaSayi::HATA;
    q = parcadaki_rakamlar(q, son, s, true);
    if (q == son) return ParcadaSayi::PARCA_BITTI;
  }
  if (*q == 'e' || *q == 'E') {
    s.tam = false;
    if (++q == son) return ParcadaSayi::PARCA_BITTI;
    const bool eksi = *q == '-';
    if ((*q == '-' || *q == '+') && ++q == son) return ParcadaSayi::PARCA_BITTI;
    if (!rakam_mi(*q)) return ParcadaSayi::HATA;
    for (; q != son && rakam_mi(*q); ++q) {
      if (s.us < 100000) s.us = s.us * 10 + (*q - '0');
    }
    if (q == son) return ParcadaSayi::PARCA_BITTI;
    if (eksi) s.us = -s.us;
  }
  a.p = q;
  return ParcadaSayi::OKUNDU;
}

// Reads one number token by the JSON grammar (the reader stands on its first byte).
bool sayi_karakterleri(JsonAkisi& a, SayiParcalari& s) {
  a.sayi.clear();
  s.bas = a.p;
  switch (parcadaki_sayi(a, s)) {
    case ParcadaSayi::OKUNDU: return true;
    case ParcadaSayi::HATA: return hata(a);
    case ParcadaSayi::PARCA_BITTI: break;
  }
  // A token cut by the piece's end: byte by byte, from its start again.
  s = SayiParcalari{};
  s.bas = a.p;
  sayi_baytini_al(a, s, '-');
  if (!sayi_rakami_var(a, s)) return hata(a);
  if (*a.p == '0') {
    ++a.p;
    s.rakam = 1;
  } else {
    rakamlari_al(a, s, false);
  }
  if (sayi_baytini_al(a, s, '.')) {
    s.tam = false;
    if (!sayi_rakami_var(a, s)) return hata(a);
    rakamlari_al(a, s, true);
  }
  if (sayi_baytini_al(a, s, 'e', 'E')) {
    s.tam = false;
    return us_al(a, s);
  }
  return true;
}

// The double of a token whose digits fit 2^53 and whose power of ten lies within 10^+-22: both
// are exact doubles, so one multiplication or division rounds once and gives the correctly
// rounded value, the same that strtod gives (Clinger's fast path). Absent for other tokens.
std::optional<double> hizli_double(const SayiParcalari& s, bool eksi) {
  static constexpr double ON_US[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const int us = s.us - s.kesir;
  if (s.fazla || s.anlamli > (uint64_t{1} << 53) || us < -22 || us > 22) return std::nullopt;
  const double m = static_cast<double>(s.anlamli);
  const double d = us < 0 ? m / ON_US[-us] : m * ON_US[us];
  return eksi ? -d : d;
}

// strtod in the C locale, whatever the process locale (nlohmann adapts its decimal point too).
double c_strtod(std::string_view metin) {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return strtod_l(std::string(metin).c_str(), nullptr, c);
}

// Characters the gate's number runs are made of.
bool sayi_karakteri(unsigned char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The double of the token `metin`, which the reader has just passed.
double kesirli_cevir(JsonAkisi& a, std::string_view metin) {
  double d = 0;
  // Correctly rounded, like glibc's strtod that nlohmann calls; out of range it leaves d alone,
  // and strtod then tells an overflow (infinite) from an underflow (0 or subnormal).
  if (std::from_chars(metin.data(), metin.data() + metin.size(), d).ec != std::errc()) {
    d = c_strtod(metin);
  }
  if (std::isfinite(d)) return d;
  const bool eksi = metin[0] == '-';
  // Beyond a double: the gate's +-1e308, and the rest of the gate's run of number characters
  // goes with it.
  while (bayt_var(a) && sayi_karakteri(bayt(a))) ++a.p;
  return eksi ? -1e308 : 1e308;
}

// [BOLUM] objects and arrays

bool ac(JsonAkisi& a, char acilis) {
  if (!al(a, acilis)) return false;
  if (++a.derinlik > JSON_EN_DERIN) return hata(a);
  return true;
}

// Before the next member or element of an open object or array, its "," taken: false at the end
// (the object or array is then closed) and on a fault.
bool siradaki_var(JsonAkisi& a, bool& ilk, char kapanis) {
  if (bak(a) == static_cast<unsigned char>(kapanis)) {
    ++a.p;
    --a.derinlik;
    return false;
  }
  if (!ilk && !al(a, ',')) return false;
  ilk = false;
  return !a.hata;
}

}  // namespace

// [BOLUM] reader

JsonAkisi json_akisi_ac(ParcaKaynagi kaynak) {
  JsonAkisi a;
  a.kaynak = std::move(kaynak);
  if (bayt_var(a) && bayt(a) == 0xEF) {
    ++a.p;
    unsigned char c;
    if (bayt_al(a, 0xBB, 0xBB, c)) bayt_al(a, 0xBF, 0xBF, c);
  }
  return a;
}

JsonTuru json_siradaki_tur(JsonAkisi& a) {
  const int c = bak(a);
  switch (c) {
    case '{': return JsonTuru::NESNE;
    case '[': return JsonTuru::DIZI;
    case '"': return JsonTuru::METIN;
    case 't': case 'f': case 'n': return JsonTuru::SABIT;
    default:
      if (c == '-' || (c >= '0' && c <= '9')) return JsonTuru::SAYI;
      hata(a);
      return JsonTuru::YOK;
  }
}

double json_sayi_double(const JsonSayi& s) {
  switch (s.tur) {
    case JsonSayi::ISARETSIZ: return static_cast<double>(s.isaretsiz);
    case JsonSayi::ISARETLI: return static_cast<double>(s.isaretli);
    default: return s.kesirli;
  }
}

std::optional<int64_t> json_sayi_int64(const JsonSayi& s) {
  if (s.tur == JsonSayi::ISARETLI) return s.isaretli;
  if (s.tur == JsonSayi::ISARETSIZ &&
      s.isaretsiz <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
    return static_cast<int64_t>(s.isaretsiz);
  }
  return std::nullopt;
}

std::optional<JsonSayi> json_sayi_oku(JsonAkisi& a) {
  SayiParcalari p;
  if (bak(a) < 0 || !sayi_karakterleri(a, p)) return std::nullopt;
  const std::string_view metin = sayi_metni(a, p);
  const char* bas = metin.data();
  const char* son = bas + metin.size();
  const bool eksi = *bas == '-';
  JsonSayi s;
  // An integer token that does not fit its 64-bit type is a double, as in nlohmann.
  if (p.tam) {
    if (eksi) {
      s.tur = JsonSayi::ISARETLI;
      if (!p.fazla && p.anlamli <= (uint64_t{1} << 63)) {
        s.isaretli = static_cast<int64_t>(0 - p.anlamli);  // two's complement: -2^63 included
        return s;
      }
      if (std::from_chars(bas, son, s.isaretli).ec == std::errc()) return s;
    } else {
      s.tur = JsonSayi::ISARETSIZ;
      s.isaretsiz = p.anlamli;
      if (!p.fazla || std::from_chars(bas, son, s.isaretsiz).ec == std::errc()) return s;
    }
  }
  s.tur = JsonSayi::KESIRLI;
  const std::optional<double> hizli = hizli_double(p, eksi);
  s.kesirli = hizli ? *hizli : kesirli_cevir(a, metin);
  return s;
}

bool json_metin_oku(JsonAkisi& a, std::string* hedef, size_t sinir) {
  if (!al(a, '"')) return false;
  const Yazici yaz{hedef, sinir};
  for (;;) {
    if (!bayt_var(a)) return hata(a);
    // A run of printable ASCII without quote or backslash is taken as it is, at once.
    const char* q = a.p;
    while (q != a.son && duz_bayt_mi(static_cast<unsigned char>(*q))) ++q;
    if (q != a.p) {
      yaz(a.p, q);
      a.p = q;
      continue;
    }
    const unsigned char c = bayt(a);
    ++a.p;
    if (c == '"') return true;
    if (c == '\\') {
      if (!kacis(a, yaz)) return false;
    } else if (c < 0x20) {
      return hata(a);
    } else if (c < 0x80) {
      yaz(static_cast<char>(c));
    } else if (!utf8_devami(a, c, yaz)) {
      return false;
    }
  }
}

bool json_nesne_ac(JsonAkisi& a) { return ac(a, '{'); }
bool json_dizi_ac(JsonAkisi& a) { return ac(a, '['); }

bool json_nesne_uyesi(JsonAkisi& a, bool& ilk, std::string* anahtar, size_t sinir) {
  if (!siradaki_var(a, ilk, '}')) return false;
  if (anahtar) anahtar->clear();
  return json_metin_oku(a, anahtar, sinir) && al(a, ':');
}

bool json_dizi_ogesi(JsonAkisi& a, bool& ilk) { return siradaki_var(a, ilk, ']'); }

bool json_deger_atla(JsonAkisi& a) {
  bool ilk = true;
  switch (json_siradaki_tur(a)) {
    case JsonTuru::NESNE:
      if (!json_nesne_ac(a)) return false;
      while (json_nesne_uyesi(a, ilk, nullptr)) json_deger_atla(a);
      break;
    case JsonTuru::DIZI:
      if (!json_dizi_ac(a)) return false;
      while (json_dizi_ogesi(a, ilk)) json_deger_atla(a);
      break;
    case JsonTuru::METIN:
      return json_metin_oku(a, nullptr);
    case JsonTuru::SAYI:
      return json_sayi_oku(a).has_value();
    case JsonTuru::SABIT: {
      const char* sabit = bayt(a) == 't' ? "true" : bayt(a) == 'f' ? "false" : "null";
      for (const char* c = sabit; *c; ++c) {
        if (!bayt_var(a) || bayt(a) != static_cast<unsigned char>(*c)) return hata(a);
        ++a.p;
      }
      break;
    }
    case JsonTuru::YOK:
      return false;
  }
  return !a.hata;
}

bool json_akisi_bitti_mi(JsonAkisi& a) { return bak(a) < 0 && !a.hata; }
