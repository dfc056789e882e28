// Every committed seed of every harness, fed once to the harness body in the normal build: the
// seeds are valid and edge inputs of each gate, so this is also their plain regression test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hasatlar.h"

namespace fs = std::filesystem;

void fuzz_denetle(bool kosul, const char* ne) {
  if (!kosul) ADD_FAILURE() << ne;
}

namespace {

std::vector<uint8_t> dosya_oku(const fs::path& yol) {
  std::ifstream f(yol, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> tohumlar(std::string_view hasat) {
  std::vector<fs::path> yollar;
  const fs::path klasor = fs::path(VELMOR_FUZZ_TOHUMLARI) / hasat;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(klasor, ec)) {
    if (e.is_regular_file()) yollar.push_back(e.path());
  }
  std::sort(yollar.begin(), yollar.end());
  return yollar;
}

class Tohumlar : public testing::TestWithParam<FuzzHasadi> {};

TEST_P(Tohumlar, HerTohumKapidanGecer) {
  const std::vector<fs::path> yollar = tohumlar(GetParam().ad);
  ASSERT_FALSE(yollar.empty()) << "tohum yok: " << GetParam().ad;
  for (const fs::path& yol : yollar) {
    SCOPED_TRACE(yol.filename().string());
    const std::vector<uint8_t> veri = dosya_oku(yol);
    GetParam().islev(veri);
  }
}

INSTANTIATE_TEST_SUITE_P(Hasatlar, Tohumlar, testing::ValuesIn(FUZZ_HASATLARI),
                         [](const testing::TestParamInfo<FuzzHasadi>& bilgi) {
                           return std::string(bilgi.param.ad);
                         });

}  // namespace
