// Note entries of the keyring content: the written form and the paper reader.
#include "hesap/anahtarlik_notu.h"

#include <gtest/gtest.h>

#include "hesap/kasa.h"

using nlohmann::json;

// The written form has sorted keys, null "k" and "o" for a note with no room, and no key for the
// reminder, so "hatirlatma" 99 never appears; "olusturma" goes out as "y".
TEST(AnahtarlikNotu, OdasizNotBosAlanlarlaYazilir) {
  NotKaydi k;
  k.kimlik = "n1";
  k.baslik = "Plan";
  k.zemin = Zemin::KARELI;
  k.olusturma = -5;  // a clock before 1970 stays negative
  k.ust_veri_zamani = 0;
  k.hatirlatma = 99;  // reminders stay on their computer
  EXPECT_EQ(anahtarlik_notu_json_yaz(k).dump(),
            R"({"b":"Plan","g":1,"i":"n1","k":null,"o":null,"p":"","sh":false,)"
            R"("y":-5,"z":"KARELI"})");
}

TEST(AnahtarlikNotu, OdaliNotVeUstVeriZamani) {
  NotKaydi k;
  k.kimlik = "n2";
  k.oda = "oda1";
  k.oda_anahtari = std::string(43, 'A');
  k.paylasim_modu = "b";
  k.oda_sahibi = true;
  // Each pair is an input metadata time and the "g" expected from it: values below 1 are written
  // as 1, e.g. -7 gives 1, and 2 stays 2.
  const std::pair<int64_t, int64_t> tablo[] = {
      {-7, 1}, {1, 1}, {2, 2}, {1700000000000, 1700000000000}};
  for (auto [zaman, beklenen] : tablo) {
    k.ust_veri_zamani = zaman;
    json j = anahtarlik_notu_json_yaz(k);
    EXPECT_EQ(j["g"], beklenen) << zaman;
    EXPECT_EQ(j["o"], "oda1");
    EXPECT_EQ(j["k"], std::string(43, 'A'));
    EXPECT_EQ(j["p"], "b");
    EXPECT_EQ(j["sh"], true);
    EXPECT_EQ(j.size(), 9u);
  }
}

TEST(AnahtarlikNotu, ZeminAdiYalnizTamAdlaCozulur) {
  // Only an exact upper-case name inside an object's "z" is decoded; lower case, a number, a
  // missing key or a non-object input all give the fallback passed in.
  const std::pair<json, Zemin> tablo[] = {
      {json{{"z", "NOKTALI"}}, Zemin::NOKTALI}, {json{{"z", "DUZ"}}, Zemin::DUZ},
      {json{{"z", "cizgili"}}, Zemin::KARELI},  {json{{"z", 1}}, Zemin::KARELI},
      {json::object(), Zemin::KARELI},          {json("DUZ"), Zemin::KARELI},
  };
  for (const auto& [girdi, beklenen] : tablo)
    EXPECT_EQ(zemin_adi_coz(girdi, Zemin::KARELI), beklenen) << girdi.dump();
}

TEST(AnahtarlikNotu, OdalarCanliGirdilerdenSirayla) {
  // Only an "s" of exactly true drops a note: "s":1 and "s":null keep theirs, so "r1" is listed
  // twice. Empty or null rooms and non-object entries give nothing.
  json icerik = json::parse(R"({"n":[
    {"i":"a","o":"r1","s":false}, {"i":"b","o":"r2","s":true}, {"i":"c","o":""},
    {"i":"d","o":null}, 7, {"i":"e","o":"r1","s":1}, {"i":"f","o":"r3","s":null}]})");
  EXPECT_EQ(anahtarlik_odalari_listele(icerik), json::parse(R"(["r1","r1","r3"])"));
  // A missing "n", or one that is not an array, gives an empty list.
  EXPECT_EQ(anahtarlik_odalari_listele(json::parse(R"({"n":{}})")), json::array());
  EXPECT_EQ(anahtarlik_odalari_listele(json::object()), json::array());
}
