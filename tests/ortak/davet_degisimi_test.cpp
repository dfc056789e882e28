// The invitation exchange against the fake server: two accounts from the invitation to the card,
// the received list (order, skipped elements, titles, emptied list), the failures before the
// request that leave the list alone, the completion of sent invitations, and a hostile server
// that names rooms this account never shared.
#include "ortak/davet_degisimi.h"

#include "depo/not_listesi.h"
#include "hesap/anahtarlik_test_ortak.h"
#include "hesap/hesap_api.h"
#include "model/taban64.h"
#include "ortak/davet_gonderme.h"
#include "ortak/gelen_davet.h"
#include "sifre/muhur.h"
#include "sifre/oda_anahtari.h"
#include "sifre/p256.h"
#include "sifre/turetme.h"
#include "sifre/zarf.h"

using nlohmann::json;

namespace {

// A key pair of someone else: the invitee of a sent invitation, or the server itself.
struct AnahtarCifti {
  Anahtar ozel = ozel_anahtar_uret();
  std::string acik = taban64_yaz(acik_anahtar_der_yaz(ozel));
};

// A card that only its id tells apart.
GelenDavet kart(std::string id) {
  GelenDavet d;
  d.id = std::move(id);
  return d;
}

json karti_yaz(const GelenDavet& d) {
  return {d.id, d.eposta, d.ad, d.oda, d.anahtar, d.baslik, d.zemin};
}

std::vector<GelenDavet> davet_listesi() {
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard kilit(d.kilit);
  return d.davetler;
}

void davet_listesi_koy(std::vector<GelenDavet> liste) {
  AnahtarlikDurumu& d = anahtarlik_durumu();
  std::lock_guard kilit(d.kilit);
  d.davetler = std::move(liste);
}

json kartlar() {
  json j = json::array();
  for (const GelenDavet& d : davet_listesi()) j.push_back(karti_yaz(d));
  return j;
}

// The payload of an envelope, opened with the recipient's private key.
json zarfi_ac(const json& zarf, const Anahtar& ozel) {
  const json z = json::parse(zarf.get<std::string>());
  const auto e = taban64_coz(z["e"].get<std::string>());
  const Sonuc<Anahtar> anahtar = zarf_anahtari_turet(ozel, e.value());
  const Sonuc<std::vector<uint8_t>> acik = veri_coz(*anahtar, z["d"].get<std::string>());
  if (!acik) return "açılmadı: " + acik.hata();
  return json::parse(acik->begin(), acik->end());
}

json odanin_icerigi(const OdaAnahtari& oda, json baslik = "Toplantı", json zemin = "NOKTALI") {
  return {{"b", std::move(baslik)},
          {"k", oda_anahtar_metni_yaz(oda)},
          {"o", oda.oda},
          {"z", std::move(zemin)}};
}

// Signed in as "ali@ornek.com" with a keyring made on another computer; its vault is cached and
// its master key known, as after an unlock.
class DavetDegisimi : public AnahtarlikTesti {
 protected:
  void SetUp() override {
    baska_bilgisayarda_kur();
    kasa_sakla(kasa());
  }

  Sonuc<std::monostate> isle() { return davetler_isle(depo, *ana); }
  std::string kendi_acik() { return kasa()["acik"]; }
  void davetler_yaniti(json y) { sunucu.ariza_ekle("davetler", Ariza::yanit(200, std::move(y))); }

  // A "gelen" element whose envelope is sealed for `acik`.
  json gelen(const json& icerik, const std::string& id, const std::string& acik) {
    return {{"ad", "Bora"},
            {"eposta", "bora@ornek.com"},
            {"id", id},
            {"zarf", *zarf_muhurle(acik, icerik)}};
  }

  NotKaydi oda_notu(const OdaAnahtari& oda, std::optional<std::string> mod, bool sahip,
                    const std::string& baslik) {
    NotKaydi n;
    n.kimlik = kimlik_uret();
    n.baslik = baslik;
    n.oda = oda.oda;
    n.oda_anahtari = oda_anahtar_metni_yaz(oda);
    n.paylasim_modu = std::move(mod);
    n.oda_sahibi = sahip;
    n.zemin = Zemin::KARELI;
    not_kaydi_guncelle(depo, n);
    return n;
  }

