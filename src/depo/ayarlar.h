// Typed accessors of the settings that the store reads or writes on behalf of the rest of the
// program. Each takes the settings lock by itself; the changes that depend on the current value
// (the deletion records, the queue of rooms to close) run as one ayar_degistir.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "depo/depo.h"
#include "depo/not_kaydi.h"

// Longest display name, in Unicode scalar values.
inline constexpr size_t AD_EN_COK_KARAKTER = 24;
// Most deletion records kept in "silinen_notlar".
inline constexpr size_t SILINEN_NOT_SINIRI = 2000;

// True when "ad" holds any value.
bool ad_oku(Depo& depo);

// Trims white space at both ends and keeps the first 24 characters; stores a non-empty result as
// "ad", and nothing for an empty one. Gives the error of a failed write (ayar_yaz).
std::error_code ad_yaz(Depo& depo, std::string_view metin);

// The name shown to others in live collaboration: "ad" as stored when it is a text; else the
// environment variable COMPUTERNAME, else HOSTNAME (unset or not UTF-8 counts as absent), else
// the host name (gethostname; HOSTNAME is a shell variable Linux does not export), else
// "Windows". A name from these fallbacks is cut to 24 characters.
std::string gorunen_ad_bul(Depo& depo);

// "hesap_jeton" = the account token (64 characters).
void hesap_jeton_yaz(Depo& depo, std::string_view jeton);
// "hesap_eposta" = a present text (even ""); absent removes the key.
void hesap_eposta_yaz(Depo& depo, const std::optional<std::string>& eposta);
// "hesap_kimlik" = a present non-empty text; absent or "" removes the key.
void hesap_kimlik_yaz(Depo& depo, const std::optional<std::string>& kimlik);

// Paper for new notes: the exact upper-case name in "zemin", else CIZGILI.
Zemin zemin_ayari_oku(Depo& depo);

// One record of a note deleted on this computer while signed in.
struct SilinenNot {
  std::string kimlik;
  int64_t zaman = 0;  // ms since 1970
  bool operator==(const SilinenNot&) const = default;
};

// "silinen_notlar" (an object of note id -> time) in key order; a value that is not an integer
// within the signed 64-bit range reads as time 0. Missing, empty or not an object: empty list.
std::vector<SilinenNot> silinen_notlar_oku(Depo& depo);

// Records a deletion: any earlier record of the id is replaced, the records are ordered newest
// first (records of one millisecond keep their order) and the first 2000 are kept. One settings
// operation, so a concurrent rewrite by the sync cannot drop it.
void silinen_not_ekle(Depo& depo, std::string_view kimlik, int64_t zaman);

// Drops the records of the given ids and stores the rest, in one settings operation (the sync's
// rewrite after a pass: deletions recorded meanwhile survive).
void silinen_notlardan_cikar(Depo& depo, const std::vector<std::string>& kimlikler);

// Texts of the array "kapatilacak_odalar" in order (the queue of rooms whose close request is
// still to be sent); other elements are dropped; missing or not an array: empty list.
std::vector<std::string> kapatilacak_odalar_oku(Depo& depo);

// Stores the list as the array "kapatilacak_odalar" ([] for an empty one).
void kapatilacak_odalar_yaz(Depo& depo, const std::vector<std::string>& odalar);

// Appends the entry when no entry is the same text, and stores the queue (also when nothing was
// appended), in one settings operation. Gives the error of the settings write; `eklendi`, when
// given, tells whether the entry was appended (it was not queued before).
std::error_code kapatilacak_odaya_ekle(Depo& depo, std::string_view giris,
                                       bool* eklendi = nullptr);

// Drops every entry equal to `giris` and stores the rest, in one settings operation, so entries
// queued meanwhile survive. Gives the error of the settings write.
std::error_code kapatilacak_odalardan_cikar(Depo& depo, std::string_view giris);
