// The account API calls against the fake server: the token frame, 401, the error texts, and the
// token-less calls with their own texts.
#include "hesap/hesap_api.h"

#include "hesap/hesap_test_ortak.h"

using nlohmann::json;

// Without a stored token the call fails locally with the sign-in text, and no request is sent.
TEST_F(HesapTesti, JetonYoksaHicbirIstekGitmez) {
  auto y = hesap_api_cagir(depo, "anahtarlik_al", json::object());
  ASSERT_FALSE(y);
  EXPECT_EQ(y.hata(), "Google hesabıyla oturum açın");
  EXPECT_TRUE(sunucu.kayitlar().empty());
}

// The call's own "islem" and "jeton" replace the caller's. nlohmann::json keeps object keys
// sorted, so the body that is sent reads acik, islem, jeton.
TEST_F(HesapTesti, IslemVeJetonCagiraninAlanlarininYerineGecer) {
  std::string jeton = oturum_ac();
  auto y = hesap_api_cagir(depo, "acik_yaz",
                           json{{"islem", "sil"}, {"jeton", "baska"}, {"acik", "AAAA"}});
  ASSERT_TRUE(y) << y.hata();
  EXPECT_EQ(y->durum, 200);
  auto k = sunucu.kayitlar();
  ASSERT_EQ(k.size(), 1u);
  EXPECT_EQ(k[0].yol, "/api/hesap");
  EXPECT_EQ(k[0].govde, R"({"acik":"AAAA","islem":"acik_yaz","jeton":")" + jeton + R"("})");
  EXPECT_EQ(hesap_bul(sunucu.depo(), *jeton_sahibi(sunucu.depo(), jeton))->acik, "AAAA");
}

// An unknown token gets a 401. The keychain state turns to OturumYok and the refresh hook's count
// rises, but the stored token is kept.
TEST_F(HesapTesti, Yanit401OturumuKapatirJetonKalir) {
  ayar_yaz(depo, "hesap_jeton", std::string(64, 'a'));  // unknown to the server
  anahtarlik_durumu_yaz(AnahtarlikHali::Acik);
  int yenileme_once = kancalar->yenileme;
  auto y = hesap_api_cagir(depo, "anahtarlik_al", json::object());
  ASSERT_FALSE(y);
  EXPECT_EQ(y.hata(), "Oturum kapanmış; yeniden Google ile oturum açın");
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::OturumYok);
  EXPECT_EQ(ayar_metni_oku(depo, "hesap_jeton"), std::string(64, 'a'));
  EXPECT_GT(kancalar->yenileme, yenileme_once);
}

// With the server unreachable, the transport's description is replaced by a fixed text, and the
// keychain state stays Bilinmiyor.
TEST_F(HesapTesti, BaglantiYoksaAktarimAciklamasiGosterilmez) {
  oturum_ac();
  OrtamDegiskeni kapali(TEST_SUNUCU_DEGISKENI, kapali_adres().c_str());
  auto y = hesap_api_cagir(depo, "anahtarlik_al", json::object());
  ASSERT_FALSE(y);
  EXPECT_EQ(y.hata(), "İnternet bağlantısı yok");
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Bilinmiyor);
}

TEST_F(HesapTesti, SessizSunucuHesapSuresindeBiter) {
  oturum_ac();
  istek_sureleri_yaz({std::chrono::seconds(2), std::chrono::milliseconds(500),
                      std::chrono::seconds(120), std::chrono::seconds(120)});
  // The server accepts the request and never replies, so only a time limit can end the call.
  sunucu.ariza_ekle("anahtarlik_al", Ariza::sessizlik());
  auto once = std::chrono::steady_clock::now();
  auto y = hesap_api_cagir(depo, "anahtarlik_al", json::object());
  // The account call's limit ended it, not one of the others (far apart for a busy machine).
  EXPECT_LT(std::chrono::steady_clock::now() - once, std::chrono::seconds(120));
  ASSERT_FALSE(y);
  EXPECT_EQ(y.hata(), "İnternet bağlantısı yok");
}