  // The PKCS#8 of the account key as the vault holds it, and the vault with `der` in its place.
  std::vector<uint8_t> kendi_pkcs8() {
    return *veri_coz(alt_anahtar_turet(ANAHTARLIK_ETIKETI, *ana),
                     kasa()["ozel"].get<std::string>());
  }
  json ozeli_degistir(const std::vector<uint8_t>& der) {
    json k = kasa();
    k["ozel"] = veri_sifrele(alt_anahtar_turet(ANAHTARLIK_ETIKETI, *ana), der);
    return k;
  }
};

// A PKCS#8 P-256 key without the optional public point.
std::vector<uint8_t> noktasiz_pkcs8(const Anahtar& skaler) {
  std::vector<uint8_t> der = {0x30, 0x41, 0x02, 0x01, 0x00, 0x30, 0x13, 0x06, 0x07, 0x2a, 0x86,
                              0x48, 0xce, 0x3d, 0x02, 0x01, 0x06, 0x08, 0x2a, 0x86, 0x48, 0xce,
                              0x3d, 0x03, 0x01, 0x07, 0x04, 0x27, 0x30, 0x25, 0x02, 0x01, 0x01,
                              0x04, 0x20};
  const size_t bas = der.size();
  der.resize(bas + skaler.size());
  std::copy(skaler.begin(), skaler.end(), der.begin() + static_cast<ptrdiff_t>(bas));
  return der;
}

constexpr size_t PKCS8_SKALER = 36;     // offset of the scalar in the vault's PKCS#8
constexpr size_t PKCS8_EGRI_SONU = 26;  // last byte of the prime256v1 OID

}  // namespace

// [BOLUM] two accounts

TEST_F(DavetDegisimi, AnahtarYayimlanincaZarfTamamlanirDavetKartOlurKabulNotYapar) {
  const OdaAnahtari oda = oda_anahtari_uret();
  oda_kaydet(sunucu.depo(), oda.oda, oda.yetki, hesap);
  const NotKaydi not_kaydi = oda_notu(oda, "b", true, "Proje planı");

  // Ali invites Bora before Bora has a key: the invitation waits without an envelope.
  GeciciDepo bora(sahte_veri_koruma());
  ayar_yaz(*bora.depo, "hesap_jeton", sunucu.hesap_ac("bora@ornek.com", "Bora"));
  const json istek = {{"oda", oda.oda}, {"yetki", oda.yetki}, {"eposta", "bora@ornek.com"}};
  auto d = hesap_api_cagir(depo, "davet", istek);
  ASSERT_TRUE(d) << d.hata();
  EXPECT_EQ(d->govde["bekliyor"], true);
  ASSERT_TRUE(isle());
  EXPECT_EQ(sunucu.istek_sayisi("davet_tamamla"), 0u);

  // Bora sets up sync, which publishes his key; Ali's next exchange seals the envelope.
  ASSERT_TRUE(anahtarlik_kur(*bora.depo, "bora şifresi 1"));
  const json bora_kasa = kasa_kopyala().value();
  const Anahtar bora_ana = ana_anahtar_oku(*bora.depo).value();
  kasa_sakla(kasa());
  ASSERT_TRUE(isle());
  const std::vector<json> tamamlananlar = sunucu.govdeler("davet_tamamla");
  ASSERT_EQ(tamamlananlar.size(), 1u);
  EXPECT_EQ(davet_listesi().size(), 0u);

  // Bora's exchange opens it into a card.
  kasa_sakla(bora_kasa);
  auto r = davetler_isle(*bora.depo, bora_ana);
  ASSERT_TRUE(r) << r.hata();
  const std::vector<GelenDavet> liste = davet_listesi();
  ASSERT_EQ(liste.size(), 1u);
  EXPECT_EQ(karti_yaz(liste[0]), json({tamamlananlar[0]["id"], "ali@ornek.com", "Ali", oda.oda,
                                       *not_kaydi.oda_anahtari, "Proje planı", "KARELI"}));

  // Accepting makes the room a note of Bora's index and deletes the invitation at the server.
  const std::string kimlik = *davet_kabul_et(*bora.depo, liste[0]);
  const std::optional<NotKaydi> yeni = not_kaydi_bul(*bora.depo, kimlik);
  ASSERT_TRUE(yeni);
  EXPECT_EQ(yeni->oda, oda.oda);
  EXPECT_EQ(yeni->oda_anahtari, not_kaydi.oda_anahtari);
  EXPECT_EQ(yeni->zemin, Zemin::KARELI);
  EXPECT_TRUE(davet_listesi().empty());
  auto kalan = hesap_api_cagir(*bora.depo, "davetler", json::object());
  ASSERT_TRUE(kalan);
  EXPECT_EQ(kalan->govde["gelen"], json::array());
}

