#include "model/oge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

using nlohmann::json;

namespace {

Oge kalem(std::vector<float> p) {
  return oge_olustur("00000000a", OgeTuru::Kalem, 0xFF1E1E1E, 2.0f, nokta_listesi_olustur(std::move(p)), "");
}

std::optional<Oge> oku(const char* metin) { return oge_json_oku(json::parse(metin)); }

std::string sayi_metni(double f, double olcek) { return sayi_yuvarla(f, olcek).dump(); }

}  // namespace

TEST(OgeYazici, AnahtarlarSiraliVeBicimTam) {
  Oge o = oge_olustur("abc123xyz", OgeTuru::Dikdortgen, 0xFF1E1E1E, 2.345f,
                      nokta_listesi_olustur({1.005f, -0.004f, 1, 40.0f, 12.3456f, 1}), "");  // 1.005f is just below 1.005
  o.surum = 7;
  o.kura = -3;
  o.aci = 0.123456f;
  EXPECT_EQ(oge_json_yaz(o).dump(),
            R"({"a":0.1235,"i":"abc123xyz","n":-3,"p":[1,0,1,40,12.35,1],"r":-14803426,)"
            R"("t":"d","v":7,"w":2.35})");
}

TEST(OgeYazici, SecimliAnahtarlar) {
  Oge yazi = oge_olustur("abcdefgh", OgeTuru::Yazi, 0xFFFFFFFF, 16, nokta_listesi_olustur({0, 0, 1}), "Merhaba");
  EXPECT_EQ(oge_json_yaz(yazi).dump(),
            R"({"i":"abcdefgh","n":0,"p":[0,0,1],"r":-1,"t":"y","v":1,"w":16,"y":"Merhaba"})");

  Oge k = kalem({1, 2, 1});
  k.aci = 1.5f;  // not written for kinds that do not turn
  k.silindi = true;
  EXPECT_EQ(oge_json_yaz(k).dump(),
            R"({"i":"00000000a","n":0,"p":[1,2,1],"r":-14803426,"s":1,"t":"k","v":1,"w":2})");

  Oge r = oge_olustur("abcdefgh", OgeTuru::Resim, 0xFF000000, 1, nokta_listesi_olustur({0, 0, 1, 5, 5, 1}), "");
  r.gorsel = gorsel_veri_olustur("QUJD");
  EXPECT_EQ(oge_json_yaz(r)["g"], "QUJD");
  EXPECT_FALSE(oge_json_yaz(r).contains("a"));  // angle 0 is not written
}

