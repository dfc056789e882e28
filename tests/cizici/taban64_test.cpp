#include "cizici/taban64.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(Taban64, YazilanGeriOkunur) {
  const struct {
    std::string bayt, metin;
  } tablo[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
      {"\xFF\xFE\x00"s, "//4A"}, {"\xFB\xFF"s, "+/8="},
  };
  for (const auto& s : tablo) {
    EXPECT_EQ(taban64_yaz(s.bayt), s.metin);
    EXPECT_EQ(taban64_oku(s.metin), s.bayt) << s.metin;
  }
}

TEST(Taban64, KuralDisiMetinReddedilir) {
  for (const char* m : {"Zg=", "Zg", "Z===", "Zm9v\n", "Zm 9v", "Zh==", "Zm9=", "=Zm9",
                        "Zg==Zg==", "Zm-v", "Zm_v", "Zm9vYg=a"})
    EXPECT_FALSE(taban64_oku(m)) << m;
}

}  // namespace