// The same address invited again in another spelling is refused with a word: one invitation,
// one card. Two invitations to the room all the same (another computer, an older program) give
// two cards; accepting one takes both, at the server too: no card of the joined room stays.
TEST_F(DavetDegisimi, AyniAdresIkiKezDavetEdilmezKabulOdaninTumKartlariniAlir) {
  const OdaAnahtari oda = oda_anahtari_uret();
  oda_kaydet(sunucu.depo(), oda.oda, oda.yetki, hesap);
  const NotKaydi not_kaydi = oda_notu(oda, "h", true, "Proje planı");
  const auto bora_hesabi = baska_hesap_kur("bora@ornek.com", "bora şifresi 1", "Bora");
  GeciciDepo& bora = bora_hesabi->klasor;
  const json& bora_kasa = bora_hesabi->kasa;
  const Anahtar& bora_ana = bora_hesabi->ana;
  kasa_sakla(kasa());

  DavetSonucu ilk = davet_gonder(depo, not_kaydi, "bora@ornek.com");
  ASSERT_TRUE(ilk.sonuc) << ilk.sonuc.hata();
  DavetSonucu ikinci = davet_gonder(depo, not_kaydi, " Bora@Ornek.COM ");
  ASSERT_FALSE(ikinci.sonuc);
  EXPECT_EQ(ikinci.sonuc.hata(), "bora@ornek.com bu nota zaten davet edildi");
  ASSERT_EQ(sunucu.govdeler("davet").size(), 1u);
  EXPECT_EQ(sunucu.istek_sayisi("kisi_bul"), 1u);

  kasa_sakla(bora_kasa);
  ASSERT_TRUE(davetler_isle(*bora.depo, bora_ana));
  EXPECT_EQ(davet_listesi().size(), 1u);

  json tekrar = sunucu.govdeler("davet")[0];
  tekrar.erase("islem");
  tekrar.erase("jeton");
  ASSERT_TRUE(hesap_api_cagir(depo, "davet", tekrar));
  ASSERT_TRUE(davetler_isle(*bora.depo, bora_ana));
  const std::vector<GelenDavet> liste = davet_listesi();
  ASSERT_EQ(liste.size(), 2u);
  davet_kabul_et(*bora.depo, liste[1]);
  EXPECT_TRUE(davet_listesi().empty());
  auto kalan = hesap_api_cagir(*bora.depo, "davetler", json::object());
  ASSERT_TRUE(kalan);
  EXPECT_EQ(kalan->govde["gelen"], json::array());
}

