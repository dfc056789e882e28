// Ids, random bytes and the clock. All free of shared state; callable from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Milliseconds since 1970-01-01 UTC; a clock at or before 1970 reads 0.
int64_t simdi_ms();

// n bytes from the OS generator (getrandom). A failing generator ends the process with
// "rastgele sayı üretilemedi": nothing sensible can run without randomness.
std::vector<uint8_t> rastgele_bayt_uret(size_t n);

using RastgeleKaynak = std::function<std::vector<uint8_t>(size_t)>;

// n characters of "0123456789abcdefghijklmnopqrstuvwxyz"; bytes >= 252 are skipped so that every
// character is equally likely. `kaynak` is the byte source (tests pass their own).
std::string rastgele_metin_uret(size_t n, const RastgeleKaynak& kaynak = rastgele_bayt_uret);

// Time in base 36 padded to 9 characters, then 7 random characters: ids sort by time as text.
std::string kimlik_uret();

// The base-36 time part of an id ("000000000" for 0).
std::string zaman_parcasi_yaz(int64_t ms);
