// Parsing of a whole stored JSON text at the reading gate.
#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

// Parses `metin` as one JSON value; absent when it is not JSON (invalid UTF-8 included: the
// nlohmann 3.11 parser refuses it inside strings, and any byte above 0x7F outside a string is a
// syntax error). A number too large for a double does not fail the whole text: it reads as
// +-1e308, which is still no integer and still infinite as a 32-bit float, so the item reader
// rejects just the item that holds it, as it would an infinite value. Never throws.
std::optional<nlohmann::json> json_metni_ayristir(std::string_view metin);
