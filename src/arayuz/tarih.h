// Date and time texts: every screen shows a point in time through tarih_saat_bicimle.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Turkish month abbreviations, January first.
inline constexpr std::array<std::string_view, 12> AYLAR{
    "Oca", "Şub", "Mar", "Nis", "May", "Haz", "Tem", "Ağu", "Eyl", "Eki", "Kas", "Ara"};

// The calendar range the texts cover, as days since 1970-01-01 (UTC): -262144-01-01 up to
// +262143-12-31 of the proleptic Gregorian calendar. glibc would format far beyond it (even the
// year 292,278,994), so the bound is ours.
inline constexpr int64_t TARIH_EN_AZ_GUN = -96465658;
inline constexpr int64_t TARIH_EN_COK_GUN = 95026601;

// `ms` (milliseconds since 1970-01-01 00:00 UTC) in the computer's local time (TZ honoured,
// daylight saving included): short "5 Oca 09:07", long "5 Oca 2025, 09:07". Seconds are dropped,
// not rounded; times before 1970 fall on the previous second. Empty outside the calendar range.
std::string tarih_saat_bicimle(int64_t ms, bool kisa);
