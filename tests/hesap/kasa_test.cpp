// The keyring's data forms without a server: recovery code, PKCS#8, content, round counts.
#include "hesap/kasa.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <regex>

#include "destek/islemci_suresi.h"
#include "hesap/az_turlu_kasalar.h"
#include "model/taban64.h"
#include "sifre/p256.h"

using nlohmann::json;

// The alphabet has 32 symbols, A–Z and 2–9 without I, O, 0 and 1, and a code has 24 of them.
// Grouping adds a dash after every four characters: 24 + 5 = 29. A short input keeps its partial
// last group, and empty stays empty.
TEST(KurtarmaKodu, BicimVeGrupla) {
  std::string kod = kurtarma_kodu_uret();
  EXPECT_TRUE(std::regex_match(kod, std::regex("[A-HJ-NP-Z2-9]{24}"))) << kod;
  std::string gosterim = kurtarma_kodu_grupla(kod);
  ASSERT_EQ(gosterim.size(), 29u);
  for (size_t i : {4u, 9u, 14u, 19u, 24u}) EXPECT_EQ(gosterim[i], '-');
  EXPECT_EQ(kurtarma_kodu_grupla("ABCDEF"), "ABCD-EF");
  EXPECT_EQ(kurtarma_kodu_grupla(""), "");
  // Every byte value maps through b AND 31: 256 is a multiple of 32, so no symbol is favoured.
  std::string tum = kurtarma_kodu_uret([](size_t n) {
    std::vector<uint8_t> b(n);
    // Each byte has its low five bits set, so it maps to index 31, the last symbol, '9'. For
    // example i = 1 gives 63, and 63 AND 31 = 31. From i = 8 the byte wraps, 287 becoming 31.
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 32 + 31);
    return b;
  });
  EXPECT_EQ(tum, std::string(24, '9'));
}

// Dashes, spaces and tabs are dropped and letters upper-cased, so "----  " cleans to an empty
// code.
TEST(KurtarmaKodu, YazilanKodTemizlenir) {
  EXPECT_EQ(kurtarma_kodu_temizle("abcd-efgh ijkl\tmnpq"), "ABCDEFGHIJKLMNPQ");
  EXPECT_EQ(kurtarma_kodu_temizle("----  "), "");
  // Unicode upper-casing: the dotless ı becomes I, ß becomes SS, long s becomes S.
  EXPECT_EQ(kurtarma_kodu_temizle("ıßſ"), "ISSS");
  // É has no symbol in the alphabet and is dropped.
  EXPECT_EQ(kurtarma_kodu_temizle("é2"), "2");
}

// OpenSSL must consume all 138 DER bytes, and the public key it derives, re-encoded as
// SubjectPublicKeyInfo, must equal acik_anahtar_der_yaz's bytes.
TEST(Pkcs8, OpensslOkurVeAcikAnahtarEslesir) {
  Anahtar ozel = ozel_anahtar_uret();
  std::vector<uint8_t> der = pkcs8_yaz(ozel);
  ASSERT_EQ(der.size(), 138u);
  const uint8_t* p = der.data();
  EVP_PKEY* anahtar = d2i_AutoPrivateKey(nullptr, &p, static_cast<long>(der.size()));
  ASSERT_NE(anahtar, nullptr);
  EXPECT_EQ(p, der.data() + der.size());
  uint8_t* spki = nullptr;
  int boy = i2d_PUBKEY(anahtar, &spki);
  std::vector<uint8_t> beklenen = acik_anahtar_der_yaz(ozel);
  EXPECT_EQ(std::vector<uint8_t>(spki, spki + boy), beklenen);
  OPENSSL_free(spki);
  EVP_PKEY_free(anahtar);
}

