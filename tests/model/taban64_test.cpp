#include "model/taban64.h"

#include <gtest/gtest.h>

#include "sifre/test_yardim.h"
#include "model/metin.h"

namespace {

// RFC 4648, section 10.
TEST(Taban64, RfcOrnekleriniYazarVeGeriCozer) {
  const std::pair<const char*, const char*> ornekler[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [acik, kodlu] : ornekler) {
    EXPECT_EQ(taban64_yaz(baytlar(acik)), kodlu);
    EXPECT_EQ(taban64_coz(kodlu), baytlar(acik)) << kodlu;
  }
}

TEST(Taban64, StandartCozucuKatidir) {
  const char* reddedilenler[] = {
      "Zg",        // padding missing
      "Zg=",       // padding short
      "Zg===",     // padding too long
      "Zm8=Zm8=",  // padding inside the text
      "Zm9v====",  // a whole group of padding
      "Zg==Zm9v",  // padding before the end
      "Zh==",      // unused bits of the last character set
      "Zm9=",      // unused bits set
      "Zm9v\n",    // white space is the caller's business
      "Zm 9v",     // inner space
      "Zm-v",      // URL-safe characters
      "Zm_v",
      "Zm9vä===",  // non-ASCII
  };
  for (const char* metin : reddedilenler) EXPECT_FALSE(taban64_coz(metin)) << metin;
  EXPECT_EQ(taban64_coz("+/+/"), hex("fbffbf"));
}

TEST(Taban64, UrlBicimiDolgusuzVeKatidir) {
  const std::vector<uint8_t> bayt = hex("fbff fe");
  EXPECT_EQ(taban64url_yaz(bayt), "-__-");
  EXPECT_EQ(taban64url_yaz(baytlar("f")), "Zg");
  EXPECT_EQ(taban64url_coz("-__-"), bayt);
  EXPECT_EQ(taban64url_coz("Zm8"), baytlar("fo"));
  for (const char* metin : {"Zg==", "Zg=", "Zm8=", "+/+/", "Zh", "Zm9", "Z", "Zm9vY"}) {
    EXPECT_FALSE(taban64url_coz(metin)) << metin;
  }
}

TEST(Unicode, KirpmaUclardakiBosluklariAlirIctekileriBirakir) {
  EXPECT_EQ(bosluk_kirp(" \t\r\n abc \n"), "abc");
  EXPECT_EQ(bosluk_kirp("a b\nc"), "a b\nc");
  // U+00A0, U+2003, U+3000 and U+0085 are White_Space; U+200B (zero width space) is not.
  EXPECT_EQ(bosluk_kirp("\xC2\xA0\xE2\x80\x83x\xE3\x80\x80\xC2\x85"), "x");
  EXPECT_EQ(bosluk_kirp("\xE2\x80\x8Bx"), "\xE2\x80\x8Bx");
  EXPECT_EQ(bosluk_kirp(" \n "), "");
  // A broken sequence at an end stops the trimming there instead of being read past.
  EXPECT_EQ(bosluk_kirp("x \xE2\x80"), "x \xE2\x80");
}

TEST(Unicode, Utf8Denetimi) {
  EXPECT_TRUE(utf8_gecerli_mi(""));
  EXPECT_TRUE(utf8_gecerli_mi("çizim ğüşıöİ \xF0\x9F\x98\x80"));
  const char* bozuklar[] = {
      "\xC3",              // cut short
      "\xC0\xAF",          // overlong "/"
      "\xED\xA0\x80",      // surrogate U+D800
      "\xF4\x90\x80\x80",  // above U+10FFFF
      "\x80",              // lone continuation byte
      "ok\xFF",
  };
  for (const char* b : bozuklar) EXPECT_FALSE(utf8_gecerli_mi(b)) << b;
}

}  // namespace
