// Sealed text: the one text form of encrypted data. Bytes nonce (12) || AES-256-GCM ciphertext
// (as long as the plaintext) || tag (16), no associated data, written as standard padded base64.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/kimlik.h"
#include "model/sonuc.h"
#include "model/bayt.h"

inline constexpr size_t MUHUR_NONCE_BOYU = 12;
inline constexpr size_t MUHUR_ETIKET_BOYU = 16;

// Seals `veri` under `anahtar` with a fresh nonce from `kaynak` (the OS generator; tests pass a
// fixed one), so sealing the same bytes twice gives two different texts. `veri` must stay within
// the GCM limit of 2^36 bytes; no caller comes near it (the process ends if one does).
std::string veri_sifrele(const Anahtar& anahtar, std::span<const uint8_t> veri,
                         const RastgeleKaynak& kaynak = rastgele_bayt_uret);

// Opens a sealed text: white space at its ends is ignored, inner white space is not. Errors:
// "base64" (not strict padded standard base64), "kısa" (under 29 bytes: a sealed empty input
// never opens), "çözülemedi" (tag mismatch: wrong key, altered text; or longer than the GCM
// limit allows). A failure returns no part of the plaintext.
Sonuc<std::vector<uint8_t>> veri_coz(const Anahtar& anahtar, std::string_view metin);

// Exactly 32 bytes become a key; any other length gives "anahtar boyu".
Sonuc<Anahtar> anahtar_boyu_denetle(std::span<const uint8_t> bayt);