// After the invitee rejected the invitation the server holds none, yet still lists the address
// among the members: inviting it again is refused with the offer to send it again, and sending it
// again gives the invitee a card once more.
TEST_F(DavetDegisimi, ReddedilenDavetYenidenGonderilebilir) {
  const OdaAnahtari oda = oda_anahtari_uret();
  oda_kaydet(sunucu.depo(), oda.oda, oda.yetki, hesap);
  const NotKaydi not_kaydi = oda_notu(oda, "h", true, "Proje planı");
  const auto bora_hesabi = baska_hesap_kur("bora@ornek.com", "bora şifresi 1", "Bora");
  GeciciDepo& bora = bora_hesabi->klasor;
  const json& bora_kasa = bora_hesabi->kasa;
  const Anahtar& bora_ana = bora_hesabi->ana;
  kasa_sakla(kasa());

  ASSERT_TRUE(davet_gonder(depo, not_kaydi, "bora@ornek.com").sonuc);
  kasa_sakla(bora_kasa);
  ASSERT_TRUE(davetler_isle(*bora.depo, bora_ana));
  ASSERT_EQ(davet_listesi().size(), 1u);
  ASSERT_TRUE(davet_reddet(*bora.depo, davet_listesi()[0]));
  EXPECT_TRUE(davet_listesi().empty());

  kasa_sakla(kasa());
  DavetSonucu r = davet_gonder(depo, not_kaydi, "bora@ornek.com");
  ASSERT_FALSE(r.sonuc);
  EXPECT_EQ(r.sonuc.hata(), "bora@ornek.com bu nota zaten davet edildi");
  EXPECT_TRUE(r.zaten_davetli);
  EXPECT_EQ(sunucu.govdeler("davet").size(), 1u);

  r = davet_gonder(depo, not_kaydi, "bora@ornek.com", true);
  ASSERT_TRUE(r.sonuc) << r.sonuc.hata();
  ASSERT_EQ(sunucu.govdeler("davet").size(), 2u);
  kasa_sakla(bora_kasa);
  ASSERT_TRUE(davetler_isle(*bora.depo, bora_ana));
  const std::vector<GelenDavet> liste = davet_listesi();
  ASSERT_EQ(liste.size(), 1u);
  EXPECT_EQ(liste[0].oda, oda.oda);
  EXPECT_EQ(liste[0].baslik, "Proje planı");
}

// [BOLUM] received invitations

TEST_F(DavetDegisimi, GelenlerSirasiylaListelenirAcilmayanlarAtlanir) {
  const OdaAnahtari o1 = oda_anahtari_uret(), o2 = oda_anahtari_uret(), o3 = oda_anahtari_uret();
  oda_notu(o1, "b", true, "burada da var");  // a room already in the index is still listed
  const AnahtarCifti baska;
  const std::string acik = kendi_acik();

  std::string uzun;
  for (int i = 0; i < 250; ++i) uzun += i % 2 ? "ğ" : "a";
  json kisa_anahtar = odanin_icerigi(o2);
  kisa_anahtar["k"] = kisa_anahtar["k"].get<std::string>().substr(0, 42);
  json kisa_oda = odanin_icerigi(o2);
  kisa_oda["o"] = std::string(15, 'a');
  json kirpilan = gelen(odanin_icerigi(o3, "", 5), "son", acik);
  kirpilan.erase("ad");
  kirpilan["eposta"] = 12;
  // White space around "e" is trimmed.
  json zarf = json::parse(kirpilan["zarf"].get<std::string>());
  zarf["e"] = "\n " + zarf["e"].get<std::string>() + "\u3000";
  kirpilan["zarf"] = zarf.dump();
  json e_yok = gelen(odanin_icerigi(o2), "e-yok", acik);
  e_yok["zarf"] = R"({"d":"AAAA"})";

  davetler_yaniti({{"gelen", {
      gelen(odanin_icerigi(o1, uzun), "ilk", acik),
      gelen(odanin_icerigi(o2), "baskasina", baska.acik),
      gelen(kisa_anahtar, "k42", acik),
      gelen(kisa_oda, "o15", acik),
      gelen(json::array({1, 2}), "dizi", acik),
      gelen({{"o", o2.oda}}, "anahtarsiz", acik),
      {{"id", "json-degil"}, {"zarf", "{bozuk"}},
      {{"id", "zarfsiz"}},
      e_yok,
      "nesne değil",
      kirpilan,
  }}});
  davet_listesi_koy({kart("eski")});
  auto r = isle();
  ASSERT_TRUE(r) << r.hata();

  const std::string ilk_200(uzun.data(), 300);  // 100 "a" and 100 "ğ" of two bytes
  EXPECT_EQ(kartlar(), json({
      {"ilk", "bora@ornek.com", "Bora", o1.oda, oda_anahtar_metni_yaz(o1), ilk_200, "NOKTALI"},
      {"son", "", "", o3.oda, oda_anahtar_metni_yaz(o3), "Ortak not", ""},
  }));
}

