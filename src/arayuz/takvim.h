// Proleptic Gregorian calendar arithmetic shared by the date texts and the reminder dialog
// (H. Hinnant's civil-date algorithms). Days count from 1970-01-01.
#pragma once

#include <cstdint>

// Floor division: -1 ms lies in second -1, not second 0.
constexpr int64_t asagi_bol(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days from 1970-01-01 to y-m-d.
constexpr int64_t takvimden_gun(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2 ? 1 : 0;
  const int64_t era = asagi_bol(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The date y-m-d of a day count.
inline void gunden_takvime(int64_t gun, int64_t& y, int64_t& m, int64_t& d) {
  gun += 719468;
  const int64_t era = asagi_bol(gun, 146097);
  const int64_t doe = gun - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

