// The queue of rooms to close and its closer, against the fake server.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "depo/ayarlar.h"
#include "depo/depo.h"
#include "depo/gecici_depo.h"
#include "depo/not_listesi.h"
#include "destek/ortam_degiskeni.h"
#include "hesap/sunucu.h"
#include "ortak/oda_kapatma.h"
#include "ortak_test_ortak.h"
#include "sahte_sunucu/sahte_sunucu.h"

using nlohmann::json;
using std::chrono::milliseconds;

namespace {

using Kuyruk = std::vector<std::string>;

// A room the fake server knows, open, with its queue entry.
struct TestOdasi {
  OdaAnahtari anahtar = oda_anahtari_uret();
  std::string giris = oda_jetonu_yaz(anahtar);
};

// Closers started by oda_kapatma_planla hold their own handle of the store and release it last,
// after the closing lock: when the test's handle is the only one left, every closer has ended.
void kapaticilari_bekle(const std::shared_ptr<Depo>& depo) {
  ASSERT_TRUE(bekle_ki([&] { return depo.use_count() == 1; }));
}

// An address where nothing listens: the port of a fake server that has stopped.
std::string olu_adres() {
  SahteSunucu gecici;
  return gecici.adres();
}

struct KisaKapatmaSuresi {
  milliseconds eski = oda_kapatma_zaman_asimi();
  explicit KisaKapatmaSuresi(milliseconds sure) { oda_kapatma_zaman_asimi_yaz(sure); }
  ~KisaKapatmaSuresi() { oda_kapatma_zaman_asimi_yaz(eski); }
};

// A store whose requests go to a running fake server.
class OdaKapatma : public ::testing::Test {
 protected:
  SahteSunucu sunucu;
  OrtamDegiskeni adres{TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str()};
  GeciciDepo g;

