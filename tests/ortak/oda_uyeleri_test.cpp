// Room members and the sharing window's data load against the fake server: how replies are read,
// removing a member, lifting the restriction, and the two requests of the data load.
#include "ortak/oda_uyeleri.h"
#include "ortak/paylasim_bilgisi.h"
#include "paylasim_test_ortak.h"

using nlohmann::json;

namespace {

class OdaUyeleri : public PaylasimTesti {
 protected:
  // Bora and Cem invited; the room admits only them and its owner.
  void uyeleri_koy() {
    sunucu.oda_uye_ekle(oda.oda, "bora@ornek.com");
    sunucu.oda_uye_ekle(oda.oda, "cem@ornek.com");
    sunucu.oda_kisitla(oda.oda, true);
  }
  // The body an operation on the room is sent with.
  json oda_govdesi(const char* islem, json ek = json::object()) {
    ek["islem"] = islem;
    ek["jeton"] = jeton;
    ek["oda"] = oda.oda;
    ek["yetki"] = oda.yetki;
    return ek;
  }
};

}  // namespace

TEST_F(OdaUyeleri, YanitAlanlariVeVarsayilanlar) {
  struct Durum {
    const char* ad;
    json yanit;
    UyeBilgisi beklenen;
  };
  const Durum durumlar[] = {
      {"bos nesne: uye yok, kisitsiz, sahip", json::object(), {{}, false, true}},
      {"metin olmayan uyeler atlanir",
       {{"uyeler", {"a@b.c", 3, nullptr, {{"x", 1}}, "d@e.f"}}, {"kisitli", true}, {"sahip_mi", false}},
       {{"a@b.c", "d@e.f"}, true, false}},
      {"baska turden alanlar", {{"uyeler", "a@b.c"}, {"kisitli", "true"}, {"sahip_mi", 0}}, {{}, false, true}},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    sunucu.ariza_ekle("uyeler", Ariza::yanit(200, d.yanit));
    auto u = uyeler_al(depo, oda);
    ASSERT_TRUE(u) << u.hata();
    EXPECT_EQ(*u, d.beklenen);
  }
  sunucu.ariza_ekle("uyeler", Ariza::ret(404, "yetki"));
  EXPECT_EQ(uyeler_al(depo, oda).hata(), "Oda anahtarı geçersiz");
  EXPECT_EQ(sunucu.govdeler("uyeler").back(), oda_govdesi("uyeler"));
}

// A 2xx reply that is not a whole JSON object says nothing about the room: no answer, never an
// empty, unrestricted list owned by the caller.
TEST_F(OdaUyeleri, NesneOlmayanBasariliYanitYanitsizSayilir) {
  sunucu.oda_uye_ekle(oda.oda, "bora@ornek.com");
  sunucu.oda_kisitla(oda.oda, true);
  struct Durum {
    const char* ad;
    Ariza ariza;
  };
  const Durum durumlar[] = {
      {"web sayfasi", Ariza::json_olmayan(200)},
      {"kesik govde", Ariza::kesik()},
      {"bos govde", Ariza::bos(200)},
      {"dizi", Ariza::yanit(200, json::array({1, 2}))},
      {"metin", Ariza::yanit(200, json("tamam"))},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    sunucu.ariza_ekle("uyeler", d.ariza);
    EXPECT_EQ(uyeler_al(depo, oda).hata(), "İnternet bağlantısı yok");
  }
}

TEST_F(OdaUyeleri, GercekSunucuyaGoreUyeler) {
  uyeleri_koy();
  auto u = uyeler_al(depo, oda);
  ASSERT_TRUE(u) << u.hata();
  EXPECT_EQ(*u, (UyeBilgisi{{"bora@ornek.com", "cem@ornek.com"}, true, true}));
}

// The address goes out exactly as given; on success the list is read again.
TEST_F(OdaUyeleri, CikarinceListeYenidenOkunur) {
  uyeleri_koy();
  auto u = uye_cikar(depo, oda, "bora@ornek.com");
  ASSERT_TRUE(u) << u.hata();
  EXPECT_EQ(*u, (UyeBilgisi{{"cem@ornek.com"}, true, true}));

  u = uye_cikar(depo, oda, " Cem@Ornek.com");
  ASSERT_TRUE(u) << u.hata();
  EXPECT_EQ(u->uyeler, std::vector<std::string>{"cem@ornek.com"});
  EXPECT_EQ(sunucu.govdeler("uye_cikar").back(),
            oda_govdesi("uye_cikar", {{"eposta", " Cem@Ornek.com"}}));
}