// Any account that knows this user's address can seal an envelope for her: a payload of 43.5 MB
// of empty objects is a usable invitation plus some 14.5 million values, and it is refused whole
// on its count before a tree of it is built; the other invitation of the reply is still listed.
TEST_F(DavetDegisimi, DegerSiniriniAsanZarfAtlanir) {
  const OdaAnahtari buyuk = oda_anahtari_uret(), olagan = oda_anahtari_uret();
  std::string icerik = odanin_icerigi(buyuk).dump();
  icerik.pop_back();
  icerik += R"(,"x":[{})";
  icerik.reserve(icerik.size() + 3 * 14'500'000 + 2);
  for (int i = 0; i < 14'500'000; ++i) icerik += ",{}";
  icerik += "]}";
  // Sealed as zarf_muhurle seals, from the text itself.
  const Anahtar gecici = ozel_anahtar_uret();
  const Anahtar anahtar = *zarf_anahtari_turet(gecici, *taban64_coz(kendi_acik()));
  const json zarf = {
      {"d", veri_sifrele(anahtar, std::span(reinterpret_cast<const uint8_t*>(icerik.data()),
                                            icerik.size()))},
      {"e", taban64_yaz(acik_anahtar_der_yaz(gecici))}};
  json buyuk_davet = gelen(json::object(), "buyuk", kendi_acik());
  buyuk_davet["zarf"] = zarf.dump();
  icerik = {};
  davetler_yaniti(
      {{"gelen", {std::move(buyuk_davet), gelen(odanin_icerigi(olagan), "olagan", kendi_acik())}}});
  // A deadline, not a speed: the server writes some 58 MB of reply, under a sanitizer on a loaded
  // machine, before its first byte goes out. Put back by the fixture.
  istek_sureleri_yaz({std::chrono::seconds(60), std::chrono::seconds(60),
                      std::chrono::seconds(60), std::chrono::seconds(60)});
  auto r = isle();
  ASSERT_TRUE(r) << r.hata();
  const std::vector<GelenDavet> liste = davet_listesi();
  ASSERT_EQ(liste.size(), 1u);
  EXPECT_EQ(liste[0].id, "olagan");
}

TEST_F(DavetDegisimi, BosYaDaEksikGelenListeyiBosaltir) {
  for (const json& yanit : {json{{"gelen", json::array()}}, json::object(),
                            json{{"gelen", "liste değil"}, {"bekleyen", 5}}, json::array()}) {
    davet_listesi_koy({kart("gosterilen")});
    davetler_yaniti(yanit);
    auto r = isle();
    ASSERT_TRUE(r) << r.hata();
    EXPECT_TRUE(davet_listesi().empty()) << yanit;
  }
}

// The private key opens only from a whole, matching P-256 PKCS#8; a key without its public point
// is taken as it is.
TEST_F(DavetDegisimi, NoktasizPkcs8Acilir) {
  const std::vector<uint8_t> der = kendi_pkcs8();
  Anahtar skaler;
  std::copy_n(der.begin() + PKCS8_SKALER, skaler.size(), skaler.begin());
  kasa_sakla(ozeli_degistir(noktasiz_pkcs8(skaler)));
  davetler_yaniti({{"gelen", {gelen(odanin_icerigi(oda_anahtari_uret()), "g", kendi_acik())}}});
  auto r = isle();
  ASSERT_TRUE(r) << r.hata();
  EXPECT_EQ(davet_listesi().size(), 1u);
}

