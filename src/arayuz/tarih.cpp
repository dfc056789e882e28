#include "arayuz/tarih.h"

#include <ctime>

#include "arayuz/takvim.h"

namespace {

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