TEST(OgeYazici, Yuvarlama) {
  struct Durum {
    double f, olcek;
    const char* beklenen;
  } durumlar[] = {
      {40.0, 100, "40"},          {-0.001, 100, "0"},          {-0.0, 100, "0"},
      {12.3456, 100, "12.35"},    {0.125, 100, "0.13"},        {-0.125, 100, "-0.13"},
      {1e15, 100, "1e+15"},       {1e16, 100, "1e+16"},        {999999999999999.0, 1, "999999999999999"},
      {NAN, 100, "null"},         {INFINITY, 100, "null"},     {0.00005, 10000, "0.0001"},
      {double(2.345f), 100, "2.35"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(sayi_metni(d.f, d.olcek), d.beklenen) << d.f;
}

TEST(OgeOkuyucu, KabulVeRetTablosu) {
  const std::string p60000 = [] {
    json p = json::array();
    for (int i = 0; i < 60000; ++i) p.push_back(1);
    return p.dump();
  }();
  const std::string p60003 = p60000.substr(0, p60000.size() - 1) + ",1,1,1]";
  const std::string p60001 = p60000.substr(0, p60000.size() - 1) + ",1]";
  struct Durum {
    std::string json;
    bool kabul;
  } durumlar[] = {
      {R"({"i":"abcdefgh","t":"k","p":[0,0,1]})", true},
      {R"({"i":"abcdefg","t":"k","p":[0,0,1]})", false},                       // 7 characters
      {R"({"i":")" + std::string(40, 'a') + R"(","t":"k","p":[0,0,1]})", true},
      {R"({"i":")" + std::string(41, 'a') + R"(","t":"k","p":[0,0,1]})", false},
      {R"({"i":"abcdefgH","t":"k","p":[0,0,1]})", false},                      // upper case
      {R"({"i":"abcd-efgh","t":"k","p":[0,0,1]})", false},
      {R"({"i":"abcdefgğ","t":"k","p":[0,0,1]})", false},
      {R"({"i":12345678,"t":"k","p":[0,0,1]})", false},
      {R"({"i":"abcdefgh","t":"K","p":[0,0,1]})", false},
      {R"({"i":"abcdefgh","t":"kk","p":[0,0,1]})", false},
      {R"({"i":"abcdefgh","p":[0,0,1]})", false},                              // no kind
      {R"({"i":"abcdefgh","t":"k","p":)" + p60000 + "}", true},
      {R"({"i":"abcdefgh","t":"k","p":)" + p60003 + "}", false},
      {R"({"i":"abcdefgh","t":"k","p":)" + p60001 + "}", false},
      {R"({"i":"abcdefgh","t":"k","p":[]})", false},
      {R"({"i":"abcdefgh","t":"k"})", false},
      {R"({"i":"abcdefgh","t":"k","s":1})", true},                             // tombstone
      {R"({"i":"abcdefgh","t":"k","s":true})", false},
      {R"({"i":"abcdefgh","t":"k","s":1.0})", false},
      {R"({"i":"abcdefgh","t":"c","p":[0,0,1]})", false},
      {R"({"i":"abcdefgh","t":"y","p":[0,0,1]})", true},
      {R"({"i":"abcdefgh","t":"k","p":[0,1e39,1]})", false},                   // infinite as float
      {R"({"i":"abcdefgh","t":"k","p":[0,"x",1]})", true},                     // non-number -> 0
      {R"({"i":"abcdefgh","t":"k","p":[0,0,1],"w":500})", true},
      {R"({"i":"abcdefgh","t":"k","p":[0,0,1],"w":500.5})", false},
      {R"({"i":"abcdefgh","t":"k","p":[0,0,1],"w":0})", false},
      {R"({"i":"abcdefgh","t":"k","p":[0,0,1],"w":-1})", false},
      {R"({"i":"abcdefgh","t":"r","p":[0,0,1,1,1,1]})", false},               // picture without data
      {R"({"i":"abcdefgh","t":"r","p":[0,0,1,1,1,1],"g":""})", false},
      {R"({"i":"abcdefgh","t":"r","p":[0,0,1,1,1,1],"g":"QUJD"})", true},
      {R"({"i":"abcdefgh","t":"r","s":1,"g":")" + std::string(280001, 'A') + R"("})", false},
      {R"({"i":"abcdefgh","t":"r","p":[0,0,1,1,1,1],"g":")" + std::string(280000, 'A') + R"("})", true},
      {R"([1,2,3])", false},
      // A version outside 32 bits is refused, never cut: 2^32 - 1 would read as -1, 2^32 + 5 as 5.
      {R"({"i":"abcdefgh","t":"k","p":[0,0,1],"v":2147483648})", false},
      {R"({"i":"abcdefgh","t":"k","p":[0,0,1],"v":-2147483649})", false},
      {R"({"i":"abcdefgh","t":"k","p":[0,0,1],"v":4294967295})", false},
      {R"({"i":"abcdefgh","t":"k","p":[0,0,1],"v":4294967301})", false},
      {R"({"i":"abcdefgh","t":"k","s":1,"v":9223372036854775807})", false},
  };
  for (const auto& d : durumlar) {
    EXPECT_EQ(oge_json_oku(json::parse(d.json)).has_value(), d.kabul) << d.json.substr(0, 120);
  }
}

TEST(OgeOkuyucu, VarsayilanlarVeDonusumler) {
  EXPECT_EQ(oku(R"({"i":"abcdefgh","t":"k","p":[0,0,1]})")->kalinlik, 2.0f);
  EXPECT_EQ(oku(R"({"i":"abcdefgh","t":"k","p":[0,0,1],"w":"3"})")->kalinlik, 2.0f);
  EXPECT_EQ(oku(R"({"i":"abcdefgh","t":"k","p":[0,0,1],"r":-1})")->renk, 0xFFFFFFFFu);
  EXPECT_EQ(oku(R"({"i":"abcdefgh","t":"k","p":[0,0,1],"r":2.5})")->renk, 0xFF1E1E1Eu);
  EXPECT_EQ(oku(R"({"i":"abcdefgh","t":"k","p":[0,0,1],"r":-14803426})")->renk, 0xFF1E1E1Eu);
  EXPECT_EQ(oku(R"({"i":"abcdefgh","t":"k","p":[0,0,1],"r":18446744073709551615})")->renk, 0xFF1E1E1Eu);
  EXPECT_EQ(oku(R"({"i":"abcdefgh","t":"k","p":[0,0,1],"r":4294967296})")->renk, 0u);  // low 32 bits
  EXPECT_EQ(oku(R"({"i":"abcdefgh","t":"k","p":[0,0,1],"v":3.0})")->surum, 1);
  EXPECT_EQ(oku(R"({"i":"abcdefgh","t":"k","p":[0,0,1],"v":2147483647,"n":-7})")->surum, INT32_MAX);
  EXPECT_EQ(oku(R"({"i":"abcdefgh","t":"k","p":[0,0,1],"v":-2147483648})")->surum, INT32_MIN);
  EXPECT_EQ(oku(R"({"i":"abcdefgh","t":"k","p":[0,0,1],"n":-7})")->kura, -7);
  EXPECT_FALSE(oku(R"({"i":"abcdefgh","t":"k","p":[0,0,1],"s":2})")->silindi);
  EXPECT_TRUE(oku(R"({"i":"abcdefgh","t":"k","s":1})")->noktalar->empty());
  EXPECT_EQ(oku(R"({"i":"abcdefgh","t":"k","p":[0,0,1],"g":"QUJD"})")->gorsel->size(), 0u);
  EXPECT_EQ(oku(R"({"i":"abcdefgh","t":"c","p":[0,0,1,1,1,1],"y":"a"})")->yazi, "a");  // read for every kind
  EXPECT_EQ(oku(R"({"i":"abcdefgh","t":"y","p":[0,0,1],"y":5})")->yazi, "");
}

TEST(OgeOkuyucu, AciNormallestirme) {
  constexpr float pi = std::numbers::pi_v<float>;
  struct Durum {
    const char* tur;
    const char* aci;
    float beklenen;
  } durumlar[] = {
      {"d", "4", 4.0f - 2 * pi}, {"d", "-3.14159265358979", pi}, {"e", "0.00005", 0.0f},
      {"k", "1.5", 0.0f},        {"r", "7", 7.0f - 2 * pi},       {"y", "1e39", 0.0f},
      {"d", "\"1\"", 0.0f},      {"d", "3.14159265358979", pi},
  };
  for (const auto& d : durumlar) {
    std::string g = d.tur[0] == 'r' ? R"(,"g":"QUJD")" : "";
    auto o = oku((std::string(R"({"i":"abcdefgh","t":")") + d.tur + R"(","p":[0,0,1,1,1,1],"a":)" + d.aci + g + "}").c_str());
    ASSERT_TRUE(o) << d.aci;
    EXPECT_FLOAT_EQ(o->aci, d.beklenen) << d.tur << " " << d.aci;
  }
}

TEST(OgeOkuyucu, YaziKarakterleSinirlanir) {
  std::string uzun;
  for (int i = 0; i < 6000; ++i) uzun += "ş";  // two bytes each
  auto o = oge_json_oku(json{{"i", "abcdefgh"}, {"t", "y"}, {"p", {0, 0, 1}}, {"y", uzun}});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->yazi.size(), 10000u);
  EXPECT_EQ(o->yazi, uzun.substr(0, 10000));
}

// Widths around the rounding edges: every positive width up to 500 is written so that the reader
// accepts it, and a second round trip changes nothing.
TEST(OgeYazici, KalinlikYuvarlamaKenarlarindaKaybolmaz) {
  const std::pair<float, float> durumlar[] = {
      {0.001f, 0.01f},    {0.0049f, 0.01f}, {0.005f, 0.01f},     {0.0051f, 0.01f},
      {0.014999f, 0.01f}, {0.0151f, 0.02f}, {499.995f, 499.99f}, {500.0f, 500.0f},
  };
  for (const auto& [kalinlik, beklenen] : durumlar) {
    Oge o = kalem({0, 0, 1});
    o.kalinlik = kalinlik;
    const json yazilan = oge_json_yaz(o);
    auto geri = oge_json_oku(yazilan);
    ASSERT_TRUE(geri) << kalinlik << " " << yazilan["w"].dump();
    EXPECT_FLOAT_EQ(geri->kalinlik, beklenen) << kalinlik;
    EXPECT_EQ(oge_json_yaz(*geri), yazilan) << kalinlik;
  }
  // Read from a file or a peer: "w": 0.005 is accepted, so it must survive being written back.
  auto okunan = oku(R"({"i":"abcdefgh","t":"k","p":[0,0,1],"w":0.005})");
  ASSERT_TRUE(okunan);
  EXPECT_TRUE(oge_json_oku(oge_json_yaz(*okunan)));
}

TEST(OgeYazici, SifiraYuvarlananAciYazilmaz) {
  Oge d = oge_olustur("abcdefgh", OgeTuru::Dikdortgen, 0xFF000000, 1,
                      nokta_listesi_olustur({0, 0, 1, 5, 5, 1}), "");
  for (const float aci : {0.00004f, -0.00004f, NAN}) {
    d.aci = aci;
    EXPECT_FALSE(oge_json_yaz(d).contains("a")) << aci;
  }
  d.aci = 0.00006f;
  EXPECT_EQ(oge_json_yaz(d).value("a", json()), 0.0001);
}

TEST(OgeOkuyucu, YazilanGeriOkunur) {
  Oge r = oge_olustur("abcdefgh12", OgeTuru::Resim, 0x80FF0000, 3.333f,
                      nokta_listesi_olustur({1.234f, 5.678f, 1, 10, 20, 0.5f}), "");
  r.gorsel = gorsel_veri_olustur("QUJD");
  r.aci = -2.5f;
  r.surum = 12;
  r.kura = -99;
  auto geri = oge_json_oku(oge_json_yaz(r));
  ASSERT_TRUE(geri);
  EXPECT_EQ(oge_json_yaz(*geri), oge_json_yaz(r));
  EXPECT_EQ(geri->renk, r.renk);
  EXPECT_FLOAT_EQ(geri->kalinlik, 3.33f);
  EXPECT_FLOAT_EQ((*geri->noktalar)[0], 1.23f);
  EXPECT_EQ(*geri->gorsel, "QUJD");
  EXPECT_FALSE(geri->sinirlar.has_value());
}

TEST(OgeKopyalari, PaylasimVeSinirlar) {
  Oge o = kalem({0, 0, 1, 5, 5, 1});
  o.sinirlar = Sinirlar{{0, 0, 5, 5}, {0, 0, 5, 5}};
  Oge k = oge_kopyala(o);
  EXPECT_EQ(k.noktalar.get(), o.noktalar.get());  // shared, not copied
  EXPECT_TRUE(k.sinirlar.has_value());
  Oge n = oge_noktalari_degistir(o, nokta_listesi_olustur({1, 1, 1}));
  EXPECT_FALSE(n.sinirlar.has_value());
  EXPECT_EQ(n.noktalar->size(), 3u);
  EXPECT_EQ(o.noktalar->size(), 6u);
  Oge y = oge_yazisi_degistir(o, "x");
  EXPECT_FALSE(y.sinirlar.has_value());
  EXPECT_EQ(y.noktalar.get(), o.noktalar.get());
}

// Angles at the ends of (-pi, pi] are written so that reading and writing again gives the same
// text; before, an angle near pi changed sign at every save.
TEST(OgeYazici, PiKenarindakiAciYazilinicaDegismez) {
  for (float aci : {3.14159f, 3.1416f, -3.14159f, 3.14154f, -3.14155f}) {
    Oge d = oge_olustur("abcdefgh", OgeTuru::Dikdortgen, 0xFF000000, 1,
                        nokta_listesi_olustur({0, 0, 1, 5, 5, 1}), "");
    d.aci = aci;
    const json ilk = oge_json_yaz(d);
    auto geri = oge_json_oku(ilk);
    ASSERT_TRUE(geri) << aci;
    EXPECT_EQ(oge_json_yaz(*geri), ilk) << aci;
    EXPECT_NEAR(std::remainder(geri->aci - aci, 6.283185307179586), 0, 2e-4) << aci;
  }
}
