// The keyring master key kept on this computer, in the setting "anahtarlik_m" as the standard
// padded base64 of a blob that only the store's VeriKoruma opens again. Presence of the setting
// alone tells the rest of the program that sync is set up here. Where the VeriKoruma can keep no
// key at all (no key store, no key file), the key is kept in memory for this run instead, so
// that sync works until the program ends; the next start asks for the password again.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <system_error>

#include "depo/depo.h"

using AnaAnahtar = std::array<uint8_t, 32>;

// Wraps the key with the store's VeriKoruma and stores the blob, forgetting a key kept in memory.
// When wrapping fails the key is kept in memory instead and the setting is left as it is (a key
// store that does not answer now may still hold the key of that blob; a blob that does not open
// the keyring goes at the next check). When "ayarlar.json" cannot be written (a full disk), the
// setting keeps its old value, the key is kept in memory as well, and the write's error goes to
// `yazma_hatasi` (else it is cleared there): the key would not survive a restart, which the
// caller says. True when the key is in the setting on disk. The wrapping runs outside the
// settings lock.
bool ana_anahtar_yaz(Depo& depo, const AnaAnahtar& anahtar, std::error_code* yazma_hatasi = nullptr);

// ana_anahtar_yaz in two steps, for a caller that stores the key under a lock of its own: the
// wrapping, which may wait for the key store, then the storing with the blob it gave (settings
// and memory only, quick). The result and `yazma_hatasi` are ana_anahtar_yaz's.
std::optional<Baytlar> ana_anahtar_sar(Depo& depo, const AnaAnahtar& anahtar);
bool ana_anahtar_sarilmisi_yaz(Depo& depo, const AnaAnahtar& anahtar,
                               const std::optional<Baytlar>& blob,
                               std::error_code* yazma_hatasi = nullptr);

// Removes the setting and a key kept in memory: the key is gone from this computer.
void ana_anahtar_sil(Depo& depo);

// True when a key is kept, in the setting or in memory: sync is set up here.
bool ana_anahtar_var_mi(Depo& depo);

// True when the key of this run is kept only in memory, since it could not be kept here.
bool ana_anahtar_bellekte_mi(Depo& depo);

// The stored key as far as this computer can tell now.
struct SaklananAnahtar {
  std::optional<AnaAnahtar> anahtar;
  // No key only because the protector cannot be asked now: its key store is absent, locked or
  // does not answer in time. VeriKoruma::coz says so with a present but empty result. The setting
  // may well open later, so it must be kept; no verdict on the blob was given.
  bool cevapsiz = false;
  // With `cevapsiz`: the key store answered and is locked (VeriKoruma::kilitli_mi), so unlocking
  // it may give the key.
  bool kilitli = false;
};

// The key kept in memory, if any; else the setting's text trimmed of white space, strict base64,
// unwrapped, and exactly 32 bytes. Absent, without `cevapsiz`, when the setting is missing or
// does not open (damaged, or a key store that answered holds no key that opens it).
SaklananAnahtar ana_anahtar_bul(Depo& depo);

// The key store's own unlock request (VeriKoruma::kilidi_ac): may prompt the user and wait for the
// answer, so worker threads only. False when the store has none or stayed locked.
bool anahtar_deposunun_kilidini_ac(Depo& depo);

// ana_anahtar_bul's key alone, for callers that act the same on both kinds of absence.
std::optional<AnaAnahtar> ana_anahtar_oku(Depo& depo);
