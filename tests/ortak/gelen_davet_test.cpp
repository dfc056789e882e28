// Accepting and rejecting an incoming invitation against the fake server: the note an acceptance
// finds or makes, an acceptance without a usable server, and a rejection's success and failures.
#include "ortak/gelen_davet.h"

#include "depo/ayarlar.h"
#include "depo/not_listesi.h"
#include "hesap/hesap_api.h"
#include "hesap/hesap_test_ortak.h"
#include "sifre/oda_anahtari.h"

using nlohmann::json;

namespace {

GelenDavet davet_olustur(const std::string& id, const OdaAnahtari& oda,
                         const std::string& zemin = "KARELI") {
  return {id, "ali@ornek.com", "Ali", oda.oda, oda_anahtar_metni_yaz(oda), "Ortak plan", zemin};
}

std::vector<std::string> davet_kimlikleri() {
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard kilit(d.kilit);
  std::vector<std::string> ids;
  for (const GelenDavet& g : d.davetler) ids.push_back(g.id);
  return ids;
}

void davet_listesi_koy(std::vector<GelenDavet> liste) {
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard kilit(d.kilit);
  d.davetler = std::move(liste);
}

uint64_t esitleme_sayaci() {
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard kilit(d.kilit);
  return d.esitleme_sayaci;
}

// What a case changes before the call; the environment it may return holds until the call ends.
using Hazirlik = std::function<std::optional<OrtamDegiskeni>()>;

// Signed in as "bora@ornek.com", the invitee.
class GelenDavetTesti : public HesapTesti {
 protected:
  std::string jeton = oturum_ac("bora@ornek.com");
  std::string kapali = kapali_adres();
  OdaAnahtari oda = oda_anahtari_uret();
  GelenDavet davet = davet_olustur("d1", oda);
  GelenDavet diger = davet_olustur("d2", oda_anahtari_uret());

  // The invitation's cards twice (a server may list one twice) and another invitation between.
  void kartlari_koy() { davet_listesi_koy({davet, diger, davet}); }

  // The account API at a port where nothing listens.
  std::optional<OrtamDegiskeni> agi_kes() {
    return std::optional<OrtamDegiskeni>(std::in_place, TEST_SUNUCU_DEGISKENI, kapali.c_str());
  }
  std::optional<OrtamDegiskeni> oturumu_kapat() {
    ayar_yaz(depo, "hesap_jeton", nullptr);
    return std::nullopt;
  }
};

}  // namespace

// [BOLUM] acceptance

TEST_F(GelenDavetTesti, VarOlanOdaninNotuAcilirHicbirSeyYapilmaz) {
  not_olustur(depo, "önce");
  const NotKaydi mevcut = not_olustur(depo, "Eski başlık", NotOdasi{oda.oda, "baska-anahtar"});
  not_olustur(depo, "sonra", NotOdasi{oda.oda, oda_anahtar_metni_yaz(oda)});
  const std::vector<NotKaydi> once = not_listesi_yukle(depo);
  kartlari_koy();
  const uint64_t sayac = esitleme_sayaci();

  EXPECT_EQ(*davet_kabul_et(depo, davet), mevcut.kimlik);
  EXPECT_EQ(not_listesi_yukle(depo), once);
  EXPECT_EQ(davet_kimlikleri(), std::vector<std::string>{"d2"});
  EXPECT_EQ(esitleme_sayaci(), sayac + 1);
  const std::vector<json> silinen = sunucu.govdeler("davet_sil");
  ASSERT_EQ(silinen.size(), 1u);
  EXPECT_EQ(silinen[0]["id"], "d1");
}

TEST_F(GelenDavetTesti, YeniNotDavetinOdasiylaYapilirBilinmeyenZeminAyardan) {
  depo.saat = [] { return int64_t{1234}; };
  ayar_yaz(depo, "zemin", "NOKTALI");
  const std::vector<std::pair<std::string, Zemin>> zeminler = {
      {"KARELI", Zemin::KARELI}, {"DUZ", Zemin::DUZ}, {"kareli", Zemin::NOKTALI},
      {"", Zemin::NOKTALI},      {" CIZGILI", Zemin::NOKTALI}};
  for (const auto& [ad, zemin] : zeminler) {
    const OdaAnahtari o = oda_anahtari_uret();
    const GelenDavet d = davet_olustur("z", o, ad);
    const std::string kimlik = *davet_kabul_et(depo, d);

    NotKaydi beklenen;
    beklenen.kimlik = kimlik;
    beklenen.baslik = "Ortak plan";
    beklenen.oda = o.oda;
    beklenen.oda_anahtari = d.anahtar;
    beklenen.paylasim_modu = "h";
    beklenen.olusturma = beklenen.guncelleme = beklenen.ust_veri_zamani = 1234;
    beklenen.oda_sahibi = false;
    beklenen.zemin = zemin;
    ASSERT_FALSE(kimlik.empty());
    EXPECT_EQ(not_listesi_yukle(depo).back(), beklenen) << ad;
  }
}

