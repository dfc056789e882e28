// A store on a fresh temporary base folder, removed again at the end of the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "depo/depo.h"

inline std::filesystem::path gecici_klasor_olustur() {
  std::string sablon = (std::filesystem::temp_directory_path() / "velmor-test-XXXXXX").string();
  if (!::mkdtemp(sablon.data())) ADD_FAILURE() << "mkdtemp";
  return sablon;
}

inline std::string dosya_metni(const std::filesystem::path& yol) {
  std::ifstream f(yol, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void dosyaya_yaz(const std::filesystem::path& yol, const std::string& metin) {
  std::ofstream(yol, std::ios::binary) << metin;
}

struct GeciciDepo {
  std::filesystem::path taban = gecici_klasor_olustur();
  std::shared_ptr<Depo> depo;

  explicit GeciciDepo(VeriKoruma koruma = {}) {
    EXPECT_FALSE(not_klasoru_olustur(taban));
    depo = depo_ac(taban, std::move(koruma));
  }
  ~GeciciDepo() {
    std::error_code ec;
    std::filesystem::remove_all(taban, ec);
  }
  GeciciDepo(const GeciciDepo&) = delete;
  GeciciDepo& operator=(const GeciciDepo&) = delete;

  std::filesystem::path ayar_dosyasi() const { return taban / "ayarlar.json"; }
  std::filesystem::path liste_dosyasi() const { return depo->klasor / "notlar.json"; }
};
