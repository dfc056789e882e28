// A room item's payload is read by the token reader straight into the item. Held against the
// reading it replaced (the whole text through the JSON gate into a tree, then oge_json_oku): for
// every payload text both must give the same item, bit for bit, or both refuse it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "belge/agac_okuyucu.h"
#include "belge/not_okuyucu.h"
#include "ortak/oda_ogeleri.h"

using nlohmann::json;

namespace {

std::optional<Oge> agactan_oge_oku(std::string_view metin) {
  const std::optional<json> j = json_metni_ayristir(metin);
  return j ? oge_json_oku(*j) : std::nullopt;
}

// The payload sealed into a wire entry whose id and version in clear are those of the item the
// text holds by either reading, so that only the reading of the payload decides. `agactan` is
// what agactan_oge_oku gave for the text (the tree reading of a large text takes a while).
json yuk_girisi(const OdaAnahtari& oda, const std::string& metin,
                const std::optional<Oge>& agactan) {
  const std::optional<Oge> akis = agactan ? agactan : oge_metni_oku(metin);
  return {{"d", oda_verisi_muhurle(oda, metin)},
          {"i", akis ? akis->kimlik : "aaaaaaaa01"},
          {"v", akis ? akis->surum : 1}};
}

std::string noktalar_metni(size_t n) {
  std::string s = "[";
  for (size_t i = 0; i < n; ++i) s += i ? ",1.25" : "1.25";
  return s + "]";
}

const std::string KALEM = R"("i":"aaaaaaaa01","t":"k")";  // the start of a valid pen item
std::string kalem_ogesi(const std::string& uyeler) { return "{" + KALEM + "," + uyeler + "}"; }

struct OgeMetni {
  const char* ad;
  std::string metin;
  bool kabul;  // what the old reading said: keeps the table honest about what it covers
};

std::vector<OgeMetni> oge_metinleri() {
  const std::string P = R"("p":[1,2,0.5])";
  return {
      // whole items of each kind
      {"kalem", kalem_ogesi(R"("p":[1.5,-2.25,0.5],"v":6,"n":-7,"r":-16777216,"w":2.5)"), true},
      {"dikdortgen aci", R"({"i":"aaaaaaaa01","t":"d","p":[0,0,1,5,5,1],"a":4})", true},
      {"kalemde aci yok sayilir", kalem_ogesi(P + R"(,"a":1)"), true},
      {"yazi", R"({"i":"aaaaaaaa01","t":"y","p":[0,0,1],"y":"Merhaba\nçğ€𝄞"})", true},
      {"yazi 5001 karakter kesilir", kalem_ogesi(P + R"(,"y":")" + std::string(5001, 'a') + "\""), true},
      {"resim", R"({"i":"aaaaaaaa01","t":"r","p":[0,0,1,5,5,1],"g":"QUJD"})", true},
      {"resim gorselsiz", R"({"i":"aaaaaaaa01","t":"r","p":[0,0,1,5,5,1]})", false},
      {"resim 280000", R"({"i":"aaaaaaaa01","t":"r","p":[0,0,1,5,5,1],"g":")" + std::string(280000, 'A') + "\"}", true},
      {"resim 280001", R"({"i":"aaaaaaaa01","t":"r","p":[0,0,1,5,5,1],"g":")" + std::string(280001, 'A') + "\"}", false},
      {"silinmis resim gorselsiz", R"({"i":"aaaaaaaa01","t":"r","s":1})", true},
      {"silinmis noktasiz", kalem_ogesi(R"("s":1)"), true},
      {"s 2 silinmis degil", kalem_ogesi(R"("s":2)"), false},
      {"s true", kalem_ogesi(R"("s":true)"), false},
      // required keys and their types
      {"kimlik yok", R"({"t":"k","p":[1,2,0.5]})", false},
      {"kimlik sayi", R"({"i":12345678,"t":"k","p":[1,2,0.5]})", false},
      {"kimlik 7", R"({"i":"aaaaaaa","t":"k","p":[1,2,0.5]})", false},
      {"kimlik 40", R"({"i":")" + std::string(40, 'a') + R"(","t":"k","p":[1,2,0.5]})", true},
      {"kimlik 41", R"({"i":")" + std::string(41, 'a') + R"(","t":"k","p":[1,2,0.5]})", false},
      {"kimlik buyuk harf", R"({"i":"aaaaaaaA01","t":"k","p":[1,2,0.5]})", false},
      {"tur yok", R"({"i":"aaaaaaaa01","p":[1,2,0.5]})", false},
      {"tur iki harf", R"({"i":"aaaaaaaa01","t":"kk","p":[1,2,0.5]})", false},
      {"tur bilinmeyen", R"({"i":"aaaaaaaa01","t":"z","p":[1,2,0.5]})", false},
      {"tur sayi", R"({"i":"aaaaaaaa01","t":1,"p":[1,2,0.5]})", false},
      {"nokta yok", kalem_ogesi(R"("w":2)"), false},
      {"cizgi 3 nokta", R"({"i":"aaaaaaaa01","t":"c","p":[1,2,0.5]})", false},
      {"noktalar nesne", kalem_ogesi(R"("p":{"a":1})"), false},
      {"nokta metin 0 okunur", kalem_ogesi(R"("p":[1,"x",null])"), true},
      // ranges and sizes
      {"nokta 4", kalem_ogesi(R"("p":[1,2,0.5,1])"), false},
      {"nokta 60000", kalem_ogesi(R"("p":)" + noktalar_metni(60000)), true},
      {"nokta 60003", kalem_ogesi(R"("p":)" + noktalar_metni(60003)), false},
      {"nokta float tasar", kalem_ogesi(R"("p":[1,3.5e38,0.5])"), false},
      {"nokta double tasar", kalem_ogesi(R"("p":[1,1e400,0.5])"), false},
      {"kalinlik 0", kalem_ogesi(P + R"(,"w":0)"), false},
      {"kalinlik 500", kalem_ogesi(P + R"(,"w":500)"), true},
      {"kalinlik 500.01", kalem_ogesi(P + R"(,"w":500.01)"), false},
      {"kalinlik eksi", kalem_ogesi(P + R"(,"w":-1)"), false},
      {"kalinlik floatta 0", kalem_ogesi(P + R"(,"w":1e-50)"), false},
      {"kalinlik metin varsayilan", kalem_ogesi(P + R"(,"w":"3")"), true},
      {"surum en buyuk", kalem_ogesi(P + R"(,"v":2147483647)"), true},
      {"surum en kucuk", kalem_ogesi(P + R"(,"v":-2147483648)"), true},
      {"surum 2^31", kalem_ogesi(P + R"(,"v":2147483648)"), false},
      {"surum 2^32+5", kalem_ogesi(P + R"(,"v":4294967301)"), false},
      {"surum isaretsiz 2^63", kalem_ogesi(P + R"(,"v":9223372036854775808)"), true},
      {"surum kesirli varsayilan", kalem_ogesi(P + R"(,"v":3.0)"), true},
      {"kura 32 bite kesilir", kalem_ogesi(P + R"(,"n":4294967295)"), true},
      {"renk 64 bit", kalem_ogesi(P + R"(,"r":4294967296)"), true},
      {"renk kesirli varsayilan", kalem_ogesi(P + R"(,"r":2.5)"), true},
      // keys: unknown, escaped, repeated (the later counts)
      {"bilinmeyen anahtarlar", kalem_ogesi(P + R"(,"x":{"y":[1,{}]},"iiiiiiiiiii":"bbbbbbbb01","":1)"), true},
      {"kacisli anahtar", R"({"\u0069":"aaaaaaaa01","t":"\u006b","p":[1,2,0.5]})", true},
      {"iki kimlik", R"({"i":"bbbbbbbb01","i":"aaaaaaaa01","t":"k","p":[1,2,0.5]})", true},
      {"ikinci kimlik gecersiz", R"({"i":"aaaaaaaa01","i":5,"t":"k","p":[1,2,0.5]})", false},
      {"ikinci noktalar metin", kalem_ogesi(P + R"(,"p":"x")"), false},
      {"ikinci noktalar gecerli", kalem_ogesi(R"("p":[1,2],"p":[3,4,0.5])"), true},
      {"ikinci kalinlik", kalem_ogesi(P + R"(,"w":0,"w":3)"), true},
      {"ikinci surum yok sayilan", kalem_ogesi(P + R"(,"v":2147483648,"v":"x")"), true},
      // the text as a whole
      {"bos", "", false},
      {"dizi", "[" + kalem_ogesi(P) + "]", false},
      {"metin", R"("aaaaaaaa01")", false},
      {"bozuk", "{bozuk", false},
      {"kesik", kalem_ogesi(P).substr(0, 30), false},
      {"sonda cop", kalem_ogesi(P) + "x", false},
      {"sonda ikinci deger", kalem_ogesi(P) + "{}", false},
      {"sonda virgul", "{" + KALEM + "," + P + ",}", false},
      {"bosluklar", " \n{ \"i\" : \"aaaaaaaa01\" ,\t\"t\":\"k\", \"p\" : [ 1 , 2 , 0.5 ] }\r\n", true},
      {"bom", "\xEF\xBB\xBF" + kalem_ogesi(P), true},
      {"sonda nul", kalem_ogesi(P) + std::string("\0x{", 3), true},
      {"nul ortada", std::string("{\"i\":\"aaaaaaaa01\"\0", 18) + R"(,"t":"k","p":[1,2,0.5]})", false},
      {"derin 64", kalem_ogesi(P + R"(,"x":)" + std::string(63, '[') + std::string(63, ']')), true},
      {"derin 65", kalem_ogesi(P + R"(,"x":)" + std::string(64, '[') + std::string(64, ']')), false},
      {"bilinmeyende tasan sayi", kalem_ogesi(P + R"(,"x":-1e400)"), true},
      {"gecersiz utf8", kalem_ogesi(P + R"(,"y":")" "\xC0\xAF" "\""), false},
      {"yalniz vekil", kalem_ogesi(P + R"(,"y":"\ud834")"), false},
      {"kontrol karakteri", kalem_ogesi(P + R"(,"y":")" "\x01" "\""), false},
      {"bilinmeyen kacis", kalem_ogesi(P + R"(,"y":"\q")"), false},
      {"tek tirnak", R"({'i':'aaaaaaaa01','t':'k','p':[1,2,0.5]})", false},
      {"sayi bicimi", kalem_ogesi(R"("p":[01,2,0.5])"), false},
  };
}

}  // namespace

TEST(OdaOgesiOkuma, AgactakiOkumaIleAyni) {
  const OdaAnahtari oda = oda_anahtari_uret();
  for (const OgeMetni& m : oge_metinleri()) {
    const std::optional<Oge> beklenen = agactan_oge_oku(m.metin);
    EXPECT_EQ(beklenen.has_value(), m.kabul) << m.ad;
    const std::vector<Oge> okunan =
        oda_ogeleri_coz(oda, json{{"ogeler", {yuk_girisi(oda, m.metin, beklenen)}}});
    EXPECT_EQ(okunan.size(), beklenen ? 1u : 0u) << m.ad;
    if (beklenen && okunan.size() == 1) {
      EXPECT_EQ(oge_farki(*beklenen, okunan[0]), "") << m.ad;
    }
  }
}
