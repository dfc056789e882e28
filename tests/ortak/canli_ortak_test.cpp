#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "destek/ortam_degiskeni.h"
#include "belge/belge_dosyasi.h"
#include "hesap/sunucu.h"
#include "ortak/erisim_kaydi.h"
#include "ortak/oda_api.h"
#include "ortak/ortak_baglanti.h"
#include "ortak_test_ortak.h"
#include "sahte_sunucu/sahte_sunucu.h"

using namespace std::chrono_literals;

namespace {

// Two participants of one room in one process, each with its own store, document and thread.
TEST(CanliOrtak, IkiIstemciCizimImlecVeVarlikPaylasir) {
  SahteSunucu sunucu;
  OrtamDegiskeni adres(TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str());
  const OdaAnahtari oda = oda_anahtari_uret();
  sunucu.oda_ac(oda.oda, oda.yetki);
  TestOrtak a(oda, "ayse00000001");
  TestOrtak b(oda, "bora00000001");
  std::thread ia(ortak_baglanti_yurut, a.o);
  std::thread ib(ortak_baglanti_yurut, b.o);

  Oge cizilen;
  {
    std::lock_guard kilit(a.o->belge->kilit);
    cizilen = oge_uygula(a.belge(), test_ogesi("aaaaaaaa01", 7));
  }
  EXPECT_TRUE(bekle_ki([&] {
    std::lock_guard kilit(b.o->belge->kilit);
    auto it = b.belge().ogeler.find("aaaaaaaa01");
    return it != b.belge().ogeler.end() && it->second.surum == cizilen.surum &&
           it->second.kura == cizilen.kura;
  }));
  // Acknowledged: no longer dirty on the sender.
  EXPECT_TRUE(bekle_ki([&] {
    std::lock_guard kilit(a.o->belge->kilit);
    return a.belge().kirli.empty();
  }));
  {
    std::lock_guard kilit(a.o->imlec_kilidi);
    a.o->yerel_imlec = YerelImlec{std::nullopt, 12.5f, -3, true, true};
  }
  EXPECT_TRUE(bekle_ki([&] {
    std::lock_guard kilit(b.o->belge->kilit);
    auto it = b.belge().imlecler.find("ayse00000001");
    return it != b.belge().imlecler.end() && it->second.x == 12.5f && it->second.c &&
           it->second.ad == "Ben";
  }));
  EXPECT_TRUE(bekle_ki([&] {
    return durum_blogu_oku(*a.o).digerleri == 1 && durum_blogu_oku(*b.o).digerleri == 1;
  }));
  EXPECT_EQ(durum_blogu_oku(*a.o).baglanti, BaglantiDurumu::Bagli);

  // The room closes: both see it, and both threads end on their own.
  sunucu.oda_kapat(oda.oda);
  ia.join();
  ib.join();
  EXPECT_EQ(durum_blogu_oku(*a.o).baglanti, BaglantiDurumu::Kapali);
  EXPECT_EQ(durum_blogu_oku(*b.o).mesaj, "Bu ortak not, paylaşan kişi tarafından kapatıldı");
}

// A batch whose acknowledgement never comes: while it is in flight, the note file the editor
// would save still lists the item as unsent, and so does the document once the editor closed.
TEST(CanliOrtak, YoldakiOgeNotDosyasindaKirliKalir) {
  SahteSunucu sunucu;
  OrtamDegiskeni adres(TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str());
  const OdaAnahtari oda = oda_anahtari_uret();
  sunucu.oda_ac(oda.oda, oda.yetki);
  sunucu.ariza_ekle("ws:gonder", Ariza::sessizlik());
  TestOrtak a(oda);
  std::thread is(ortak_baglanti_yurut, a.o);
  {
    std::lock_guard kilit(a.o->belge->kilit);
    oge_uygula(a.belge(), test_ogesi("aaaaaaaa01"));
  }
  ASSERT_TRUE(bekle_ki([&] { return sunucu.istek_sayisi("ws:gonder") >= 1; }));
  std::this_thread::sleep_for(200ms);
  {
    std::lock_guard kilit(a.o->belge->kilit);
    EXPECT_EQ(a.o->yoldakiler.count("aaaaaaaa01"), 1u);  // really in flight
    const nlohmann::json dosya = nlohmann::json::parse(belge_json_yaz(a.belge()));
    EXPECT_EQ(dosya["kirli"], nlohmann::json::array({"aaaaaaaa01"}));
  }
  ortak_durdur(*a.o);
  is.join();
  EXPECT_EQ(a.belge().kirli.count("aaaaaaaa01"), 1u);
}

// Sessions that the server lets fall silent after the first batch end by the silence limit,
// each after longer than a good session lasts: they count as failed all the same, so the thread
// backs off and, after the third, turns to long polling instead of joining again at once.
TEST(CanliOrtak, SessizlikleBitenOturumlarBasarisizSayilir) {
  SahteSunucu sunucu;
  OrtamDegiskeni adres(TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str());
  KisaSureler kisa;
  OrtakSureleri s = ortak_sureleri_oku();
  s.sessizlik = 300ms;
  s.iyi_oturum = 100ms;
  s.uzun_yoklama = std::chrono::seconds(20);
  ortak_sureleri_yaz(s);
  const OdaAnahtari oda = oda_anahtari_uret();
  sunucu.oda_ac(oda.oda, oda.yetki);
  sunucu.ariza_ekle("ws:gonder", Ariza::sessizlik(), 3);
  TestOrtak a(oda);
  {
    std::lock_guard kilit(a.o->belge->kilit);
    oge_uygula(a.belge(), test_ogesi("aaaaaaaa01"));
  }
  std::thread is(ortak_baglanti_yurut, a.o);
  EXPECT_TRUE(bekle_ki([&] { return sunucu.istek_sayisi("al") >= 1; }, 30s));
  EXPECT_EQ(sunucu.istek_sayisi("ws"), 3u);
  EXPECT_TRUE(bekle_ki([&] { return sunucu.oda(oda.oda)->ogeler.count("aaaaaaaa01") == 1; }));
  ortak_durdur(*a.o);
  is.join();
}

// The upgrade is refused again and again: after three failed attempts both participants poll
// over HTTP, and a stroke still travels, pushed by the sender thread and pulled by the poll.
TEST(CanliOrtak, WebSoketOlmayincaUzunYoklamaylaTasinir) {
  SahteSunucu sunucu;
  OrtamDegiskeni adres(TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str());
  KisaSureler kisa;
  OrtakSureleri s = ortak_sureleri_oku();
  s.uzun_yoklama = std::chrono::seconds(20);
  ortak_sureleri_yaz(s);
  OdaAyari ayar = sunucu.oda_ayari();
  ayar.bekleme = 200ms;
  sunucu.oda_ayari_yaz(ayar);
  const OdaAnahtari oda = oda_anahtari_uret();
  sunucu.oda_ac(oda.oda, oda.yetki);
  sunucu.ariza_ekle("ws", Ariza::yanit(503), 6);
  TestOrtak a(oda, "ayse00000001");
  TestOrtak b(oda, "bora00000001");
  std::thread ia(ortak_baglanti_yurut, a.o);
  std::thread ib(ortak_baglanti_yurut, b.o);
  ASSERT_TRUE(bekle_ki([&] { return sunucu.istek_sayisi("al") >= 2; }));
  {
    std::lock_guard kilit(a.o->belge->kilit);
    oge_uygula(a.belge(), test_ogesi("aaaaaaaa01"));
  }
  EXPECT_TRUE(bekle_ki([&] {
    std::lock_guard kilit(b.o->belge->kilit);
    return b.belge().ogeler.count("aaaaaaaa01") == 1;
  }));
  EXPECT_GE(sunucu.istek_sayisi("gonder"), 1u);
  EXPECT_EQ(sunucu.istek_sayisi("ws"), 6u);
  EXPECT_TRUE(bekle_ki([&] { return durum_blogu_oku(*b.o).baglanti == BaglantiDurumu::Bagli; }));
  ortak_durdur(*a.o);
  ortak_durdur(*b.o);
  ia.join();
  ib.join();
  EXPECT_EQ(a.o.use_count(), 1);
}

}  // namespace

