// The full sync against the fake server: the keyring pass (no key, no keyring, a vault or content
// that does not open, writes only on change, 409 retries), the deletion records, the room pass's
// failure, and two computers of one account syncing one after the other.
#include "ortak/tam_esitleme.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "belge/belge.h"
#include "belge/belge_dosyasi.h"
#include "depo/ayarlar.h"
#include "depo/not_dosyasi_kilidi.h"
#include "depo/not_listesi.h"
#include "hesap/anahtarlik_test_ortak.h"
#include "hesap/hesap_api.h"
#include "hesap/hesap_durumu.h"
#include "ortak/erisim_kaydi.h"
#include "ortak/esitleme_calistirma.h"
#include "ortak/oda_gecisi.h"
#include "ortak/oda_ogeleri.h"
#include "ortak/ortak_test_ortak.h"
#include "sifre/oda_anahtari.h"

using nlohmann::json;

namespace {

constexpr int64_t GUN_MS = 86'400'000;

// A signed-in store whose keyring was made by another computer of the account; the master key
// is stored here, as an unlock leaves it.
class TamEsitleme : public AnahtarlikTesti {
 protected:
  void SetUp() override {
    baska_bilgisayarda_kur();
    ana_anahtar_yaz(depo, *ana);
    sunucu.kayitlari_sil();
  }

  json girdiler() { return icerik(*ana)["n"]; }
  void girdileri_koy(const json& n) {
    json i = icerik(*ana);
    i["n"] = n;
    kaydi_degistir(kasa(), i, *ana);
  }
  // The keyring record's reply as the server would send it, with `degisim` applied.
  json kayit_yaniti(const std::function<void(json&)>& degisim = {}) {
    SahteAnahtarlik k = kayit();
    json y{{"surum", k.surum}, {"kasa", k.kasa}, {"veri", k.veri}, {"silinme", 7}};
    if (degisim) degisim(y);
    return y;
  }
  void yanit_ver(const json& y) { sunucu.ariza_ekle("anahtarlik_al", Ariza::yanit(200, y)); }

  AnahtarlikHali hal() { return anahtarlik_hali_oku(); }
  json silinenler() { return ayar_oku(depo, "silinen_notlar").value_or(json()); }
};

}  // namespace

// [BOLUM] the keyring pass

TEST_F(TamEsitleme, AnaAnahtarYoksaIstekGitmezAnahtarlikKilitlenir) {
  for (const json& m : {json(nullptr), json("açılmaz")}) {
    ayar_yaz(depo, "anahtarlik_m", m);
    ayar_yaz(depo, "esitleme_silinme", 5);
    anahtarlik_durumu_yaz(AnahtarlikHali::Acik);
    auto r = notlar_esitle(depo);
    ASSERT_TRUE(r) << r.hata();
    EXPECT_FALSE(*r);
    EXPECT_TRUE(sunucu.kayitlar().empty());
    EXPECT_EQ(hal(), AnahtarlikHali::Kilitli);
    EXPECT_FALSE(ayar_oku(depo, "anahtarlik_m"));
    EXPECT_EQ(ayar_oku(depo, "esitleme_silinme"), json(0));
  }
}

TEST_F(TamEsitleme, SurumYoksaAnahtarlikKurulmamisNotlaraBakilmaz) {
  const NotKaydi n = not_olustur(depo, "yerel");
  const std::vector<std::function<void(json&)>> surumler = {
      [](json& y) { y["surum"] = 0; },
      [](json& y) { y["surum"] = "5"; },    [](json& y) { y["surum"] = 1.5; },
      [](json& y) { y["surum"] = UINT64_MAX; }};
  for (size_t i = 0; i < surumler.size(); ++i) {
    ana_anahtar_yaz(depo, *ana);
    ayar_yaz(depo, "esitleme_silinme", 5);
    anahtarlik_durumu_yaz(AnahtarlikHali::Acik);
    yanit_ver(kayit_yaniti(surumler[i]));
    auto r = notlar_esitle(depo);
    ASSERT_TRUE(r) << r.hata();
    EXPECT_FALSE(*r) << i;
    EXPECT_EQ(hal(), AnahtarlikHali::Kurulmamis) << i;
    EXPECT_FALSE(ayar_oku(depo, "anahtarlik_m")) << i;
    EXPECT_EQ(ayar_oku(depo, "esitleme_silinme"), json(0)) << i;
  }
  EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_yaz"), 0u);
  EXPECT_EQ(not_listesi_yukle(depo), std::vector<NotKaydi>{n});  // no room given: not merged
}

// A reply without "surum" says nothing about the keyring: no verdict, the key and state stay.
TEST_F(TamEsitleme, SurumsuzYanitAnahtarlikYokSayilmaz) {
  ana_anahtar_yaz(depo, *ana);
  anahtarlik_durumu_yaz(AnahtarlikHali::Acik);
  yanit_ver(kayit_yaniti([](json& y) { y.erase("surum"); }));
  auto r = notlar_esitle(depo);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.hata(), BAGLANTI_YOK_METNI);
  EXPECT_EQ(hal(), AnahtarlikHali::Acik);
  EXPECT_TRUE(ayar_oku(depo, "anahtarlik_m"));
}

