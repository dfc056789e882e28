#include "sifre/zarf.h"

#include <gtest/gtest.h>

#include "sifre/muhur.h"
#include "sifre/p256.h"
#include "sifre/spki.h"
#include "model/taban64.h"
#include "sifre/test_yardim.h"
#include "sifre/turetme.h"

namespace {

// RFC 5903, section 8.1 (256-bit random ECP group): initiator i with public g^i, responder r
// with public g^r, and the x coordinate of the shared point g^ir.
const Anahtar RFC_I = anahtar_hex("C88F01F5 10D9AC3F 70A292DA A2316DE5 44E9AAB8 AFE84049 C62A9C57 862D1433");
const char* const RFC_GIX = "DAD0B653 94221CF9 B051E1FE CA5787D0 98DFE637 FC90B9EF 945D0C37 72581180";
const char* const RFC_GIY = "5271A046 1CDB8252 D61F1C45 6FA3E59A B1F45B33 ACCF5F58 389E0577 B8990BB3";
const Anahtar RFC_R = anahtar_hex("C6EF9C5D 78AE012A 011164AC B397CE20 88685D8F 06BF9BE0 B283AB46 476BEE53");
const char* const RFC_GRX = "D12DFB52 89C8D4F8 1208B702 70398C34 2296970A 0BCCB74C 736FC755 4494BF63";
const char* const RFC_GRY = "56FBF3CA 366CC23E 8157854C 13C58D6A AC23F046 ADA30F83 53E74F33 039872AB";
const Anahtar RFC_GIRX = anahtar_hex("D6840F6B 42F6EDAF D13116E0 E1256520 2FEF8E9E CE7DCE03 812464D0 4B9442DE");

// The fixed DER prefix of a P-256 SubjectPublicKeyInfo with an uncompressed point.
const char* const P256_ONEK = "3059 3013 0607 2a8648ce3d0201 0608 2a8648ce3d030107 0342 00";

std::vector<uint8_t> p256_spki(const char* x, const char* y) {
  return hex(std::string(P256_ONEK) + "04" + x + y);
}

// The public point of section 8.2 (384-bit group) in a P-384 SubjectPublicKeyInfo.
const std::vector<uint8_t> P384_SPKI = hex(
    "3076 3010 0607 2a8648ce3d0201 0605 2b81040022 0362 00 04"
    "667842D7 D180AC2C DE6F74F3 7551F557 55C7645C 20EF73E3 1634FE72 B4C55EE6 DE3AC808 ACB4BDB4"
    "C88732AE E95F41AA 9482ED1F C0EEB9CA FC498462 5CCFC23F 65032149 E0E144AD A0241815 35A0F38E"
    "EB9FCFF3 C2C947DA E69B4C63 4573A81C");

// A 1024-bit RSA public key made with `openssl genpkey`.
const char* const RSA_SPKI =
    "MIGfMA0GCSqGSIb3DQEBAQUAA4GNADCBiQKBgQD5I2IZmh1xeIddX8gg23HWgfXyWoUiV9Nhc+8158YyaywgN392G7f0"
    "kiuS54coo2GmrmFeGppxBStD/asVqBwzB8SH46L1GIvXt7YczwJvz7wd9H2AJdnadMA1QnPc9cZtP7eupWOBcN0ZPlS/"
    "wyPrhS5hEs+MDH7BL/s+2CYEawIDAQAB";

TEST(Zarf, AcikAnahtarYayimlananNoktadir) {
  EXPECT_EQ(acik_anahtar_der_yaz(RFC_I), p256_spki(RFC_GIX, RFC_GIY));
  EXPECT_EQ(acik_anahtar_der_yaz(RFC_R), p256_spki(RFC_GRX, RFC_GRY));
}

TEST(Zarf, AnahtarAnlasmasiRfc5903VeSimetri) {
  const Anahtar beklenen = alt_anahtar_turet(ZARF_ETIKETI, RFC_GIRX);
  EXPECT_EQ(*zarf_anahtari_turet(RFC_I, p256_spki(RFC_GRX, RFC_GRY)), beklenen);
  EXPECT_EQ(*zarf_anahtari_turet(RFC_R, p256_spki(RFC_GIX, RFC_GIY)), beklenen);
  // The compressed form of g^r (y is odd: prefix 03) gives the same key.
  const std::vector<uint8_t> sikistirilmis =
      hex(std::string("3039 3013 0607 2a8648ce3d0201 0608 2a8648ce3d030107 0322 00 03") + RFC_GRX);
  EXPECT_EQ(*zarf_anahtari_turet(RFC_I, sikistirilmis), beklenen);

  const Anahtar a = ozel_anahtar_uret();
  const Anahtar b = ozel_anahtar_uret();
  EXPECT_EQ(*zarf_anahtari_turet(a, acik_anahtar_der_yaz(b)), *zarf_anahtari_turet(b, acik_anahtar_der_yaz(a)));
}

TEST(Zarf, AnahtarReddetmeleri) {
  const std::vector<uint8_t> iyi = p256_spki(RFC_GRX, RFC_GRY);
  std::vector<uint8_t> nokta_bozuk = iyi;
  nokta_bozuk.back() ^= 0x01;
  std::vector<uint8_t> karma = iyi;
  karma[26] = 0x07;  // hybrid encoding of the same point (y odd)
  std::vector<uint8_t> artik_bit = iyi;
  artik_bit[25] = 0x01;
  std::vector<uint8_t> fazla = iyi;
  fazla.push_back(0);
  std::vector<uint8_t> uzun_bicim = iyi;  // length 0x59 written in the long form 81 59
  uzun_bicim.insert(uzun_bicim.begin() + 1, 0x81);
  const std::vector<uint8_t> parametresiz = hex(std::string("304f 3009 0607 2a8648ce3d0201 0342 00 04") + RFC_GRX + RFC_GRY);
  const std::vector<uint8_t> null_parametre = hex(std::string("3051 300b 0607 2a8648ce3d0201 0500 0342 00 04") + RFC_GRX + RFC_GRY);
  const std::vector<uint8_t> sonsuz = hex("3019 3013 0607 2a8648ce3d0201 0608 2a8648ce3d030107 0302 00 00");

  const std::pair<std::vector<uint8_t>, std::string> durumlar[] = {
      {{}, "ASN.1 error: unexpected end of data"},
      {P384_SPKI, "unknown/unsupported algorithm OID: 1.3.132.0.34"},
      {*taban64_coz(RSA_SPKI), "unknown/unsupported algorithm OID: 1.2.840.113549.1.1.1"},
      {parametresiz, "AlgorithmIdentifier parameters missing"},
      {null_parametre, "ASN.1 error: expected OBJECT IDENTIFIER, found tag 0x05"},
      {nokta_bozuk, "ASN.1 error: invalid P-256 point"},
      {karma, "ASN.1 error: invalid P-256 point"},
      {sonsuz, "ASN.1 error: invalid P-256 point"},
      {artik_bit, "SPKI cryptographic key data malformed"},
      {fazla, "ASN.1 error: trailing data after SubjectPublicKeyInfo"},
      {uzun_bicim, "ASN.1 error: non-canonical length"},
      {std::vector<uint8_t>(iyi.begin(), iyi.end() - 1), "ASN.1 error: unexpected end of data"},
      {baytlar("not DER at all"), "ASN.1 error: expected SEQUENCE, found tag 0x6E"},
  };
  for (const auto& [der, hata] : durumlar) {
    Sonuc<Anahtar> r = zarf_anahtari_turet(RFC_I, der);
    ASSERT_FALSE(r) << hata;
    EXPECT_EQ(r.hata(), hata);
  }
  EXPECT_EQ(zarf_anahtari_turet(Anahtar{}, iyi).hata(), "anahtar boyu");
}

TEST(Zarf, OzelAnahtarAraligiReddederekCekilir) {
  const std::vector<std::vector<uint8_t>> cekilisler = {
      hex("FFFFFFFF 00000000 FFFFFFFF FFFFFFFF BCE6FAAD A7179E84 F3B9CAC2 FC632551"),  // n
      std::vector<uint8_t>(32, 0),
      hex("FFFFFFFF 00000000 FFFFFFFF FFFFFFFF BCE6FAAD A7179E84 F3B9CAC2 FC632550"),  // n - 1
  };
  size_t sira = 0;
  const Anahtar k = ozel_anahtar_uret([&](size_t n) {
    EXPECT_EQ(n, 32u);
    return cekilisler.at(sira++);
  });
  EXPECT_EQ(sira, 3u);
  EXPECT_EQ(std::vector<uint8_t>(k.begin(), k.end()), cekilisler[2]);
}

// What the receiving side does with an envelope: the same primitives in reverse.
Sonuc<nlohmann::json> zarf_ac(const std::string& zarf, const Anahtar& ozel) {
  const nlohmann::json j = nlohmann::json::parse(zarf);
  Sonuc<Anahtar> k = zarf_anahtari_turet(ozel, *taban64_coz(j.at("e").get<std::string>()));
  if (!k) return Hata(k.hata());
  Sonuc<std::vector<uint8_t>> acik = veri_coz(*k, j.at("d").get<std::string>());
  if (!acik) return Hata(acik.hata());
  return nlohmann::json::parse(metin(*acik));
}

TEST(Zarf, MuhurlemeVeAcma) {
  const Anahtar alici = ozel_anahtar_uret();
  const std::string acik = taban64_yaz(acik_anahtar_der_yaz(alici));
  ASSERT_EQ(acik.size(), 124u);
  const nlohmann::json icerik = {{"o", "k3j5x0q8mz1c7w4r2p9t"}, {"k", std::string(43, 'A')},
                                 {"b", "Ders notu — ğüşiöç"}, {"z", "KARELI"}};
  Sonuc<std::string> z1 = zarf_muhurle(acik + "\n", icerik);
  Sonuc<std::string> z2 = zarf_muhurle(acik, icerik);
  ASSERT_TRUE(z1) << z1.hata();
  ASSERT_TRUE(z2) << z2.hata();
  ASSERT_TRUE(z1->starts_with("{\"d\":\"")) << *z1;
  const nlohmann::json j1 = nlohmann::json::parse(*z1), j2 = nlohmann::json::parse(*z2);
  EXPECT_EQ(j1.size(), 2u);
  EXPECT_EQ(j1.at("e").get<std::string>().size(), 124u);
  EXPECT_NE(j1.at("e"), j2.at("e"));
  EXPECT_NE(j1.at("d"), j2.at("d"));
  EXPECT_EQ(*zarf_ac(*z1, alici), icerik);
  EXPECT_EQ(*zarf_ac(*z2, alici), icerik);
  // The payload inside is its compact text with the keys in order, not compressed.
  Sonuc<Anahtar> k = zarf_anahtari_turet(alici, *taban64_coz(j1.at("e").get<std::string>()));
  EXPECT_EQ(metin(*veri_coz(*k, j1.at("d").get<std::string>())), icerik.dump());
  EXPECT_TRUE(icerik.dump().starts_with("{\"b\":"));

  EXPECT_EQ(zarf_ac(*z1, ozel_anahtar_uret()).hata(), "çözülemedi");  // another account's key
}

TEST(Zarf, MuhurlemeHatalari) {
  const std::string acik = taban64_yaz(acik_anahtar_der_yaz(ozel_anahtar_uret()));
  const nlohmann::json icerik = {{"o", "x"}};
  EXPECT_EQ(zarf_muhurle(acik.substr(0, 60) + "\n" + acik.substr(60), icerik).hata(), "base64");
  EXPECT_EQ(zarf_muhurle(acik.substr(0, 123), icerik).hata(), "base64");
  EXPECT_TRUE(zarf_muhurle("", icerik).hata().starts_with("ASN.1 error: "));
  EXPECT_EQ(zarf_muhurle(taban64_yaz(P384_SPKI), icerik).hata(),
            "unknown/unsupported algorithm OID: 1.3.132.0.34");
  EXPECT_EQ(zarf_muhurle(RSA_SPKI, icerik).hata(), "unknown/unsupported algorithm OID: 1.2.840.113549.1.1.1");
  EXPECT_EQ(zarf_muhurle(acik, {{"b", "ok\xC3"}}).hata(), "json");  // no JSON text for broken UTF-8
}

}  // namespace
