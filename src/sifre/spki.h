// A small DER walk over a SubjectPublicKeyInfo that accepts only P-256 keys, and says why it
// refuses in the key parser's own words. It runs before OpenSSL parses the key, whose texts differ.
#pragma once

#include <cstdint>
#include <span>

#include "model/sonuc.h"

// The SEC1 point inside `der` (compressed, 33 bytes, or uncompressed, 65 bytes), checked to lie
// on P-256 (never the point at infinity). Refusals:
//   "ASN.1 error: {}"                        not one DER SubjectPublicKeyInfo, parameters that are
//                                            not an object identifier, a point that is not on P-256
//   "unknown/unsupported algorithm OID: {}"  algorithm not id-ecPublicKey, or curve not prime256v1
//   "AlgorithmIdentifier parameters missing" id-ecPublicKey without the curve
//   "SPKI cryptographic key data malformed"  a BIT STRING with unused bits (not whole bytes)
Sonuc<std::span<const uint8_t>> p256_spki_oku(std::span<const uint8_t> der);