TEST_F(TamEsitleme, KasaOkunamazsaHataDurumDegismez) {
  const NotKaydi n = not_olustur(depo, "yerel");
  for (const json& kasa : {json("{bozuk"), json(nullptr), json(12)}) {
    anahtarlik_durumu_yaz(AnahtarlikHali::Bilinmiyor);
    yanit_ver(kayit_yaniti([&](json& y) { y["kasa"] = kasa; }));
    auto r = notlar_esitle(depo);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.hata(), "kasa");
    EXPECT_EQ(hal(), AnahtarlikHali::Bilinmiyor);
    EXPECT_TRUE(ayar_oku(depo, "anahtarlik_m"));
  }
  EXPECT_EQ(not_listesi_yukle(depo), std::vector<NotKaydi>{n});
}

TEST_F(TamEsitleme, BaskaAnahtarlaMuhurluIcerikAnahtariSiler) {
  const Anahtar baska = oda_anahtari_uret().anahtar;
  const json k = kasa();
  kaydi_degistir(k, icerik(*ana), baska);
  ayar_yaz(depo, "esitleme_silinme", 5);
  auto r = notlar_esitle(depo);
  ASSERT_TRUE(r) << r.hata();
  EXPECT_FALSE(*r);
  EXPECT_EQ(hal(), AnahtarlikHali::Kilitli);
  EXPECT_FALSE(ayar_oku(depo, "anahtarlik_m"));
  EXPECT_EQ(ayar_oku(depo, "esitleme_silinme"), json(5));
  EXPECT_EQ(kasa_kopyala(), k);  // the vault read stays cached
}

TEST_F(TamEsitleme, HicbirSeyDegismezseYazilmazSilinenlerYineTemizlenir) {
  sunucu.depo().silinme = 1234;
  not_olustur(depo, "bir");
  ASSERT_TRUE(notlar_esitle(depo));  // the note gets its room and its entry
  ASSERT_EQ(sunucu.istek_sayisi("anahtarlik_yaz"), 1u);
  EXPECT_EQ(hal(), AnahtarlikHali::Acik);
  EXPECT_EQ(ayar_oku(depo, "esitleme_silinme"), json(1234));
  sunucu.kayitlari_sil();
  silinen_not_ekle(depo, "0000000000000yok", 5);  // an id without an entry changes nothing

  yanit_ver(kayit_yaniti([](json& y) { y.erase("silinme"); }));
  auto r = notlar_esitle(depo);
  ASSERT_TRUE(r) << r.hata();
  EXPECT_FALSE(*r);
  EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_al"), 1u);
  EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_yaz"), 0u);
  EXPECT_EQ(silinenler(), json::object());
  EXPECT_EQ(ayar_oku(depo, "esitleme_silinme"), json(0));  // a missing "silinme" reads as 0
}

TEST_F(TamEsitleme, YalnizSuresiDolanMezarIcinYazilir) {
  const int64_t simdi = simdi_ms();
  const json canli{{"i", "canli0000000000a"}, {"s", true}, {"g", simdi - 180 * GUN_MS + 60'000}};
  girdileri_koy(json::array({json{{"i", "eski00000000000a"}, {"s", true}, {"g", 1}}, canli}));
  sunucu.kayitlari_sil();
  auto r = notlar_esitle(depo);
  ASSERT_TRUE(r) << r.hata();
  EXPECT_FALSE(*r);
  EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_yaz"), 1u);
  EXPECT_EQ(girdiler(), json::array({canli}));
}

TEST_F(TamEsitleme, EksiSurumGeriGonderilir409SonrasiYenidenOkunur) {
  not_olustur(depo, "yeni");  // a change to write
  const int64_t gercek = kayit().surum;
  yanit_ver(kayit_yaniti([](json& y) { y["surum"] = -3; }));  // the server then refuses it: 409
  auto r = notlar_esitle(depo);
  ASSERT_TRUE(r) << r.hata();
  EXPECT_TRUE(*r);
  EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_al"), 2u);
  const auto yazilan = sunucu.govdeler("anahtarlik_yaz");
  ASSERT_EQ(yazilan.size(), 2u);
  EXPECT_EQ(yazilan[0]["surum"], -3);
  EXPECT_EQ(yazilan[1]["surum"], gercek);
  // The write body: the vault as read (compact, sorted), the content, the live rooms.
  EXPECT_EQ(yazilan[1]["kasa"], kasa().dump());
  EXPECT_EQ(kayit().surum, gercek + 1);
  ASSERT_EQ(girdiler().size(), 1u);
  EXPECT_EQ(yazilan[1]["odalar"], json::array({girdiler()[0]["o"]}));
}

TEST_F(TamEsitleme, Dort409SonrasiHataOdaGecisiYok) {
  not_olustur(depo, "yeni");
  silinen_not_ekle(depo, "0000000000000yok", 5);
  sunucu.ariza_ekle("anahtarlik_yaz", Ariza::yanit(409, json{{"hata", "surum"}}), 4);
  auto r = notlar_esitle(depo);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.hata(), "Anahtarlık şu an güncellenemedi");
  EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_al"), 4u);
  EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_yaz"), 4u);
  EXPECT_EQ(sunucu.istek_sayisi("seqler"), 0u);
  EXPECT_EQ(silinenler(), json({{"0000000000000yok", 5}}));  // kept for the next pass
  // The local change of the first attempt stayed; later attempts found it made.
  const auto notlar = not_listesi_yukle(depo);
  ASSERT_EQ(notlar.size(), 1u);
  EXPECT_TRUE(notlar[0].oda.has_value());
}

TEST_F(TamEsitleme, YazmaHatasiVeOkumaHatasiMetniyleDoner) {
  not_olustur(depo, "yeni");
  sunucu.ariza_ekle("anahtarlik_al", Ariza::yanit(500));
  auto r = notlar_esitle(depo);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.hata(), "Sunucu hatası (500)");
  istek_sureleri_yaz({std::chrono::seconds(2), std::chrono::milliseconds(400),
                      std::chrono::seconds(2), std::chrono::seconds(2)});
  sunucu.ariza_ekle("anahtarlik_yaz", Ariza::yaniti_yut());  // written, but no reply comes
  r = notlar_esitle(depo);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.hata(), BAGLANTI_YOK_METNI);
}

