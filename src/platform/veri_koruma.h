// Linux stand-in for the per-user data protection the store uses for the keyring master key.
//
// A secret is sealed with AES-256-GCM under a per-user wrapping key of 32 random bytes. The
// wrapping key lives in the Secret Service (the login keyring) when it answers without prompting,
// else in a key file of mode 0600 under $XDG_DATA_HOME/velmor, outside the data folder (which may
// be shared or synced). Blob: one version byte that also names where its wrapping key lives,
// 12 bytes of nonce, the ciphertext, 16 bytes of tag; the version byte is authenticated too.
// Anything that does not open (another version, a tampered blob, a missing or other wrapping key)
// reads as absent.
//
// A blob of the Secret Service that cannot be judged now (the service is absent, its collection
// or our item is locked, or it does not answer in time) unwraps to a present but empty result,
// the VeriKoruma's "ask again later" (depo/ana_anahtar.h): only a service that answered with its
// collection unlocked and none of our keys opening the blob gives absent. So does a blob of the
// key file while that file exists but cannot be read (a read error, or not a regular file), is a
// link whose target is missing, or has no folder (moved away, or on a volume not mounted now);
// a key file missing from its folder, or holding another key, is a verdict. Sealing makes a key
// file that is missing and replaces one that is damaged (readable, of another size); a key file
// readable by others is made private when it is read.
// Nothing here unlocks the service unasked: only VeriKoruma::kilidi_ac shows its prompt. Lookups run one at a
// time on a thread of their own; while one waits for a service that hangs, later callers wait for
// it up to their own time and then get "ask again later", so a stopped service holds one thread.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "depo/depo.h"

// One question to the Secret Service, and what it answered.
struct GizliServisSorgusu {
  std::string amac;             // the item attribute that names our wrapping key
  bool olustur = false;         // store a new wrapping key when the service holds none
  bool yalniz_denetle = false;  // only ask whether the default collection is unlocked
  // Ask the service to unlock its default collection and our locked items, through its own
  // prompt to the user; `cevap` then says whether it unlocked.
  bool kilidi_ac = false;
};
struct GizliServisCevabi {
  // The service answered with its default collection unlocked and none of our items locked, so
  // `anahtarlar` is all there is. False: absent, locked, failed or too slow; ask again later.
  bool cevap = false;
  std::vector<std::array<uint8_t, 32>> anahtarlar;  // our wrapping keys among its unlocked items
  // The service answered and its default collection, or one of our items, is locked: unlocking
  // it (which prompts the user) may bring the key.
  bool kilitli = false;
};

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
  // The lookup itself, for tests; empty: the Secret Service through libsecret. Called on the
  // lookup's own thread, and for an unlock on the caller's.
  std::function<GizliServisCevabi(const GizliServisSorgusu&)> gizli_servis_sorgusu;
};

inline constexpr uint8_t VERI_KORUMA_GIZLI_SERVIS = 1;     // wrapping key in the Secret Service
inline constexpr uint8_t VERI_KORUMA_ANAHTAR_DOSYASI = 2;  // wrapping key in the key file

// $XDG_DATA_HOME/velmor, or ~/.local/share/velmor when XDG_DATA_HOME is unset, empty or not an
// absolute path; empty when no home folder can be found either.
std::filesystem::path veri_koruma_klasoru_bul();

// The VeriKoruma of these settings. The functions may be called from any thread. Made once at
// start: it removes the temporary key files that a process ended while making the key file left
// in the key file's folder (the key, in the clear).
VeriKoruma veri_koruma_olustur(VeriKorumaAyarlari ayarlar);

// The production VeriKoruma: Secret Service, then the key file in veri_koruma_klasoru_bul().
VeriKoruma veri_koruma_olustur();

// True when the Secret Service answers within the settings' time and its default collection is
// unlocked, so that a wrapping key can be kept there without a prompt.
bool gizli_servis_hazir_mi(const VeriKorumaAyarlari& ayarlar);
