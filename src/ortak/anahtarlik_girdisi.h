// Reading one note entry of the keyring content ("n"), written by any computer of the account
// and so read defensively: a key that does not hold the expected JSON kind counts as absent, and
// an element that is not an object has none of its keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// A tombstone is kept this long after the deletion was marked: 180 days in ms.
inline constexpr uint64_t MEZAR_OMRU = 180ULL * 86'400'000ULL;

// The key's text, or null.
const std::string* girdi_metni(const nlohmann::json& e, const char* anahtar);
// The key's text; absent reads as the empty text (the rule wherever texts are compared).
std::string_view girdi_metni_ya_da_bos(const nlohmann::json& e, const char* anahtar);
std::optional<std::string_view> girdi_metni_secimli(const nlohmann::json& e, const char* anahtar);
// The key's text when it is not empty.
std::optional<std::string> dolu_girdi_metni(const nlohmann::json& e, const char* anahtar);
std::optional<bool> girdi_mantigi(const nlohmann::json& e, const char* anahtar);

// "g", the version time of the note's metadata (in a tombstone: when the deletion was marked),
// as a signed 64-bit integer; 0 when absent.
int64_t girdi_zamani(const nlohmann::json& e);

// Deleted only when "s" is the boolean true; false, null, a number or no "s" mean live.
bool mezar_mi(const nlohmann::json& e);

// The entry's id when it may name a note here (the note file is named by it), else null: an
// entry with a malformed id ("../x", "") is treated exactly like one without an id.
const std::string* girdi_kimligi(const nlohmann::json& e);

// True when `simdi` − g is more than MEZAR_OMRU, without overflow for any pair of times.
bool mezar_suresi_doldu_mu(int64_t g, int64_t simdi);
