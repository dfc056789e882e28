#include "sifre/turetme.h"

#include <gtest/gtest.h>

#include "sifre/test_yardim.h"

namespace {

// FIPS 180-2, appendix B.1: SHA-256("abc"). With an empty label the derivation is plain SHA-256.
TEST(Turetme, EtiketsizTuretmeSha256Dir) {
  EXPECT_EQ(alt_anahtar_turet("", baytlar("abc")),
            anahtar_hex("ba7816bf 8f01cfea 414140de 5dae2223 b00361a3 96177a9c b410ff61 f20015ad"));
}

TEST(Turetme, EtiketAnahtardanOnceGelirAyiriciYoktur) {
  const Anahtar k = anahtar_hex("0f0e0d0c0b0a09080706050403020100f0e0d0c0b0a090807060504030201000");
  std::vector<uint8_t> birlesik = baytlar(ODA_SIFRE_ETIKETI);
  birlesik.insert(birlesik.end(), k.begin(), k.end());
  EXPECT_EQ(alt_anahtar_turet(ODA_SIFRE_ETIKETI, k), alt_anahtar_turet("", birlesik));
  // Labels of the same length give unrelated keys.
  EXPECT_NE(alt_anahtar_turet(ODA_SIFRE_ETIKETI, k), alt_anahtar_turet(ODA_YETKI_ETIKETI, k));
  EXPECT_NE(alt_anahtar_turet(ODA_YETKI_ETIKETI, k), alt_anahtar_turet(ZARF_ETIKETI, k));
}

// RFC 7914, section 11: PBKDF2-HMAC-SHA256 vectors (dkLen 64; one 32-byte block is the first half).
TEST(Turetme, SifredenAnahtarRfc7914) {
  Sonuc<Anahtar> bir = sifreden_anahtar_turet("passwd", baytlar("salt"), 1);
  ASSERT_TRUE(bir);
  EXPECT_EQ(*bir, anahtar_hex("55 ac 04 6e 56 e3 08 9f ec 16 91 c2 25 44 b6 05"
                              "f9 41 85 21 6d de 04 65 e6 8b 9d 57 c2 0d ac bc"));
  Sonuc<Anahtar> cok = sifreden_anahtar_turet("Password", baytlar("NaCl"), 80000);
  ASSERT_TRUE(cok);
  EXPECT_EQ(*cok, anahtar_hex("4d dc d8 f6 0b 98 be 21 83 0c ee 5e f2 27 01 f9"
                              "64 1a 44 18 d0 4c 04 14 ae ff 08 87 6b 34 ab 56"));
}

TEST(Turetme, SifreKurallari) {
  const std::vector<uint8_t> tuz = hex("00112233445566778899aabbccddeeff");
  EXPECT_EQ(sifreden_anahtar_turet("", tuz, 200000).hata(), "boş şifre");
  EXPECT_EQ(*sifreden_anahtar_turet("passwd", baytlar("salt"), 0),
            *sifreden_anahtar_turet("passwd", baytlar("salt"), 1));
  // The password is used exactly as typed: no trimming, no case folding, no normalisation.
  const Anahtar a = *sifreden_anahtar_turet("şifre", tuz, 2);
  EXPECT_NE(a, *sifreden_anahtar_turet(" şifre", tuz, 2));
  EXPECT_NE(a, *sifreden_anahtar_turet("ŞİFRE", tuz, 2));
  EXPECT_NE(a, *sifreden_anahtar_turet("s\xCC\xA7ifre", tuz, 2));  // s + combining cedilla
  EXPECT_NE(a, *sifreden_anahtar_turet("şifre", tuz, 3));
  // An empty salt (a vault whose "tuz" is "") still derives instead of failing in OpenSSL.
  EXPECT_TRUE(sifreden_anahtar_turet("şifre", {}, 1));
}

}  // namespace
