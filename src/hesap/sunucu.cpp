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

bool yol_karakteri_mi(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '~' || c == '-';
}

// "/a/b": one or more segments, each non-empty, not "." or "..", of yol_karakteri_mi only.
bool yol_mu(std::string_view yol) {
  if (yol.empty() || yol[0] != '/') return false;
  while (!yol.empty()) {
    yol.remove_prefix(1);  // the "/"
    const std::string_view parca = yol.substr(0, yol.find('/'));
    if (parca.empty() || parca == "." || parca == "..") return false;
    for (char c : parca) {
      if (!yol_karakteri_mi(c)) return false;
    }
    yol.remove_prefix(parca.size());
  }
  return true;
}

// The loopback prefix and port of `adres`; the rest (empty or a path) goes to `kalan`.
bool yerel_onek_mi(std::string_view adres, std::string_view& kalan) {
  for (std::string_view on : {"http://127.0.0.1:", "http://[::1]:"}) {
    if (!adres.starts_with(on)) continue;
    const std::string_view sonrasi = adres.substr(on.size());
    const size_t bolu = sonrasi.find('/');
    if (!port_mu(sonrasi.substr(0, bolu))) return false;
    kalan = bolu == std::string_view::npos ? std::string_view() : sonrasi.substr(bolu);
    return true;
  }
  return false;
}

// The variable's value: absent when it is unset; set but refused: `reddedildi`.
std::optional<std::string> degisken_oku(const char* ad, bool (*kabul)(std::string_view),
                                        bool& reddedildi) {
  const char* deger = std::getenv(ad);
  if (!deger) return std::nullopt;
  if (!kabul(deger)) {
    reddedildi = true;
    return std::nullopt;
  }
  return std::string(deger);
}

}  // namespace

bool yerel_test_adresi_mi(std::string_view adres) {
  std::string_view kalan;
  return yerel_onek_mi(adres, kalan) && kalan.empty();
}

bool yerel_google_adresi_mi(std::string_view adres) {
  std::string_view kalan;
  return yerel_onek_mi(adres, kalan) && (kalan.empty() || yol_mu(kalan));
}

std::optional<std::string> test_adresi_hatasi() {
  bool reddedildi = false;
  (void)degisken_oku(TEST_SUNUCU_DEGISKENI, yerel_test_adresi_mi, reddedildi);
  if (reddedildi) {
    return std::string(TEST_SUNUCU_DEGISKENI) +
           " kabul edilmedi: yalnız http://127.0.0.1:PORT ya da http://[::1]:PORT olabilir";
  }
  (void)degisken_oku(TEST_GOOGLE_DEGISKENI, yerel_google_adresi_mi, reddedildi);
  if (reddedildi) {
    return std::string(TEST_GOOGLE_DEGISKENI) +
           " kabul edilmedi: yalnız http://127.0.0.1:PORT ya da http://[::1]:PORT olabilir "
           "(ardından bir yol gelebilir)";
  }
  return std::nullopt;
}

std::string sunucu_adresi() {
  if (test_adresi_hatasi()) return {};
  bool reddedildi = false;
  return degisken_oku(TEST_SUNUCU_DEGISKENI, yerel_test_adresi_mi, reddedildi)
      .value_or(std::string(SUNUCU_ADRESI));
}

GoogleUclari google_uclari() {
  if (test_adresi_hatasi()) return {};
  bool reddedildi = false;
  if (auto taban = degisken_oku(TEST_GOOGLE_DEGISKENI, yerel_google_adresi_mi, reddedildi)) {
    return {*taban + "/auth", *taban + "/token"};
  }
  return {std::string(GOOGLE_YETKILENDIRME), std::string(GOOGLE_JETON)};
}
