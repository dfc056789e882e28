#include "arayuz/tarih.h"

#include <ctime>

namespace {

// Floor division: -1 ms lies in second -1, not second 0.
constexpr int64_t asagi_bol(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days from 1970-01-01 to y-m-d of the proleptic Gregorian calendar (H. Hinnant's algorithm).
constexpr int64_t takvimden_gun(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2 ? 1 : 0;
  const int64_t era = asagi_bol(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

static_assert(takvimden_gun(1970, 1, 1) == 0);
static_assert(takvimden_gun(-262144, 1, 1) == TARIH_EN_AZ_GUN);
static_assert(takvimden_gun(262143, 12, 31) == TARIH_EN_COK_GUN);

std::string iki_basamak(int n) {
  return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

}  // namespace

std::string tarih_saat_bicimle(int64_t ms, bool kisa) {
  const int64_t saniye = asagi_bol(ms, 1000);
  const int64_t gun = asagi_bol(saniye, 86400);
  if (gun < TARIH_EN_AZ_GUN || gun > TARIH_EN_COK_GUN) return {};
  const std::time_t t = static_cast<std::time_t>(saniye);
  std::tm yerel{};
  if (!localtime_r(&t, &yerel) || yerel.tm_mon < 0 || yerel.tm_mon > 11) return {};
  std::string metin = std::to_string(yerel.tm_mday) + ' ';
  metin += AYLAR[static_cast<size_t>(yerel.tm_mon)];
  metin += ' ';
  if (!kisa) metin += std::to_string(static_cast<int64_t>(yerel.tm_year) + 1900) + ", ";
  metin += iki_basamak(yerel.tm_hour) + ':' + iki_basamak(yerel.tm_min);
  return metin;
}
