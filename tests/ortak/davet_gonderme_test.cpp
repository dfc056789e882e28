// The invitation by e-mail: the address check, and the invitation itself against the fake server
// (with and without the invitee's published key, a room the server does not know yet, refusals,
// and what is never sent).
#include "ortak/davet_gonderme.h"

#include <optional>
#include <string>
#include <vector>

#include "model/taban64.h"
#include "paylasim_test_ortak.h"
#include "sifre/muhur.h"
#include "sifre/p256.h"
#include "sifre/zarf.h"

using nlohmann::json;

namespace {

// What the invitee's computer does with an envelope: the payload, or why it does not open.
Sonuc<json> zarf_ac(const std::string& zarf, const Anahtar& ozel) {
  const json j = json::parse(zarf, nullptr, false);
  if (!j.is_object() || !j.contains("e") || !j.contains("d")) return Hata("zarf");
  auto e = taban64_coz(j["e"].get<std::string>());
  if (!e) return Hata("base64");
  auto k = zarf_anahtari_turet(ozel, *e);
  if (!k) return Hata(k.hata());
  auto acik = veri_coz(*k, j["d"].get<std::string>());
  if (!acik) return Hata(acik.hata());
  return json::parse(std::string(acik->begin(), acik->end()));
}

class DavetGonderme : public PaylasimTesti {
 protected:
  // An account whose key is published; its private key opens the envelopes sealed for it.
  Anahtar anahtarli_hesap(const std::string& eposta) {
    const Anahtar ozel = ozel_anahtar_uret();
    const std::string hesap = *jeton_sahibi(sunucu.depo(), sunucu.hesap_ac(eposta));
    std::lock_guard kilit(sunucu.depo().kilit);
    sunucu.depo().hesaplar.at(hesap).acik = taban64_yaz(acik_anahtar_der_yaz(ozel));
    return ozel;
  }
};

}  // namespace

TEST(EpostaDenetle, KabulVeRet) {
  const char* kabul[] = {
      "a@b.c", "a@b..c", "a@b.c..d", ".a.@b.c", "ç@b.c", "ALİ@ÖRNEK.com.tr", "a\u200b@b.c",
  };
  for (const char* m : kabul) EXPECT_TRUE(eposta_denetle(m)) << m;
  const char* ret[] = {
      "",         "ab.c",       "@a.b",        "a@bc",         "a@.bc",       "a@bc.",
      "a@b.c.",   "a@@b.c",     "a@b.c@d",     "a b@c.d",      "a\t@b.c",     "a@b\u00a0.c",
      "a@b.c\u3000", " a@b.c",  "a@b.c ",      "a@b.c\n",      "a\u0085@b.c", "a@b.c\u2028",
      "a\u1680@b.c", "a\u202f@b.c",
  };
  for (const char* m : ret) EXPECT_FALSE(eposta_denetle(m)) << m;
}

TEST_F(DavetGonderme, AnahtariOlanaZarfGider) {
  const Anahtar bora = anahtarli_hesap("bora@ornek.com");
  DavetSonucu r = davet_gonder(depo, kayit, "bora@ornek.com");
  ASSERT_TRUE(r.sonuc) << r.sonuc.hata();
  EXPECT_EQ(r.eposta, "bora@ornek.com");
  EXPECT_FALSE(r.sonuc->bekliyor);
  ASSERT_TRUE(r.sonuc->uyeler);
  EXPECT_EQ(*r.sonuc->uyeler, (UyeBilgisi{{"bora@ornek.com"}, true, true}));

  const auto davetler = sunucu.govdeler("davet");
  ASSERT_EQ(davetler.size(), 1u);
  const json& istek = davetler[0];
  EXPECT_EQ(istek["eposta"], "bora@ornek.com");
  EXPECT_EQ(istek["oda"], oda.oda);
  EXPECT_EQ(istek["yetki"], oda.yetki);
  auto icerik = zarf_ac(istek["zarf"].get<std::string>(), bora);
  ASSERT_TRUE(icerik) << icerik.hata();
  EXPECT_EQ(*icerik, (json{{"b", "Gezi planı"}, {"k", *kayit.oda_anahtari}, {"o", oda.oda}, {"z", "KARELI"}}));
  // The first invitation shuts out those who had only the link.
  EXPECT_TRUE(sunucu.oda(oda.oda)->kisitli);
}

