// What a data folder still holds of an account's secrets, for checking that a sign-out left nothing
// on this computer that opens to its master key, recovery code or session token.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "depo/depo.h"
#include "depo/gecici_depo.h"
#include "model/metin.h"
#include "model/taban64.h"

// Every text value of `deger`, at any depth.
inline void metinleri_topla(const nlohmann::json& deger, std::vector<std::string>& metinler) {
  if (deger.is_string()) metinler.push_back(deger.get<std::string>());
  if (deger.is_structured()) {
    for (const auto& alt : deger) metinleri_topla(alt, metinler);
  }
}

// The text values of "ayarlar.json" under `taban` that `koruma` opens, opened: the sealed secrets
// the file still holds (an empty list when it holds none).
inline std::vector<std::string> acilan_ayarlar(const std::filesystem::path& taban,
                                               const VeriKoruma& koruma) {
  std::vector<std::string> metinler;
  const auto ayarlar = nlohmann::json::parse(dosya_metni(taban / "ayarlar.json"), nullptr, false);
  metinleri_topla(ayarlar, metinler);
  std::vector<std::string> acilan;
  for (const std::string& m : metinler) {
    const auto blob = taban64_coz(bosluk_kirp(m));
    if (!blob || blob->empty()) continue;
    const auto acik = koruma.coz(*blob);
    if (acik && !acik->empty()) acilan.emplace_back(acik->begin(), acik->end());
  }
  return acilan;
}

// The files under `taban` (temporaries and copies kept aside included) whose bytes hold `parca`.
inline std::vector<std::string> gecen_dosyalar(const std::filesystem::path& taban,
                                               const std::string& parca) {
  std::vector<std::string> dosyalar;
  for (const auto& e : std::filesystem::recursive_directory_iterator(taban)) {
    if (e.is_regular_file() && dosya_metni(e.path()).find(parca) != std::string::npos) {
      dosyalar.push_back(e.path().filename().string());
    }
  }
  return dosyalar;
}