  TestOdasi acik_oda() {
    TestOdasi o;
    sunucu.oda_ac(o.anahtar.oda, o.anahtar.yetki);
    return o;
  }
  bool kapali_mi(const TestOdasi& o) const {
    const auto gorunum = sunucu.oda(o.anahtar.oda);
    return gorunum && gorunum->kapali;
  }
  Kuyruk kuyruk() { return kapatilacak_odalar_oku(*g.depo); }
};

// An entry of the notes index in the given room.
NotKaydi odadaki_not(Depo& depo, const OdaAnahtari& oda) {
  NotKaydi k = yeni_not_kaydi(depo, "Ortak not", NotOdasi{oda.oda, oda_anahtar_metni_yaz(oda)});
  k.oda_sahibi = true;
  return k;
}

// One entry per answer: 200 to 499 end it, no answer and 5xx keep it. The request carries the
// access value alone, even while the user is signed in.
TEST_F(OdaKapatma, YanitaGoreGirisDuserYaKalir) {
  ayar_yaz(*g.depo, "hesap_jeton", sunucu.hesap_ac("deneme@ornek.com"));
  struct Durum {
    const char* ad;
    std::optional<Ariza> ariza;  // none: the fake server's own handling
    bool sunucuda_acik;          // the server knows the room
    bool kalir;
  };
  const Durum durumlar[] = {
      {"kapatildi 200", std::nullopt, true, false},
      {"bilinmeyen oda 404", std::nullopt, false, false},
      {"409", Ariza::ret(409, "catisma"), true, false},
      {"499", Ariza::yanit(499), true, false},
      {"500", Ariza::yanit(500), true, true},
      {"503", Ariza::ret(503, "bakim"), true, true},
  };
  for (const Durum& d : durumlar) {
    TestOdasi oda;
    if (d.sunucuda_acik) sunucu.oda_ac(oda.anahtar.oda, oda.anahtar.yetki);
    if (d.ariza) sunucu.ariza_ekle("kapat", *d.ariza);
    kapatilacak_odalar_yaz(*g.depo, {oda.giris});
    sunucu.kayitlari_sil();

    oda_kapat_isi(g.depo);

    EXPECT_EQ(kuyruk(), d.kalir ? Kuyruk{oda.giris} : Kuyruk{}) << d.ad;
    const std::vector<json> govdeler = sunucu.govdeler("kapat");
    ASSERT_EQ(govdeler.size(), 1u) << d.ad;
    EXPECT_EQ(govdeler[0], (json{{"islem", "kapat"}, {"oda", oda.anahtar.oda},
                                 {"yetki", oda.anahtar.yetki}}))
        << d.ad;
    if (!d.ariza && d.sunucuda_acik) {
      EXPECT_TRUE(kapali_mi(oda)) << d.ad;
    }
  }
}

TEST_F(OdaKapatma, SunucuYokkenGirisKalir) {
  OrtamDegiskeni olu(TEST_SUNUCU_DEGISKENI, olu_adres().c_str());
  TestOdasi oda;
  kapatilacak_odalar_yaz(*g.depo, {oda.giris});
  oda_kapat_isi(g.depo);
  EXPECT_EQ(kuyruk(), Kuyruk{oda.giris});
}

// An entry that holds no room token is dropped without a request; the rest of the queue is
// still worked through, in order, and the second entry's timeout does not stop the third.
TEST_F(OdaKapatma, BozukGirisDuserZamanAsimiKalirSiradakiKapanir) {
  KisaKapatmaSuresi kisa(milliseconds(300));
  const TestOdasi a = acik_oda(), b = acik_oda(), c = acik_oda();
  sunucu.ariza_ekle("kapat", Ariza::gecikme(milliseconds(1)));  // the first is handled as usual
  sunucu.ariza_ekle("kapat", Ariza::sessizlik());               // the second never answers
  kapatilacak_odalar_yaz(*g.depo, {"abc", a.giris, b.giris, c.giris});

  oda_kapat_isi(g.depo);

  EXPECT_EQ(kuyruk(), Kuyruk{b.giris});
  const std::vector<json> govdeler = sunucu.govdeler("kapat");
  ASSERT_EQ(govdeler.size(), 3u);
  EXPECT_EQ(govdeler[0]["oda"], a.anahtar.oda);
  EXPECT_EQ(govdeler[1]["oda"], b.anahtar.oda);
  EXPECT_EQ(govdeler[2]["oda"], c.anahtar.oda);
  EXPECT_TRUE(kapali_mi(a));
  EXPECT_FALSE(kapali_mi(b));
  EXPECT_TRUE(kapali_mi(c));
}

// Queuing a room that is queued already adds no entry but still starts a closer: both calls
// send a close request (both refused here, so the one entry stays).
TEST_F(OdaKapatma, AyniOdaBirGirisIkiKapatici) {
  const TestOdasi oda = acik_oda();
  sunucu.ariza_ekle("kapat", Ariza::yanit(500), 2);

  oda_kapatma_planla(g.depo, oda.anahtar);
  oda_kapatma_planla(g.depo, oda.anahtar);
  kapaticilari_bekle(g.depo);

  EXPECT_EQ(kuyruk(), Kuyruk{oda.giris});
  EXPECT_EQ(sunucu.istek_sayisi("kapat"), 2u);
  EXPECT_FALSE(kapali_mi(oda));
}

// A room queued while a closer waits for a slow answer is left to the closer started for it:
// the running one removes only its own entry, and the next one, which waited for the lock,
// closes the new room.
TEST_F(OdaKapatma, CalisirkenEklenenOdaSonrakiKapaticiylaKapanir) {
  const TestOdasi a = acik_oda(), b = acik_oda();
  sunucu.ariza_ekle("kapat", Ariza::gecikme(milliseconds(500)));

  oda_kapatma_planla(g.depo, a.anahtar);
  ASSERT_TRUE(bekle_ki([&] { return sunucu.istek_sayisi("kapat") == 1; }));
  oda_kapatma_planla(g.depo, b.anahtar);
  kapaticilari_bekle(g.depo);

  EXPECT_EQ(kuyruk(), Kuyruk{});
  const std::vector<json> govdeler = sunucu.govdeler("kapat");
  ASSERT_EQ(govdeler.size(), 2u);  // the first closer sent A only; B went out once
  EXPECT_EQ(govdeler[1]["oda"], b.anahtar.oda);
  EXPECT_TRUE(kapali_mi(a));
  EXPECT_TRUE(kapali_mi(b));
}

// Many rooms queued while closers run and remove entries: none is dropped from the queue before
// its close request was answered.
TEST_F(OdaKapatma, EszamanliKuyruktaOdaKaybolmaz) {
  std::vector<TestOdasi> odalar;
  for (int i = 0; i < 24; ++i) odalar.push_back(acik_oda());
  for (const TestOdasi& o : odalar) oda_kapatma_planla(g.depo, o.anahtar);
  kapaticilari_bekle(g.depo);

  EXPECT_EQ(kuyruk(), Kuyruk{});
  for (const TestOdasi& o : odalar) EXPECT_TRUE(kapali_mi(o)) << o.anahtar.oda;
}

// The queue lives in "ayarlar.json": a room that could not be closed is closed by the closer of
// the next start, with a new store on the same folder.
TEST_F(OdaKapatma, KuyrukYenidenBaslamadanSagKalir) {
  const TestOdasi oda = acik_oda();
  {
    OrtamDegiskeni olu(TEST_SUNUCU_DEGISKENI, olu_adres().c_str());
    oda_kapatma_planla(g.depo, oda.anahtar);
    kapaticilari_bekle(g.depo);
  }
  g.depo = depo_ac(g.taban);
  ASSERT_EQ(kuyruk(), Kuyruk{oda.giris});

  oda_kapat_isi(g.depo);
  EXPECT_TRUE(kapali_mi(oda));
  EXPECT_EQ(kapatilacak_odalar_oku(*depo_ac(g.taban)), Kuyruk{});
}

// A close queued ahead of a note's deletion is held back from closers until the deletion is
// settled: taken back, it leaves the queue unsent (a room queued before stays); started, it is
// sent.
TEST_F(OdaKapatma, AyrilanKapatmaSonucaDekGonderilmez) {
  const TestOdasi geri = acik_oda(), once = acik_oda(), baslar = acik_oda();
  kapatilacak_odalar_yaz(*g.depo, {once.giris});
  sunucu.ariza_ekle("kapat", Ariza::yanit(500));  // the earlier room stays queued

  const AyrilanOdaKapatma a = oda_kapatmayi_ayir(*g.depo, geri.anahtar);
  const AyrilanOdaKapatma b = oda_kapatmayi_ayir(*g.depo, once.anahtar);
  ASSERT_FALSE(a.hata);
  EXPECT_TRUE(a.eklendi);
  EXPECT_FALSE(b.eklendi);
  EXPECT_EQ(kapatilacak_odalar_oku(*depo_ac(g.taban)), (Kuyruk{once.giris, geri.giris}));
  oda_kapat_isi(g.depo);  // a closer started meanwhile (by another deletion) sends neither
  EXPECT_EQ(sunucu.istek_sayisi("kapat"), 0u);

  EXPECT_FALSE(ayrilan_oda_kapatmayi_geri_al(*g.depo, a));
  EXPECT_FALSE(ayrilan_oda_kapatmayi_geri_al(*g.depo, b));
  EXPECT_EQ(kapatilacak_odalar_oku(*depo_ac(g.taban)), Kuyruk{once.giris});

  const AyrilanOdaKapatma c = oda_kapatmayi_ayir(*g.depo, baslar.anahtar);
  ayrilan_oda_kapatmayi_baslat(g.depo, c);
  kapaticilari_bekle(g.depo);
  EXPECT_TRUE(kapali_mi(baslar));
  EXPECT_FALSE(kapali_mi(geri));
  EXPECT_EQ(kuyruk(), Kuyruk{once.giris});  // its close answered 500 once more
}

// A data folder as a kill leaves a change that queued a room's close ahead of its index write
// (a deletion, or the owner leaving the room), opened by the next start: the close is sent only
// when no note in the index names the room. A note still there keeps its room open for its
// members, and the entry of the change that never finished leaves the queue.
TEST_F(OdaKapatma, DizindeOdasiAdlananNotunOdasiKapatilmaz) {
  enum class Dizin { NotOdada, NotSilindi, NotYeniOdada, Okunamaz };
  struct Durum {
    const char* ad;
    Dizin dizin;
    bool gonderilir;
    bool kalir;
  };
  const Durum durumlar[] = {
      {"silme, dizin yazilmadan kesildi", Dizin::NotOdada, false, false},
      {"silme, dizin yazildiktan sonra kesildi", Dizin::NotSilindi, true, false},
      {"odadan cikis, dizin yazildiktan sonra kesildi", Dizin::NotYeniOdada, true, false},
      {"dizin okunamiyor", Dizin::Okunamaz, false, true},
  };
  for (const Durum& d : durumlar) {
    GeciciDepo onceki;
    const TestOdasi oda = acik_oda();
    kapatilacak_odalar_yaz(*onceki.depo, {oda.giris});
    ASSERT_FALSE(not_kaydi_guncelle(*onceki.depo, odadaki_not(*onceki.depo, oda_anahtari_uret())));
    switch (d.dizin) {
      case Dizin::NotOdada:
        ASSERT_FALSE(not_kaydi_guncelle(*onceki.depo, odadaki_not(*onceki.depo, oda.anahtar)));
        break;
      case Dizin::NotYeniOdada: {
        NotKaydi k = odadaki_not(*onceki.depo, oda.anahtar);
        const OdaAnahtari yeni = oda_anahtari_uret();
        k.oda = yeni.oda;
        k.oda_anahtari = oda_anahtar_metni_yaz(yeni);
        ASSERT_FALSE(not_kaydi_guncelle(*onceki.depo, k));
        break;
      }
      case Dizin::Okunamaz:
        std::filesystem::remove(onceki.liste_dosyasi());
        std::filesystem::create_directory(onceki.liste_dosyasi());
        break;
      case Dizin::NotSilindi: break;
    }
    sunucu.kayitlari_sil();

    oda_kapat_isi(depo_ac(onceki.taban));

    EXPECT_EQ(sunucu.istek_sayisi("kapat"), d.gonderilir ? 1u : 0u) << d.ad;
    EXPECT_EQ(kapali_mi(oda), d.gonderilir) << d.ad;
    EXPECT_EQ(kapatilacak_odalar_oku(*depo_ac(onceki.taban)), d.kalir ? Kuyruk{oda.giris} : Kuyruk{})
        << d.ad;
  }
}

// A closer that runs while a deletion is under way (close queued and held, note still in the
// index) leaves the entry queued: the deletion's own closer sends it once the note is gone.
TEST_F(OdaKapatma, SilmeSurerkenCalisanKapaticiGirisiBirakmaz) {
  const TestOdasi oda = acik_oda();
  const NotKaydi k = odadaki_not(*g.depo, oda.anahtar);
  ASSERT_FALSE(not_kaydi_guncelle(*g.depo, k));

  const AyrilanOdaKapatma a = oda_kapatmayi_ayir(*g.depo, oda.anahtar);
  ASSERT_FALSE(a.hata);
  oda_kapat_isi(g.depo);
  EXPECT_EQ(kuyruk(), Kuyruk{oda.giris});

  ASSERT_TRUE(not_sil(*g.depo, k.kimlik, false));
  ayrilan_oda_kapatmayi_baslat(g.depo, a);
  kapaticilari_bekle(g.depo);
  EXPECT_EQ(sunucu.istek_sayisi("kapat"), 1u);
  EXPECT_TRUE(kapali_mi(oda));
  EXPECT_EQ(kuyruk(), Kuyruk{});
}

}  // namespace