TEST_F(DavetGonderme, AnahtarsizKisiBekler) {
  DavetSonucu r = davet_gonder(depo, kayit, "deniz@ornek.com");
  ASSERT_TRUE(r.sonuc) << r.sonuc.hata();
  EXPECT_TRUE(r.sonuc->bekliyor);
  ASSERT_TRUE(r.sonuc->uyeler);
  EXPECT_EQ(r.sonuc->uyeler->uyeler, std::vector<std::string>{"deniz@ornek.com"});
  ASSERT_EQ(sunucu.govdeler("davet").size(), 1u);
  EXPECT_FALSE(sunucu.govdeler("davet")[0].contains("zarf"));
}

// The address is sent trimmed and lower-cased; the result names it as it was handed over.
TEST_F(DavetGonderme, AdresKucukHarfVeKirpilmisGider) {
  const std::string girilen = " Çağla@Örnek.COM\t";
  DavetSonucu r = davet_gonder(depo, kayit, girilen);
  ASSERT_TRUE(r.sonuc) << r.sonuc.hata();
  EXPECT_EQ(r.eposta, girilen);
  EXPECT_EQ(sunucu.govdeler("kisi_bul").at(0)["eposta"], "çağla@örnek.com");
  EXPECT_EQ(sunucu.govdeler("davet").at(0)["eposta"], "çağla@örnek.com");
}

// An address the room's members hold already, in any spelling, is not invited again; a member
// list that cannot be read does not stop the invitation.
TEST_F(DavetGonderme, DavetliAdresTekrarDavetEdilmez) {
  ASSERT_TRUE(davet_gonder(depo, kayit, "deniz@ornek.com").sonuc);
  sunucu.kayitlari_sil();
  DavetSonucu r = davet_gonder(depo, kayit, " Deniz@Ornek.COM ");
  ASSERT_FALSE(r.sonuc);
  EXPECT_EQ(r.sonuc.hata(), "deniz@ornek.com bu nota zaten davet edildi");
  EXPECT_TRUE(r.zaten_davetli);
  EXPECT_EQ(r.eposta, " Deniz@Ornek.COM ");
  EXPECT_EQ(sunucu.istek_sayisi("uyeler"), 1u);
  EXPECT_EQ(sunucu.istek_sayisi("kisi_bul"), 0u);
  EXPECT_EQ(sunucu.istek_sayisi("davet"), 0u);

  // Asked to send it again, it goes without the members' check.
  sunucu.kayitlari_sil();
  r = davet_gonder(depo, kayit, " Deniz@Ornek.COM ", true);
  ASSERT_TRUE(r.sonuc) << r.sonuc.hata();
  EXPECT_FALSE(r.zaten_davetli);
  ASSERT_EQ(sunucu.govdeler("davet").size(), 1u);
  EXPECT_EQ(sunucu.govdeler("davet")[0]["eposta"], "deniz@ornek.com");
  EXPECT_EQ(sunucu.istek_sayisi("uyeler"), 1u);  // only the reload after the invitation

  sunucu.kayitlari_sil();
  sunucu.ariza_ekle("uyeler", Ariza::yanit(500));
  r = davet_gonder(depo, kayit, "ece@ornek.com");
  ASSERT_TRUE(r.sonuc) << r.sonuc.hata();
  EXPECT_FALSE(r.zaten_davetli);
  EXPECT_EQ(sunucu.istek_sayisi("davet"), 1u);
}

// A room the server does not know: one empty push registers it under this account, and the
// second invitation goes through.
TEST_F(DavetGonderme, KayitsizOdaBirKezKaydedilir) {
  const OdaAnahtari yeni = oda_anahtari_uret();
  DavetSonucu r = davet_gonder(depo, paylasilan_not(yeni), "deniz@ornek.com");
  ASSERT_TRUE(r.sonuc) << r.sonuc.hata();
  EXPECT_TRUE(r.sonuc->bekliyor);
  EXPECT_EQ(sunucu.govdeler("gonder"),
            (std::vector<json>{{{"hesap", jeton}, {"islem", "gonder"}, {"oda", yeni.oda}, {"yetki", yeni.yetki}}}));
  EXPECT_EQ(sunucu.istek_sayisi("davet"), 2u);
  ASSERT_TRUE(r.sonuc->uyeler);
  EXPECT_TRUE(r.sonuc->uyeler->sahip_mi);
  EXPECT_EQ(sunucu.oda(yeni.oda)->sahip, *jeton_sahibi(sunucu.depo(), jeton));
}

