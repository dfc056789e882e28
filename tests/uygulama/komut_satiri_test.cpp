#include "uygulama/komut_satiri.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string ODA = "AbCdEfGhIjKlMnOpQrSt";                          // 20 letters and digits
const std::string ANAHTAR = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8";  // 32 bytes, base64url
const std::string ADRES = "https://velmor.example/#" + ODA + "." + ANAHTAR;

}  // namespace

TEST(BaglantiArgumani, Tablo) {
  struct Durum {
    const char* ad;
    std::vector<std::string> argumanlar;
    std::optional<std::string> beklenen;
  };
  const std::string bozuk_utf8 = "\xC3(" + ODA + "." + ANAHTAR;
  const Durum durumlar[] = {
      {"argüman yok", {}, std::nullopt},
      {"bağlantısız", {"--yardım", "not.json"}, std::nullopt},
      {"tam paylaşım adresi olduğu gibi", {ADRES}, ADRES},
      {"ilk bağlantı kazanır", {"x", ODA + "." + ANAHTAR, ADRES}, ODA + "." + ANAHTAR},
      {"15 karakterlik oda kimliği", {"ABCDEFGHIJKLMNO." + ANAHTAR}, std::nullopt},
      {"geçersiz UTF-8 atlanır", {bozuk_utf8, ADRES}, ADRES},
  };
  for (const auto& d : durumlar) {
    EXPECT_EQ(baglanti_argumani_bul(d.argumanlar), d.beklenen) << d.ad;
  }
}
