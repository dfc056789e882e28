// A pull reader of one JSON text that arrives in pieces, for readers that build their own values
// straight from the tokens (the note file) instead of a JSON tree of the whole text.
//
// It accepts exactly what the shared gate json_metni_ayristir (model/json_metni.h) accepts: the
// JSON of nlohmann 3.11 (a UTF-8 byte order mark at the start skipped, strings of well-formed
// UTF-8 without control characters, paired surrogate escapes), nesting at most JSON_EN_DERIN
// deep, the text ending at its first NUL byte, and a number too large for a double read as
// +-1e308 (the gate replaces such a number and any number characters right after it, so those
// are skipped here too).
//
// Use: look at the next value with json_siradaki_tur, then take it with the matching function,
// or skip it with json_deger_atla. Any fault sets `hata`; from then on every call gives nothing,
// so a reader may check `hata` once at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Gives the next piece of the text, or an empty view at its end. The view must stay valid until
// the next call.
using ParcaKaynagi = std::function<std::string_view()>;

struct JsonAkisi {
  ParcaKaynagi kaynak;
  const char* p = nullptr;    // next byte of the current piece
  const char* son = nullptr;  // end of the current piece
  size_t derinlik = 0;        // arrays and objects open around the next token
  bool bitti = false;         // the source gave its end
  bool hata = false;          // the text is not acceptable JSON
  std::string sayi;           // a number token's characters from pieces already left behind
};

// A reader at the start of the text `kaynak` gives (its byte order mark already skipped).
JsonAkisi json_akisi_ac(ParcaKaynagi kaynak);

enum class JsonTuru { NESNE, DIZI, METIN, SAYI, SABIT, YOK };  // SABIT: true, false, null

// The kind of the value that starts at the next token; YOK (and `hata` set) when no value starts
// there.
JsonTuru json_siradaki_tur(JsonAkisi& a);

// A JSON number as nlohmann keeps it: an integer without fraction or exponent that fits is
// ISARETSIZ (no minus sign, uint64) or ISARETLI (int64); anything else is a double.
struct JsonSayi {
  enum Tur { ISARETSIZ, ISARETLI, KESIRLI } tur = ISARETSIZ;
  uint64_t isaretsiz = 0;
  int64_t isaretli = 0;
  double kesirli = 0;
};
double json_sayi_double(const JsonSayi& s);
// The number when it is an integer within the signed 64-bit range (int64_oku's rule).
std::optional<int64_t> json_sayi_int64(const JsonSayi& s);

// Reads a number; absent (and `hata` set) when the next value is not one.
std::optional<JsonSayi> json_sayi_oku(JsonAkisi& a);

// Reads a string. Its decoded bytes are appended to `hedef` (which may be null) up to a total
// of `sinir` bytes; the rest is read and checked but not kept. False on a fault.
bool json_metin_oku(JsonAkisi& a, std::string* hedef, size_t sinir = SIZE_MAX);

// Opens the object or array that starts at the next token. False on a fault (too deep included).
bool json_nesne_ac(JsonAkisi& a);
bool json_dizi_ac(JsonAkisi& a);

// Steps to the next member of an open object: true with its key in `anahtar` (kept as
// json_metin_oku keeps it; null skips it) and the reader before the member's value; false at the
// object's end (which is then closed) or on a fault. `ilk` is true before the first call for an
// object and is kept by these calls.
bool json_nesne_uyesi(JsonAkisi& a, bool& ilk, std::string* anahtar, size_t sinir = SIZE_MAX);
// The same for the elements of an open array.
bool json_dizi_ogesi(JsonAkisi& a, bool& ilk);

// Reads and checks any value without keeping it.
bool json_deger_atla(JsonAkisi& a);

// True when the text ended right after its one value (white space aside) without a fault.
bool json_akisi_bitti_mi(JsonAkisi& a);