// An index that is there but cannot be read (here a folder in its place) is no answer: the sync
// says so and ends before merging, so no room is taken and no entry is made anew from the keyring.
TEST_F(TamEsitleme, OkunamayanNotListesindeEsitlemeHataylaBiter) {
  not_olustur(depo, "bir");
  ASSERT_TRUE(notlar_esitle(depo));
  const SahteAnahtarlik once = kayit();
  const std::filesystem::path liste = depo.klasor / "notlar.json";
  std::filesystem::rename(liste, depo.klasor / "notlar.json.kenar");
  std::filesystem::create_directory(liste);
  sunucu.kayitlari_sil();

  auto r = notlar_esitle(depo);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.hata(), not_listesi_okunamiyor_hatasi().message());
  EXPECT_EQ(kayit().surum, once.surum);
  EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_yaz"), 0u);
  EXPECT_EQ(sunucu.istek_sayisi("seqler"), 0u);
  EXPECT_TRUE(std::filesystem::is_directory(liste));
}

TEST_F(TamEsitleme, OdaGecisiHatasiAnahtarlikYazildiktanSonraDoner) {
  not_olustur(depo, "yeni");
  silinen_not_ekle(depo, "0000000000000yok", 5);
  sunucu.ariza_ekle("seqler", Ariza::yanit(500));
  auto r = notlar_esitle(depo);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.hata(), "Sunucu hatası (500)");
  EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_yaz"), 1u);
  EXPECT_EQ(girdiler().size(), 1u);
  EXPECT_EQ(silinenler(), json::object());
}

// A deletion recorded while the pass writes the keyring (after it read the records) survives the
// pass's rewrite of the records, and the next pass marks the note's entry deleted.
TEST_F(TamEsitleme, GecisSirasindakiSilmeKaybolmaz) {
  const NotKaydi a = not_olustur(depo, "a");
  const NotKaydi b = not_olustur(depo, "b");
  ASSERT_TRUE(notlar_esitle(depo));
  not_sil(depo, a.kimlik, true);
  sunucu.kayitlari_sil();
  sunucu.ariza_ekle("anahtarlik_yaz", Ariza::gecikme(std::chrono::milliseconds(300)));
  std::optional<Sonuc<bool>> r;
  std::thread esitleme([&] { r = notlar_esitle(depo); });
  EXPECT_TRUE(bekle_ki([&] { return sunucu.istek_sayisi("anahtarlik_yaz") == 1; }));
  not_sil(depo, b.kimlik, true);
  esitleme.join();
  ASSERT_TRUE(r && *r) << (r ? r->hata() : "");
  const json kalan = silinenler();
  EXPECT_FALSE(kalan.contains(a.kimlik));
  EXPECT_TRUE(kalan.contains(b.kimlik));

  ASSERT_TRUE(notlar_esitle(depo));
  EXPECT_EQ(silinenler(), json::object());
  for (const json& e : girdiler()) EXPECT_EQ(e["s"], true) << e.dump();
}

// A note whose file cannot be prepared for its new private room keeps no room, rather than
// naming a room its items would never reach; once the file can be written, the next sync gives it
// the room and its items travel. The file holds items already sent to an earlier room (nothing
// dirty, "seq" 7), as a note whose sharing was stopped leaves it.
TEST_F(TamEsitleme, OdaIcinHazirlanamayanNotSonradanGider) {
  const NotKaydi n = not_olustur(depo, "Paylaşımı bırakılan");
  Belge b;
  b.ogeler.emplace("oge00000000000001", test_ogesi("oge00000000000001"));
  b.seq = 7;
  ASSERT_FALSE(belge_dosyasi_yaz(depo.klasor, n.kimlik, belge_json_yaz(b)));
  const std::filesystem::path engel = depo.klasor / (n.kimlik + ".yeni");
  std::filesystem::create_directory(engel);

  auto r = notlar_esitle(depo);
  ASSERT_TRUE(r) << r.hata();
  EXPECT_EQ(not_kaydi_bul(depo, n.kimlik), n);
  EXPECT_TRUE(girdiler().empty());

  std::filesystem::remove(engel);
  r = notlar_esitle(depo);
  ASSERT_TRUE(r) << r.hata();
  const NotKaydi k = *not_kaydi_bul(depo, n.kimlik);
  ASSERT_TRUE(k.oda);
  const std::optional<OdaGorunumu> oda = sunucu.oda(*k.oda);
  ASSERT_TRUE(oda);
  EXPECT_EQ(oda->ogeler.count("oge00000000000001"), 1u);
}

