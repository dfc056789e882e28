#include "arayuz/tarih.h"
#include "destek/saat_dilimi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

namespace {


struct TarihDurumu {
  const char* tz;
  int64_t ms;
  const char* kisa;
  const char* uzun;
};

constexpr int64_t GUN = 86'400'000;
// 2025-08-17 00:00 UTC
constexpr int64_t AGUSTOS_17 = 20317 * GUN;

}  // namespace

TEST(TarihSaatBicimle, Tablo) {
  const TarihDurumu durumlar[] = {
      {"<+03>-3", 0, "1 Oca 03:00", "1 Oca 1970, 03:00"},
      // 23:59:30 local time: the minute is truncated, never rounded into the next day
      {"<+03>-3", AGUSTOS_17 - 3 * 3'600'000 - 30'000 + GUN, "17 Ağu 23:59", "17 Ağu 2025, 23:59"},
      // two hours after midnight UTC, five hours behind UTC: the previous local day
      {"<-05>5", AGUSTOS_17 + 2 * 3'600'000, "16 Ağu 21:00", "16 Ağu 2025, 21:00"},
      // before 1970: -1 ms is the last millisecond of 1969
      {"UTC0", -1, "31 Ara 23:59", "31 Ara 1969, 23:59"},
      {"<+03>-3", AGUSTOS_17 + 11 * 3'600'000 + 5 * 60'000, "17 Ağu 14:05", "17 Ağu 2025, 14:05"},
      // the day has no leading zero; hour and minute do
      {"UTC0", 4 * GUN + 9 * 3'600'000 + 7 * 60'000 + 59'999, "5 Oca 09:07", "5 Oca 1970, 09:07"},
      // daylight saving: 1 July in Central Europe is UTC+2
      {"CET-1CEST,M3.5.0,M10.5.0/3", 181 * GUN + 10 * 3'600'000, "1 Tem 12:00",
       "1 Tem 1970, 12:00"},
      {"UTC0", std::numeric_limits<int64_t>::max(), "", ""},
      {"UTC0", std::numeric_limits<int64_t>::min(), "", ""},
  };
  for (const auto& d : durumlar) {
    SaatDilimi tz(d.tz);
    EXPECT_EQ(tarih_saat_bicimle(d.ms, true), d.kisa) << d.tz << " " << d.ms;
    EXPECT_EQ(tarih_saat_bicimle(d.ms, false), d.uzun) << d.tz << " " << d.ms;
  }
}

TEST(TarihSaatBicimle, TakvimSiniriTamOlarakTutulur) {
  SaatDilimi tz("UTC0");
  const int64_t son_gun = TARIH_EN_COK_GUN * GUN;
  EXPECT_EQ(tarih_saat_bicimle(son_gun + GUN - 1, false), "31 Ara 262143, 23:59");
  EXPECT_EQ(tarih_saat_bicimle(son_gun + GUN, false), "");
  const int64_t ilk_gun = TARIH_EN_AZ_GUN * GUN;
  EXPECT_EQ(tarih_saat_bicimle(ilk_gun, false), "1 Oca -262144, 00:00");
  EXPECT_EQ(tarih_saat_bicimle(ilk_gun - 1, false), "");
}
