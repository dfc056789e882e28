#include "hesap/sunucu.h"

#include <cstdlib>

#ifndef VELMOR_SUNUCU_ADRESI
#error "VELMOR_SUNUCU_ADRESI comes from the SUNUCU_ADRESI cache variable of src/hesap"
#endif

const std::string_view SUNUCU_ADRESI = VELMOR_SUNUCU_ADRESI;

namespace {

constexpr std::string_view GOOGLE_YETKILENDIRME = "https://accounts.google.com/o/oauth2/v2/auth";
constexpr std::string_view GOOGLE_JETON = "https://oauth2.googleapis.com/token";

bool port_mu(std::string_view p) {
  if (p.empty() || p.size() > 5 || p[0] == '0') return false;
  unsigned deger = 0;
  for (char c : p) {
    if (c < '0' || c > '9') return false;
    deger = deger * 10 + static_cast<unsigned>(c - '0');
  }
  return deger <= 65535;
}

std::optional<std::string> test_adresi_oku(const char* degisken) {
  const char* deger = std::getenv(degisken);
  if (!deger || !yerel_test_adresi_mi(deger)) return std::nullopt;
  return std::string(deger);
}

}  // namespace

bool yerel_test_adresi_mi(std::string_view adres) {
  for (std::string_view on : {"http://127.0.0.1:", "http://[::1]:"}) {
    if (adres.starts_with(on)) return port_mu(adres.substr(on.size()));
  }
  return false;
}

std::string sunucu_adresi() {
  return test_adresi_oku(TEST_SUNUCU_DEGISKENI).value_or(std::string(SUNUCU_ADRESI));
}

GoogleUclari google_uclari() {
  if (auto taban = test_adresi_oku(TEST_GOOGLE_DEGISKENI)) return {*taban + "/auth", *taban + "/token"};
  return {std::string(GOOGLE_YETKILENDIRME), std::string(GOOGLE_JETON)};
}