// A note that the merge gives its private room is pushed from the file as the merge prepared
// it, while the file stays as the merge left it (written long ago here, so the merge keeps what it
// read). A save in between (the editor's, while the keyring is written) makes the room pass read
// the file again, and the item it added travels too.
TEST_F(TamEsitleme, OdaIcinHazirlananNotArayaGirenKayittaYenidenOkunur) {
  for (const bool araya_kayit : {false, true}) {
    SCOPED_TRACE(araya_kayit);
    const NotKaydi n = not_olustur(depo, "Yeni");
    Belge b;
    oge_uygula(b, test_ogesi("oge00000000000001"));
    ASSERT_FALSE(belge_dosyasi_yaz(depo.klasor, n.kimlik, belge_json_yaz(b)));
    const std::filesystem::path yol = depo.klasor / (n.kimlik + ".json");
    std::filesystem::last_write_time(yol, std::filesystem::last_write_time(yol) - std::chrono::seconds(10));
    sunucu.kayitlari_sil();
    sunucu.ariza_ekle("anahtarlik_yaz", Ariza::gecikme(std::chrono::milliseconds(300)));
    std::optional<Sonuc<bool>> r;
    std::thread esitleme([&] { r = notlar_esitle(depo); });
    EXPECT_TRUE(bekle_ki([&] { return sunucu.istek_sayisi("anahtarlik_yaz") == 1; }));
    if (araya_kayit) {
      const NotDosyasiKilidi kilit = not_dosyasi_kilitle(depo, n.kimlik);
      Belge simdi = belge_yukle(depo.klasor, n.kimlik);
      oge_uygula(simdi, test_ogesi("oge00000000000002"));
      EXPECT_FALSE(belge_dosyasi_yaz(depo.klasor, n.kimlik, belge_json_yaz(simdi)));
    }
    esitleme.join();
    ASSERT_TRUE(r && *r) << (r ? r->hata() : "");
    const NotKaydi k = *not_kaydi_bul(depo, n.kimlik);
    ASSERT_TRUE(k.oda);
    const std::optional<OdaGorunumu> oda = sunucu.oda(*k.oda);
    ASSERT_TRUE(oda);
    EXPECT_EQ(oda->ogeler.size(), araya_kayit ? 2u : 1u);
    const Belge son = belge_yukle(depo.klasor, n.kimlik);
    EXPECT_TRUE(son.kirli.empty());
    EXPECT_EQ(son.ogeler.size(), araya_kayit ? 2u : 1u);
  }
}

// A keyring entry whose id names the notes index (written by any computer of the account) makes
// no note: the index stays whole, and the entry stays in the keyring as it was.
TEST_F(TamEsitleme, DizinAdliGirdiNotOlmaz) {
  const NotKaydi n = not_olustur(depo, "yerel");
  ASSERT_TRUE(notlar_esitle(depo));
  const OdaAnahtari oda = oda_anahtari_uret();
  sunucu.oda_ac(oda.oda, oda.yetki);
  sunucu.oda_ogesi_koy(oda.oda, json::array({oda_ogesi_yaz(oda, test_ogesi("oge00000000000001"))}));
  json n_girdileri = girdiler();
  for (const char* kimlik : {"notlar", "NOTLAR"}) {
    n_girdileri.push_back(
        {{"i", kimlik}, {"o", oda.oda}, {"k", oda_anahtar_metni_yaz(oda)}, {"b", "Dizin"}});
  }
  girdileri_koy(n_girdileri);

  for (int i = 0; i < 2; ++i) {
    auto r = notlar_esitle(depo);
    ASSERT_TRUE(r) << r.hata();
  }
  const std::optional<NotKaydi> yerel = not_kaydi_bul(depo, n.kimlik);
  ASSERT_TRUE(yerel);
  EXPECT_EQ(not_listesi_yukle(depo), std::vector<NotKaydi>{*yerel});
  EXPECT_TRUE(json::parse(dosya_metni(depo.klasor / "notlar.json")).is_array());
  EXPECT_FALSE(std::filesystem::exists(depo.klasor / "notlar.json.bozuk"));
  EXPECT_EQ(girdiler(), n_girdileri);
  EXPECT_EQ(sunucu.istek_sayisi("al"), 0u);
}