namespace {

// The upgrade is refused for good, so the client polls over HTTP at once (three quick failures).
void yalniz_yoklama(SahteSunucu& sunucu) { sunucu.ariza_ekle("ws", Ariza::yanit(503), 100000); }

// Short waits, a 200 ms cap for the wait after "dolu", and polls the server holds for 200 ms.
struct CanliKisaSureler {
  KisaSureler kisa;
  explicit CanliKisaSureler(SahteSunucu& sunucu) {
    OrtakSureleri s = ortak_sureleri_oku();
    s.uzun_yoklama = std::chrono::seconds(30);
    s.en_uzun_dolu = 200ms;
    ortak_sureleri_yaz(s);
    OdaAyari ayar = sunucu.oda_ayari();
    ayar.bekleme = 200ms;
    sunucu.oda_ayari_yaz(ayar);
  }
};

std::vector<std::string> kirli_dosyada(TestOrtak& t) {
  std::lock_guard kilit(t.o->belge->kilit);
  return nlohmann::json::parse(belge_json_yaz(t.belge()))["kirli"].get<std::vector<std::string>>();
}

// A room open only to invited accounts: Ali owns it, Bora is a member signed in with `uye`, and
// her note is open (`b`), over long polling when `yoklama`. The collaboration is not started.
struct KisitliOdadaUye {
  SahteSunucu sunucu;
  OrtamDegiskeni adres{TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str()};
  CanliKisaSureler kisa{sunucu};
  OdaAnahtari oda = oda_anahtari_uret();
  std::string uye = sunucu.hesap_ac("bora@ornek.com");
  TestOrtak b{oda, "bora00000001"};

