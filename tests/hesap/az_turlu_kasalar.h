// Cheap vaults for the tests that do not look at the key derivation's rounds.
#pragma once

#include <cstdint>

#include "hesap/kasa.h"

// While it lives, new vaults derive their keys with few rounds. A vault stores its rounds, so it
// opens like one of the production count, whose keys cost about 0.1 s each (several times that
// under ASan, where OpenSSL's allocation per round goes through the checked allocator): most of
// this layer's test time went there. Tests about the production count put it back with
// yeni_kasa_turu_yaz(0).
struct AzTurluKasalar {
  static constexpr uint32_t TUR = 1000;
  AzTurluKasalar() { yeni_kasa_turu_yaz(TUR); }
  ~AzTurluKasalar() { yeni_kasa_turu_yaz(0); }
  AzTurluKasalar(const AzTurluKasalar&) = delete;
  AzTurluKasalar& operator=(const AzTurluKasalar&) = delete;
};
