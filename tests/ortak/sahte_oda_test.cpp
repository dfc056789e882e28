// The fake server's rooms, driven with raw requests: the room API over HTTP (libcurl) and the
// live channel over a WebSocket of the test's own (Boost.Beast). Client tests lean on these
// answers, so they are pinned here: replies and refusals, the merge of versions and the room's
// sequence numbers, long polls and pages, presence, fault rules, and a join and a broadcast
// between two channels.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "sahte_sunucu/sahte_sunucu.h"

using nlohmann::json;
using namespace std::chrono_literals;

namespace {

// [BOLUM] HTTP

struct Yanit {
  long durum = 0;  // 0: no answer
  json govde;
};

size_t biriktir(char* veri, size_t boyut, size_t adet, void* hedef) {
  static_cast<std::string*>(hedef)->append(veri, boyut * adet);
  return boyut * adet;
}

Yanit gonder(const std::string& adres, const json& govde,
             const char* tur = "Content-Type: application/json; charset=utf-8") {
  CURL* c = curl_easy_init();
  std::string metin = govde.dump(), gelen;
  curl_slist* basliklar = curl_slist_append(nullptr, tur);
  curl_easy_setopt(c, CURLOPT_URL, (adres + "/api").c_str());
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, metin.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, basliklar);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, 30L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, biriktir);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &gelen);
  Yanit y;
  if (curl_easy_perform(c) == CURLE_OK) {
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &y.durum);
    y.govde = json::parse(gelen, nullptr, false);
  }
  curl_slist_free_all(basliklar);
  curl_easy_cleanup(c);
  return y;
}

json oge(const std::string& i, int v, int n, const std::string& d) {
  return json{{"d", d}, {"i", i}, {"n", n}, {"v", v}};
}

class SahteOdaTesti : public ::testing::Test {
 protected:
  SahteSunucu sunucu;
  std::string oda_adi = "oda00000000000000001";
  std::string yetki = std::string(64, 'a');

  json istek(const char* islem, json ek = json::object()) {
    ek["islem"] = islem;
    ek["oda"] = oda_adi;
    ek["yetki"] = yetki;
    return ek;
  }
  Yanit cagir(const char* islem, json ek = json::object()) {
    return gonder(sunucu.adres(), istek(islem, std::move(ek)));
  }
  Yanit al(int64_t sonra, json ek = json::object()) {
    ek["sonra"] = sonra;
    ek["istemci"] = "windows";
    return cagir("al", std::move(ek));
  }
  static std::vector<std::string> kimlikler(const json& ogeler) {
    std::vector<std::string> k;
    for (const json& e : ogeler) k.push_back(e["i"]);
    return k;
  }
};

}  // namespace

