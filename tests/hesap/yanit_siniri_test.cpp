// What a server's text may parse into: at most YANIT_DEGER_SINIRI values, counted on the text
// before anything is built, for replies, for the vault text inside one and for the keyring content.
#include <string>

#include "hesap/hesap_api.h"
#include "hesap/hesap_test_ortak.h"
#include "hesap/istek.h"
#include "hesap/kasa.h"

using nlohmann::json;

namespace {

// "[0,0,...,0]" of `n` values in all (the array counts as one).
std::string sifir_dizisi(size_t n) {
  std::string m = "[";
  for (size_t i = 1; i < n; ++i) m += i == 1 ? "0" : ",0";
  return m + "]";
}

// The value sifir_dizisi(n) parses into, built without parsing (half a million values take
// seconds through the parser in the sanitizer trees).
json sifir_dizisi_degeri(size_t n) { return json::array_t(n - 1, json(0u)); }

// A keyring content of `n` note entries shaped as the sync writes them. Each entry is a copy of
// one whose fields that differ are then set: building every entry from an initializer list cost
// most of the test's time in the sanitizer trees.
json notlu_icerik(size_t n) {
  const json ornek{{"b", ""}, {"g", 0}, {"h", 0}, {"i", ""}, {"k", std::string(43, 'k')},
                   {"m", 0}, {"o", ""}, {"p", "OZEL"}, {"s", false}, {"sh", true},
                   {"t", "YOK"}, {"z", "CIZGILI"}};
  json::array_t girdiler(n, ornek);
  for (size_t i = 0; i < n; ++i) {
    const std::string id = std::to_string(1'000'000'000 + i);
    json::object_t& girdi = girdiler[i].get_ref<json::object_t&>();
    girdi["b"] = "Başlık " + id;
    girdi["g"] = 1'700'000'000'000 + i;
    girdi["i"] = id;
    girdi["m"] = 1'700'000'000'000 + i;
    girdi["o"] = "oda" + id;
  }
  const json arkadas{{"e", ""}, {"g", 5}, {"s", false}};
  json::array_t f(1000, arkadas);
  for (size_t i = 0; i < f.size(); ++i) f[i]["e"] = std::to_string(i) + "@x";
  return json{{"f", std::move(f)}, {"n", std::move(girdiler)}};
}

}  // namespace

TEST(YanitSiniri, DegerlerMetindeSayilir) {
  EXPECT_TRUE(sunucu_json_ayristir(sifir_dizisi(YANIT_DEGER_SINIRI)));
  EXPECT_FALSE(sunucu_json_ayristir(sifir_dizisi(YANIT_DEGER_SINIRI + 1)));
  // Commas and brackets inside strings are text, not values; escaped quotes do not end a string.
  const std::string dizgi = "\"" + std::string(YANIT_DEGER_SINIRI, ',') + "[{\\\",\"";
  EXPECT_EQ(sunucu_json_ayristir("[" + dizgi + "," + dizgi + "]"),
            json::array({std::string(YANIT_DEGER_SINIRI, ',') + "[{\",",
                         std::string(YANIT_DEGER_SINIRI, ',') + "[{\","}));
  // Still the shared gate: not JSON, or too deep.
  EXPECT_FALSE(sunucu_json_ayristir("{bozuk"));
  EXPECT_FALSE(sunucu_json_ayristir(std::string(100, '[') + std::string(100, ']')));
}

// The largest things the program reads come nowhere near the limit.
TEST(YanitSiniri, OnBinNotluAnahtarlikSigar) {
  const json icerik = notlu_icerik(10'000);
  EXPECT_EQ(sunucu_json_ayristir(icerik.dump()), icerik);
  Anahtar ana{};
  ana[3] = 9;
  auto acilan = anahtarlik_icerigi_coz(ana, anahtarlik_icerigi_sifrele(ana, icerik));
  ASSERT_TRUE(acilan) << acilan.hata();
  EXPECT_EQ((*acilan)["n"].size(), 10'000u);

  // Content past the limit does not open, however small it packs.
  json fazla{{"f", json::array()}, {"n", sifir_dizisi_degeri(YANIT_DEGER_SINIRI)}};
  EXPECT_EQ(anahtarlik_icerigi_coz(ana, anahtarlik_icerigi_sifrele(ana, fazla)).hata(), "json");
}

TEST_F(HesapTesti, SiniriAsanYanitOkunmamisSayilir) {
  const std::string jeton = sunucu.hesap_ac("ayse@ornek.com");
  const json istek{{"islem", "anahtarlik_al"}, {"jeton", jeton}};
  sunucu.ariza_ekle("anahtarlik_al", Ariza::yanit(200, sifir_dizisi_degeri(YANIT_DEGER_SINIRI + 1)));
  // The fake server writes the whole text before its first byte goes out, which in the asan tree
  // on a busy machine has taken longer than 5 s: the wait is generous, as it is not what is tested.
  const auto sure = std::chrono::seconds(60);
  auto y = json_istek_gonder(hesap_api_adresi(), istek, sure);
  ASSERT_TRUE(y) << y.hata();
  EXPECT_EQ(y->durum, 200);
  EXPECT_EQ(y->govde, json::object());
  EXPECT_FALSE(y->govde_tam);

  y = json_istek_gonder(hesap_api_adresi(), istek, sure);
  ASSERT_TRUE(y) << y.hata();
  EXPECT_TRUE(y->govde_tam);
  EXPECT_EQ(y->govde["surum"], 0);
}
