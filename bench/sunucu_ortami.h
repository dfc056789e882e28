// What the benchmarks against the fake server share: the server on loopback (the program's
// requests reach it through VELMOR_TEST_SUNUCU), a temporary folder for data folders, a key
// protection that keeps the bytes as they are, and a pen stroke as a hand draws one.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "depo/depo.h"
#include "hesap/sunucu.h"
#include "model/kimlik.h"
#include "model/oge.h"
#include "sahte_sunucu/sahte_sunucu.h"

struct SunucuOrtami {
  SahteSunucu sunucu;
  std::filesystem::path klasor;
  SunucuOrtami() {
    ::setenv(TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str(), 1);
    std::string sablon = (std::filesystem::temp_directory_path() / "velmor-bench-XXXXXX").string();
    if (!::mkdtemp(sablon.data())) std::abort();
    klasor = sablon;
  }
  ~SunucuOrtami() {
    std::error_code ec;
    std::filesystem::remove_all(klasor, ec);
  }
  SunucuOrtami(const SunucuOrtami&) = delete;
  SunucuOrtami& operator=(const SunucuOrtami&) = delete;
};

// One per program, made on first use.
inline SunucuOrtami& sunucu_ortami() {
  static SunucuOrtami o;
  return o;
}

// Stands in for the platform's key protection: the master key is kept as it is.
inline VeriKoruma acik_koruma() {
  auto ayni = [](std::span<const uint8_t> b) {
    return std::optional<Baytlar>(Baytlar(b.begin(), b.end()));
  };
  return {ayni, ayni};
}

// A pen stroke of `nokta` points: a short wavy line with growing pressure, starting at x = `kayma`.
inline Oge cizgi_olustur(int nokta, float kayma) {
  std::vector<float> p;
  p.reserve(static_cast<size_t>(nokta) * 3);
  for (int i = 0; i < nokta; ++i) {
    const float t = static_cast<float>(i);
    p.insert(p.end(), {kayma + t * 2.5f, 100 + 8 * static_cast<float>(i % 7), 0.3f + 0.005f * t});
  }
  return oge_olustur(kimlik_uret(), OgeTuru::Kalem, 0xFF202020u, 3, nokta_listesi_olustur(p), "");
}
