// A caller's lower cap on one inflate, as a budget left over several payloads gives it.
#include <gtest/gtest.h>

#include <vector>

#include "sifre/sikistirma.h"
#include "sifre/test_yardim.h"

namespace {

TEST(GenisletmeButcesi, CagiraninSiniriYalnizDusurur) {
  const std::vector<uint8_t> bin = veri_sikistir(std::vector<uint8_t>(1000, 'a'));
  const std::vector<uint8_t> bos = veri_sikistir({});
  const std::vector<uint8_t> bomba = veri_sikistir(std::vector<uint8_t>(GENISLETME_SINIRI, 'a'));
  const struct {
    const std::vector<uint8_t>& akis;
    size_t sinir;
    bool acilir;
  } durumlar[] = {
      {bin, 1001, true},    {bin, 1000, false}, {bin, 1, false},
      {bos, 1, true},       {bos, 0, false},    {bin, GENISLETME_SINIRI * 4, true},
      {bomba, GENISLETME_SINIRI * 4, false},  // a larger cap is still the library's own
  };
  for (const auto& d : durumlar) {
    Sonuc<std::vector<uint8_t>> r = veri_genislet(d.akis, d.sinir);
    EXPECT_EQ(static_cast<bool>(r), d.acilir) << d.sinir;
    if (!d.acilir) {
      EXPECT_EQ(r.hata(), "çok büyük") << d.sinir;
    }
  }
}

}  // namespace
