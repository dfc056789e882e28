// The settings map: "ayarlar.json" byte for byte, reading it at start-up, and changes under the
// settings lock.
#include "depo/depo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "depo/ayarlar.h"
#include "depo/gecici_depo.h"
#include "depo/ozel_dosyalar.h"
#include "model/json_metni.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// A settings text that nests `derinlik` levels: an object holding arrays.
std::string derin_ayar(size_t derinlik) {
  return "{\"x\":" + std::string(derinlik - 1, '[') + std::string(derinlik - 1, ']') + "}";
}

}  // namespace

TEST(AyarDosyasi, BaytBaytYazilir) {
  GeciciDepo g;
  Depo& d = *g.depo;
  ayar_yaz(d, "zemin", "KARELI");
  ayar_yaz(d, "ad", "Ayşe");
  ayar_yaz(d, "şifre_yok", true);  // a UTF-8 key sorts after every ASCII key
  ayar_yaz(d, "kapatilacak_odalar", json::array());
  ayar_yaz(d, "bos", json::object());
  ayar_yaz(d, "silinen_notlar", {{"0lq2x9k0abcdefgh", 1700000000000}, {"0a", -1}});
  ayar_yaz(d, "renk", -14803426);
  ayar_yaz(d, "liste", {1, "iki", json::array({3})});
  const std::string beklenen = R"({
  "ad": "Ayşe",
  "bos": {},
  "kapatilacak_odalar": [],
  "liste": [
    1,
    "iki",
    [
      3
    ]
  ],
  "renk": -14803426,
  "silinen_notlar": {
    "0a": -1,
    "0lq2x9k0abcdefgh": 1700000000000
  },
  "zemin": "KARELI",
  "şifre_yok": true
})";
  EXPECT_EQ(dosya_metni(g.ayar_dosyasi()), beklenen);
  EXPECT_EQ(ayarlar_metni_yaz(d.ayarlar), beklenen);
}

TEST(AyarDosyasi, SonAnahtarSilininceBosNesneKalir) {
  GeciciDepo g;
  ayar_yaz(*g.depo, "olmayan", nullptr);  // removing a missing key still writes the file
  EXPECT_EQ(dosya_metni(g.ayar_dosyasi()), "{}");
  ayar_yaz(*g.depo, "tema", "KOYU");
  ayar_yaz(*g.depo, "tema", nullptr);
  EXPECT_EQ(dosya_metni(g.ayar_dosyasi()), "{}");
  EXPECT_FALSE(ayar_oku(*g.depo, "tema"));
}

TEST(AyarDosyasi, GecersizUtf8YaziminiDurdurmaz) {
  GeciciDepo g;
  ayar_yaz(*g.depo, "ad", std::string("a\xff"));
  ayar_yaz(*g.depo, "tema", "ACIK");
  EXPECT_EQ(dosya_metni(g.ayar_dosyasi()),
            "{\n  \"ad\": \"a\xEF\xBF\xBD\",\n  \"tema\": \"ACIK\"\n}");
}