// A room open only to invited accounts turns this one away: the sync records it and pushes
// nothing more to it, yet asks it again at every sync with one request that carries nothing. Once
// the owner lifts the restriction, the next sync finds that the room admits the account, forgets
// the record, and the stroke that stayed dirty reaches the room.
TEST_F(TamEsitleme, KisitKalkincaCizgiOdayaYenidenGider) {
  const std::string sahip = sunucu.hesap_ac("veli@ornek.com");
  const OdaAnahtari oda = oda_anahtari_uret();
  sunucu.oda_ac(oda.oda, oda.yetki, sahip);
  sunucu.oda_kisitla(oda.oda, true);
  const NotKaydi n = not_olustur(depo, "Ortak", NotOdasi{oda.oda, oda_anahtar_metni_yaz(oda)});
  Belge b;
  oge_uygula(b, test_ogesi("oge00000000000001"));
  ASSERT_FALSE(belge_dosyasi_yaz(depo.klasor, n.kimlik, belge_json_yaz(b)));

  for (int i = 0; i < 2; ++i) {
    auto r = notlar_esitle(depo);
    ASSERT_TRUE(r) << r.hata();
  }
  EXPECT_TRUE(oda_erisimi_kesik_mi(depo, oda.oda));
  EXPECT_EQ(sunucu.istek_sayisi("gonder"), 1u);  // the refused push
  EXPECT_EQ(sunucu.istek_sayisi("al"), 1u);      // the second sync's question
  EXPECT_EQ(belge_yukle(depo.klasor, n.kimlik).kirli, std::set<std::string>{"oge00000000000001"});

  sunucu.oda_kisitla(oda.oda, false);  // as the owner's "kisit_kaldir" does
  auto r = notlar_esitle(depo);
  ASSERT_TRUE(r) << r.hata();
  EXPECT_FALSE(oda_erisimi_kesik_mi(depo, oda.oda));
  EXPECT_EQ(sunucu.oda(oda.oda)->ogeler.count("oge00000000000001"), 1u);
  EXPECT_TRUE(belge_yukle(depo.klasor, n.kimlik).kirli.empty());
}

// A push the room refuses leaves the sync a success that says so: the note's title and the
// reason go into the error the account panel shows beside the fresh last sync time, and the
// stroke stays dirty. Once the room takes it, the next sync clears the error.
TEST_F(TamEsitleme, ReddedilenGonderimEsitlemeSonucundaSoylenir) {
  const OdaAnahtari oda = oda_anahtari_uret();
  sunucu.oda_ac(oda.oda, oda.yetki);
  const NotKaydi n = not_olustur(depo, "Dolu defter", NotOdasi{oda.oda, oda_anahtar_metni_yaz(oda)});
  Belge b;
  oge_uygula(b, test_ogesi("oge00000000000001"));
  ASSERT_FALSE(belge_dosyasi_yaz(depo.klasor, n.kimlik, belge_json_yaz(b)));
  sunucu.ariza_ekle("gonder", Ariza::ret(413, "dolu"));

  std::string alinmayan;
  (void)esitleme_calistir(depo, &alinmayan);
  EXPECT_EQ(anahtarlik_durumu().hata,
            std::string("«Dolu defter»: değişiklikler gönderilemedi — ") + ODA_DOLU_METNI);
  EXPECT_GT(anahtarlik_durumu().son_esitleme, 0);
  EXPECT_EQ(alinmayan, "");  // the toast of items received and lost is not this
  EXPECT_EQ(belge_yukle(depo.klasor, n.kimlik).kirli, std::set<std::string>{"oge00000000000001"});

  (void)esitleme_calistir(depo);
  EXPECT_FALSE(anahtarlik_durumu().hata);
  EXPECT_TRUE(belge_yukle(depo.klasor, n.kimlik).kirli.empty());
}

// The user signs out while a sync of her account waits for the keyring read, and signs in as
// someone else whose keyring stands at the same version, or at another: the sync sends nothing
// with the new token and records nothing for the new account; its record, its stored key and its
// state stay as they are.
TEST_F(TamEsitleme, OturumDegisinceEsitlemeOtekiHesabaDokunmaz) {
  const auto y = baska_hesap_kur("yasemin@ornek.com", "yasemin şifresi 1");
  const std::string& y_jeton = y->jeton;
  const std::string& y_hesap = y->hesap;
  const Anahtar& y_ana = y->ana;
  anahtarlik_durumu_sifirla();
  not_olustur(depo, "Ali'nin notu");  // a change for the first account's keyring
  for (const bool ayni_surum : {true, false}) {
    SCOPED_TRACE(ayni_surum);
    if (!ayni_surum) {
      SahteAnahtarlik k = *hesap_bul(sunucu.depo(), y_hesap)->anahtarlik;
      k.surum += 1;
      anahtarlik_koy(sunucu.depo(), y_hesap, k);
    }
    const SahteAnahtarlik y_once = *hesap_bul(sunucu.depo(), y_hesap)->anahtarlik;
    ayar_yaz(depo, "hesap_jeton", jeton);
    ana_anahtar_yaz(depo, *ana);
    sunucu.kayitlari_sil();
    sunucu.ariza_ekle("anahtarlik_al", Ariza::gecikme(std::chrono::milliseconds(1500)));
    std::thread esitleme([&] { (void)esitleme_calistir(depo); });
    EXPECT_TRUE(bekle_ki([&] { return sunucu.istek_sayisi("anahtarlik_al") == 1; }));
    oturumu_kapat(depo);
    ayar_yaz(depo, "hesap_jeton", y_jeton);
    ana_anahtar_yaz(depo, y_ana);
    anahtarlik_durumu_yaz(AnahtarlikHali::Acik);
    esitleme.join();

    const SahteAnahtarlik y_sonra = *hesap_bul(sunucu.depo(), y_hesap)->anahtarlik;
    EXPECT_EQ(y_sonra.surum, y_once.surum);
    EXPECT_EQ(y_sonra.veri, y_once.veri);
    for (const IstekKaydi& k : sunucu.kayitlar()) EXPECT_NE(k.json.value("jeton", ""), y_jeton);
    EXPECT_EQ(ana_anahtar_oku(depo), y_ana);
    EXPECT_EQ(anahtarlik_hali_oku(), AnahtarlikHali::Acik);
    EXPECT_FALSE(anahtarlik_durumu().hata);
    EXPECT_EQ(anahtarlik_durumu().son_esitleme, 0);
  }
}