// api_sonucu_denetle maps a few status and error-word pairs to texts, and the word must match
// exactly. Any other word, a non-string word, a non-object body, or a status outside 2xx gives
// "Sunucu hatası (N)".
TEST(ApiSonucu, HataKelimeleriVeSunucuHatasi) {
  struct Durum {
    uint16_t durum;
    json govde;
    const char* metin;
  } durumlar[] = {
      {403, json{{"hata", "sahip"}}, "Bu notu yalnız sahibi davet edebilir"},
      {429, json{{"hata", "sinir"}}, "Bugün çok fazla davet gönderildi"},
      {404, json{{"hata", "yetki"}}, "Oda anahtarı geçersiz"},
      {404, json{{"hata", "başka"}}, "Sunucu hatası (404)"},
      {404, json{{"hata", 5}}, "Sunucu hatası (404)"},
      {500, json::object(), "Sunucu hatası (500)"},
      {502, json::array({"yetki"}), "Sunucu hatası (502)"},
      {302, json{{"hata", "Yetki"}}, "Sunucu hatası (302)"},
  };
  for (const Durum& d : durumlar) {
    auto s = api_sonucu_denetle({d.durum, d.govde});
    ASSERT_FALSE(s) << d.durum;
    EXPECT_EQ(s.hata(), d.metin);
  }
  // Any 2xx status passes, and its body is returned whole even when it holds a "hata" field.
  auto s = api_sonucu_denetle({299, json{{"hata", "yetki"}, {"x", 1}}});
  ASSERT_TRUE(s);
  EXPECT_EQ(*s, (json{{"hata", "yetki"}, {"x", 1}}));
}

// Status 0 means no reply, and the transport text is shown in parentheses. 401, 429 and 503 get
// fixed texts that ignore the detail. Any other status gives "Sunucu hatası (N)".
TEST(GirisHatasi, DurumaGoreMetin) {
  EXPECT_EQ(giris_hatasi_cevir(0, "Couldn't connect to server"),
            "Sunucuya ulaşılamadı (Couldn't connect to server)");
  EXPECT_EQ(giris_hatasi_cevir(401, "x"), "Google hesabı doğrulanamadı");
  EXPECT_EQ(giris_hatasi_cevir(429, "yavaş"), "Çok fazla deneme, biraz sonra yeniden deneyin");
  EXPECT_EQ(giris_hatasi_cevir(503, ""), "Google ile giriş şu an kapalı");
  EXPECT_EQ(giris_hatasi_cevir(418, "çaydanlık"), "Sunucu hatası (418)");
  EXPECT_EQ(giris_hatasi_cevir(500, ""), "Sunucu hatası (500)");
}

TEST_F(HesapTesti, JetonsuzCagriGovdeyiOlduguGibiGonderir) {
  std::string jeton = oturum_ac();
  // The token-less call sends the body exactly as given, adds no token, and returns the reply's
  // JSON.
  auto y = hesap_api_jetonsuz_cagir(json{{"islem", "durum"}, {"jeton", jeton}});
  ASSERT_TRUE(y);
  EXPECT_EQ((*y)["kimlik"], *jeton_sahibi(sunucu.depo(), jeton));
  EXPECT_EQ(sunucu.kayitlar().at(0).govde, R"({"islem":"durum","jeton":")" + jeton + R"("})");

  // 401 is the caller's to handle here: no state change.
  auto r = hesap_api_jetonsuz_cagir(json{{"islem", "durum"}, {"jeton", "yok"}});
  ASSERT_FALSE(r);
  // On a refusal, the error carries the status and the server's error word, here "jeton" for a
  // 401. The keychain state is not touched.
  EXPECT_EQ(r.hata().durum, 401);
  EXPECT_EQ(r.hata().metin, "jeton");
  EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Bilinmiyor);

  sunucu.ariza_ekle("giris", Ariza::yanit(429, json{{"hata", 7}}));
  auto h = hesap_api_jetonsuz_cagir(json{{"id_token", "x"}, {"islem", "giris"}, {"istemci", "windows"}});
  ASSERT_FALSE(h);
  EXPECT_EQ(h.hata().durum, 429);
  // A non-string error word comes back as empty text, and giris_hatasi_cevir still maps the
  // status.
  EXPECT_EQ(h.hata().metin, "");
  EXPECT_EQ(giris_hatasi_cevir(h.hata().durum, h.hata().metin),
            "Çok fazla deneme, biraz sonra yeniden deneyin");
}

TEST_F(HesapTesti, JetonsuzCagriYanitYoksaSifirDurumVeAciklama) {
  // With no reply, the status is 0 and the text describes the transport failure, which
  // giris_hatasi_cevir turns into the unreachable-server line.
  OrtamDegiskeni kapali(TEST_SUNUCU_DEGISKENI, kapali_adres().c_str());
  auto y = hesap_api_jetonsuz_cagir(json{{"islem", "cikis"}, {"jeton", "j"}});
  ASSERT_FALSE(y);
  EXPECT_EQ(y.hata().durum, 0);
  EXPECT_FALSE(y.hata().metin.empty());
  EXPECT_TRUE(giris_hatasi_cevir(0, y.hata().metin).starts_with("Sunucuya ulaşılamadı ("));
}