// The deletion's outcome is not looked at: the note is made and the cards go all the same.
TEST_F(GelenDavetTesti, SunucuOlmadanKabulDeNotuYapar) {
  const std::vector<std::pair<const char*, Hazirlik>> durumlar = {
      {"ağ yok", [&] { return agi_kes(); }},
      {"oturum yok", [&] { return oturumu_kapat(); }},
      {"sunucu hatası",
       [&] {
         sunucu.ariza_ekle("davet_sil", Ariza::yanit(500));
         return std::nullopt;
       }},
  };
  for (const auto& [ad, hazirla] : durumlar) {
    oda = oda_anahtari_uret();
    davet = davet_olustur("d1", oda);
    kartlari_koy();
    ayar_yaz(depo, "hesap_jeton", jeton);
    const std::optional<OrtamDegiskeni> ortam = hazirla();
    const std::string kimlik = *davet_kabul_et(depo, davet);
    const std::optional<NotKaydi> k = not_kaydi_bul(depo, kimlik);
    ASSERT_TRUE(k) << ad;
    EXPECT_EQ(k->oda, oda.oda) << ad;
    EXPECT_EQ(davet_kimlikleri(), std::vector<std::string>{"d2"}) << ad;
  }
}

// Accepting on a full disk: the room's entry cannot be written, so the invitation stays at the
// server and in the list (it is the only copy of the room's key) and the failure is said.
TEST_F(GelenDavetTesti, YazilamayanKabulDavetiSilmez) {
  const std::error_code dolu{ENOSPC, std::system_category()};
  depo.liste_yazici = [&](const std::filesystem::path&, std::string_view, KlasorEsitleme,
                          DosyaKimligi*) { return dolu; };
  kartlari_koy();
  const uint64_t sayac = esitleme_sayaci();
  const Sonuc<std::string> sonuc = davet_kabul_et(depo, davet);
  ASSERT_FALSE(sonuc);
  EXPECT_EQ(sonuc.hata(), "Kaydedilemedi: " + dolu.message());
  EXPECT_TRUE(sunucu.govdeler("davet_sil").empty());
  EXPECT_EQ(davet_kimlikleri(), (std::vector<std::string>{"d1", "d2", "d1"}));
  EXPECT_EQ(esitleme_sayaci(), sayac);
}

// [BOLUM] rejection

TEST_F(GelenDavetTesti, ReddedilenDavetSunucudanVeListedenGider) {
  // A real invitation from Ali, with an envelope.
  GeciciDepo ali(sahte_veri_koruma());
  const std::string ali_jeton = sunucu.hesap_ac("ali@ornek.com", "Ali");
  ayar_yaz(*ali.depo, "hesap_jeton", ali_jeton);
  oda_kaydet(sunucu.depo(), oda.oda, oda.yetki, *jeton_sahibi(sunucu.depo(), ali_jeton));
  const json istek = {
      {"oda", oda.oda}, {"yetki", oda.yetki}, {"eposta", "bora@ornek.com"}, {"zarf", "z"}};
  ASSERT_TRUE(hesap_api_cagir(*ali.depo, "davet", istek));
  auto gelen = hesap_api_cagir(depo, "davetler", json::object());
  ASSERT_TRUE(gelen);
  ASSERT_EQ(gelen->govde["gelen"].size(), 1u);
  davet.id = gelen->govde["gelen"][0]["id"];
  kartlari_koy();
  const uint64_t sayac = esitleme_sayaci();

  auto r = davet_reddet(depo, davet);
  ASSERT_TRUE(r) << r.hata();
  EXPECT_EQ(davet_kimlikleri(), std::vector<std::string>{"d2"});
  EXPECT_EQ(esitleme_sayaci(), sayac);
  EXPECT_EQ(hesap_api_cagir(depo, "davetler", json::object())->govde["gelen"], json::array());
  EXPECT_TRUE(not_listesi_yukle(depo).empty());
}

TEST_F(GelenDavetTesti, ReddetmeBasarisizsaKartlarKalir) {
  struct Durum {
    const char* ad;
    std::string hata;
    size_t istek;  // "davet_sil" requests the fake server sees
    Hazirlik hazirla;
  };
  const std::vector<Durum> durumlar = {
      {"oturum yok", OTURUM_AC_METNI, 0, [&] { return oturumu_kapat(); }},
      {"sunucuda yok", "Sunucu hatası (404)", 1, [] { return std::nullopt; }},
      {"ağ yok", BAGLANTI_YOK_METNI, 0, [&] { return agi_kes(); }},
  };
  for (const Durum& d : durumlar) {
    kartlari_koy();
    ayar_yaz(depo, "hesap_jeton", jeton);
    sunucu.kayitlari_sil();
    const std::optional<OrtamDegiskeni> ortam = d.hazirla();
    auto r = davet_reddet(depo, davet);
    ASSERT_FALSE(r) << d.ad;
    EXPECT_EQ(r.hata(), d.hata) << d.ad;
    EXPECT_EQ(sunucu.istek_sayisi("davet_sil"), d.istek) << d.ad;
    EXPECT_EQ(davet_kimlikleri(), (std::vector<std::string>{"d1", "d2", "d1"})) << d.ad;
  }
}
