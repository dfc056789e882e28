// Invitation envelopes: a payload sealed for one account's P-256 public key, so the server that
// stores and forwards it never learns the room secret inside. The envelope is the compact JSON
// {"d": sealed payload, "e": the sender's one-time public key (base64 SubjectPublicKeyInfo)}.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "model/sonuc.h"
#include "model/bayt.h"

// Seals `icerik` (its compact JSON text, keys in ascending order, not compressed) for the
// recipient whose public key text ("acik": padded base64 of a SubjectPublicKeyInfo, white space
// at the ends allowed) is `alici_acik`, under a fresh ephemeral key pair that is then dropped.
// Errors: "base64", the refusals of zarf_anahtari_turet, and "json" for a payload whose strings
// are not valid UTF-8 (it has no JSON text).
Sonuc<std::string> zarf_muhurle(std::string_view alici_acik, const nlohmann::json& icerik);

// The envelope key both sides compute: alt_anahtar_turet(ZARF_ETIKETI, x) where x is the
// big-endian x coordinate of own scalar times the other side's point. `diger_der` is the other
// side's SubjectPublicKeyInfo; it is refused with the texts of p256_spki_oku. An own scalar
// outside 1..n-1 is no private key and gives "anahtar boyu".
Sonuc<Anahtar> zarf_anahtari_turet(const Anahtar& ozel, std::span<const uint8_t> diger_der);
