// The program's locale: the language of messages from the environment, numbers always in "C".
#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "destek/ortam_degiskeni.h"
#include "platform/pencere.h"

namespace {

// Puts the process locale back as it was (the suite may run under "C" or a Turkish locale).
class YerelAyariGeriKoy {
 public:
  YerelAyariGeriKoy() : eski_(std::setlocale(LC_ALL, nullptr)) {}
  ~YerelAyariGeriKoy() { std::setlocale(LC_ALL, eski_.c_str()); }

 private:
  std::string eski_;
};

// Started under a Turkish desktop, the system's error texts that the program shows inside its own
// sentences ("Kaydedilemedi: …") are Turkish, and numbers are still written with a point.
TEST(YerelAyar, IletilerOrtamdanSayilarC) {
  YerelAyariGeriKoy geri;
  std::setlocale(LC_ALL, "C");
  OrtamDegiskeni tum("LC_ALL", "tr_TR.UTF-8");
  OrtamDegiskeni dil("LANGUAGE", nullptr);
  yerel_ayari_kur();
  EXPECT_STREQ(std::strerror(ENOSPC), "Aygıt üzerinde boş yer yok");
  EXPECT_EQ(std::error_code(EISDIR, std::system_category()).message(), "Bir dizin");
  EXPECT_EQ(std::error_code(EACCES, std::system_category()).message(), "Erişim engellendi");
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  char sayi[16];
  std::snprintf(sayi, sizeof sayi, "%.2f", 1.5);
  EXPECT_STREQ(sayi, "1.50");
  EXPECT_STREQ(std::localeconv()->decimal_point, ".");
}

}  // namespace
