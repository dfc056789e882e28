// Sets or unsets an environment variable for one test and restores it afterwards.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

class OrtamDegiskeni {
 public:
  OrtamDegiskeni(const char* ad, const char* deger) : ad_(ad) {
    if (const char* eski = std::getenv(ad)) eski_ = eski;
    if (deger)
      ::setenv(ad, deger, 1);
    else
      ::unsetenv(ad);
  }
  ~OrtamDegiskeni() {
    if (eski_)
      ::setenv(ad_, eski_->c_str(), 1);
    else
      ::unsetenv(ad_);
  }
  OrtamDegiskeni(const OrtamDegiskeni&) = delete;
  OrtamDegiskeni& operator=(const OrtamDegiskeni&) = delete;

 private:
  const char* ad_;
  std::optional<std::string> eski_;
};
