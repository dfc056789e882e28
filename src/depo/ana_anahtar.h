// The keyring master key kept on this computer, in the setting "anahtarlik_m" as the standard
// padded base64 of a blob that only the store's VeriKoruma opens again. Presence of the setting
// alone tells the rest of the program that sync is set up here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "depo/depo.h"

using AnaAnahtar = std::array<uint8_t, 32>;

// Wraps the key with the store's VeriKoruma and stores the blob; when wrapping fails the setting
// is removed instead and the caller is not told. The wrapping runs outside the settings lock.
void ana_anahtar_yaz(Depo& depo, const AnaAnahtar& anahtar);

// The key: the setting's text trimmed of white space, strict base64, unwrapped, and exactly 32
// bytes. A missing setting or any failure gives absent.
std::optional<AnaAnahtar> ana_anahtar_oku(Depo& depo);
