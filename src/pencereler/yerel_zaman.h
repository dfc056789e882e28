// Local dates and times of the computer's time zone (TZ honoured, daylight saving included), in
// both directions, for the reminder dialog. GCC 12 has no std::chrono::current_zone, so this goes
// through localtime_r and mktime.
#pragma once

#include <cstdint>
#include <optional>

// A local date and time to the minute (seconds are always 0).
struct YerelZaman {
  int32_t yil = 0;
  int32_t ay = 1;      // 1 ... 12
  int32_t gun = 1;     // 1 ... 31
  int32_t saat = 0;    // 0 ... 23
  int32_t dakika = 0;  // 0 ... 59
  bool operator==(const YerelZaman&) const = default;
};

// The local date, hour and minute of `ms` (ms since 1970; seconds dropped); none outside the
// calendar range of the date texts.
std::optional<YerelZaman> yerel_zamana_cevir(int64_t ms);

// The instant (ms since 1970) of a local date and time at second 0. None when the fields make no
// date of the proleptic Gregorian calendar within that range or no time of day, and when the
// zone skips that local time (the clock was put forward); a local time that occurs twice (the
// clock was put back) gives the earlier instant. glibc's mktime would silently move a skipped
// time to a real one, so every candidate is converted back and compared.
std::optional<int64_t> yerel_zamandan_ms(const YerelZaman& z);

// The same date `gun_sayisi` days later (or earlier), calendar arithmetic only.
YerelZaman gun_ekle(YerelZaman z, int32_t gun_sayisi);

// Days in month `ay` (1 ... 12) of year `yil`; 0 for a month outside 1 ... 12.
int32_t aydaki_gun_sayisi(int32_t yil, int32_t ay);

// The first repetition later than `simdi` of a reminder at `zaman` repeated every `periyot` ms:
// zaman + periyot * (floor((simdi - zaman) / periyot) + 1). Used when zaman <= simdi.
int64_t sonraki_tekrar(int64_t zaman, int64_t periyot, int64_t simdi);
