// A process time zone for one test (TZ, then tzset), and instants written as UTC fields.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

struct SaatDilimi {
  std::optional<std::string> eski;
  explicit SaatDilimi(const char* tz) {
    if (const char* e = std::getenv("TZ")) eski = e;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  ~SaatDilimi() {
    if (eski) ::setenv("TZ", eski->c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }
  SaatDilimi(const SaatDilimi&) = delete;
  SaatDilimi& operator=(const SaatDilimi&) = delete;
};

// Milliseconds since 1970 of a UTC date and time.
inline int64_t utc_ms(int yil, int ay, int gun, int saat, int dakika, int saniye = 0) {
  std::tm t{};
  t.tm_year = yil - 1900;
  t.tm_mon = ay - 1;
  t.tm_mday = gun;
  t.tm_hour = saat;
  t.tm_min = dakika;
  t.tm_sec = saniye;
  return static_cast<int64_t>(::timegm(&t)) * 1000;
}
