// The note reader that reads tokens straight into items, held against the reading it replaces
// (agac_okuyucu.h): for every text both must give the same document, bit for bit, or both call it
// damaged.
#include "belge/not_okuyucu.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "agac_okuyucu.h"

namespace {

// The text given in pieces of `boyut` bytes, so tokens are cut at every place.
std::optional<Belge> parca_parca_oku(std::string_view metin, size_t boyut) {
  size_t konum = 0;
  return belge_metni_oku([&]() -> std::string_view {
    const std::string_view parca = metin.substr(konum, boyut);
    konum += parca.size();
    return parca;
  });
}

void karsilastir(std::string_view metin, const std::string& ad) {
  const std::optional<Belge> beklenen = agactan_oku(metin);
  EXPECT_EQ(belge_farki(beklenen, belge_metni_oku(metin)), "") << ad;
  for (size_t boyut : {1, 2, 3, 7}) {
    EXPECT_EQ(belge_farki(beklenen, parca_parca_oku(metin, boyut)), "") << ad << ", pieces of " << boyut;
  }
}

std::string dosya_icerigi(const char* yol) {
  std::ifstream f(yol, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

const std::string K = R"("i":"aaaaaaaa","t":"k")";  // the start of a valid pen item
std::string kalem(const std::string& uyeler) { return "{" + K + "," + uyeler + "}"; }
std::string not_metni(const std::string& ogeler) { return R"({"kirli":[],"ogeler":[)" + ogeler + R"(],"seq":1})"; }

}  // namespace

// [BOLUM] a table of texts: valid ones and each kind of damage

TEST(NotOkuyucu, AgactakiOkumaIleAyni) {
  // n arrays, each inside the one before
  auto seviye = [](size_t n) { return std::string(n, '[') + std::string(n, ']'); };
  const std::vector<std::pair<std::string, std::string>> metinler = {
      // the file as a whole
      {"fixture", dosya_icerigi(VELMOR_BELGE_ORNEKLERI "/not_1.json")},
      {"bos", ""},
      {"bosluk", " \n\t\r "},
      {"bos nesne", "{}"},
      {"dizi", "[]"},
      {"sayi", "5"},
      {"metin", "\"x\""},
      {"bom", "\xEF\xBB\xBF{\"seq\":3}"},
      {"yarim bom", "\xEF\xBB{\"seq\":3}"},
      {"bom sonra bosluk", "\xEF\xBB\xBF {\"seq\":3}"},
      {"bosluk sonra bom", " \xEF\xBB\xBF{\"seq\":3}"},
      {"kesik", not_metni(kalem(R"("p":[0,0,1])")).substr(0, 40)},
      {"sonda cop", R"({"seq":3}x)"},
      {"sonda ikinci deger", R"({"seq":3}{})"},
      {"sonda bosluk", "{\"seq\":3} \n"},
      {"sonda virgul", R"({"seq":3,})"},
      {"basta virgul", R"({,"seq":3})"},
      {"iki nokta eksik", R"({"seq" 3})"},
      {"anahtar metin degil", R"({seq:3})"},
      {"tek tirnak", R"({'seq':3})"},
      {"yorum", "{/*x*/\"seq\":3}"},
      {"nesne disi utf8", "{\"seq\":3}\xC3\xA7"},
      {"sonda nul", std::string("{\"seq\":3}\0\0x[", 13)},
      {"nul sonra derin", std::string("{}\0", 3) + seviye(JSON_EN_DERIN + 1)},
      {"sayida nul", std::string("{\"seq\":3\0}", 10)},
      {"metinde nul", not_metni(kalem(std::string("\"y\":\"a\0\"", 8)))},
      // file members
      {"seq eksi", R"({"seq":-5})"},
      {"seq kesirli", R"({"seq":2.5})"},
      {"seq us", R"({"seq":1e2})"},
      {"seq eksi sifir", R"({"seq":-0})"},
      {"seq en buyuk", R"({"seq":9223372036854775807})"},
      {"seq isaretsiz", R"({"seq":9223372036854775808})"},
      {"seq en kucuk", R"({"seq":-9223372036854775808})"},
      {"seq en kucukten az", R"({"seq":-9223372036854775809})"},
      {"seq 2^64", R"({"seq":18446744073709551616})"},
      {"seq tasar", R"({"seq":1e400})"},
      {"seq metin", R"({"seq":"7"})"},
      {"iki seq", R"({"seq":7,"seq":"x"})"},
      {"iki ogeler", R"({"ogeler":[)" + kalem(R"("p":[0,0,1])") + R"(],"ogeler":[{"i":"bbbbbbbb","t":"k","p":[1,1,1]}]})"},
      {"ogeler sonra nesne", R"({"ogeler":[)" + kalem(R"("p":[0,0,1])") + R"(],"ogeler":{}})"},
      {"kirli once", R"({"kirli":["aaaaaaaa","zzzzzzzz",5,["aaaaaaaa"]],"ogeler":[)" + kalem(R"("p":[0,0,1])") + "]}"},
      {"kirli sonra", R"({"ogeler":[)" + kalem(R"("p":[0,0,1])") + R"(],"kirli":["aaaaaaaa"]})"},
      {"iki kirli", R"({"kirli":["aaaaaaaa"],"ogeler":[)" + kalem(R"("p":[0,0,1])") + R"(],"kirli":[]})"},
      {"kacisli anahtarlar", R"({"\u006fgeler":[{"\u0069":"aaaaaaaa","t":"\u006b","p":[0,0,1]}],"se\u0071":4})"},
      {"uzun anahtar", R"({"ogelerogelerogeler":[)" + kalem(R"("p":[0,0,1])") + "]}"},
      {"ogeler elemanlari", not_metni(R"(1,"x",null,true,false,[],{},[[{"i":"cccccccc"}]],)" + kalem(R"("p":[0,0,1])"))},
      {"bosluklu", " {\n \"ogeler\" : [ { \"i\" : \"aaaaaaaa\" , \"t\" : \"k\" , \"p\" : [ 0 , 0 , 1 ] } ] , \"seq\" : 2 } "},
      // depth: 64 levels pass, 65 do not, wherever they are
      {"derin 64 ogede", not_metni(kalem(R"("p":[0,0,1],"x":)" + seviye(61)))},  // 3 levels around
      {"derin 64", R"({"x":)" + seviye(63) + "}"},
      {"derin 65", R"({"x":)" + seviye(64) + "}"},
      {"derin 65 ogede", not_metni(kalem(R"("p":[0,0,1],"x":)" + seviye(62)))},
      {"derin 65 nesneler", R"({"x":)" + [] {
                              std::string s;
                              for (int i = 0; i < 64; ++i) s += R"({"a":)";
                              return s + "1" + std::string(64, '}');
                            }() + "}"},
      // strings
      {"kontrol karakteri", not_metni(kalem(R"("p":[0,0,1],"y":")" "a\x01" R"(")"))},
      {"utf8 gecerli", not_metni(kalem(R"("p":[0,0,1],"y":"ç€𝄞")"))},
      {"utf8 asiri uzun", not_metni(kalem(R"("p":[0,0,1],"y":")" "\xC0\xAF" R"(")"))},
      {"utf8 asiri uzun uc", not_metni(kalem(R"("p":[0,0,1],"y":")" "\xE0\x9F\xBF" R"(")"))},
      {"utf8 asiri uzun dort", not_metni(kalem(R"("p":[0,0,1],"y":")" "\xF0\x8F\xBF\xBF" R"(")"))},
      {"utf8 yalniz devam", not_metni(kalem(R"("p":[0,0,1],"y":")" "\x80" R"(")"))},
      {"utf8 f5", not_metni(kalem(R"("p":[0,0,1],"y":")" "\xF5\x80\x80\x80" R"(")"))},
      {"utf8 vekil", not_metni(kalem(R"("p":[0,0,1],"y":")" "\xED\xA0\x80" R"(")"))},
      {"utf8 sinir disi", not_metni(kalem(R"("p":[0,0,1],"y":")" "\xF4\x90\x80\x80" R"(")"))},
      {"utf8 yarim", not_metni(kalem(R"("p":[0,0,1],"y":")" "\xE2\x82" R"(")"))},
      {"utf8 bos yer anahtarda", "{\"x\xFF\":1}"},
      {"kacislar", not_metni(kalem(R"("p":[0,0,1],"y":"\"\\\/\b\f\n\r\t\u00e7\u20AC\ud834\udd1e\u0000")"))},
      {"kacis bilinmeyen", not_metni(kalem(R"("p":[0,0,1],"y":"\x")"))},
      {"kacis kisa", not_metni(kalem(R"("p":[0,0,1],"y":"\u00g0")"))},
      {"yalniz yuksek vekil", not_metni(kalem(R"("p":[0,0,1],"y":"\ud834x")"))},
      {"yuksek vekil sonra baska", not_metni(kalem(R"("p":[0,0,1],"y":"\ud834\u0041")"))},
      {"yalniz dusuk vekil", not_metni(kalem(R"("p":[0,0,1],"y":"\udd1e")"))},
      {"yazi 6000", not_metni(kalem(R"("p":[0,0,1],"y":")" + std::string(3000, 'a') + [] {
                                       std::string s;
                                       for (int i = 0; i < 3000; ++i) s += "\xC3\xA7";
                                       return s;
                                     }() + "\""))},
      {"yazi 21000 dort baytlik", not_metni(kalem(R"("p":[0,0,1],"y":")" + [] {
                                               std::string s;
                                               for (int i = 0; i < 5250; ++i) s += "\xF0\x9D\x84\x9E";
                                               return s;
                                             }() + "\""))},
      // numbers
      {"sayilar", not_metni(kalem(R"("p":[0,-0,1.5,-2.25,1e2,1E-2,0.1,123456789.123456789,-0.0])"))},
      {"sayi ondalik", not_metni(kalem(R"("p":[0.30000000000000004,1.7976931348623157e308,3.4028235e38,3.4028236e38,1,1])"))},
      {"float tasar", not_metni(kalem(R"("p":[3.5e38,0,1])"))},
      {"double tasar", not_metni(kalem(R"("p":[1e400,0,1])") + "," + R"({"i":"bbbbbbbb","t":"k","p":[0,0,1]})")},
      {"double tasar eksi", not_metni(R"({"i":"bbbbbbbb","t":"k","p":[0,0,1],"w":-2E+999})")},
      {"double tasar sinirda", not_metni(kalem(R"("p":[0,0,1],"w":1.7976931348623159e308)"))},
      {"alttan tasar", not_metni(kalem(R"("p":[1e-400,-1e-400,4.9e-324],"w":2.5e-320)"))},
      {"uzun tamsayi", not_metni(kalem(R"("p":[0,0,1],"x":)" + std::string(400, '9')))},
      {"uzun tamsayi p", not_metni(kalem(R"("p":[)" + std::string(308, '9') + ",0,1]"))},
      {"uzun kesir", not_metni(kalem(R"("p":[0.)" + std::string(800, '3') + R"(1,0,1])"))},
      {"tasan sonra sayi karakterleri", not_metni(kalem(R"("p":[0,0,1],"x":1e400e5-3+.)"))},
      {"tasan sonra eksi", not_metni(kalem(R"("p":[0,0,1],"x":[-1e400-1e400])"))},
      {"tasmayan sonra cop", not_metni(kalem(R"("p":[0,0,1],"x":1e5e400)"))},
      {"tasan metinde", not_metni(kalem(R"("p":[0,0,1],"y":"1e400 \"1e999\" \\")"))},
      {"tasmadan once hata", not_metni(kalem(R"("p":[0,0,1],"x":[1-1,1e400])"))},
      {"sayi bicimi sifirla", not_metni(kalem(R"("p":[01,0,1])"))},
      {"sayi bicimi nokta", not_metni(kalem(R"("p":[1.,0,1])"))},
      {"sayi bicimi us", not_metni(kalem(R"("p":[1e,0,1])"))},
      {"sayi bicimi arti", not_metni(kalem(R"("p":[+1,0,1])"))},
      {"sayi bicimi eksi", not_metni(kalem(R"("p":[-,0,1])"))},
      {"sayi bicimi noktayla", not_metni(kalem(R"("p":[.5,0,1])"))},
      {"sabitler", not_metni(kalem(R"("p":[true,false,null],"s":true)"))},
      {"sabit yanlis", not_metni(kalem(R"("p":[tru,0,1])"))},
      {"sabit buyuk harf", not_metni(kalem(R"("p":[0,0,1],"s":True)"))},
      // item members
      {"ayni kimlik sonraki", not_metni(kalem(R"("p":[0,0,1],"v":9)") + "," + kalem(R"("p":[0,0,1],"v":2,"w":3)"))},
      {"ayni kimlik gecersiz sonraki", not_metni(kalem(R"("p":[0,0,1],"v":9)") + "," + kalem(R"("p":[0,0])"))},
      {"sirasiz kimlikler", not_metni(R"({"i":"cccccccc","t":"k","p":[0,0,1]},{"i":"bbbbbbbb","t":"k","p":[0,0,1]},{"i":"cccccccc","t":"k","p":[5,5,1]})")},
      {"ayni uye iki kez", not_metni(kalem(R"("p":[0,0],"p":[0,0,1],"w":0,"w":3,"r":5,"r":"x","i":"KOTU")") + "," +
                                      R"({"i":"KOTU","i":"bbbbbbbb","t":"k","p":[1,1,1],"y":"a","y":7})")},
      {"uye turleri", not_metni(R"({"i":5,"t":"k","p":[0,0,1]},{"i":"bbbbbbbb","t":["k"],"p":[0,0,1]},)"
                                R"({"i":"cccccccc","t":"k","p":{"0":1},"s":1},{"i":"dddddddd","t":"k","p":"0,0,1"},)"
                                R"({"i":"eeeeeeee","t":"k","p":[0,0,1],"w":"3","a":"1","r":1.5,"v":"2","n":[1],"s":"1","y":5})")},
      {"kimlikler", not_metni(R"({"i":"aaaaaaa","t":"k","p":[0,0,1]},{"i":")" + std::string(40, 'b') + R"(","t":"k","p":[0,0,1]},)"
                              R"({"i":")" + std::string(41, 'c') + R"(","t":"k","p":[0,0,1]},{"i":"dddddddD","t":"k","p":[0,0,1]},)"
                              R"({"i":"eeeeeee\u0065","t":"k","p":[0,0,1]},{"i":"ffffffff-","t":"k","p":[0,0,1]})")},
      {"turler", not_metni(R"({"i":"aaaaaaaa","t":"K","p":[0,0,1]},{"i":"bbbbbbbb","t":"kk","p":[0,0,1]},)"
                           R"({"i":"cccccccc","t":"c","p":[0,0,1]},{"i":"dddddddd","t":"y","p":[0,0,1],"a":4},)"
                           R"({"i":"eeeeeeee","t":"d","p":[0,0,1,2,2,1],"a":4},{"i":"ffffffff","p":[0,0,1]},)"
                           R"({"i":"gggggggg","t":"e","p":[0,0,1,2,2,1],"a":-3.141592653589793},)"
                           R"({"i":"hhhhhhhh","t":"f","p":[0,0,1],"a":2},{"i":"iiiiiiii","t":"o","p":[0,0,1,1,1,1],"a":0.00005})")},
      {"nokta sayilari", not_metni(kalem(R"("p":[])") + R"(,{"i":"bbbbbbbb","t":"k","s":1},{"i":"cccccccc","t":"k","p":[0,0,1,2]},)"
                                   R"({"i":"dddddddd","t":"k","p":[0,0,1],"s":1.0},{"i":"eeeeeeee","t":"k","s":1,"p":[1e39,0,1]})")},
      {"genislikler", not_metni(kalem(R"("p":[0,0,1],"w":500)") + R"(,{"i":"bbbbbbbb","t":"k","p":[0,0,1],"w":500.5},)"
                                R"({"i":"cccccccc","t":"k","p":[0,0,1],"w":0},{"i":"dddddddd","t":"k","p":[0,0,1],"w":-1},)"
                                R"({"i":"eeeeeeee","t":"k","p":[0,0,1],"w":18446744073709551615})")},
      {"renk surum kura", not_metni(kalem(R"("p":[0,0,1],"r":-1,"v":4294967297,"n":2147483648)") +
                                    R"(,{"i":"bbbbbbbb","t":"k","p":[0,0,1],"r":18446744073709551615,"v":3.0,"n":-1})"
                                    R"(,{"i":"cccccccc","t":"k","p":[0,0,1],"r":4294967295,"v":1e2,"n":-9223372036854775808})")},
      {"resimler", not_metni(R"({"i":"aaaaaaaa","t":"r","p":[0,0,1,2,2,1],"g":"/9j/"},{"i":"bbbbbbbb","t":"r","p":[0,0,1,2,2,1]},)"
                             R"({"i":"cccccccc","t":"r","p":[0,0,1,2,2,1],"g":""},{"i":"dddddddd","t":"r","s":1},)"
                             R"({"i":"eeeeeeee","t":"k","p":[0,0,1],"g":"/9j/"},{"i":"ffffffff","t":"r","s":1,"g":")" +
                             std::string(280001, 'A') + R"("},{"i":"gggggggg","t":"r","p":[0,0,1,2,2,1],"g":")" +
                             std::string(280000, 'A') + R"("})")},
      {"60000 nokta", not_metni(kalem(R"("p":[)" + [] {
                                        std::string s = "0";
                                        for (int i = 1; i < 60000; ++i) s += ",1";
                                        return s;
                                      }() + "]"))},
      {"60003 nokta", not_metni(kalem(R"("p":[)" + [] {
                                        std::string s = "0";
                                        for (int i = 1; i < 60003; ++i) s += ",1";
                                        return s;
                                      }() + "]"))},
  };
  for (const auto& [ad, metin] : metinler) karsilastir(metin, ad);
}

// [BOLUM] damaged copies of valid texts

// Random damage of a few bytes at a time, with bytes that matter to the grammar, applied to valid
// notes: every damaged copy must be read as the tree reading reads it.
TEST(NotOkuyucu, BozulmusMetinlerAgactakiOkumaIleAyni) {
  const std::vector<std::string> kaynaklar = {
      dosya_icerigi(VELMOR_BELGE_ORNEKLERI "/not_1.json"),
      not_metni(kalem(R"("p":[1.5,-2,1e2,0,0,1],"y":"\u00e7\ud834\udd1e","a":1,"s":1,"w":3)") +
                R"(,{"i":"bbbbbbbb","t":"r","p":[0,0,1,2,2,1],"g":"/9j/","v":3,"n":-4,"r":-1})"),
  };
  const std::string ilginc = "{}[]\",:\\0123456789eE.-+ utfnlrsa\x01\xC3\xA7\xED\xA0\xFF\xEF\xBB\xBF";
  std::mt19937 ureteci(20261213);
  auto sec = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(ureteci); };
  for (int deneme = 0; deneme < 4000; ++deneme) {
    std::string m = kaynaklar[sec(kaynaklar.size())];
    const int degisiklik = 1 + static_cast<int>(sec(3));
    for (int k = 0; k < degisiklik && !m.empty(); ++k) {
      const size_t i = sec(m.size());
      switch (sec(4)) {
        case 0: m.erase(i, 1 + sec(3)); break;
        case 1: m.insert(i, 1, ilginc[sec(ilginc.size())]); break;
        case 2: m[i] = ilginc[sec(ilginc.size())]; break;
        default: m.insert(i, m.substr(sec(m.size()), 1 + sec(12))); break;
      }
    }
    const std::optional<Belge> beklenen = agactan_oku(m);
    ASSERT_EQ(belge_farki(beklenen, parca_parca_oku(m, 1 + sec(9))), "") << m;
  }
}

// [BOLUM] what the document keeps

// Point lists are exactly as large as their points: nothing of the reader's growth stays with
// the items of a large note.
TEST(NotOkuyucu, NoktaListeleriTamBoyutta) {
  std::string ogeler;
  for (int i = 0; i < 50; ++i) {
    std::string p = "0";
    for (int j = 1; j < 3 * (i + 1); ++j) p += "," + std::to_string(j);
    ogeler += (i ? "," : "") + std::string(R"({"i":"aaaaaa)") + char('a' + i / 26) + char('a' + i % 26) +
              R"(","t":"k","p":[)" + p + "]}";
  }
  const std::optional<Belge> b = belge_metni_oku(not_metni(ogeler));
  ASSERT_TRUE(b);
  ASSERT_EQ(b->ogeler.size(), 50u);
  for (const auto& [kimlik, oge] : b->ogeler) EXPECT_EQ(oge.noktalar->capacity(), oge.noktalar->size()) << kimlik;
}