// Versions merge as the clients merge them, every stored change takes the next sequence number,
// and a pull hands out only what changed after "sonra", in sequence order.
TEST_F(SahteOdaTesti, GonderilenlerSirayla_AlinirSurumuYuksekOlanKazanir) {
  ASSERT_EQ(cagir("gonder", {{"ogeler", {oge("b", 1, 5, "B1"), oge("c", 1, 0, "C1")}}}).durum, 200);
  ASSERT_EQ(cagir("gonder", {{"ogeler", {oge("a", 1, 0, "A1")}}}).durum, 200);
  Yanit y = al(0);
  ASSERT_EQ(y.durum, 200);
  EXPECT_EQ(kimlikler(y.govde["ogeler"]), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(y.govde["ogeler"][0], oge("b", 1, 5, "B1"));
  EXPECT_EQ(y.govde["seq"], 3);
  EXPECT_EQ(y.govde["devam"], false);

  // An older version and an equal version with a higher tie-break lose; an equal version with a
  // lower tie-break and a newer version win.
  ASSERT_EQ(cagir("gonder", {{"ogeler", {oge("a", 0, -9, "eski"), oge("b", 1, 6, "kaybeden"),
                                         oge("c", 2, 0, "C2")}}}).durum, 200);
  ASSERT_EQ(cagir("gonder", {{"ogeler", {oge("b", 1, -1, "B1b")}}}).durum, 200);
  y = al(3);
  EXPECT_EQ(y.govde["ogeler"], json({oge("c", 2, 0, "C2"), oge("b", 1, -1, "B1b")}));
  EXPECT_EQ(y.govde["seq"], 5);
  EXPECT_EQ(sunucu.oda(oda_adi)->ogeler.at("a").d, "A1");

  y = al(5);  // nothing newer, not held: the same "seq" comes back
  EXPECT_EQ(y.govde["ogeler"], json::array());
  EXPECT_EQ(y.govde["seq"], 5);
}

TEST_F(SahteOdaTesti, RetKelimeleri) {
  std::string jeton = sunucu.hesap_ac("ali@ornek.com");
  std::string uye = sunucu.hesap_ac("bora@ornek.com");
  std::string yabanci = sunucu.hesap_ac("can@ornek.com");
  sunucu.oda_ac(oda_adi, yetki, jeton);
  sunucu.oda_uye_ekle(oda_adi, "bora@ornek.com");
  sunucu.oda_kisitla(oda_adi, true);

  json yanlis = istek("al", {{"sonra", 0}});
  yanlis["yetki"] = std::string(64, 'b');
  EXPECT_EQ(gonder(sunucu.adres(), yanlis).govde, json({{"hata", "yetki"}}));
  EXPECT_EQ(al(0, {{"hesap", yabanci}}).govde, json({{"hata", "hesap"}}));
  EXPECT_EQ(al(0).govde, json({{"hata", "hesap"}}));  // signed out
  EXPECT_EQ(al(0, {{"hesap", uye}}).durum, 200);
  EXPECT_EQ(al(0, {{"hesap", jeton}}).durum, 200);

  // Shapes the clients never send.
  EXPECT_EQ(cagir("gonder", {{"ogeler", {oge("a", 1, 0, "x"), {{"i", "b"}}}}}).durum, 400);
  EXPECT_EQ(cagir("gonder", {{"ogeler", {oge("a", 1, 0, "x")}}, {"fazla", 1}}).durum, 400);
  EXPECT_EQ(cagir("kapat", {{"hesap", jeton}}).durum, 400);  // closing carries no account
  EXPECT_EQ(gonder(sunucu.adres(), istek("al", {{"sonra", 0}}), "Content-Type: text/plain").durum, 415);

  // Closed: every use is refused, closing again is fine.
  ASSERT_EQ(cagir("kapat").durum, 200);
  EXPECT_EQ(al(0, {{"hesap", jeton}}).govde, json({{"hata", "kapali"}}));
  EXPECT_EQ(cagir("gonder", {{"hesap", jeton}}).durum, 410);
  EXPECT_EQ(cagir("kapat").durum, 200);
  oda_adi = "bilinmeyen0000000001";
  EXPECT_EQ(cagir("kapat").durum, 404);
}

TEST_F(SahteOdaTesti, DoluVeSinirHicbirSeyYazmaz) {
  OdaAyari ayar = sunucu.oda_ayari();
  ayar.boyut_siniri = 10;
  ayar.yeni_oda_siniri = 1;
  sunucu.oda_ayari_yaz(ayar);
  ASSERT_EQ(cagir("gonder", {{"ogeler", {oge("a", 1, 0, "123456")}}}).durum, 200);
  // 6 + 5 bytes would pass the limit: the whole batch is refused.
  Yanit y = cagir("gonder", {{"ogeler", {oge("b", 1, 0, "12"), oge("c", 1, 0, "123")}}});
  EXPECT_EQ(y.durum, 413);
  EXPECT_EQ(y.govde, json({{"hata", "dolu"}}));
  EXPECT_EQ(sunucu.oda(oda_adi)->seq, 1);
  // Replacing an item counts its new size only.
  EXPECT_EQ(cagir("gonder", {{"ogeler", {oge("a", 2, 0, "1234567890")}}}).durum, 200);

  oda_adi = "ikinci00000000000001";
  y = cagir("gonder");
  EXPECT_EQ(y.durum, 429);
  EXPECT_EQ(y.govde, json({{"hata", "sinir"}}));
  EXPECT_FALSE(sunucu.oda(oda_adi));
}

// "bekle" holds a pull until something arrives, or until the hold ends with the same "seq".
TEST_F(SahteOdaTesti, UzunYoklamaHaberGelinceDoner) {
  OdaAyari ayar = sunucu.oda_ayari();
  ayar.bekleme = 400ms;
  sunucu.oda_ayari_yaz(ayar);
  ASSERT_EQ(cagir("gonder", {{"ogeler", {oge("a", 1, 0, "A")}}}).durum, 200);

  auto basla = std::chrono::steady_clock::now();
  Yanit bos = al(1, {{"bekle", true}, {"kisi", "kisi00000001"}});
  EXPECT_GE(std::chrono::steady_clock::now() - basla, 400ms);
  EXPECT_EQ(bos.govde["seq"], 1);
  EXPECT_EQ(bos.govde["ogeler"], json::array());

  ayar.bekleme = 20s;
  sunucu.oda_ayari_yaz(ayar);
  auto yoklama = std::async(std::launch::async, [&] { return al(1, {{"bekle", true}}); });
  EXPECT_EQ(yoklama.wait_for(300ms), std::future_status::timeout);
  ASSERT_EQ(cagir("gonder", {{"ogeler", {oge("b", 1, 0, "B")}}}).durum, 200);
  ASSERT_EQ(yoklama.wait_for(5s), std::future_status::ready);
  Yanit y = yoklama.get();
  EXPECT_EQ(kimlikler(y.govde["ogeler"]), std::vector<std::string>{"b"});
  EXPECT_EQ(y.govde["seq"], 2);
}

TEST_F(SahteOdaTesti, SayfalarDevamIleGelir) {
  OdaAyari ayar = sunucu.oda_ayari();
  ayar.sayfa_ogesi = 2;
  sunucu.oda_ayari_yaz(ayar);
  json ogeler = json::array();
  for (const char* i : {"a", "b", "c", "d", "e"}) ogeler.push_back(oge(i, 1, 0, i));
  ASSERT_EQ(cagir("gonder", {{"ogeler", ogeler}}).durum, 200);
  std::vector<std::string> gelen;
  int64_t seq = 0;
  for (bool devam : {true, true, false}) {
    Yanit y = al(seq);
    seq = y.govde["seq"];
    for (const auto& k : kimlikler(y.govde["ogeler"])) gelen.push_back(k);
    EXPECT_EQ(y.govde["devam"], devam) << seq;
  }
  EXPECT_EQ(gelen, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(seq, 5);
}

// A polling participant is present with its last presence until its time runs out; cursors come
// with their age.
TEST_F(SahteOdaTesti, VarlikVeImlecler) {
  OdaAyari ayar = sunucu.oda_ayari();
  ayar.varlik_omru = 300ms;
  sunucu.oda_ayari_yaz(ayar);
  ASSERT_EQ(al(0, {{"kisi", "kisi00000001"}, {"varlik", "V1"}}).durum, 200);
  ASSERT_EQ(cagir("gonder", {{"imlec", {{"k", "kisi00000001"}, {"d", "I1"}}}}).durum, 200);
  Yanit y = al(0, {{"kisi", "kisi00000002"}, {"varlik", "V2"}});
  EXPECT_EQ(y.govde["varlik"], json({{{"k", "kisi00000001"}, {"d", "V1"}},
                                     {{"k", "kisi00000002"}, {"d", "V2"}}}));
  EXPECT_EQ(y.govde["imlecler"], json({{{"k", "kisi00000001"}, {"d", "I1"}, {"yas", 0}}}));
  std::this_thread::sleep_for(200ms);
  ASSERT_EQ(al(0, {{"kisi", "kisi00000002"}}).durum, 200);  // a poll without presence keeps it
  std::this_thread::sleep_for(200ms);
  y = al(0);
  EXPECT_EQ(y.govde["varlik"], json({{{"k", "kisi00000002"}, {"d", "V2"}}}));
  EXPECT_EQ(y.govde["imlecler"], json::array());
}

TEST_F(SahteOdaTesti, ArizaKuraliBirIstegeUygulanir) {
  sunucu.ariza_ekle("gonder", Ariza::yanit(413, json{{"hata", "dolu"}}));
  Yanit y = cagir("gonder", {{"ogeler", {oge("a", 1, 0, "A")}}});
  EXPECT_EQ(y.durum, 413);
  EXPECT_FALSE(sunucu.oda(oda_adi));  // refused before handling
  EXPECT_EQ(cagir("gonder", {{"ogeler", {oge("a", 1, 0, "A")}}}).durum, 200);
  EXPECT_EQ(sunucu.istek_sayisi("gonder"), 2u);
  EXPECT_EQ(sunucu.govdeler("gonder")[1]["ogeler"][0]["i"], "a");
}