TEST_F(OdaUyeleri, CikarmaHatalari) {
  uyeleri_koy();
  // Removed, but the list cannot be read afterwards: the list's error is what the window gets.
  sunucu.ariza_ekle("uyeler", Ariza::yanit(500));
  EXPECT_EQ(uye_cikar(depo, oda, "bora@ornek.com").hata(), "Sunucu hatası (500)");
  EXPECT_EQ(sunucu.oda(oda.oda)->uyeler, std::vector<std::string>{"cem@ornek.com"});

  sunucu.kayitlari_sil();
  sunucu.ariza_ekle("uye_cikar", Ariza::ret(403, "sahip"));
  EXPECT_EQ(uye_cikar(depo, oda, "cem@ornek.com").hata(), "Bu notu yalnız sahibi davet edebilir");
  EXPECT_EQ(sunucu.istek_sayisi("uyeler"), 0u);
}

TEST_F(OdaUyeleri, KisitKalkincaListeBosalir) {
  uyeleri_koy();
  sunucu.ariza_ekle("kisit_kaldir", Ariza::yanit(503));
  EXPECT_EQ(kisit_kaldir(depo, oda).hata(), "Sunucu hatası (503)");
  EXPECT_TRUE(sunucu.oda(oda.oda)->kisitli);

  auto u = kisit_kaldir(depo, oda);
  ASSERT_TRUE(u) << u.hata();
  EXPECT_EQ(*u, (UyeBilgisi{{}, false, true}));
  EXPECT_EQ(sunucu.istek_sayisi("uyeler"), 0u);
  // The server agrees with what the window shows.
  auto sonra = uyeler_al(depo, oda);
  ASSERT_TRUE(sonra) << sonra.hata();
  EXPECT_EQ(*sonra, *u);
}

TEST_F(OdaUyeleri, OturumYokkenIstekGitmez) {
  ayar_yaz(depo, "hesap_jeton", nullptr);
  EXPECT_EQ(uyeler_al(depo, oda).hata(), "Google hesabıyla oturum açın");
  EXPECT_EQ(kisit_kaldir(depo, oda).hata(), "Google hesabıyla oturum açın");
  EXPECT_EQ(uye_cikar(depo, oda, "bora@ornek.com").hata(), "Google hesabıyla oturum açın");
  EXPECT_TRUE(sunucu.kayitlar().empty());
}

// [BOLUM] the sharing window's data load

TEST_F(OdaUyeleri, PaylasimBilgisiIkiIstek) {
  uyeleri_koy();
  sunucu.ariza_ekle("gecmis", Ariza::yanit(200, json{{"kisiler", {"a@b.c", 3, "d@e.f"}}}));
  PaylasimBilgisi b = paylasim_bilgisi_al(depo, oda);
  ASSERT_TRUE(b.uyeler);
  EXPECT_EQ(b.uyeler->uyeler, (std::vector<std::string>{"bora@ornek.com", "cem@ornek.com"}));
  EXPECT_EQ(b.kisiler, (std::vector<std::string>{"a@b.c", "d@e.f"}));

  // Without room key material the members are not asked for; the history still is.
  sunucu.kayitlari_sil();
  b = paylasim_bilgisi_al(depo, std::nullopt);
  EXPECT_FALSE(b.uyeler);
  EXPECT_EQ(sunucu.istek_sayisi("uyeler"), 0u);
  EXPECT_EQ(sunucu.govdeler("gecmis"), (std::vector<json>{{{"islem", "gecmis"}, {"jeton", jeton}}}));
}

// Failures leave the lists empty with their reasons beside them, for the window to say and to
// ask again; a history of another shape is an empty one.
TEST_F(OdaUyeleri, PaylasimBilgisiHatalari) {
  struct Durum {
    const char* ad;
    Ariza gecmis;
    std::optional<std::string> gecmis_hatasi;
  };
  const Durum durumlar[] = {
      {"ret", Ariza::yanit(500), "Sunucu hatası (500)"},
      {"kisiler dizi degil", Ariza::yanit(200, json{{"kisiler", "a@b.c"}}), std::nullopt},
      {"nesne olmayan yanit", Ariza::yanit(200, json::array({"a@b.c"})), std::nullopt},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    sunucu.ariza_ekle("uyeler", Ariza::yanit(503));
    sunucu.ariza_ekle("gecmis", d.gecmis);
    PaylasimBilgisi b = paylasim_bilgisi_al(depo, oda);
    EXPECT_FALSE(b.uyeler);
    EXPECT_EQ(b.uyeler_hatasi, "Sunucu hatası (503)");
    EXPECT_TRUE(b.kisiler.empty());
    EXPECT_EQ(b.kisiler_hatasi, d.gecmis_hatasi);
  }
  PaylasimBilgisi b = paylasim_bilgisi_al(depo, oda);
  EXPECT_TRUE(b.uyeler);
  EXPECT_FALSE(b.uyeler_hatasi);
  EXPECT_FALSE(b.kisiler_hatasi);
}