// An empty object comes back with empty "f" and "n" arrays. The unknown "x" survives a round trip.
// A top-level array fails with "json", another key fails with "çözülemedi", and empty input fails
// with "kısa".
TEST(AnahtarlikIcerigi, EksikAlanlarEklenirBilinmeyenlerKalir) {
  Anahtar ana{};
  ana[0] = 7;
  auto bos = anahtarlik_icerigi_coz(ana, anahtarlik_icerigi_sifrele(ana, json::object()));
  ASSERT_TRUE(bos);
  EXPECT_EQ(bos->dump(), R"({"f":[],"n":[]})");

  auto x = anahtarlik_icerigi_coz(ana, anahtarlik_icerigi_sifrele(ana, json{{"x", {1, 2}}, {"n", 5}}));
  ASSERT_TRUE(x);
  (*x)["n"] = json::array({json{{"i", "a"}}});
  auto tekrar = anahtarlik_icerigi_coz(ana, anahtarlik_icerigi_sifrele(ana, *x));
  ASSERT_TRUE(tekrar);
  EXPECT_EQ((*tekrar)["x"], json({1, 2}));
  EXPECT_EQ((*tekrar)["n"][0]["i"], "a");

  auto liste = anahtarlik_icerigi_coz(ana, anahtarlik_icerigi_sifrele(ana, json::array()));
  ASSERT_FALSE(liste);
  EXPECT_EQ(liste.hata(), "json");

  Anahtar baska{};
  auto yanlis = anahtarlik_icerigi_coz(baska, anahtarlik_icerigi_sifrele(ana, json::object()));
  ASSERT_FALSE(yanlis);
  EXPECT_EQ(yanlis.hata(), "çözülemedi");
  EXPECT_EQ(anahtarlik_icerigi_coz(ana, "").hata(), "kısa");
}

// A missing, negative, fractional or string value falls back to KDF_TUR_SAYISI. 0 through
// 5,000,000 pass as given. Anything above, including values past 32 bits, is refused with nullopt.
TEST(KasaTuru, OkumaVeSinir) {
  struct Durum {
    json deger;
    std::optional<uint32_t> tur;
  } durumlar[] = {
      {json(), KDF_TUR_SAYISI},
      {json(-1), KDF_TUR_SAYISI},
      {json(1.5), KDF_TUR_SAYISI},
      {json("300000"), KDF_TUR_SAYISI},
      {json(0), 0u},
      {json(1000), 1000u},
      {json(5'000'000), 5'000'000u},
      {json(5'000'001), std::nullopt},
      {json(4294967295u), std::nullopt},
      {json(uint64_t{4294967297}), std::nullopt},
      {json(UINT64_MAX), std::nullopt},
  };
  for (const Durum& d : durumlar) {
    json kasa = json::object();
    if (!d.deger.is_null()) kasa["yin"] = d.deger;
    EXPECT_EQ(kasa_turu_oku(kasa, "yin"), d.tur) << d.deger.dump();
  }
}

// The refusal must come before any derivation, so the CPU time spent stays under one second.
TEST(KasaTuru, SinirinUstundekiKasaTuretmedenReddedilir) {
  AzTurluKasalar az_turlu;
  auto yeni = kasa_olustur("şifre 12345");
  ASSERT_TRUE(yeni);
  json kasa = yeni->kasa;
  kasa["yin"] = 4294967295u;  // 2^32-1 rounds: about twenty minutes if it were derived
  const auto once = islemci_suresi();
  auto ana = kasayi_ac(kasa, "şifre 12345", "tuz", "yin", "m");
  EXPECT_LT(islemci_suresi() - once, std::chrono::seconds(1)) << "the rounds were derived";
  ASSERT_FALSE(ana);
  EXPECT_EQ(ana.hata(), KASA_TURU_FAZLA_METNI);
  // The other secret's fields are unaffected.
  auto kod = kasayi_ac(kasa, yeni->kod, "ktuz", "kyin", "km");
  ASSERT_TRUE(kod);
  EXPECT_EQ(*kod, yeni->ana);
}

// A room is listed when "o" is a non-empty string and "s" is not true (1 and null still list).
// Duplicates keep their order, while non-objects and missing or null "o" are skipped.
TEST(AnahtarlikOdalari, CanliNotlarinOdalari) {
  json icerik{{"n", json::array({
                        json{{"o", "oda1"}},
                        json{{"o", "oda2"}, {"s", true}},
                        json{{"o", "oda3"}, {"s", false}},
                        json{{"o", "oda4"}, {"s", 1}},
                        json{{"o", "oda5"}, {"s", nullptr}},
                        json{{"o", ""}},
                        json{{"o", nullptr}},
                        json{{"k", "x"}},
                        json("oda6"),
                        json{{"o", "oda1"}},
                    })}};
  EXPECT_EQ(anahtarlik_odalari_listele(icerik), json({"oda1", "oda3", "oda4", "oda5", "oda1"}));
  // A missing or non-array "n" gives an empty list.
  EXPECT_EQ(anahtarlik_odalari_listele(json::object()), json::array());
  EXPECT_EQ(anahtarlik_odalari_listele(json{{"n", "x"}}), json::array());
}