  explicit KisitliOdadaUye(bool yoklama) {
    sunucu.oda_ac(oda.oda, oda.yetki, sunucu.hesap_ac("ali@ornek.com"));
    sunucu.oda_uye_ekle(oda.oda, "bora@ornek.com");
    sunucu.oda_kisitla(oda.oda, true);
    if (yoklama) yalniz_yoklama(sunucu);
    ayar_yaz(*b.o->depo, "hesap_jeton", uye);
    ayar_yaz(*b.o->depo, "hesap_kimlik", "bora-hesabi");
  }
  void ciz(const std::string& kimlik) {
    std::lock_guard kilit(b.o->belge->kilit);
    oge_uygula(b.belge(), test_ogesi(kimlik));
  }
  bool odada_mi(const std::string& kimlik) { return sunucu.oda(oda.oda)->ogeler.count(kimlik) == 1; }
  // A new collaboration on the same note and folder, as when the note is opened again.
  std::shared_ptr<OrtakDurum> yeniden_ac() const {
    auto y = std::make_shared<OrtakDurum>();
    y->oda_anahtari = oda;
    y->kisi = b.o->kisi;
    y->belge = b.o->belge;
    y->depo = b.o->depo;
    return y;
  }
};

}  // namespace

// A full room, over the live channel and over long polling: the refused stroke stays in the note
// file as unsent, the status says that changes are not being sent for as long as the room stays
// full (replies from the room do not hide it), and once space comes back the stroke goes out by
// itself and the status is connected again.
TEST(CanliOrtak, DoluOdaCizgiyiSaklarYerAcilincaGonderir) {
  for (const bool yoklama : {false, true}) {
    SCOPED_TRACE(yoklama ? "uzun yoklama" : "websocket");
    SahteSunucu sunucu;
    OrtamDegiskeni adres(TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str());
    CanliKisaSureler kisa(sunucu);
    OdaAyari ayar = sunucu.oda_ayari();
    ayar.boyut_siniri = 1;  // no item fits; a cursor alone does
    sunucu.oda_ayari_yaz(ayar);
    const OdaAnahtari oda = oda_anahtari_uret();
    sunucu.oda_ac(oda.oda, oda.yetki);
    if (yoklama) yalniz_yoklama(sunucu);
    const char* gonder = yoklama ? "gonder" : "ws:gonder";
    TestOrtak a(oda);
    std::thread is(ortak_baglanti_yurut, a.o);
    ASSERT_TRUE(bekle_ki([&] { return durum_blogu_oku(*a.o).baglanti == BaglantiDurumu::Bagli; }));
    {
      std::lock_guard kilit(a.o->belge->kilit);
      oge_uygula(a.belge(), test_ogesi("aaaaaaaa01"));
    }
    EXPECT_TRUE(bekle_ki([&] { return durum_blogu_oku(*a.o).mesaj == ODA_DOLU_DURUMU; }));
    // Offered again, and still refused, while polls and presence keep coming back.
    EXPECT_TRUE(bekle_ki([&] { return sunucu.istek_sayisi(gonder) >= 3; }));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(durum_blogu_oku(*a.o).baglanti, BaglantiDurumu::Kopuk);
    EXPECT_EQ(durum_blogu_oku(*a.o).mesaj, ODA_DOLU_DURUMU);
    EXPECT_EQ(kirli_dosyada(a), std::vector<std::string>{"aaaaaaaa01"});
    EXPECT_TRUE(sunucu.oda(oda.oda)->ogeler.empty());

    ayar.boyut_siniri = 0;  // space comes back
    sunucu.oda_ayari_yaz(ayar);
    EXPECT_TRUE(bekle_ki([&] { return sunucu.oda(oda.oda)->ogeler.count("aaaaaaaa01") == 1; }));
    EXPECT_TRUE(bekle_ki([&] { return kirli_dosyada(a).empty(); }));
    EXPECT_TRUE(bekle_ki([&] {
      const DurumBlogu d = durum_blogu_oku(*a.o);
      return d.baglanti == BaglantiDurumu::Bagli && !d.mesaj;
    }));
    ortak_durdur(*a.o);
    is.join();
  }
}

