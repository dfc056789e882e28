#include "pencereler/yerel_zaman.h"

#include <algorithm>
#include <array>
#include <ctime>

#include "arayuz/takvim.h"
#include "arayuz/tarih.h"

namespace {

bool artik_yil(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

bool alanlar_gecerli(const YerelZaman& z) {
  if (z.ay < 1 || z.ay > 12 || z.gun < 1 || z.gun > aydaki_gun_sayisi(z.yil, z.ay)) return false;
  if (z.saat < 0 || z.saat > 23 || z.dakika < 0 || z.dakika > 59) return false;
  const int64_t gun = takvimden_gun(z.yil, z.ay, z.gun);
  return gun >= TARIH_EN_AZ_GUN && gun <= TARIH_EN_COK_GUN;
}

// mktime with one daylight-saving guess; the instant only when it reads back as the same fields.
std::optional<std::time_t> dene(const YerelZaman& z, int yaz_saati) {
  std::tm t{};
  t.tm_year = z.yil - 1900;
  t.tm_mon = z.ay - 1;
  t.tm_mday = z.gun;
  t.tm_hour = z.saat;
  t.tm_min = z.dakika;
  t.tm_isdst = yaz_saati;
  const std::time_t an = std::mktime(&t);
  std::tm geri{};
  if (!localtime_r(&an, &geri)) return std::nullopt;
  const bool ayni = geri.tm_year == z.yil - 1900 && geri.tm_mon == z.ay - 1 &&
                    geri.tm_mday == z.gun && geri.tm_hour == z.saat && geri.tm_min == z.dakika &&
                    geri.tm_sec == 0;
  if (!ayni) return std::nullopt;
  return an;
}

}  // namespace

int32_t aydaki_gun_sayisi(int32_t yil, int32_t ay) {
  static constexpr std::array<int32_t, 12> GUNLER{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (ay < 1 || ay > 12) return 0;
  return ay == 2 && artik_yil(yil) ? 29 : GUNLER[static_cast<size_t>(ay - 1)];
}

std::optional<YerelZaman> yerel_zamana_cevir(int64_t ms) {
  const int64_t saniye = asagi_bol(ms, 1000);
  const int64_t gun = asagi_bol(saniye, 86400);
  if (gun < TARIH_EN_AZ_GUN || gun > TARIH_EN_COK_GUN) return std::nullopt;
  const std::time_t t = static_cast<std::time_t>(saniye);
  std::tm yerel{};
  if (!localtime_r(&t, &yerel)) return std::nullopt;
  return YerelZaman{yerel.tm_year + 1900, yerel.tm_mon + 1, yerel.tm_mday, yerel.tm_hour,
                    yerel.tm_min};
}

std::optional<int64_t> yerel_zamandan_ms(const YerelZaman& z) {
  if (!alanlar_gecerli(z)) return std::nullopt;
  std::optional<std::time_t> en_erken;
  for (int yaz_saati : {-1, 0, 1}) {
    const auto an = dene(z, yaz_saati);
    if (an && (!en_erken || *an < *en_erken)) en_erken = an;
  }
  if (!en_erken) return std::nullopt;
  return static_cast<int64_t>(*en_erken) * 1000;
}

YerelZaman gun_ekle(YerelZaman z, int32_t gun_sayisi) {
  int64_t y = 0, m = 0, d = 0;
  gunden_takvime(takvimden_gun(z.yil, z.ay, z.gun) + gun_sayisi, y, m, d);
  z.yil = static_cast<int32_t>(y);
  z.ay = static_cast<int32_t>(m);
  z.gun = static_cast<int32_t>(d);
  return z;
}

int64_t sonraki_tekrar(int64_t zaman, int64_t periyot, int64_t simdi) {
  return zaman + periyot * (asagi_bol(simdi - zaman, periyot) + 1);
}