// Only a 404 without a refusal word of its own means an unknown room.
TEST_F(DavetGonderme, DavetRetleri) {
  struct Durum {
    const char* ad;
    std::vector<Ariza> davet;
    const char* hata;
    size_t kayit, davet_sayisi;
  };
  const Durum durumlar[] = {
      {"iki kez kelimesiz 404", {Ariza::yanit(404, json::object()), Ariza::yanit(404, json::object())},
       "Sunucu hatası (404)", 1, 2},
      {"404 yetki", {Ariza::ret(404, "yetki")}, "Oda anahtarı geçersiz", 0, 1},
      {"404 sinir", {Ariza::ret(404, "sinir")}, "Bugün çok fazla davet gönderildi", 0, 1},
      {"kelimesiz 404, sonra sahip", {Ariza::yanit(404, json::object()), Ariza::ret(403, "sahip")},
       "Bu notu yalnız sahibi davet edebilir", 1, 2},
      {"429 sinir", {Ariza::ret(429, "sinir")}, "Bugün çok fazla davet gönderildi", 0, 1},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    sunucu.kayitlari_sil();
    for (const Ariza& a : d.davet) sunucu.ariza_ekle("davet", a);
    DavetSonucu r = davet_gonder(depo, kayit, "deniz@ornek.com");
    ASSERT_FALSE(r.sonuc);
    EXPECT_EQ(r.sonuc.hata(), d.hata);
    EXPECT_EQ(sunucu.istek_sayisi("gonder"), d.kayit);
    EXPECT_EQ(sunucu.istek_sayisi("davet"), d.davet_sayisi);
    EXPECT_EQ(sunucu.istek_sayisi("uyeler"), 1u);  // the check before; no reload after a refusal
  }
}

TEST_F(DavetGonderme, YanitlarinIncelikleri) {
  // "bekliyor" counts only as the JSON value true.
  sunucu.ariza_ekle("davet", Ariza::yanit(200, json{{"bekliyor", "true"}}));
  DavetSonucu r = davet_gonder(depo, kayit, "deniz@ornek.com");
  ASSERT_TRUE(r.sonuc) << r.sonuc.hata();
  EXPECT_FALSE(r.sonuc->bekliyor);

  // The members cannot be read afterwards: still a success, without them. (The first read, the
  // check for an invitee already there, goes through.)
  sunucu.ariza_ekle("uyeler", Ariza::gecikme(std::chrono::milliseconds(0)));
  sunucu.ariza_ekle("uyeler", Ariza::yanit(500));
  r = davet_gonder(depo, kayit, "ece@ornek.com");
  ASSERT_TRUE(r.sonuc) << r.sonuc.hata();
  EXPECT_FALSE(r.sonuc->uyeler);

  // A key that is no key: sealing fails and no invitation goes out.
  sunucu.kayitlari_sil();
  sunucu.ariza_ekle("kisi_bul", Ariza::yanit(200, json{{"acik", "bozuk!"}}));
  r = davet_gonder(depo, kayit, "bora@ornek.com");
  ASSERT_FALSE(r.sonuc);
  EXPECT_EQ(r.sonuc.hata(), "base64");
  EXPECT_EQ(sunucu.istek_sayisi("davet"), 0u);

  sunucu.ariza_ekle("kisi_bul", Ariza::ret(500, "ariza"));
  r = davet_gonder(depo, kayit, "bora@ornek.com");
  ASSERT_FALSE(r.sonuc);
  EXPECT_EQ(r.sonuc.hata(), "Sunucu hatası (500)");
  EXPECT_EQ(sunucu.istek_sayisi("davet"), 0u);
}

TEST_F(DavetGonderme, HicbirSeyGonderilmez) {
  NotKaydi kisa_oda = kayit;
  kisa_oda.oda = oda.oda.substr(0, 15);
  NotKaydi anahtarsiz = kayit;
  anahtarsiz.oda_anahtari.reset();
  EXPECT_EQ(davet_gonder(depo, kisa_oda, "bora@ornek.com").sonuc.hata(), "Not henüz eşitlenmedi");
  EXPECT_EQ(davet_gonder(depo, anahtarsiz, "bora@ornek.com").sonuc.hata(), "Not henüz eşitlenmedi");
  ayar_yaz(depo, "hesap_jeton", nullptr);
  EXPECT_EQ(davet_gonder(depo, kayit, "bora@ornek.com").sonuc.hata(), "Google hesabıyla oturum açın");
  EXPECT_TRUE(sunucu.kayitlar().empty());
}
