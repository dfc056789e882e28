// Parsing of a whole stored or received JSON text: the gate the notes index, the settings and
// server replies pass before their own readers look at them. The note file's streaming reader
// (belge/json_akisi) accepts exactly what this gate accepts.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

// Deepest nesting of arrays and objects a text may have (a scalar is depth 0, [] is 1, [[]] 2).
// The data files go four levels deep at most; this leaves room for growth while keeping every
// recursive walk of a value (nlohmann's copy and dump are recursive) far from the stack's end.
inline constexpr size_t JSON_EN_DERIN = 64;

// Parses `metin` as one JSON value; absent when it is not JSON (invalid UTF-8 included: the
// nlohmann 3.11 parser refuses it inside strings, and any byte above 0x7F outside a string is a
// syntax error), when it nests deeper than JSON_EN_DERIN, or when memory runs out. The text ends
// at its first NUL byte, as nlohmann's reader ends it. A number too large for a double does not
// fail the whole text: it reads as +-1e308, which is still no integer and still infinite as a
// 32-bit float, so the item reader rejects just the item that holds it, as it would an infinite
// value. Never throws.
std::optional<nlohmann::json> json_metni_ayristir(std::string_view metin);

// True when `deger` nests arrays and objects deeper than `sinir` levels. Measured level by level
// without recursion, so a value of any depth can be checked.
bool json_cok_derin_mi(const nlohmann::json& deger, size_t sinir = JSON_EN_DERIN);

// True when `metin` would parse into more than `sinir` values. Every value but the first follows
// a "[", "{" or "," outside strings (a ":" only joins a member to its key), so counting those
// bounds the values from above ("[]" counts two); a cheap check before a parse whose result could
// be many times the text's size. Stops at the first count past the limit.
bool json_deger_sayisi_asar_mi(std::string_view metin, size_t sinir);

// The values `metin` would parse into, counted as json_deger_sayisi_asar_mi counts them, but no
// further than `sinir` + 1: a result above `sinir` means "more than `sinir`". For texts that share
// one budget.
size_t json_deger_sayisi(std::string_view metin, size_t sinir);
