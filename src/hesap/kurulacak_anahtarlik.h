// A keyring set-up kept in the data folder from just before its write is sent until the user has
// seen its recovery code: the setting "kurulacak_anahtarlik", protected as the master key is (the
// store's VeriKoruma; never the vault's secrets in the clear). A program closed, killed or cut
// off while the write waits for its reply then finds it at the next start. Internal to the
// account layer.
#pragma once

#include <string>

#include "depo/depo.h"
#include "hesap/kasa.h"

inline constexpr const char* KURULACAK_ANAHTARLIK_AYARI = "kurulacak_anahtarlik";

// Protects and stores the set-up of the account token `jeton`, replacing any kept before. When
// the protection fails, nothing is kept (the setting is removed) and false is returned.
bool kurulacak_anahtarligi_sakla(Depo& depo, const std::string& jeton, const YeniKasa& yeni);

struct KurulacakAnahtarlik {
  enum class Durum {
    Yok,    // no set-up is kept
    Sonra,  // one is kept, but the key store cannot be asked now: try again later, keep it
    Bozuk,  // one is kept that does not open or does not read: worthless
    Var,
  } durum = Durum::Yok;
  std::string jeton;
  YeniKasa yeni;
};

// The set-up kept, as far as this computer can tell now. May wait for the key store: worker
// threads only.
KurulacakAnahtarlik kurulacak_anahtarligi_oku(Depo& depo);

// Forgets the set-up kept (no key store is asked: any thread).
void kurulacak_anahtarligi_sil(Depo& depo);
