#include "arayuz/metin_sigdir.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "model/metin.h"
#include "sahte_baglam.h"

namespace {

float olc(const std::string& s) {
  return ImGui::GetIO().Fonts->Fonts[0]->CalcTextSizeA(13, FLT_MAX, 0, s.c_str()).x;
}

}  // namespace

// A text is cut at whole characters to the longest beginning that fits with "…"; one that fits
// stays as it is.
TEST(SatiraSigdir, EnUzunSiganBaslangicVeUcNokta) {
  ImGuiSurucu surucu;
  const ImFont& yazi = *ImGui::GetIO().Fonts->Fonts[0];
  const std::string uc = "…";
  struct Durum {
    std::string metin;
    float genislik;
  };
  const Durum durumlar[] = {
      {"Kısa", 200},
      {"Toplantı notları ve haftalık plan taslağı", 120},
      {"ĞÜŞİÖÇğüşıöç ĞÜŞİÖÇğüşıöç ĞÜŞİÖÇğüşıöç", 90},  // never cut inside a character
      {"ab          cdefgh", olc("ab    …")},           // spaces before the cut are dropped
      {"Uzun", 1},                                      // not even one character fits
      {"", 0},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.metin);
    const std::string s = satira_sigdir(d.metin, yazi, 13, d.genislik);
    ASSERT_TRUE(utf8_gecerli_mi(s));
    if (olc(d.metin) <= d.genislik) {
      EXPECT_EQ(s, d.metin);
      continue;
    }
    ASSERT_GE(s.size(), uc.size());
    ASSERT_EQ(s.substr(s.size() - uc.size()), uc);
    const std::string bas = s.substr(0, s.size() - uc.size());
    EXPECT_EQ(d.metin.compare(0, bas.size(), bas), 0) << "a beginning of the text";
    if (bas.empty()) continue;
    EXPECT_LE(olc(s), d.genislik);
    EXPECT_NE(bas.back(), ' ');
    // The next longer beginning (spaces at its end dropped) would not fit.
    for (size_t m = 1; m <= d.metin.size(); ++m) {
      std::string aday(ilk_karakterler(d.metin, m));
      while (!aday.empty() && aday.back() == ' ') aday.pop_back();
      if (aday.size() <= bas.size()) continue;
      EXPECT_GT(olc(aday + uc), d.genislik) << aday;
      break;
    }
  }
  EXPECT_EQ(satira_sigdir("ab          cdefgh", yazi, 13, olc("ab    …")), "ab…");
}
