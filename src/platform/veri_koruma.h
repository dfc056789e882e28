// Linux stand-in for the per-user data protection the store uses for the keyring master key.
//
// A secret is sealed with AES-256-GCM under a per-user wrapping key of 32 random bytes. The
// wrapping key lives in the Secret Service (the login keyring) when it answers without prompting,
// else in a key file of mode 0600 under $XDG_DATA_HOME/velmor, outside the data folder (which may
// be shared or synced). Blob: one version byte that also names where its wrapping key lives,
// 12 bytes of nonce, the ciphertext, 16 bytes of tag; the version byte is authenticated too.
// Anything that does not open (another version, a tampered blob, a missing or other wrapping key)
// reads as absent.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "depo/depo.h"

struct VeriKorumaAyarlari {
  // Folder of the fallback key file; empty: no key file is used.
  std::filesystem::path anahtar_klasoru;
  // Try the Secret Service first. A locked or absent service, or one that would prompt, counts
  // as unavailable.
  bool gizli_servis = true;
  // Value of the item attribute that names our wrapping key in the Secret Service.
  std::string gizli_servis_amaci = "anahtarlik_m";
  // How long a caller waits for the Secret Service; the lookup runs on a thread of its own and is
  // abandoned after this, so an unanswering service never blocks the caller for long.
  std::chrono::milliseconds gizli_servis_suresi{2000};
};

inline constexpr uint8_t VERI_KORUMA_GIZLI_SERVIS = 1;     // wrapping key in the Secret Service
inline constexpr uint8_t VERI_KORUMA_ANAHTAR_DOSYASI = 2;  // wrapping key in the key file

// $XDG_DATA_HOME/velmor, or ~/.local/share/velmor when XDG_DATA_HOME is unset, empty or not an
// absolute path; empty when no home folder can be found either.
std::filesystem::path veri_koruma_klasoru_bul();

// The VeriKoruma of these settings. The functions may be called from any thread.
VeriKoruma veri_koruma_olustur(VeriKorumaAyarlari ayarlar);

// The production VeriKoruma: Secret Service, then the key file in veri_koruma_klasoru_bul().
VeriKoruma veri_koruma_olustur();

// True when the Secret Service answers within the settings' time and its default collection is
// unlocked, so that a wrapping key can be kept there without a prompt.
bool gizli_servis_hazir_mi(const VeriKorumaAyarlari& ayarlar);
