// The keyring's data forms: the vault (the master key wrapped twice, under the notebook password
// and under the recovery code, plus the account's P-256 key pair), the sealed keyring content, and
// the recovery code. No network here.
//
// Vault, a JSON object with sorted keys:
//   "acik"  base64 SubjectPublicKeyInfo of the account key (91 bytes)
//   "km"    master key sealed under the recovery-code key      "ktuz"  its salt (16 bytes, base64)
//   "kyin"  PBKDF2 rounds of the recovery-code key
//   "m"     master key sealed under the password key           "tuz"   its salt (16 bytes, base64)
//   "yin"   PBKDF2 rounds of the password key
//   "ozel"  PKCS#8 of the account key sealed under the keyring label key
//   "v"     format, 1
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/bayt.h"
#include "model/kimlik.h"
#include "model/sonuc.h"

// PBKDF2 rounds of every key this program derives for a vault.
inline constexpr uint32_t KDF_TUR_SAYISI = 200000;
// The rounds new password and recovery-code keys are derived with: KDF_TUR_SAYISI unless a test
// that does not look at the rounds lowered them to make its vaults cheap (0 restores the
// default). The rounds go into the vault ("yin", "kyin") as always, so such a vault opens like
// any other.
uint32_t yeni_kasa_turu_oku();
void yeni_kasa_turu_yaz(uint32_t tur);
// The most rounds a vault read from the server may ask for. A vault is written with 200000; a
// count far above it can only come from a broken or hostile server, which could otherwise keep the
// unlock busy for hours (2^32 rounds take about 20 minutes here).
inline constexpr uint64_t KDF_TUR_SINIRI = 5'000'000;
// What the unlock shows for such a vault: its password or code may be right, the vault is not.
inline constexpr const char* KASA_TURU_FAZLA_METNI =
    "Sunucudaki kasa bozuk görünüyor: şifreyi denemek için olağan dışı çok sayıda tur istiyor";

// 32 symbols without I, O, 0 and 1; a random byte b picks the symbol b AND 31.
inline constexpr std::string_view KURTARMA_ALFABESI = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
inline constexpr size_t KURTARMA_KODU_BOYU = 24;

// A new recovery code: 24 symbols, 120 random bits.
std::string kurtarma_kodu_uret(const RastgeleKaynak& kaynak = rastgele_bayt_uret);

// The display form: groups of four characters joined by "-" (the last may be shorter).
std::string kurtarma_kodu_grupla(std::string_view kod);

// A code as typed, made ready for the derivation: upper-cased by the Unicode default case
// mapping, then every character other than "A"-"Z" and "0"-"9" dropped.
std::string kurtarma_kodu_temizle(std::string_view yazilan);

// The 138-byte PKCS#8 PrivateKeyInfo of a valid P-256 scalar: version 0, id-ecPublicKey with
// prime256v1, holding a SEC1 ECPrivateKey of version 1 with the scalar, no parameters field, and
// the uncompressed public point.
std::vector<uint8_t> pkcs8_yaz(const Anahtar& ozel);

// Seals the content: its compact JSON (sorted keys), compressed, under the keyring label key of
// the master key.
std::string anahtarlik_icerigi_sifrele(const Anahtar& ana, const nlohmann::json& icerik);

// Opens sealed content. Errors pass through from the opening ("base64", "kısa", "çözülemedi") and
// the inflating ("çok büyük", "açılamadı"); "json" when it is not a JSON object (or holds more
// values than a server's text may, YANIT_DEGER_SINIRI). Missing "n" and "f" are added as empty
// lists; every other member stays as read.
Sonuc<nlohmann::json> anahtarlik_icerigi_coz(const Anahtar& ana, std::string_view metin);

// A new vault for `sifre` with everything it protects, before anything is sent.
struct YeniKasa {
  nlohmann::json kasa;
  Anahtar ana{};     // the master key
  std::string kod;   // the recovery code, 24 characters without dashes
};
// Errors of the derivation ("boş şifre" for an empty password).
Sonuc<YeniKasa> kasa_olustur(std::string_view sifre, const RastgeleKaynak& kaynak = rastgele_bayt_uret);

// The rounds a vault's field asks for: a JSON integer from 0 to 2^64-1 gives its lowest 32 bits,
// anything else (missing, negative, fractional, not a number) KDF_TUR_SAYISI. Absent when the
// count is above KDF_TUR_SINIRI: such a vault is refused as damaged.
std::optional<uint32_t> kasa_turu_oku(const nlohmann::json& kasa, const char* alan);

// The master key that `sir` opens in the vault, using the salt, rounds and sealed-key fields
// named: ("tuz", "yin", "m") for the password, ("ktuz", "kyin", "km") for the recovery code.
// Errors: KASA_TURU_FAZLA_METNI when the rounds are above KDF_TUR_SINIRI (nothing is derived);
// a short word for every other failure (no salt text, a salt that is not strict base64, an empty secret,
// no sealed key, a wrong key, a wrong length), which callers show as "wrong secret".
Sonuc<Anahtar> kasayi_ac(const nlohmann::json& kasa, std::string_view sir,
                                 const char* tuz_alani, const char* tur_alani,
                                 const char* muhur_alani);

// "m" of a vault sealed anew for a new password: a fresh salt, yeni_kasa_turu_oku() rounds. The three
// fields to put into the vault, or the derivation's error.
Sonuc<nlohmann::json> sifre_alanlari_olustur(std::string_view sifre, const Anahtar& ana,
                                             const RastgeleKaynak& kaynak = rastgele_bayt_uret);

// The room ids of the content's live note entries, in order, for "odalar" of a keyring write:
// every element of "n" whose "s" is not true and whose "o" is a non-empty text. Not de-duplicated.
nlohmann::json anahtarlik_odalari_listele(const nlohmann::json& icerik);
