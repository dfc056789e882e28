// P-256 keys as the system stores them: a private key is its 32-byte big-endian scalar, a public
// key travels as a SubjectPublicKeyInfo DER (id-ecPublicKey, prime256v1).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/kimlik.h"
#include "model/sonuc.h"
#include "model/bayt.h"

// The 91-byte SubjectPublicKeyInfo of an uncompressed P-256 point.
inline constexpr size_t P256_SPKI_BOYU = 91;

// True when 1 <= s < n, the order of the P-256 group: exactly the scalars that are private keys.
bool p256_skaleri_gecerli_mi(const Anahtar& skaler);

// A private scalar drawn uniformly: 32 bytes from `kaynak` until a draw is a valid scalar
// (almost every first draw is).
Anahtar ozel_anahtar_uret(const RastgeleKaynak& kaynak = rastgele_bayt_uret);

// The private scalar of a PKCS#8 PrivateKeyInfo of a P-256 key (the form the keyring vault holds):
// the whole input is the one DER element, the curve is prime256v1, the scalar lies in 1..n-1, and
// a public point the key carries is the scalar's. Errors are short texts starting "pkcs8:".
Sonuc<Anahtar> p256_pkcs8_oku(std::span<const uint8_t> der);

// The public key of a valid private scalar (scalar times the base point), as the 91-byte
// SubjectPublicKeyInfo DER with the uncompressed point.
std::vector<uint8_t> acik_anahtar_der_yaz(const Anahtar& ozel);

// The 32-byte big-endian x coordinate of ECDH between a valid own scalar and the other side's
// key, the whole SubjectPublicKeyInfo DER as p256_spki_oku has accepted it. An error here
// ("SPKI cryptographic key data malformed") means OpenSSL could not use a key that passed the walk.
Sonuc<Anahtar> p256_ortak_x(const Anahtar& ozel, std::span<const uint8_t> spki_der);
