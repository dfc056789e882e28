// The account operations around shared rooms, driven through the account API call: the request
// frame reaches the fake's invitation and member handlers, and their refusals come back as the
// user texts of the reply check.
#include "hesap/hesap_api.h"
#include "hesap/hesap_test_ortak.h"

using nlohmann::json;

namespace {

// Fixture with two clients of one fake server. Ali's account goes through the fixture's `depo` via
// oturum_ac. Bora gets a second temporary store that holds his own token, so each side's calls
// carry its own token. The room registered in the constructor has Ali as its owner and a
// 64-character authority of 'a'.
class DavetApiTesti : public HesapTesti {
 protected:
  std::string a_jeton = oturum_ac("ali@ornek.com");
  // Ali's account id on the fake server, found from his token; the dereference needs the token to
  // be known there.
  std::string a = *jeton_sahibi(sunucu.depo(), a_jeton);
  GeciciDepo b_depo{sahte_veri_koruma()};
  // hesap_ac opens Bora's account on the fake server and returns its token, which the constructor
  // writes into Bora's store.
  std::string b_jeton = sunucu.hesap_ac("bora@ornek.com", "Bora");
  std::string yetki = std::string(64, 'a');

  // Members are initialized before this body runs, so b_jeton and a are already set when used
  // here.
  DavetApiTesti() {
    ayar_yaz(*b_depo.depo, "hesap_jeton", b_jeton);
    oda_kaydet(sunucu.depo(), "oda0000000000000001", yetki, a);
  }
  Sonuc<json> a_cagir(const char* islem, json govde) { return cagir(depo, islem, std::move(govde)); }
  Sonuc<json> b_cagir(const char* islem, json govde) { return cagir(*b_depo.depo, islem, std::move(govde)); }
  // Two layers of failure. A transport error from hesap_api_cagir passes through as it is. A reply
  // that did arrive goes through api_sonucu_denetle, which turns refusal statuses into the user
  // texts checked below.
  static Sonuc<json> cagir(Depo& d, const char* islem, json govde) {
    auto y = hesap_api_cagir(d, islem, std::move(govde));
    if (!y) return Hata(y.hata());
    return api_sonucu_denetle(std::move(*y));
  }
  // Adds the room id and this fixture's authority to a body; other fields in `ek` stay, but any
  // "oda" or "yetki" already there is overwritten.
  json oda(json ek = json::object()) {
    ek["oda"] = "oda0000000000000001";
    ek["yetki"] = yetki;
    return ek;
  }
};

}  // namespace

TEST_F(DavetApiTesti, DavetinYolculugu) {
  // Before Bora publishes a key, kisi_bul finds him but returns an empty key.
  EXPECT_EQ((*a_cagir("kisi_bul", {{"eposta", "bora@ornek.com"}}))["acik"], "");
  // An invitation without an envelope stays pending until the invitee has a key to seal it with.
  auto d = a_cagir("davet", oda({{"eposta", "bora@ornek.com"}}));
  ASSERT_TRUE(d) << d.hata();
  EXPECT_EQ((*d)["bekliyor"], true);

  // Bora publishes a key: the invitation becomes ready for Ali to seal.
  ASSERT_TRUE(b_cagir("acik_yaz", {{"acik", "BORA-ANAHTARI"}}));
  EXPECT_EQ((*a_cagir("kisi_bul", {{"eposta", "bora@ornek.com"}}))["acik"], "BORA-ANAHTARI");
  json liste = *a_cagir("davetler", json::object());
  ASSERT_EQ(liste["bekleyen"].size(), 1u);
  EXPECT_EQ(liste["bekleyen"][0]["acik"], "BORA-ANAHTARI");
  EXPECT_EQ(liste["bekleyen"][0]["oda"], "oda0000000000000001");
  // Bora sees nothing incoming until Ali has sealed the envelope.
  EXPECT_EQ((*b_cagir("davetler", json::object()))["gelen"], json::array());

  json id = liste["bekleyen"][0]["id"];
  // The envelope is an opaque string here; Bora gets back exactly these bytes.
  ASSERT_TRUE(a_cagir("davet_tamamla", {{"id", id}, {"zarf", "{\"d\":\"x\",\"e\":\"y\"}"}}));
  json gelen = (*b_cagir("davetler", json::object()))["gelen"];
  ASSERT_EQ(gelen.size(), 1u);
  EXPECT_EQ(gelen[0]["eposta"], "ali@ornek.com");
  EXPECT_EQ(gelen[0]["zarf"], "{\"d\":\"x\",\"e\":\"y\"}");
  // Once sealed, the invitation leaves Ali's pending list.
  EXPECT_EQ((*a_cagir("davetler", json::object()))["bekleyen"], json::array());

  ASSERT_TRUE(b_cagir("davet_sil", {{"id", id}}));
  EXPECT_EQ((*b_cagir("davetler", json::object()))["gelen"], json::array());
  // A second delete of the same id reaches the server's 404, which has no specific text.
  EXPECT_EQ(b_cagir("davet_sil", {{"id", id}}).hata(), "Sunucu hatası (404)");
  // The deleted invitation still leaves Bora among Ali's past contacts.
  EXPECT_EQ((*a_cagir("gecmis", json::object()))["kisiler"], json({"bora@ornek.com"}));
}