TEST_F(DavetDegisimi, OzelAnahtarYaDaIstekOlmazsaListeDegismez) {
  const std::vector<uint8_t> der = kendi_pkcs8();
  auto degistir = [&](size_t yer, uint8_t deger) {
    std::vector<uint8_t> d = der;
    d[yer] = deger;
    return ozeli_degistir(d);
  };
  std::vector<uint8_t> uzun = der;
  uzun.push_back(0);
  const Anahtar sifir{};
  const Anahtar grup_derecesi = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF,
                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xBC, 0xE6, 0xFA, 0xAD, 0xA7, 0x17,
                                 0x9E, 0x84, 0xF3, 0xB9, 0xCA, 0xC2, 0xFC, 0x63, 0x25, 0x51};
  // The public point of another key: on the curve, but not this scalar's.
  std::vector<uint8_t> baska_nokta = der;
  const std::vector<uint8_t> baska_spki = acik_anahtar_der_yaz(ozel_anahtar_uret());
  std::copy(baska_spki.end() - 65, baska_spki.end(), baska_nokta.end() - 65);
  json baska_anahtarla = kasa();
  baska_anahtarla["ozel"] = veri_sifrele(oda_anahtari_uret().anahtar, der);

  struct Durum {
    const char* ad;
    std::optional<json> kasa;         // none: nothing cached
    std::optional<std::string> hata;  // none: any text of the key reader
    bool istek = false;               // "davetler" is sent
    std::function<void()> hazirla = [] {};
  };
  const std::vector<Durum> durumlar = {
      {"kasa yok", std::nullopt, "kasa yok"},
      {"nesne değil", json("metin"), "kasa.ozel"},
      {"ozel yok", json{{"acik", "x"}}, "kasa.ozel"},
      {"ozel sayı", json{{"ozel", 5}}, "kasa.ozel"},
      {"base64 değil", json{{"ozel", "!!!!"}}, "base64"},
      {"kısa", json{{"ozel", "AAAA"}}, "kısa"},
      {"başka anahtar", baska_anahtarla, "çözülemedi"},
      {"PKCS#8 değil", ozeli_degistir({1, 2, 3}), std::nullopt},
      {"fazla bayt", ozeli_degistir(uzun), std::nullopt},
      {"başka eğri", degistir(PKCS8_EGRI_SONU, 0x01), std::nullopt},
      {"nokta eğri dışında", degistir(der.size() - 1, der.back() ^ 1), std::nullopt},
      {"başka anahtarın noktası", ozeli_degistir(baska_nokta), std::nullopt},
      {"skaler 0", ozeli_degistir(noktasiz_pkcs8(sifir)), std::nullopt},
      {"skaler n", ozeli_degistir(noktasiz_pkcs8(grup_derecesi)), std::nullopt},
      {"reddedildi", kasa(), "Oda anahtarı geçersiz", true,
       [&] { sunucu.ariza_ekle("davetler", Ariza::ret(404, "yetki")); }},
      {"oturum yok", kasa(), OTURUM_AC_METNI, false,
       [&] { ayar_yaz(depo, "hesap_jeton", nullptr); }},
  };
  for (const Durum& d : durumlar) {
    anahtarlik_durumu_sifirla();
    if (d.kasa) kasa_sakla(*d.kasa);
    davet_listesi_koy({kart("onceki")});
    ayar_yaz(depo, "hesap_jeton", jeton);
    sunucu.kayitlari_sil();
    d.hazirla();
    auto r = isle();
    ASSERT_FALSE(r) << d.ad;
    if (d.hata) {
      EXPECT_EQ(r.hata(), *d.hata) << d.ad;
    }
    EXPECT_EQ(sunucu.istek_sayisi("davetler"), d.istek ? 1u : 0u) << d.ad;
    ASSERT_EQ(davet_listesi().size(), 1u) << d.ad;
    EXPECT_EQ(davet_listesi()[0].id, "onceki") << d.ad;
  }
}

// [BOLUM] sent invitations

