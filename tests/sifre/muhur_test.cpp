#include "sifre/muhur.h"

#include <gtest/gtest.h>

#include "model/taban64.h"
#include "sifre/test_yardim.h"

namespace {

// The GCM specification (McGrew and Viega, "The Galois/Counter Mode of Operation", appendix B),
// test case 15: AES-256, 12-byte IV, no associated data, 64 bytes of plaintext.
const Anahtar GCM15_K =
    anahtar_hex("feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308");
const char* const GCM15_IV = "cafebabefacedbaddecaf888";
const char* const GCM15_P =
    "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a72"
    "1c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b391aafd255";
const char* const GCM15_C =
    "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa"
    "8cb08e48590dbb3da7b08b1056828838c5f61e6393ba7a0abcc9f662898015ad";
const char* const GCM15_T = "b094dac5d93471bdec1a502270e3cc6c";

RastgeleKaynak sabit_kaynak(std::vector<uint8_t> bayt) {
  return [bayt](size_t n) {
    EXPECT_EQ(n, bayt.size());
    return bayt;
  };
}

std::string gcm15_muhru() {
  std::vector<uint8_t> b = hex(GCM15_IV);
  for (const char* parca : {GCM15_C, GCM15_T}) {
    const std::vector<uint8_t> p = hex(parca);
    b.insert(b.end(), p.begin(), p.end());
  }
  return taban64_yaz(b);
}

TEST(Muhur, GcmTestDurumu15) {
  EXPECT_EQ(veri_sifrele(GCM15_K, hex(GCM15_P), sabit_kaynak(hex(GCM15_IV))), gcm15_muhru());
  Sonuc<std::vector<uint8_t>> acik = veri_coz(GCM15_K, gcm15_muhru());
  ASSERT_TRUE(acik) << acik.hata();
  EXPECT_EQ(*acik, hex(GCM15_P));
}

TEST(Muhur, AyniVeriIkiFarkliMetinVerirIkisiDeAcilir) {
  const Anahtar k = anahtar_hex("01");
  const std::vector<uint8_t> veri = baytlar("aynı veri");
  const std::string a = veri_sifrele(k, veri);
  const std::string b = veri_sifrele(k, veri);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.size(), 4 * ((veri.size() + 28 + 2) / 3));
  EXPECT_EQ(*veri_coz(k, a), veri);
  EXPECT_EQ(*veri_coz(k, b), veri);
  // A sealed 32-byte key is 60 bytes, 80 characters.
  EXPECT_EQ(veri_sifrele(k, k).size(), 80u);
}

// One byte of plaintext gives 29 bytes: the shortest text that reaches the tag check, 40
// characters whose last group is three characters and "=" (two unused bits in character 39).
TEST(Muhur, AcmaKurallari) {
  const Anahtar k = anahtar_hex("02");
  // The nonce fb ff bf ... starts the text with "+/+/".
  const std::string m = veri_sifrele(k, baytlar("x"), sabit_kaynak(hex("fbffbf 000000000000000000")));
  ASSERT_EQ(m.substr(0, 4), "+/+/");
  ASSERT_EQ(m.size(), 40u);
  ASSERT_EQ(m.back(), '=');
  std::string url = m;
  url[0] = '-';
  url[1] = '_';
  constexpr std::string_view ALFABE = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string artik_bit = m;
  artik_bit[38] = ALFABE[ALFABE.find(m[38]) | 1];

  const std::pair<std::string, const char*> durumlar[] = {
      {m, nullptr},
      {"  " + m + "\r\n", nullptr},
      {"\t" + m + "\xE3\x80\x80", nullptr},                 // U+3000 ideographic space
      {m.substr(0, 20) + "\n" + m.substr(20), "base64"},
      {m.substr(0, 39), "base64"},                           // padding removed
      {url, "base64"},
      {artik_bit, "base64"},
      {"", "kısa"},
      {veri_sifrele(k, {}), "kısa"},                         // 28 bytes: a sealed empty input
      {taban64_yaz(std::vector<uint8_t>(29)), "çözülemedi"},
  };
  for (const auto& [metin, hata] : durumlar) {
    Sonuc<std::vector<uint8_t>> r = veri_coz(k, metin);
    if (hata) {
      ASSERT_FALSE(r) << metin;
      EXPECT_EQ(r.hata(), hata) << metin;
    } else {
      ASSERT_TRUE(r) << metin << " " << r.hata();
      EXPECT_EQ(*r, baytlar("x"));
    }
  }
}

TEST(Muhur, YanlisAnahtarVeHerDegisenBaytCozulemez) {
  const Anahtar k = anahtar_hex("03");
  const std::vector<uint8_t> veri = baytlar("gizli not");
  const std::string m = veri_sifrele(k, veri);
  EXPECT_EQ(veri_coz(anahtar_hex("04"), m).hata(), "çözülemedi");
  const std::vector<uint8_t> bayt = *taban64_coz(m);
  for (size_t i = 0; i < bayt.size(); ++i) {  // nonce, ciphertext and tag alike
    std::vector<uint8_t> bozuk = bayt;
    bozuk[i] ^= 0x01;
    Sonuc<std::vector<uint8_t>> r = veri_coz(k, taban64_yaz(bozuk));
    ASSERT_FALSE(r) << i;
    EXPECT_EQ(r.hata(), "çözülemedi") << i;
  }
}

TEST(Muhur, AnahtarBoyu) {
  for (size_t n : {0u, 31u, 33u}) {
    EXPECT_EQ(anahtar_boyu_denetle(std::vector<uint8_t>(n, 7)).hata(), "anahtar boyu") << n;
  }
  const std::vector<uint8_t> otuz_iki = hex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
  Sonuc<Anahtar> a = anahtar_boyu_denetle(otuz_iki);
  ASSERT_TRUE(a);
  EXPECT_TRUE(std::equal(a->begin(), a->end(), otuz_iki.begin(), otuz_iki.end()));
}

}  // namespace