// [BOLUM] two computers of one account

namespace {

// Computer A is the fixture's store; computer B a second data folder signed in to the same
// account with the same master key. They sync one after the other, as two processes would.
class IkiBilgisayar : public TamEsitleme {
 protected:
  GeciciDepo b_klasoru{sahte_veri_koruma()};
  Depo& b = *b_klasoru.depo;

  void SetUp() override {
    TamEsitleme::SetUp();
    ayar_yaz(b, "hesap_jeton", jeton);
    ana_anahtar_yaz(b, *ana);
  }

  static bool esitle(Depo& d) {
    auto r = notlar_esitle(d);
    EXPECT_TRUE(r) << r.hata();
    return r && *r;
  }
  static std::optional<NotKaydi> bul(Depo& d, const std::string& kimlik) {
    return not_kaydi_bul(d, kimlik);
  }
  static std::set<std::string> oge_kimlikleri(Depo& d, const std::string& kimlik) {
    std::set<std::string> s;
    for (const auto& [id, o] : belge_yukle(d.klasor, kimlik).ogeler) s.insert(id);
    return s;
  }
  // Items added on this computer, as the editor's save leaves them (dirty, in the note file).
  static void oge_ekle(Depo& d, const std::string& kimlik, const std::vector<std::string>& ogeler) {
    Belge belge = belge_yukle(d.klasor, kimlik);
    for (const std::string& o : ogeler) oge_uygula(belge, test_ogesi(o));
    ASSERT_FALSE(belge_dosyasi_yaz(d.klasor, kimlik, belge_json_yaz(belge)));
  }
};

}  // namespace

TEST_F(IkiBilgisayar, NotOgeleriAdiKagidiVeSilinmesiGecer) {
  const NotKaydi n = not_olustur(depo, "Alışveriş");
  oge_ekle(depo, n.kimlik, {"oge00000000000001", "oge00000000000002"});
  EXPECT_TRUE(esitle(depo));
  const NotKaydi a = *bul(depo, n.kimlik);
  EXPECT_TRUE(belge_yukle(depo.klasor, n.kimlik).kirli.empty());  // pushed to its new room

  EXPECT_TRUE(esitle(b));
  std::optional<NotKaydi> kopya = bul(b, n.kimlik);
  ASSERT_TRUE(kopya);
  EXPECT_EQ(kopya->baslik, "Alışveriş");
  EXPECT_EQ(kopya->oda, a.oda);
  EXPECT_EQ(kopya->oda_anahtari, a.oda_anahtari);
  EXPECT_EQ(oge_kimlikleri(b, n.kimlik),
            (std::set<std::string>{"oge00000000000001", "oge00000000000002"}));

  not_kaydi_degistir(depo, n.kimlik, [](NotKaydi& k) {
    k.baslik = "Pazar listesi";
    k.zemin = Zemin::NOKTALI;
  });
  EXPECT_TRUE(esitle(depo) == false);  // only the keyring changed
  EXPECT_TRUE(esitle(b));
  kopya = bul(b, n.kimlik);
  ASSERT_TRUE(kopya);
  EXPECT_EQ(kopya->baslik, "Pazar listesi");
  EXPECT_EQ(kopya->zemin, Zemin::NOKTALI);

  // Drawn on B: A receives it through the room pass alone, which counts as a change.
  oge_ekle(b, n.kimlik, {"oge00000000000003"});
  EXPECT_FALSE(esitle(b));
  EXPECT_TRUE(esitle(depo));
  EXPECT_EQ(oge_kimlikleri(depo, n.kimlik).count("oge00000000000003"), 1u);

  not_sil(depo, n.kimlik, true);
  esitle(depo);
  EXPECT_TRUE(esitle(b));
  EXPECT_FALSE(bul(b, n.kimlik));
  EXPECT_FALSE(std::filesystem::exists(b.klasor / (n.kimlik + ".json")));
}

// A note deleted on A is not brought back when B, which still has it, syncs before A's next
// pass has marked the deletion, nor by any later pass.
TEST_F(IkiBilgisayar, SilinenNotGeriGelmez) {
  const NotKaydi n = not_olustur(depo, "geçici");
  esitle(depo);
  esitle(b);
  ASSERT_TRUE(bul(b, n.kimlik));
  not_sil(depo, n.kimlik, true);

  esitle(b);
  for (int i = 0; i < 2; ++i) {
    esitle(depo);
    esitle(b);
    EXPECT_FALSE(bul(depo, n.kimlik)) << i;
    EXPECT_FALSE(bul(b, n.kimlik)) << i;
  }
  const json n_girdileri = girdiler();
  ASSERT_EQ(n_girdileri.size(), 1u);
  EXPECT_EQ(n_girdileri[0]["i"], n.kimlik);
  EXPECT_EQ(n_girdileri[0]["s"], true);
  EXPECT_EQ(silinenler(), json::object());
}