// A server that refuses every push with "sinir" over the live channel: the stroke stays unsent in
// the note file, the status says why for as long as the refusals go on, and the pushes come at the
// pace of the growing wait (20 ms doubling up to 200 ms: under ten a second), not pass after pass.
TEST(CanliOrtak, SinirHerGonderimdeGeriCekilir) {
  SahteSunucu sunucu;
  OrtamDegiskeni adres(TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str());
  CanliKisaSureler kisa(sunucu);
  const OdaAnahtari oda = oda_anahtari_uret();
  sunucu.oda_ac(oda.oda, oda.yetki);
  TestOrtak a(oda);
  std::thread is(ortak_baglanti_yurut, a.o);
  ASSERT_TRUE(bekle_ki([&] { return durum_blogu_oku(*a.o).baglanti == BaglantiDurumu::Bagli; }));
  sunucu.ariza_ekle("ws:gonder", Ariza::ret(429, "sinir"), 1'000'000);
  {
    std::lock_guard kilit(a.o->belge->kilit);
    oge_uygula(a.belge(), test_ogesi("aaaaaaaa01"));
  }
  ASSERT_TRUE(bekle_ki([&] { return durum_blogu_oku(*a.o).mesaj == ODA_SINIR_METNI; }));
  const size_t once = sunucu.istek_sayisi("ws:gonder");
  std::this_thread::sleep_for(1s);
  EXPECT_LE(sunucu.istek_sayisi("ws:gonder") - once, 30u);  // generous: a loaded machine
  EXPECT_EQ(durum_blogu_oku(*a.o).baglanti, BaglantiDurumu::Kopuk);
  EXPECT_EQ(durum_blogu_oku(*a.o).mesaj, ODA_SINIR_METNI);
  EXPECT_EQ(kirli_dosyada(a), std::vector<std::string>{"aaaaaaaa01"});
  ortak_durdur(*a.o);
  is.join();
}

