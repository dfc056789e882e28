#include "model/json_metni.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

using nlohmann::json;

namespace {

std::string ic_ice_dizi(size_t derinlik) {
  return std::string(derinlik, '[') + std::string(derinlik, ']');
}

}  // namespace

// Nesting is counted before parsing, outside strings only, arrays and objects alike.
TEST(JsonMetni, DerinlikSiniri) {
  const std::string tirnakli = R"(["[[[[ \"{{{{ \\", "]]"])";
  const std::string nesneler = [] {
    std::string m;
    for (size_t i = 0; i < JSON_EN_DERIN; ++i) m += "{\"a\":";
    m += "1";
    m += std::string(JSON_EN_DERIN, '}');
    return m;
  }();
  const struct {
    std::string metin;
    bool kabul;
  } durumlar[] = {
      {ic_ice_dizi(JSON_EN_DERIN), true},
      {ic_ice_dizi(JSON_EN_DERIN + 1), false},
      {ic_ice_dizi(200000), false},
      {nesneler, true},
      {"[" + nesneler + "]", false},
      {"[\"" + std::string(10000, '[') + "\"]", true},
      {"[" + tirnakli + "," + ic_ice_dizi(JSON_EN_DERIN - 1) + "]", true},
      {"\"" + std::string(200, '[') + "\"", true},
      {"\"[[[", false},  // an unterminated string is no JSON
  };
  for (const auto& d : durumlar) {
    EXPECT_EQ(json_metni_ayristir(d.metin).has_value(), d.kabul) << d.metin.substr(0, 80);
  }
  EXPECT_EQ(json_metni_ayristir(tirnakli), json::parse(tirnakli));
}

// A NUL byte ends the text where a token may start and spoils a string, number or literal it
// falls in; what follows it counts for nothing, deep nesting included.
TEST(JsonMetni, NulMetniBitirir) {
  const std::string nul(1, '\0');
  const struct {
    std::string metin;
    std::optional<json> beklenen;
  } durumlar[] = {
      {"{}" + nul + "x", json::object()},
      {"[1,2]" + nul + nul + nul, json::parse("[1,2]")},
      {"12" + nul + "3", json(12)},
      {"{}" + nul + ic_ice_dizi(JSON_EN_DERIN + 1), json::object()},
      {"{}" + nul + "\"" + std::string(400, '9'), json::object()},
      {nul + "{}", std::nullopt},
      {"[1," + nul + "2]", std::nullopt},
      {"\"a" + nul + "b\"", std::nullopt},
      {"tr" + nul + "ue", std::nullopt},
  };
  for (const auto& d : durumlar) EXPECT_EQ(json_metni_ayristir(d.metin), d.beklenen) << d.metin;
}

// Once one number overflows a double, every number that does becomes +-1e308 and every other
// number reads as nlohmann reads it; strings stay as they are. The edge is where a double's
// rounding turns to infinity, about 1.7976931348623158e308.
TEST(JsonMetni, TasanSayiEnBuyukDoubleOlur) {
  constexpr double EN_BUYUK = std::numeric_limits<double>::max();
  const std::string basamak400 = "1" + std::string(399, '0');
  const std::string basamak309 = "1" + std::string(308, '0');
  const struct {
    std::string metin;
    std::optional<json> beklenen;
  } durumlar[] = {
      {R"({"a":1e400,"b":[-2E+999],"c":"1e400"})",
       json({{"a", 1e308}, {"b", {-1e308}}, {"c", "1e400"}})},
      {"[1e400", std::nullopt},
      {"[1e400,-1e400,1E400,1e+400,-0.5e401]", json({1e308, -1e308, 1e308, 1e308, -1e308})},
      // The edge of the range: the first two round to the largest double, the rest overflow.
      {"[1e400,1.7976931348623157e308,1.797693134862315807e308,1.797693134862315808e308,"
       "1.7976931348623159e308]",
       json({1e308, EN_BUYUK, EN_BUYUK, 1e308, 1e308})},
      {"[1e400,10e307,0.001e311,179.76931348623157e306,100e307,0.01e311]",
       json({1e308, 1e308, 1e308, EN_BUYUK, 1e308, 1e308})},
      // Long integers are read as doubles too: 10^308 fits, 10^399 does not.
      {"[1e400," + basamak309 + "," + basamak400 + ",-" + basamak400 + "]",
       json({1e308, 1e308, 1e308, -1e308})},
      // Tiny and zero values never overflow, whatever their exponent.
      {"[1e400,1e-400,0e999999,0.000e400,-0.0E+500,1e-99999999999999999999999]",
       json({1e308, 0.0, 0.0, 0.0, -0.0, 0.0})},
      {"[1e400,1e99999999999999999999999,5e308,2]", json({1e308, 1e308, 1e308, 2})},
      {R"(["\"1e400",1e400,{"1e400":-1e400}])",
       json({"\"1e400", 1e308, {{"1e400", -1e308}}})},
      // What is no JSON stays no JSON.
      {"[1e400,1.e400]", std::nullopt},
      {"[1e400,-]", std::nullopt},
      {"[1e400,01]", std::nullopt},
      {"[1e400,1e]", std::nullopt},
      {"[1e400,1e+]", std::nullopt},
      {"[1e400,\"1e400]", std::nullopt},
  };
  for (const auto& d : durumlar) {
    const std::optional<json> okunan = json_metni_ayristir(d.metin);
    EXPECT_EQ(okunan, d.beklenen) << d.metin.substr(0, 120);
  }
}

// The check of a value in memory does not recurse, so it holds for depths that would overflow
// the stack in a copy.
TEST(JsonMetni, DegerDerinligi) {
  EXPECT_FALSE(json_cok_derin_mi(json(5), 0));
  EXPECT_TRUE(json_cok_derin_mi(json::array(), 0));
  EXPECT_FALSE(json_cok_derin_mi(json::parse(ic_ice_dizi(3)), 3));
  EXPECT_TRUE(json_cok_derin_mi(json::parse(ic_ice_dizi(4)), 3));
  EXPECT_TRUE(json_cok_derin_mi(json({{"a", 1}, {"b", {{"c", json::array()}}}}), 2));
  EXPECT_FALSE(json_cok_derin_mi(json::parse(ic_ice_dizi(JSON_EN_DERIN))));
  EXPECT_TRUE(json_cok_derin_mi(json::parse(ic_ice_dizi(JSON_EN_DERIN + 1))));
  EXPECT_TRUE(json_cok_derin_mi(json::parse(ic_ice_dizi(200000))));
}