TEST(AyarDosyasi, DosyaKipi0600) {
  GeciciDepo g;
  ayar_yaz(*g.depo, "tema", "ACIK");
  struct stat s {};
  ASSERT_EQ(::stat(g.ayar_dosyasi().c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(g.depo->klasor.c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 0777, 0700u);
}

TEST(AyarDosyasi, YazilamayincaBellekDegisikligiTutar) {
  GeciciDepo g;
  ayar_yaz(*g.depo, "tema", "ACIK");
  // A folder where the temporary file should go makes the write fail, even for root.
  fs::create_directory(g.taban / "ayarlar.yeni");
  ayar_yaz(*g.depo, "zemin", "DUZ");
  EXPECT_EQ(ayar_metni_oku(*g.depo, "zemin"), "DUZ");
  EXPECT_EQ(dosya_metni(g.ayar_dosyasi()), "{\n  \"tema\": \"ACIK\"\n}");
  fs::remove(g.taban / "ayarlar.yeni");
  ayar_yaz(*g.depo, "ad", "x");
  EXPECT_EQ(json::parse(dosya_metni(g.ayar_dosyasi())),
            json({{"ad", "x"}, {"tema", "ACIK"}, {"zemin", "DUZ"}}));
}

// A failed write reaches the caller from every way a setting is written; only the all-or-nothing
// ones take the change back from the map as well.
TEST(AyarDosyasi, YazilamayanAyarCagiranaSoylenir) {
  struct Durum {
    const char* ad;
    std::function<std::error_code(Depo&)> yaz;
    bool geri_alinir;
  };
  const std::vector<Durum> durumlar = {
      {"ayar_yaz", [](Depo& d) { return ayar_yaz(d, "zemin", "DUZ"); }, false},
      {"ayar_degistir",
       [](Depo& d) { return ayar_degistir(d, "zemin", [](json& v) { v = "DUZ"; }); }, false},
      {"ayar_kesin_yaz", [](Depo& d) { return ayar_kesin_yaz(d, "zemin", "DUZ"); }, true},
      {"ayar_kesin_degistir",
       [](Depo& d) { return ayar_kesin_degistir(d, "zemin", [](json& v) { v = "DUZ"; }); }, true},
  };
  for (const Durum& durum : durumlar) {
    SCOPED_TRACE(durum.ad);
    GeciciDepo g;
    EXPECT_FALSE(ayar_yaz(*g.depo, "zemin", "KARELI"));
    fs::create_directory(g.taban / "ayarlar.yeni");
    EXPECT_TRUE(durum.yaz(*g.depo));
    EXPECT_EQ(ayar_metni_oku(*g.depo, "zemin"), durum.geri_alinir ? "KARELI" : "DUZ");
    EXPECT_EQ(dosya_metni(g.ayar_dosyasi()), "{\n  \"zemin\": \"KARELI\"\n}");
    fs::remove(g.taban / "ayarlar.yeni");
    EXPECT_FALSE(durum.yaz(*g.depo));
    EXPECT_EQ(dosya_metni(g.ayar_dosyasi()), "{\n  \"zemin\": \"DUZ\"\n}");
  }
}

TEST(AyarDosyasi, AcilistaOkunur) {
  struct Durum {
    const char* ad;
    std::optional<std::string> icerik;  // absent: no file
    json beklenen;
    bool ayrilir;  // kept aside as ayarlar.json.bozuk
  };
  const std::vector<Durum> durumlar = {
      {"yok", std::nullopt, json::object(), false},
      {"nesne", R"({"tema":"KOYU","n":[1]})", {{"tema", "KOYU"}, {"n", {1}}}, false},
      {"bos nesne", "{}", json::object(), false},
      {"dizi", "[1,2]", json::object(), true},
      {"metin", "\"x\"", json::object(), true},
      {"json degil", "{\"tema\":", json::object(), true},
      {"bos dosya", "", json::object(), true},
      {"utf8 degil", "{\"ad\":\"\xff\"}", json::object(), true},
      // A number beyond a double costs nothing but itself; nesting beyond the limit is damage.
      {"tasan sayi", "{\"n\":1e400}", {{"n", 1e308}}, false},
      {"sinirda derin", derin_ayar(JSON_EN_DERIN), json::parse(derin_ayar(JSON_EN_DERIN)), false},
      {"cok derin", derin_ayar(JSON_EN_DERIN + 1), json::object(), true},
      {"200000 derin", derin_ayar(200000), json::object(), true},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    const fs::path taban = gecici_klasor_olustur();
    if (d.icerik) dosyaya_yaz(taban / "ayarlar.json", *d.icerik);
    auto depo = depo_ac(taban);
    EXPECT_EQ(depo->ayarlar, d.beklenen);
    EXPECT_EQ(depo->klasor, taban / "notlar");
    EXPECT_EQ(fs::exists(taban / "ayarlar.json.bozuk"), d.ayrilir);
    if (d.ayrilir) {
      // The next write replaces the file; the kept copy still has the old bytes.
      ayar_yaz(*depo, "tema", "ACIK");
      EXPECT_EQ(dosya_metni(taban / "ayarlar.json.bozuk"), *d.icerik);
      EXPECT_EQ(dosya_metni(taban / "ayarlar.json"), "{\n  \"tema\": \"ACIK\"\n}");
    }
    fs::remove_all(taban);
  }
}

// One number beyond double range used to fail the whole file, and the next write then kept only
// the new key: the account token was gone from the file.
TEST(AyarDosyasi, TasanSayiJetonuKaybettirmez) {
  const fs::path taban = gecici_klasor_olustur();
  const std::string jeton(64, 'a');
  dosyaya_yaz(taban / "ayarlar.json",
              R"({"esitleme_silinme":-1e400,"hesap_jeton":")" + jeton + R"("})");
  auto depo = depo_ac(taban);
  ayar_yaz(*depo, "tema", "ACIK");
  EXPECT_EQ(json::parse(dosya_metni(taban / "ayarlar.json")),
            json({{"esitleme_silinme", -1e308}, {"hesap_jeton", jeton}, {"tema", "ACIK"}}));
  EXPECT_FALSE(fs::exists(taban / "ayarlar.json.bozuk"));
  fs::remove_all(taban);
}

TEST(AyarDosyasi, DuzenliDosyaDegilseBosAyarlar) {
  for (const OzelDosya tur : {OzelDosya::SIFIR_AYGITI, OzelDosya::FIFO}) {
    SCOPED_TRACE(ozel_dosya_adi(tur));
    const fs::path taban = gecici_klasor_olustur();
    ozel_dosya_olustur(taban / "ayarlar.json", tur);
    std::shared_ptr<Depo> depo;
    EXPECT_TRUE(okuma_biter(taban / "ayarlar.json", [&] { depo = depo_ac(taban); }));
    EXPECT_EQ(depo->ayarlar, json::object());
    ayar_yaz(*depo, "tema", "ACIK");
    EXPECT_EQ(dosya_metni(taban / "ayarlar.json"), "{\n  \"tema\": \"ACIK\"\n}");
    fs::remove_all(taban);
  }
}

// A value nested past the limit never enters the map, so no copy or write of a setting recurses
// without bound (10,000 levels made every write a 200 MB file, 200,000 overflowed the stack).
TEST(Ayarlar, CokDerinDegerSaklanmaz) {
  GeciciDepo g;
  ayar_yaz(*g.depo, "tema", "ACIK");
  // Values built in place and moved: a copy of one in the test itself would recurse.
  ayar_yaz(*g.depo, "x", json::parse(derin_ayar(10000)));
  ayar_degistir(*g.depo, "tema", [](json& d) { d = json::parse(derin_ayar(10000)); });
  EXPECT_FALSE(ayar_oku(*g.depo, "x"));
  EXPECT_EQ(ayar_metni_oku(*g.depo, "tema"), "ACIK");
  EXPECT_EQ(dosya_metni(g.ayar_dosyasi()), "{\n  \"tema\": \"ACIK\"\n}");
  // The map itself stays within the limit: a value one level less deep is the deepest kept.
  const json sinirda = json::parse(derin_ayar(JSON_EN_DERIN))["x"];
  ayar_yaz(*g.depo, "x", sinirda);
  EXPECT_EQ(ayar_oku(*g.depo, "x"), sinirda);
  EXPECT_EQ(depo_olustur(g.depo->klasor, json::parse(derin_ayar(10000)))->ayarlar, json::object());
}

TEST(Depo, OlusturmakDosyaDokunmaz) {
  const fs::path taban = gecici_klasor_olustur();
  auto depo = depo_olustur(taban / "notlar", json::array({1}));
  EXPECT_EQ(depo->ayarlar, json::object());  // not an object: empty map
  EXPECT_FALSE(fs::exists(taban / "notlar"));
  EXPECT_FALSE(fs::exists(taban / "ayarlar.json"));
  EXPECT_EQ(ayar_dosyasi_yolu(*depo), taban / "ayarlar.json");
  EXPECT_EQ(ayar_dosyasi_yolu(*depo_olustur(taban / "notlar/", {})), taban / "ayarlar.json");
  EXPECT_FALSE(not_klasoru_olustur(taban / "alt"));
  EXPECT_TRUE(fs::is_directory(taban / "alt" / "notlar"));
  fs::remove_all(taban);
}

TEST(Depo, AyarOkuma) {
  GeciciDepo g;
  Depo& d = *g.depo;
  ayar_yaz(d, "metin", "");
  ayar_yaz(d, "sayi", 3);
  EXPECT_EQ(ayar_metni_oku(d, "metin"), "");
  EXPECT_EQ(ayar_metni_oku(d, "sayi"), std::nullopt);
  EXPECT_EQ(ayar_metni_oku(d, "yok"), std::nullopt);
  EXPECT_EQ(ayar_oku(d, "sayi"), json(3));
  EXPECT_EQ(ayar_oku(d, "yok"), std::nullopt);
}

TEST(Depo, AyarDegistirEksikAnahtardaNullGorur) {
  GeciciDepo g;
  Depo& d = *g.depo;
  ayar_degistir(d, "sayac", [](json& j) {
    EXPECT_TRUE(j.is_null());
    j = 1;
  });
  ayar_degistir(d, "sayac", [](json& j) { j = j.get<int>() + 1; });
  EXPECT_EQ(ayar_oku(d, "sayac"), json(2));
  ayar_degistir(d, "sayac", [](json& j) { j = nullptr; });  // null removes, as with ayar_yaz
  EXPECT_FALSE(ayar_oku(d, "sayac"));
  EXPECT_EQ(dosya_metni(g.ayar_dosyasi()), "{}");
}

// Threads that each change one list setting many times lose nothing: every change is one hold
// of the settings lock, never a read and a later write.
TEST(Depo, EszamanliListeDegisiklikleriKaybolmaz) {
  GeciciDepo g;
  Depo& d = *g.depo;
  constexpr int IS_PARCACIGI = 6;
  constexpr int ADIM = 40;
  std::vector<std::thread> isler;
  for (int t = 0; t < IS_PARCACIGI; ++t) {
    isler.emplace_back([&d, t] {
      for (int i = 0; i < ADIM; ++i) {
        const std::string giris = "oda" + std::to_string(t) + "_" + std::to_string(i);
        kapatilacak_odaya_ekle(d, giris);
        if (i % 2 == 1) kapatilacak_odalardan_cikar(d, giris);
      }
    });
  }
  for (auto& is : isler) is.join();
  std::vector<std::string> beklenen;
  for (int t = 0; t < IS_PARCACIGI; ++t) {
    for (int i = 0; i < ADIM; i += 2)
      beklenen.push_back("oda" + std::to_string(t) + "_" + std::to_string(i));
  }
  std::vector<std::string> kuyruk = kapatilacak_odalar_oku(d);
  std::sort(kuyruk.begin(), kuyruk.end());
  std::sort(beklenen.begin(), beklenen.end());
  EXPECT_EQ(kuyruk, beklenen);
  // The file was written in the order of the changes: it ends as the map.
  EXPECT_EQ(json::parse(dosya_metni(g.ayar_dosyasi())), d.ayarlar);
}

// What keeps a new file from being made in a folder, told before anything is written there; the
// probe leaves nothing behind.
TEST(Depo, KlasorYazmaHatasi) {
  GeciciDepo g;
  const fs::path klasor = g.depo->klasor;
  EXPECT_FALSE(klasor_yazma_hatasi(klasor));
  EXPECT_TRUE(fs::is_empty(klasor));
  EXPECT_EQ(klasor_yazma_hatasi(klasor / "yok"), std::errc::no_such_file_or_directory);
  dosyaya_yaz(klasor / "dosya", "x");
  EXPECT_EQ(klasor_yazma_hatasi(klasor / "dosya"), std::errc::not_a_directory);
  EXPECT_TRUE(klasor_yazma_hatasi("/proc/self"));
}