TEST_F(DavetDegisimi, BekleyenlerNottanMuhurlenirHatalarDigerleriniDurdurmaz) {
  const AnahtarCifti alici;
  const OdaAnahtari o1 = oda_anahtari_uret(), o2 = oda_anahtari_uret();
  const OdaAnahtari silinen = oda_anahtari_uret();
  const NotKaydi bir = oda_notu(o1, "h", true, "Bir");
  NotKaydi anahtarsiz = oda_notu(o2, "b", true, "anahtarsız");
  anahtarsiz.oda_anahtari.reset();
  not_kaydi_guncelle(depo, anahtarsiz);
  const NotKaydi iki = oda_notu(o2, "b", true, "İki");  // after the keyless note of the same room

  sunucu.ariza_ekle("davet_tamamla", Ariza::yanit(500));  // the first completion fails
  davetler_yaniti({
      {"bekleyen", {{{"oda", o1.oda}, {"acik", alici.acik}, {"id", 42}},
                    {{"oda", silinen.oda}, {"acik", alici.acik}, {"id", "silinen"}},
                    {{"oda", o2.oda}, {"acik", "bozuk"}, {"id", "muhurlenemez"}},
                    {{"oda", 7}, {"acik", alici.acik}, {"id", "oda-sayi"}},
                    "nesne değil",
                    {{"oda", o2.oda}, {"acik", alici.acik}}}},
      {"gelen", {gelen(odanin_icerigi(oda_anahtari_uret()), "g", kendi_acik())}},
  });
  auto r = isle();
  ASSERT_TRUE(r) << r.hata();

  const std::vector<json> giden = sunucu.govdeler("davet_tamamla");
  ASSERT_EQ(giden.size(), 2u);
  EXPECT_TRUE(giden[0]["id"].is_number_integer());
  EXPECT_EQ(giden[0]["id"], 42);
  EXPECT_EQ(zarfi_ac(giden[0]["zarf"], alici.ozel),
            (json{{"b", "Bir"}, {"k", *bir.oda_anahtari}, {"o", o1.oda}, {"z", "KARELI"}}));
  EXPECT_EQ(giden[1]["id"], nullptr);
  EXPECT_EQ(zarfi_ac(giden[1]["zarf"], alici.ozel),
            (json{{"b", "İki"}, {"k", *iki.oda_anahtari}, {"o", o2.oda}, {"z", "KARELI"}}));
  EXPECT_EQ(davet_listesi().size(), 1u);  // the received part ran all the same
}

// The server alone names the room and the key in "bekleyen": a room of a private note, of a note
// this account only joined, or of a note without a share mode must never leave in an envelope.
TEST_F(DavetDegisimi, DusmanSunucuPaylasilmamisOdaIcinZarfAlamaz) {
  const OdaAnahtari ozel = oda_anahtari_uret(), katilinan = oda_anahtari_uret(),
                    bos_modlu = oda_anahtari_uret(), paylasilan = oda_anahtari_uret();
  oda_notu(ozel, std::nullopt, true, "Günlük");
  oda_notu(katilinan, "h", false, "Katıldığım");
  oda_notu(bos_modlu, "", true, "Boş mod");
  oda_notu(paylasilan, "b", true, "Paylaşılan");
  const AnahtarCifti sunucunun;
  json bekleyen = json::array();
  for (const OdaAnahtari* o : {&ozel, &katilinan, &bos_modlu, &paylasilan}) {
    bekleyen.push_back({{"oda", o->oda}, {"acik", sunucunun.acik}, {"id", o->oda}});
  }
  davetler_yaniti({{"bekleyen", bekleyen}});
  auto r = isle();
  ASSERT_TRUE(r) << r.hata();

  const std::vector<json> giden = sunucu.govdeler("davet_tamamla");
  ASSERT_EQ(giden.size(), 1u);
  EXPECT_EQ(giden[0]["id"], paylasilan.oda);
  EXPECT_EQ(zarfi_ac(giden[0]["zarf"], sunucunun.ozel)["o"], paylasilan.oda);
}