// A sync on each computer in the middle of a deletion on A, wherever the deletion lets another
// reader in (the seam is A's clock, which the deletion reads for its record): the note stays
// deleted on both computers, its strokes do not come back from its room, and the keyring ends
// with its tombstone.
TEST_F(IkiBilgisayar, SilmeninOrtasindakiEsitlemeNotuGeriGetirmez) {
  const NotKaydi n = not_olustur(depo, "Silinecek");
  oge_ekle(depo, n.kimlik, {"oge00000000000001"});
  esitle(depo);
  esitle(b);
  ASSERT_EQ(oge_kimlikleri(b, n.kimlik), std::set<std::string>{"oge00000000000001"});

  auto siliniyor = std::make_shared<bool>(true);  // shared: the store outlives this body
  auto ara_esitleme = std::make_shared<int>(0);
  depo.saat = [this, siliniyor, ara_esitleme] {
    if (*siliniyor) {
      *siliniyor = false;  // the syncs read the clock too
      ++*ara_esitleme;
      esitle(depo);
      esitle(b);
      *siliniyor = true;
    }
    return simdi_ms();
  };
  not_sil(depo, n.kimlik, true);
  *siliniyor = false;
  depo.saat = simdi_ms;
  EXPECT_GE(*ara_esitleme, 1);

  for (int i = 0; i < 2; ++i) {
    esitle(depo);
    esitle(b);
    for (Depo* d : {&depo, &b}) {
      EXPECT_FALSE(bul(*d, n.kimlik)) << i;
      EXPECT_FALSE(std::filesystem::exists(d->klasor / (n.kimlik + ".json"))) << i;
    }
  }
  const json n_girdileri = girdiler();
  ASSERT_EQ(n_girdileri.size(), 1u);
  EXPECT_EQ(n_girdileri[0]["s"], true);
  EXPECT_EQ(silinenler(), json::object());
}

