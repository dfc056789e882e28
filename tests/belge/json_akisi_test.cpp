#include "belge/json_akisi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "model/json_metni.h"

using nlohmann::json;

namespace {

JsonAkisi metin_akisi(const std::string& metin) {
  auto verildi = std::make_shared<bool>(false);
  return json_akisi_ac([metin, verildi]() -> std::string_view {
    if (*verildi) return {};
    *verildi = true;
    return metin;
  });
}

// Empty when the number reads as the gate reads it: the same kind, the same value bit for bit.
std::string sayi_farki(const std::string& metin) {
  const std::optional<json> beklenen = json_metni_ayristir(metin);
  JsonAkisi a = metin_akisi(metin);
  const std::optional<JsonSayi> s = json_sayi_oku(a);
  if (!beklenen || !s || !json_akisi_bitti_mi(a)) {
    return beklenen.has_value() == (s && json_akisi_bitti_mi(a)) ? "" : "kabul farkli";
  }
  switch (s->tur) {
    case JsonSayi::ISARETSIZ:
      if (!beklenen->is_number_unsigned() || beklenen->get<uint64_t>() != s->isaretsiz) return "isaretsiz";
      return "";
    case JsonSayi::ISARETLI:
      if (!beklenen->is_number_integer() || beklenen->is_number_unsigned() ||
          beklenen->get<int64_t>() != s->isaretli) {
        return "isaretli";
      }
      return "";
    case JsonSayi::KESIRLI: {
      if (!beklenen->is_number_float()) return "tur";
      const double d = beklenen->get<double>();
      return std::memcmp(&d, &s->kesirli, sizeof d) == 0 ? "" : "deger";
    }
  }
  return "?";
}

}  // namespace

// Numbers read exactly as the gate (nlohmann's strtod behind it) reads them: the integer kinds by
// their range, doubles correctly rounded through the fast path and the slow one, +-1e308 beyond
// a double, and what the grammar refuses.
TEST(JsonAkisi, SayilarKapidakiGibi) {
  for (const char* m :
       {"0", "-0", "-0.0", "0.0", "7", "-7", "9007199254740992", "9007199254740993",
        "9223372036854775807", "9223372036854775808", "-9223372036854775808",
        "-9223372036854775809", "18446744073709551615", "18446744073709551616", "1e22", "1e23",
        "123456789012345678901234567890", "0.1", "0.3", "2.5e-3", "1.5E+3", "4.9e-324",
        "2.4703282292062327e-324", "1e-400", "-1e-400", "1.7976931348623157e308",
        "1.7976931348623158e308", "1.7976931348623159e308", "1e400", "-1e400", "01", "1.", ".5",
        "1e", "1e+", "-", "+1", "1.e5", "00", "-01", "1.0e-0", "3.4028235e38",
        "0.000000000000000000000000000001", "100000000000000000000000e-22"}) {
    EXPECT_EQ(sayi_farki(m), "") << m;
  }
  std::mt19937_64 ureteci(1213);
  auto sec = [&](int n) { return static_cast<int>(ureteci() % static_cast<uint64_t>(n)); };
  for (int i = 0; i < 20000; ++i) {
    std::string m = sec(2) ? "-" : "";
    const int rakam = 1 + sec(22);
    m += static_cast<char>('1' + sec(9));
    for (int k = 1; k < rakam; ++k) m += static_cast<char>('0' + sec(10));
    if (sec(2)) m.insert(m.size() - static_cast<size_t>(sec(rakam)), ".");
    if (m.back() == '.') m += '5';
    if (sec(3) == 0) m += "e" + std::to_string(sec(80) - 40);
    ASSERT_EQ(sayi_farki(m), "") << m;
  }
}

// A number beyond a double takes the number characters right after it with it, as the gate's
// replacement of the whole run does; a number within range does not.
TEST(JsonAkisi, TasanSayiArkasindakiSayiKarakterleriniAlir) {
  JsonAkisi a = metin_akisi("[1e400e5-3,2]");
  ASSERT_TRUE(json_dizi_ac(a));
  bool ilk = true;
  ASSERT_TRUE(json_dizi_ogesi(a, ilk));
  EXPECT_EQ(json_sayi_oku(a)->kesirli, 1e308);
  ASSERT_TRUE(json_dizi_ogesi(a, ilk));
  EXPECT_EQ(json_sayi_oku(a)->isaretsiz, 2u);
  EXPECT_FALSE(json_dizi_ogesi(a, ilk));
  EXPECT_TRUE(json_akisi_bitti_mi(a));

  JsonAkisi b = metin_akisi("[1e5e4]");
  ASSERT_TRUE(json_dizi_ac(b));
  ilk = true;
  ASSERT_TRUE(json_dizi_ogesi(b, ilk));
  EXPECT_TRUE(json_sayi_oku(b));
  EXPECT_FALSE(json_dizi_ogesi(b, ilk));
  EXPECT_TRUE(b.hata);
}
