#include "depo/not_yolu.h"

#include <algorithm>
#include <string>

namespace {

constexpr size_t EN_UZUN_KIMLIK = 64;

bool dosya_adi_karakteri_mi(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
         c == '_';
}

}  // namespace

bool not_kimligi_gecerli_mi(std::string_view kimlik) {
  return !kimlik.empty() && kimlik.size() <= EN_UZUN_KIMLIK &&
         std::all_of(kimlik.begin(), kimlik.end(), dosya_adi_karakteri_mi);
}

std::optional<std::filesystem::path> not_dosyasi_yolu(const std::filesystem::path& klasor,
                                                      std::string_view kimlik) {
  if (!not_kimligi_gecerli_mi(kimlik)) return std::nullopt;
  return klasor / (std::string(kimlik) + ".json");
}