TEST_F(DavetApiTesti, UyelerVeKisit) {
  // With an envelope in the call, the invitation completes at once and Bora becomes a member of a
  // room that is now restricted.
  ASSERT_TRUE(a_cagir("davet", oda({{"eposta", "bora@ornek.com"}, {"zarf", "z"}})));
  json u = *b_cagir("uyeler", oda());
  EXPECT_EQ(u, (json{{"kisitli", true}, {"sahip_mi", false}, {"uyeler", {"bora@ornek.com"}}}));
  EXPECT_EQ(b_cagir("uye_cikar", oda({{"eposta", "bora@ornek.com"}})).hata(),
            "Bu notu yalnız sahibi davet edebilir");
  ASSERT_TRUE(a_cagir("uye_cikar", oda({{"eposta", "bora@ornek.com"}})));
  u = *a_cagir("uyeler", oda());
  EXPECT_EQ(u, (json{{"kisitli", true}, {"sahip_mi", true}, {"uyeler", json::array()}}));
  ASSERT_TRUE(a_cagir("kisit_kaldir", oda()));
  EXPECT_EQ(*a_cagir("uyeler", oda()),
            (json{{"kisitli", false}, {"sahip_mi", true}, {"uyeler", json::array()}}));
  // Only known room ids come back; the unknown id and the number 5 are dropped without an error.
  json s = *a_cagir("seqler", {{"odalar", {"oda0000000000000001", "yok", 5}}});
  EXPECT_EQ(s, (json{{"seq", {{"oda0000000000000001", 0}}}}));
}

TEST_F(DavetApiTesti, RetlerKullaniciMetnineDoner) {
  json yanlis = oda({{"eposta", "x@y"}});
  // Any authority other than the registered one is refused with the room-key text.
  yanlis["yetki"] = std::string(64, 'b');
  EXPECT_EQ(a_cagir("davet", yanlis).hata(), "Oda anahtarı geçersiz");
  // Bora has the right authority but is not the owner.
  EXPECT_EQ(b_cagir("davet", oda({{"eposta", "x@y"}})).hata(), "Bu notu yalnız sahibi davet edebilir");
  json kayitsiz = oda({{"eposta", "x@y"}});
  kayitsiz["oda"] = "kayitsizoda00000001";
  // Called without api_sonucu_denetle so that the raw status of the unregistered room stays
  // visible.
  auto y = hesap_api_cagir(depo, "davet", kayitsiz);
  ASSERT_TRUE(y);
  EXPECT_EQ(y->durum, 404);  // the inviter registers the room and asks again
  {
    // The fake server's store is shared with its serving thread, so its limit is changed under its
    // lock.
    std::lock_guard k(sunucu.depo().kilit);
    // A limit of one: the first invitation passes and the second gets the 429 text.
    sunucu.depo().davet_siniri = 1;
  }
  ASSERT_TRUE(a_cagir("davet", oda({{"eposta", "x@y"}})));
  EXPECT_EQ(a_cagir("davet", oda({{"eposta", "z@y"}})).hata(), "Bugün çok fazla davet gönderildi");
  // A field the operation does not take is refused, not ignored.
  EXPECT_EQ(a_cagir("gecmis", {{"fazla", 1}}).hata(), "Sunucu hatası (400)");
}
