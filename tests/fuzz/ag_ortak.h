// What the harnesses of the network gates share: the input's split into a script of replies,
// the fixed key material the scripted replies are sealed with, and the data folder each input
// runs on together with the checks made on it afterwards.
//
// Input format. Records are separated by the line "%%" ("\n%%\n"). A reply record starts with
// one line: "yok" (no reply: the read times out), "ret" (connection refused), a status such as
// "200" (the whole body follows), or a status with "k" such as "200k" (the body that follows
// arrives, then the transfer breaks). The rest of the record, after that line's line feed, is
// the body.
//
// Sealing. A fuzzer cannot forge a sealed payload, so a body names what is to be sealed and the
// harness seals it with the project's own code before the program sees it. "\x01" opens a
// marker, one letter names it, "\x02" closes it; markers nest. Each becomes a JSON string:
//   \x01A{json}\x02   the keyring content, sealed under the account's master key
//   \x01O<d>{json}\x02   a room payload of room d (0 to 2), sealed under its key
//   \x01Z{json}\x02   an invitation envelope sealed for the account's own key pair
//   \x01K\x02         the account's vault text; \x01P\x02 its public key text
//   \x01I<d>\x02, \x01R<d>\x02   room d's id and its key text
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "aktarim.h"
#include "depo/depo.h"
#include "hasatlar.h"
#include "model/bayt.h"
#include "sifre/oda_anahtari.h"

inline constexpr int64_t FUZZ_SAAT = 1'750'000'000'000;  // the stores' fixed clock, ms since 1970
inline constexpr std::string_view FUZZ_JETON =
    "jjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjj";
inline constexpr std::string_view KAYIT_AYRACI = "\n%%\n";
inline constexpr size_t FUZZ_ODA_SAYISI = 3;
// The notes the sync and account harnesses start from: one shared from this account in room 0,
// one joined in room 1.
inline constexpr const char* PAYLASILAN_NOT = "paylasilan1";
inline constexpr const char* KATILINAN_NOT = "katilinan1";

// The fixed keys every scripted reply is made with.
struct FuzzAnahtarlari {
  Anahtar ana;           // the keyring master key stored in the data folder
  Anahtar ozel;          // the account's P-256 private key
  std::string acik;      // its public key text (base64 SubjectPublicKeyInfo)
  nlohmann::json kasa;   // a vault holding that key pair under the master key
  std::array<OdaAnahtari, FUZZ_ODA_SAYISI> odalar;
};
const FuzzAnahtarlari& fuzz_anahtarlari();

// The records of an input.
std::vector<std::string_view> kayitlara_bol(std::string_view girdi);

// A body with its markers sealed.
std::string muhurleri_ac(std::string_view govde);

// One reply record, and a whole script of them.
BetikYaniti betik_yaniti_oku(std::string_view kayit);
std::vector<BetikYaniti> betik_oku(const std::vector<std::string_view>& kayitlar, size_t ilk);

// A data protection that wraps by prefixing two bytes, so the master key can be stored.
VeriKoruma fuzz_veri_koruma();

// The data folder of one input: base/"notlar" with "ayarlar.json" beside it, three folders down
// in fuzz_bos_klasor(), so a file written one or two levels above it is found too.
struct FuzzVeriKlasoru {
  std::filesystem::path taban;
  std::shared_ptr<Depo> depo;
};
FuzzVeriKlasoru veri_klasoru_hazirla(const nlohmann::json& ayarlar);

// The checks after each input: no file outside the base folder, no data file kept aside as
// damaged, the notes index and the settings whole JSON. `konan_bozuk_liste`: the damaged notes
// index the input put there, which may be kept aside and may still be there as it was. Then
// every request sent: to the account API, the room API or Google's token endpoint, and a JSON
// body that is JSON.
void veri_klasorunu_denetle(const FuzzVeriKlasoru& veri,
                            std::optional<std::string_view> konan_bozuk_liste = std::nullopt);
void istekleri_denetle();
