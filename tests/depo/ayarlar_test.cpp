// Typed accessors of the settings.
#include "depo/ayarlar.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "depo/gecici_depo.h"
#include "destek/ortam_degiskeni.h"

using nlohmann::json;

namespace {

std::string tekrarla(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}


}  // namespace

TEST(Ad, YazarkenKirpilirVeKisaltilir) {
  struct Durum {
    const char* girdi;
    std::optional<std::string> saklanan;
  };
  const std::vector<Durum> durumlar = {
      {"   ", std::nullopt},
      {"", std::nullopt},
      {"  Ali Veli \t\n", "Ali Veli"},
      {"\xC2\xA0"
       "Ali\xE3\x80\x80",
       "Ali"},  // no-break space and ideographic space trimmed
      {"\xE3\x80\x80", std::nullopt},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.girdi);
    GeciciDepo g;
    ad_yaz(*g.depo, d.girdi);
    EXPECT_EQ(ayar_metni_oku(*g.depo, "ad"), d.saklanan);
    EXPECT_EQ(ad_oku(*g.depo), d.saklanan.has_value());
  }
  GeciciDepo g;
  ad_yaz(*g.depo, "  " + tekrarla("ş", 30) + "  ");  // 24 characters, 48 bytes
  EXPECT_EQ(ayar_metni_oku(*g.depo, "ad"), tekrarla("ş", 24));
  ad_yaz(*g.depo, "  ");
  EXPECT_EQ(ayar_metni_oku(*g.depo, "ad"), tekrarla("ş", 24));  // an empty name stores nothing
}

TEST(Ad, HerDegerVarSayilir) {
  GeciciDepo g;
  EXPECT_FALSE(ad_oku(*g.depo));
  ayar_yaz(*g.depo, "ad", 5);
  EXPECT_TRUE(ad_oku(*g.depo));
}

TEST(GorunenAd, AdOlduguGibiDoner) {
  GeciciDepo g;
  OrtamDegiskeni c("COMPUTERNAME", "bilgisayar");
  ayar_yaz(*g.depo, "ad", tekrarla("a", 30));
  EXPECT_EQ(gorunen_ad_bul(*g.depo), tekrarla("a", 30));
  ayar_yaz(*g.depo, "ad", 7);  // not a text: the fallbacks
  EXPECT_EQ(gorunen_ad_bul(*g.depo), "bilgisayar");
}

TEST(GorunenAd, YedekSirasi) {
  GeciciDepo g;
  {
    OrtamDegiskeni c("COMPUTERNAME", (tekrarla("ç", 30)).c_str());
    OrtamDegiskeni h("HOSTNAME", "makine");
    EXPECT_EQ(gorunen_ad_bul(*g.depo), tekrarla("ç", 24));
  }
  {
    OrtamDegiskeni c("COMPUTERNAME", "ad\xff");  // not UTF-8: counts as unset
    OrtamDegiskeni h("HOSTNAME", "makine");
    EXPECT_EQ(gorunen_ad_bul(*g.depo), "makine");
  }
  {
    OrtamDegiskeni c("COMPUTERNAME", nullptr);
    OrtamDegiskeni h("HOSTNAME", nullptr);
    char ad[HOST_NAME_MAX + 1] = {};
    const bool var = ::gethostname(ad, sizeof ad - 1) == 0 && ad[0] != '\0';
    ASSERT_TRUE(var) << "this machine has no host name to compare with";
    EXPECT_EQ(gorunen_ad_bul(*g.depo), std::string(ad).substr(0, 24));
  }
}

TEST(Zemin, AyardanOkunur) {
  const std::vector<std::pair<json, Zemin>> durumlar = {
      {"DUZ", Zemin::DUZ},         {"CIZGILI", Zemin::CIZGILI}, {"KARELI", Zemin::KARELI},
      {"NOKTALI", Zemin::NOKTALI}, {"duz", Zemin::CIZGILI},     {"Duz", Zemin::CIZGILI},
      {3, Zemin::CIZGILI},         {nullptr, Zemin::CIZGILI},
  };
  for (const auto& [deger, beklenen] : durumlar) {
    SCOPED_TRACE(deger.dump());
    GeciciDepo g;
    ayar_yaz(*g.depo, "zemin", deger);
    EXPECT_EQ(zemin_ayari_oku(*g.depo), beklenen);
  }
}