// A member taken off a room open only to invited accounts, over the live channel and over long
// polling: her status says that she no longer has access and that the note stays here, the thread
// ends by itself, nothing more is sent while she goes on drawing (her strokes stay unsent in the
// note file), and opening the note again asks the room nothing.
TEST(CanliOrtak, CikarilanUyeyeErisimYokDenirGonderimDurur) {
  for (const bool yoklama : {false, true}) {
    SCOPED_TRACE(yoklama ? "uzun yoklama" : "websocket");
    KisitliOdadaUye u(yoklama);
    std::atomic<bool> bitti{false};
    std::thread ib([o = u.b.o, &bitti] {
      ortak_baglanti_yurut(o);
      bitti = true;
    });
    u.ciz("bbbbbbbb01");
    ASSERT_TRUE(bekle_ki([&] { return u.odada_mi("bbbbbbbb01"); }));

    u.sunucu.oda_uye_cikar(u.oda.oda, "bora@ornek.com");
    EXPECT_TRUE(bekle_ki([&] { return durum_blogu_oku(*u.b.o).mesaj == ERISIM_YOK_MESAJI; }));
    EXPECT_TRUE(bekle_ki([&] { return bitti.load(); }));
    EXPECT_EQ(durum_blogu_oku(*u.b.o).baglanti, BaglantiDurumu::Kopuk);
    EXPECT_TRUE(oda_erisimi_kesik_mi(*u.b.o->depo, u.oda.oda));

    const size_t istekler = u.sunucu.kayitlar().size();
    u.ciz("bbbbbbbb02");
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(u.sunucu.kayitlar().size(), istekler);
    EXPECT_EQ(kirli_dosyada(u.b), std::vector<std::string>{"bbbbbbbb02"});

    // The note opened again: a new collaboration asks the room once, is refused again, and says
    // the same without asking more.
    auto yeniden = u.yeniden_ac();
    std::atomic<bool> yeniden_bitti{false};
    std::thread iy([yeniden, &yeniden_bitti] {
      ortak_baglanti_yurut(yeniden);
      yeniden_bitti = true;
    });
    EXPECT_TRUE(bekle_ki([&] { return yeniden_bitti.load(); }, 2s));
    EXPECT_EQ(durum_blogu_oku(*yeniden).mesaj, ERISIM_YOK_MESAJI);
    EXPECT_EQ(u.sunucu.kayitlar().size(), istekler + 1);
    EXPECT_EQ(u.sunucu.kayitlar().back().hedef, "al");
    EXPECT_TRUE(oda_erisimi_kesik_mi(*u.b.o->depo, u.oda.oda));

    ortak_durdur(*yeniden);
    ortak_durdur(*u.b.o);
    iy.join();
    ib.join();
  }
}

// A member whose session the server ended, over the live channel and over long polling: the room
// refuses her with "hesap" and the note stays here with the status that says so. She signs in
// again with the same account and opens the note: the room is asked again, admits her, the record
// goes, and the stroke the refusal left unsent reaches the room.
TEST(CanliOrtak, OturumuBitenUyeYenidenGirinceCizgisiOdayaGider) {
  for (const bool yoklama : {false, true}) {
    SCOPED_TRACE(yoklama ? "uzun yoklama" : "websocket");
    KisitliOdadaUye u(yoklama);
    Depo& depo = *u.b.o->depo;
    std::thread ib(ortak_baglanti_yurut, u.b.o);
    u.ciz("bbbbbbbb01");
    ASSERT_TRUE(bekle_ki([&] { return u.odada_mi("bbbbbbbb01"); }));

    u.sunucu.jeton_iptal(u.uye);
    u.ciz("bbbbbbbb02");
    EXPECT_TRUE(bekle_ki([&] { return durum_blogu_oku(*u.b.o).mesaj == ERISIM_YOK_MESAJI; }));
    ib.join();
    EXPECT_TRUE(oda_erisimi_kesik_mi(depo, u.oda.oda));
    EXPECT_EQ(kirli_dosyada(u.b), std::vector<std::string>{"bbbbbbbb02"});

    ayar_yaz(depo, "hesap_jeton", u.sunucu.hesap_ac("bora@ornek.com"));  // signed in again
    auto yeniden = u.yeniden_ac();
    std::thread iy(ortak_baglanti_yurut, yeniden);
    EXPECT_TRUE(bekle_ki([&] { return u.odada_mi("bbbbbbbb02"); }));
    EXPECT_TRUE(bekle_ki([&] { return kirli_dosyada(u.b).empty(); }));
    EXPECT_FALSE(oda_erisimi_kesik_mi(depo, u.oda.oda));
    EXPECT_NE(durum_blogu_oku(*yeniden).mesaj, ERISIM_YOK_MESAJI);
    ortak_durdur(*yeniden);
    iy.join();
  }
}
