#include "depo/not_yolu.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr size_t EN_UZUN_KIMLIK = 64;

// Names of the store's own data, which no note file may take: the notes index ("notlar.json"),
// the settings ("ayarlar.json") and the deletion records kept in them.
constexpr std::array<std::string_view, 3> DEPO_ADLARI = {"notlar", "ayarlar", "silinen_notlar"};

bool dosya_adi_karakteri_mi(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
         c == '_';
}

char kucuk_harf(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool depo_adi_mi(std::string_view kimlik) {
  return std::any_of(DEPO_ADLARI.begin(), DEPO_ADLARI.end(), [&](std::string_view ad) {
    return std::ranges::equal(kimlik, ad, {}, kucuk_harf);
  });
}

}  // namespace

bool not_kimligi_gecerli_mi(std::string_view kimlik) {
  return !kimlik.empty() && kimlik.size() <= EN_UZUN_KIMLIK &&
         std::all_of(kimlik.begin(), kimlik.end(), dosya_adi_karakteri_mi) && !depo_adi_mi(kimlik);
}

std::optional<std::filesystem::path> not_dosyasi_yolu(const std::filesystem::path& klasor,
                                                      std::string_view kimlik) {
  if (!not_kimligi_gecerli_mi(kimlik)) return std::nullopt;
  return klasor / (std::string(kimlik) + ".json");
}