TEST(Hesap, AnahtarlarYazilir) {
  GeciciDepo g;
  Depo& d = *g.depo;
  hesap_jeton_yaz(d, tekrarla("ab", 32));
  EXPECT_EQ(ayar_metni_oku(d, "hesap_jeton"), tekrarla("ab", 32));
  hesap_eposta_yaz(d, "");
  EXPECT_EQ(ayar_metni_oku(d, "hesap_eposta"), "");
  hesap_eposta_yaz(d, std::nullopt);
  EXPECT_FALSE(ayar_oku(d, "hesap_eposta"));
  hesap_kimlik_yaz(d, "k1");
  EXPECT_EQ(ayar_metni_oku(d, "hesap_kimlik"), "k1");
  hesap_kimlik_yaz(d, "");
  EXPECT_FALSE(ayar_oku(d, "hesap_kimlik"));
  hesap_kimlik_yaz(d, "k2");
  hesap_kimlik_yaz(d, std::nullopt);
  EXPECT_FALSE(ayar_oku(d, "hesap_kimlik"));
}

TEST(SilinenNotlar, Okunur) {
  struct Durum {
    json deger;
    std::vector<SilinenNot> beklenen;
  };
  const std::vector<Durum> durumlar = {
      {json::array({1, 2}), {}},
      {json::object(), {}},
      {"x", {}},
      {{{"b", 5}, {"a", -3}}, {{"a", -3}, {"b", 5}}},  // key order
      {{{"a", 1.5}, {"b", "7"}, {"c", nullptr}}, {{"a", 0}, {"b", 0}, {"c", 0}}},
      {json::parse(R"({"a":9223372036854775807,"b":9223372036854775808})"),
       {{"a", INT64_MAX}, {"b", 0}}},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.deger.dump());
    GeciciDepo g;
    ayar_yaz(*g.depo, "silinen_notlar", d.deger);
    EXPECT_EQ(silinen_notlar_oku(*g.depo), d.beklenen);
  }
  GeciciDepo g;
  EXPECT_TRUE(silinen_notlar_oku(*g.depo).empty());
}

TEST(SilinenNotlar, EklemeVeCikarma) {
  GeciciDepo g;
  Depo& d = *g.depo;
  silinen_not_ekle(d, "b", 10);
  silinen_not_ekle(d, "a", 10);
  silinen_not_ekle(d, "b", 20);  // a second deletion of one id keeps the newest time
  EXPECT_EQ(silinen_notlar_oku(d), (std::vector<SilinenNot>{{"a", 10}, {"b", 20}}));
  silinen_not_ekle(d, "c", 5);
  silinen_notlardan_cikar(d, {"a", "yok"});
  EXPECT_EQ(ayar_oku(d, "silinen_notlar"), json({{"b", 20}, {"c", 5}}));
  silinen_notlardan_cikar(d, {"b", "c"});
  EXPECT_EQ(ayar_oku(d, "silinen_notlar"), json::object());
}

TEST(KapatilacakOdalar, OkumaVeYazma) {
  GeciciDepo g;
  Depo& d = *g.depo;
  EXPECT_TRUE(kapatilacak_odalar_oku(d).empty());
  ayar_yaz(d, "kapatilacak_odalar", {"a", 1, nullptr, "b", {"c"}});
  EXPECT_EQ(kapatilacak_odalar_oku(d), (std::vector<std::string>{"a", "b"}));
  ayar_yaz(d, "kapatilacak_odalar", {{"a", "b"}});
  EXPECT_TRUE(kapatilacak_odalar_oku(d).empty());
  kapatilacak_odalar_yaz(d, {});
  EXPECT_EQ(dosya_metni(g.ayar_dosyasi()), "{\n  \"kapatilacak_odalar\": []\n}");
}

TEST(KapatilacakOdalar, KuyrukIslemleri) {
  GeciciDepo g;
  Depo& d = *g.depo;
  ayar_yaz(d, "kapatilacak_odalar", {"a", 1, "b"});
  kapatilacak_odaya_ekle(d, "c");
  kapatilacak_odaya_ekle(d, "a");  // already queued: stored once, the queue still written
  EXPECT_EQ(ayar_oku(d, "kapatilacak_odalar"), json({"a", "b", "c"}));
  kapatilacak_odaya_ekle(d, "b");
  kapatilacak_odalar_yaz(d, {"a", "b", "a", "c"});
  kapatilacak_odalardan_cikar(d, "a");
  EXPECT_EQ(kapatilacak_odalar_oku(d), (std::vector<std::string>{"b", "c"}));
  kapatilacak_odalardan_cikar(d, "yok");
  EXPECT_EQ(kapatilacak_odalar_oku(d), (std::vector<std::string>{"b", "c"}));
}
