// Purpose keys derived from a 32-byte key by a fixed label, and keys derived from a password.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "model/sonuc.h"
#include "model/bayt.h"

// The four labels. Public domain-separation constants, not secrets, but every copy of the program
// (and the server's check of a room's access value) must use these exact bytes: changing one
// makes every existing keyring, room and invitation unreadable. Their lengths are fixed.
inline constexpr std::string_view ANAHTARLIK_ETIKETI = "velmor/anahtarlik"; // keyring content and private key
inline constexpr std::string_view ZARF_ETIKETI = "velmor/zarf/";             // invitation envelope key
inline constexpr std::string_view ODA_SIFRE_ETIKETI = "velmor/sifre";        // room payload key
inline constexpr std::string_view ODA_YETKI_ETIKETI = "velmor/yetki";        // room access value
static_assert(ANAHTARLIK_ETIKETI.size() == 17);
static_assert(ZARF_ETIKETI.size() == 12 && ODA_SIFRE_ETIKETI.size() == 12 && ODA_YETKI_ETIKETI.size() == 12);

// SHA-256 over the label bytes followed by the key bytes: one digest, no separator.
Anahtar alt_anahtar_turet(std::string_view etiket, std::span<const uint8_t> anahtar);

// PBKDF2-HMAC-SHA256 over the password's bytes exactly as given (no trimming, no normalisation)
// with the raw salt bytes; 32 bytes out. 0 rounds count as 1. An empty password gives "boş şifre".
// Costs about 0.1 s at the 200000 rounds of a new key: worker threads only.
Sonuc<Anahtar> sifreden_anahtar_turet(std::string_view sifre, std::span<const uint8_t> tuz,
                                      uint32_t tur);