// Notes deleted on A one after another while A's syncs run back to back on another thread, as
// the sync timer and the user do: once all is done, none is back on either computer.
TEST_F(IkiBilgisayar, EsitlemeSurerkenSilinenlerGeriGelmez) {
  std::vector<NotKaydi> notlar;
  for (int i = 0; i < 16; ++i) notlar.push_back(not_olustur(depo, "not " + std::to_string(i)));
  esitle(depo);
  esitle(b);
  std::atomic<bool> bitti{false};
  std::thread esitleyici([&] {
    while (!bitti.load()) (void)notlar_esitle(depo);
  });
  for (const NotKaydi& n : notlar) {
    not_sil(depo, n.kimlik, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  bitti = true;
  esitleyici.join();
  for (int i = 0; i < 2; ++i) {
    esitle(depo);
    esitle(b);
  }
  for (const NotKaydi& n : notlar) {
    EXPECT_FALSE(bul(depo, n.kimlik)) << n.baslik;
    EXPECT_FALSE(bul(b, n.kimlik)) << n.baslik;
  }
}

// A note deleted on A on Monday while offline, and drawn on at B on Wednesday: when A syncs on
// Friday, its tombstone carries Monday, so B's later work outweighs it; B keeps the note and
// revives the entry, and A gets the note back with the drawing.
TEST_F(IkiBilgisayar, CevrimdisiSilmeSonrakiCalismayiSilmez) {
  const int64_t pazartesi = simdi_ms() - 7 * GUN_MS;
  // The stores' clocks; shared, since the stores outlive this body.
  auto a_saati_ = std::make_shared<int64_t>(pazartesi - GUN_MS);
  auto b_saati_ = std::make_shared<int64_t>(pazartesi - GUN_MS);
  int64_t& a_saati = *a_saati_;
  int64_t& b_saati = *b_saati_;
  depo.saat = [a_saati_] { return *a_saati_; };
  b.saat = [b_saati_] { return *b_saati_; };
  const NotKaydi n = not_olustur(depo, "Ortak");
  oge_ekle(depo, n.kimlik, {"oge00000000000001"});
  esitle(depo);
  esitle(b);
  ASSERT_TRUE(bul(b, n.kimlik));

  a_saati = pazartesi;
  not_sil(depo, n.kimlik, true);

  b_saati = pazartesi + 2 * GUN_MS;
  oge_ekle(b, n.kimlik, {"oge00000000000002"});
  not_kaydi_degistir(b, n.kimlik, [&](NotKaydi& k) { k.guncelleme = b_saati; });  // as a save does
  esitle(b);

  a_saati = b_saati = pazartesi + 4 * GUN_MS;
  esitle(depo);
  esitle(b);
  ASSERT_TRUE(bul(b, n.kimlik));
  EXPECT_EQ(oge_kimlikleri(b, n.kimlik),
            (std::set<std::string>{"oge00000000000001", "oge00000000000002"}));

  esitle(depo);
  ASSERT_TRUE(bul(depo, n.kimlik));
  EXPECT_EQ(oge_kimlikleri(depo, n.kimlik),
            (std::set<std::string>{"oge00000000000001", "oge00000000000002"}));
  for (const json& e : girdiler()) EXPECT_FALSE(e.value("s", false)) << e.dump();
}

// B draws a stroke too large for the note's cap on A: A's sync takes the rest, leaves its file
// without the stroke, moves past it and says so by the note's title, in what the sync hands back
// and in the error it records. The next sync refuses nothing and says nothing of it.
TEST_F(IkiBilgisayar, NotSinirinaTakilanOgeNotAdiylaBildirilir) {
  const NotKaydi n = not_olustur(b, "Kareli sayfa");
  oge_ekle(b, n.kimlik, {"oge00000000000001"});
  std::vector<float> noktalar;
  for (int i = 0; i < 3000; ++i) noktalar.push_back(static_cast<float>(i));
  Belge belge = belge_yukle(b.klasor, n.kimlik);
  const Oge buyuk = oge_olustur("oge00000000000002", OgeTuru::Kalem, 0xFF000000u, 2,
                                nokta_listesi_olustur(noktalar), "");
  oge_uygula(belge, buyuk);
  ASSERT_FALSE(belge_dosyasi_yaz(b.klasor, n.kimlik, belge_json_yaz(belge)));
  EXPECT_TRUE(esitle(b));
  struct SinirlariGeriAl {
    ~SinirlariGeriAl() { oda_gecisi_sinirlari_yaz({}); }
  } geri_al;
  oda_gecisi_sinirlari_yaz({.belge = oge_boyutu(test_ogesi("oge00000000000001")) + 1});

  std::string alinmayan;
  EXPECT_TRUE(esitleme_calistir(depo, &alinmayan));
  const std::string beklenen = std::string("«Kareli sayfa»: ") + NOT_SINIRI_METNI;
  EXPECT_EQ(alinmayan, beklenen);
  EXPECT_EQ(anahtarlik_durumu().hata, beklenen);
  EXPECT_EQ(oge_kimlikleri(depo, n.kimlik), std::set<std::string>{"oge00000000000001"});
  EXPECT_EQ(belge_yukle(depo.klasor, n.kimlik).seq, sunucu.oda(*bul(b, n.kimlik)->oda)->seq);

  oda_gecisi_sinirlari_yaz({});
  oge_ekle(b, n.kimlik, {"oge00000000000003"});
  EXPECT_FALSE(esitle(b));
  EXPECT_TRUE(esitleme_calistir(depo, &alinmayan));
  EXPECT_EQ(alinmayan, "");
  EXPECT_FALSE(anahtarlik_durumu().hata);
  EXPECT_EQ(oge_kimlikleri(depo, n.kimlik),
            (std::set<std::string>{"oge00000000000001", "oge00000000000003"}));
}

// A captive portal or a proxy answers the keyring write with a web page and status 200: the
// rename never reached the server, so the sync fails with the error in the panel and the last
// sync time where it was; the other computer keeps the old title until the next sync writes the
// change again.
TEST_F(IkiBilgisayar, YazmayaJsonOlmayanYanitEsitlemeyiBasarisizKilar) {
  const NotKaydi n = not_olustur(depo, "Eski ad");
  EXPECT_TRUE(esitle(depo));
  EXPECT_TRUE(esitle(b));
  not_kaydi_degistir(depo, n.kimlik, [](NotKaydi& k) { k.baslik = "Yeni ad"; });
  const int64_t surum = kayit().surum;
  sunucu.kayitlari_sil();
  sunucu.ariza_ekle("anahtarlik_yaz", Ariza::json_olmayan(200));

  EXPECT_FALSE(esitleme_calistir(depo));
  EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_yaz"), 1u);
  EXPECT_EQ(anahtarlik_durumu().hata, BAGLANTI_YOK_METNI);
  EXPECT_EQ(anahtarlik_durumu().son_esitleme, 0);
  EXPECT_EQ(kayit().surum, surum);
  esitle(b);
  EXPECT_EQ(bul(b, n.kimlik)->baslik, "Eski ad");

  (void)esitleme_calistir(depo);
  EXPECT_EQ(sunucu.istek_sayisi("anahtarlik_yaz"), 2u);
  EXPECT_EQ(kayit().surum, surum + 1);
  EXPECT_FALSE(anahtarlik_durumu().hata);
  EXPECT_GT(anahtarlik_durumu().son_esitleme, 0);
  esitle(b);
  EXPECT_EQ(bul(b, n.kimlik)->baslik, "Yeni ad");
}

TEST_F(IkiBilgisayar, YeniNotOzelOdaAlir) {
  const NotKaydi n = not_olustur(b, "B'de yazıldı");
  oge_ekle(b, n.kimlik, {"oge00000000000009"});
  EXPECT_TRUE(esitle(b));
  const NotKaydi k = *bul(b, n.kimlik);
  ASSERT_TRUE(k.oda && k.oda_anahtari);
  EXPECT_EQ(k.oda->size(), 20u);
  EXPECT_EQ(k.oda_anahtari->size(), 43u);
  EXPECT_TRUE(k.oda_sahibi);
  EXPECT_FALSE(k.paylasim_modu);
  EXPECT_EQ(kayit().odalar, json::array({*k.oda}));
  const std::optional<OdaGorunumu> oda = sunucu.oda(*k.oda);
  ASSERT_TRUE(oda);
  EXPECT_EQ(oda->ogeler.size(), 1u);

  EXPECT_TRUE(esitle(depo));
  const std::optional<NotKaydi> a = bul(depo, n.kimlik);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->oda, k.oda);
  EXPECT_EQ(oge_kimlikleri(depo, n.kimlik), std::set<std::string>{"oge00000000000009"});
}
