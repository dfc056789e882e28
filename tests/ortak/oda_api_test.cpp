/*
 * Tests how room replies are read and how room calls are sent. oda_yaniti_coz turns a status with
 * a JSON body, or a transport error, into either the body or a failure that carries a text and a
 * closed flag. oda_api_cagir posts a body to the fake server with the room's and the session's
 * values put in. The first test walks a table of statuses and "hata" words; the second reads back
 * what the fake server received.
 */
#include <gtest/gtest.h>

#include "depo/depo.h"
#include "destek/ortam_degiskeni.h"
#include "hesap/sunucu.h"
#include "ortak/oda_api.h"
#include "ortak_test_ortak.h"
#include "sahte_sunucu/sahte_sunucu.h"

using nlohmann::json;

namespace {

// Only 200..299 succeed, so 199 and 300 fail. "hata" is matched exactly and only as a string:
// "Kapali", a number or an array body falls back to "Sunucu hatası (status)".
TEST(OdaYanitiCoz, DurumVeKelimeTablosu) {
  struct Durum {
    uint16_t durum;
    json govde;
    bool basari;
    // Expected true only for 410 with "hata" "kapali", and that case carries an empty text.
    bool kapali;
    const char* metin;
  };
  const json html = json::object();  // an HTML body reaches us as {}
  const Durum durumlar[] = {
      {200, {{"hata", "kapali"}}, true, false, ""},  // a 2xx is never examined for "hata"
      {299, {{"seq", 3}}, true, false, ""},
      {199, {{"hata", "dolu"}}, false, false, "Oda dolu (boyut sınırı)"},
      {300, html, false, false, "Sunucu hatası (300)"},
      {404, {{"hata", "yetki"}}, false, false, "Oda anahtarı geçersiz"},
      {403, {{"hata", "hesap"}}, false, false, "Yalnız davet edilen Google hesapları girebilir"},
      {429, {{"hata", "sinir"}}, false, false, "Çok fazla yeni oda, sonra deneyin"},
      {410, {{"hata", "kapali"}}, false, true, ""},
      {500, html, false, false, "Sunucu hatası (500)"},
      {500, {{"hata", 5}}, false, false, "Sunucu hatası (500)"},
      {500, {{"hata", "xyz"}}, false, false, "Sunucu hatası (500)"},
      {410, {{"hata", "Kapali"}}, false, false, "Sunucu hatası (410)"},
      {500, json::array({"kapali"}), false, false, "Sunucu hatası (500)"},
  };
  for (const Durum& d : durumlar) {
    auto s = oda_yaniti_coz(ApiYaniti{d.durum, d.govde});
    ASSERT_EQ(s.tamam(), d.basari) << d.durum << " " << d.govde;
    if (d.basari) {
      EXPECT_EQ(*s, d.govde);
      continue;
    }
    EXPECT_EQ(s.hata().kapali, d.kapali) << d.durum << " " << d.govde;
    EXPECT_EQ(s.hata().metin, d.metin);
  }
  // A transport failure, which has no status, becomes the offline text.
  auto yok = oda_yaniti_coz(Hata("Couldn't connect to server"));
  ASSERT_FALSE(yok);
  EXPECT_EQ(yok.hata().metin, "İnternet bağlantısı yok");
}

// The room's own "oda" and "yetki" replace the caller's; "hesap" follows the setting call by call.
TEST(OdaApiCagir, CerceveOdaninVeOturumunDegerleriyle) {
  SahteSunucu sunucu;
  OrtamDegiskeni adres(TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str());
  TestOrtak t;
  sunucu.oda_ac(t.o->oda_anahtari.oda, t.o->oda_anahtari.yetki);
  const std::string jeton = sunucu.hesap_ac("deneme@ornek.com");
  ayar_yaz(*t.gecici.depo, "hesap_jeton", jeton);
  const json govde = {{"islem", "gonder"}, {"oda", "baska"}, {"yetki", "yanlis"}, {"hesap", "eski"}};
  ASSERT_TRUE(oda_api_cagir(*t.o, govde, std::chrono::seconds(5)));
  // With the token cleared, the second request carries no "hesap" key at all, not the body's stale
  // one.
  ayar_yaz(*t.gecici.depo, "hesap_jeton", nullptr);
  ASSERT_TRUE(oda_api_cagir(*t.o, govde, std::chrono::seconds(5)));
  const std::vector<json> giden = sunucu.govdeler("gonder");
  ASSERT_EQ(giden.size(), 2u);
  EXPECT_EQ(giden[0]["oda"], t.o->oda_anahtari.oda);
  EXPECT_EQ(giden[0]["yetki"], t.o->oda_anahtari.yetki);
  EXPECT_EQ(giden[0]["hesap"], jeton);
  EXPECT_FALSE(giden[1].contains("hesap"));

  // Once the room is closed, the call fails with the closed flag set.
  sunucu.oda_kapat(t.o->oda_anahtari.oda);
  auto kapali = oda_api_cagir(*t.o, govde, std::chrono::seconds(5));
  ASSERT_FALSE(kapali);
  EXPECT_TRUE(kapali.hata().kapali);
}

}  // namespace
