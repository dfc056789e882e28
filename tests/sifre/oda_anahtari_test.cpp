#include "sifre/oda_anahtari.h"

#include <gtest/gtest.h>

#include "sifre/muhur.h"
#include "sifre/sikistirma.h"
#include "model/taban64.h"
#include "sifre/test_yardim.h"
#include "sifre/turetme.h"

namespace {

const Anahtar GIZLI = anahtar_hex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
// base64url of GIZLI: its last character "8" (value 60) has both unused low bits zero.
const std::string GIZLI_METNI = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8";
const std::string ODA = "k3j5x0q8mz1c7w4r2p9t";

std::string onaltilik(const Anahtar& a) {
  std::string s;
  for (uint8_t b : a) s += "0123456789abcdef"[b >> 4], s += "0123456789abcdef"[b & 15];
  return s;
}

TEST(OdaAnahtari, UretilenOda) {
  const OdaAnahtari a = oda_anahtari_uret();
  EXPECT_EQ(a.oda.size(), 20u);
  EXPECT_EQ(a.oda.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz"), std::string::npos);
  EXPECT_EQ(a.yetki.size(), 64u);
  EXPECT_EQ(a.yetki.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a.sifre_anahtari, a.anahtar);
  EXPECT_NE(a.yetki, onaltilik(a.sifre_anahtari));  // the server's proof never gives it the payload key
  EXPECT_NE(a.yetki, onaltilik(a.anahtar));
  const OdaAnahtari b = oda_anahtari_uret();
  EXPECT_NE(a.oda, b.oda);
  EXPECT_NE(a.anahtar, b.anahtar);
}

TEST(OdaAnahtari, TuretmeYalnizGizliyeBaglidir) {
  const OdaAnahtari a = oda_anahtari_olustur(ODA, GIZLI);
  EXPECT_EQ(a.sifre_anahtari, alt_anahtar_turet(ODA_SIFRE_ETIKETI, GIZLI));
  EXPECT_EQ(a.yetki, onaltilik(alt_anahtar_turet(ODA_YETKI_ETIKETI, GIZLI)));
  EXPECT_EQ(a.anahtar, GIZLI);
  const OdaAnahtari buyuk = oda_anahtari_olustur("ABCDEFGHIJKLMNOPQRST", GIZLI);
  EXPECT_EQ(buyuk.oda, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(buyuk.yetki, a.yetki);
  EXPECT_EQ(buyuk.sifre_anahtari, a.sifre_anahtari);
}

TEST(OdaAnahtari, MetinBicimleri) {
  const OdaAnahtari a = oda_anahtari_olustur(ODA, GIZLI);
  EXPECT_EQ(oda_anahtar_metni_yaz(a), GIZLI_METNI);
  EXPECT_EQ(oda_jetonu_yaz(a), ODA + "." + GIZLI_METNI);
  EXPECT_EQ(oda_baglantisi_yaz(a, "https://ornek.test"), "https://ornek.test/#" + ODA + "." + GIZLI_METNI);
  const OdaAnahtari yeni = oda_anahtari_uret();
  const std::optional<OdaAnahtari> geri = oda_baglantisi_bul(oda_baglantisi_yaz(yeni, "https://ornek.test"));
  ASSERT_TRUE(geri);
  EXPECT_EQ(geri->oda, yeni.oda);
  EXPECT_EQ(geri->anahtar, yeni.anahtar);
}

TEST(OdaAnahtari, SaklananAlanlarinCozumu) {
  const std::string son_bit_1 = GIZLI_METNI.substr(0, 42) + "9";  // value 61: low bit set
  const std::string son_bit_2 = GIZLI_METNI.substr(0, 42) + "-";  // value 62: second bit set
  struct Durum {
    std::optional<std::string> oda, metin;
    bool kabul;
  };
  const Durum durumlar[] = {
      {ODA, GIZLI_METNI, true},
      {std::string(16, 'a'), GIZLI_METNI, true},
      {std::string(32, 'Z'), GIZLI_METNI, true},
      {ODA, GIZLI_METNI + "=", true},
      {ODA, GIZLI_METNI + "==", true},
      {std::nullopt, GIZLI_METNI, false},
      {ODA, std::nullopt, false},
      {std::string(15, 'a'), GIZLI_METNI, false},
      {std::string(33, 'a'), GIZLI_METNI, false},
      {"abcdefgh_jklmnopq", GIZLI_METNI, false},
      {"abcdefgh-jklmnopq", GIZLI_METNI, false},
      {"abcdefghıjklmnopq", GIZLI_METNI, false},  // dotless i: not ASCII
      {"", GIZLI_METNI, false},
      {ODA, son_bit_1, false},
      {ODA, son_bit_2, false},
      {ODA, GIZLI_METNI.substr(0, 42), false},
      {ODA, GIZLI_METNI + "A", false},
      {ODA, "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh+", false},  // "+" is not URL-safe
      {ODA, "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwd/h8", false},
      {ODA, "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxw=Hh8", false},  // "=" only at the end
      {ODA, "", false},
  };
  for (const Durum& d : durumlar) {
    const std::optional<OdaAnahtari> r = oda_baglantisi_coz(d.oda, d.metin);
    ASSERT_EQ(r.has_value(), d.kabul) << d.oda.value_or("(yok)") << " " << d.metin.value_or("(yok)");
    if (r) {
      EXPECT_EQ(r->oda, *d.oda);
      EXPECT_EQ(r->anahtar, GIZLI);
      EXPECT_EQ(r->yetki, oda_anahtari_olustur(ODA, GIZLI).yetki);
    }
  }
}

TEST(OdaAnahtari, MetindeBaglantiBulma) {
  const std::string jeton = ODA + "." + GIZLI_METNI;
  const std::string ikinci_oda = "ikinciodaninkimligi";
  const std::string kirk(40, 'q');
  const std::string otuz_uc(33, 'q');
  struct Durum {
    std::string metin;
    std::optional<std::string> oda;  // none: no result
  };
  const Durum durumlar[] = {
      {jeton, ODA},
      {"https://velmor.example.com/#" + jeton, ODA},
      {"Velmor'de birlikte çizelim: \"Ders\"\nhttps://velmor.example.com/#" + jeton + " görüşürüz.", ODA},
      {"(" + jeton + ")", ODA},
      {jeton + "=", ODA},
      {"https://a.b.c/#" + jeton + "." + ikinci_oda + "." + GIZLI_METNI, ODA},
      {jeton + " " + ikinci_oda + "." + GIZLI_METNI, ODA},                       // two tokens: the first
      {std::string(15, 'x') + "." + GIZLI_METNI + " " + ikinci_oda + "." + GIZLI_METNI, ikinci_oda},
      {std::string(16, 'q') + "." + GIZLI_METNI, std::string(16, 'q')},
      {"-" + otuz_uc + "." + GIZLI_METNI, std::string(32, 'q')},   // last 32 of the id run
      {kirk + "." + GIZLI_METNI, std::string(32, 'q')},
      {ODA + "." + GIZLI_METNI + "A", ODA},                                      // first 43 of the key run
      {ODA + "." + GIZLI_METNI + "AAAAAAA", ODA},
      {ODA + "." + GIZLI_METNI.substr(0, 42), std::nullopt},
      {ODA + "." + GIZLI_METNI.substr(0, 42) + "9", std::nullopt},               // unused bits set
      {"ödaödaödaödaödaödaöda." + GIZLI_METNI, std::nullopt},                     // non-ASCII ends the run
      {ODA + GIZLI_METNI, std::nullopt},                                         // no dot
      {"", std::nullopt},
      {"...........", std::nullopt},
  };
  for (const Durum& d : durumlar) {
    const std::optional<OdaAnahtari> r = oda_baglantisi_bul(d.metin);
    ASSERT_EQ(r.has_value(), d.oda.has_value()) << d.metin;
    if (r) {
      EXPECT_EQ(r->oda, *d.oda) << d.metin;
      EXPECT_EQ(r->anahtar, GIZLI) << d.metin;
    }
  }
}

std::string oda_verisi_yaz(const OdaAnahtari& oda, std::string_view icerik) {
  return veri_sifrele(oda.sifre_anahtari, veri_sikistir(bayt_gorunumu(icerik)));
}

TEST(OdaAnahtari, OdaVerisiniAcma) {
  const OdaAnahtari oda = oda_anahtari_olustur(ODA, GIZLI);
  const std::string json = "{\"i\":\"öğe\",\"s\":3}";
  Sonuc<std::string> acik = oda_verisi_coz(oda, oda_verisi_yaz(oda, json));
  ASSERT_TRUE(acik) << acik.hata();
  EXPECT_EQ(*acik, json);

  const OdaAnahtari baska = oda_anahtari_uret();
  const std::pair<std::string, const char*> durumlar[] = {
      {oda_verisi_yaz(baska, json), "çözülemedi"},
      {"sıkıştırılmamış", "base64"},
      {veri_sifrele(oda.sifre_anahtari, {}), "kısa"},
      {veri_sifrele(oda.sifre_anahtari, baytlar(json)), "açılamadı"},  // sealed without compression
      {veri_sifrele(oda.sifre_anahtari, veri_sikistir(std::vector<uint8_t>(GENISLETME_SINIRI, ' '))),
       "çok büyük"},
      {oda_verisi_yaz(oda, "ok\xC3"), "utf8"},
  };
  for (const auto& [metin, hata] : durumlar) {
    Sonuc<std::string> r = oda_verisi_coz(oda, metin);
    ASSERT_FALSE(r) << hata;
    EXPECT_EQ(r.hata(), hata);
  }
}

}  // namespace
