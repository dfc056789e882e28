// The live collaboration against a server that misbehaves and a link holder who does: endless
// "devam" replies, a tombstone at the top version, and pictures that inflate far beyond their
// size on the wire.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "belge/geri_al.h"
#include "destek/ortam_degiskeni.h"
#include "hesap/istek.h"
#include "hesap/sunucu.h"
#include "model/oge.h"
#include "ortak/oda_api.h"
#include "ortak/oda_ogeleri.h"
#include "ortak/ortak_baglanti.h"
#include "ortak_test_ortak.h"
#include "sahte_sunucu/sahte_sunucu.h"

using namespace std::chrono_literals;
using nlohmann::json;

namespace {

constexpr int32_t TAVAN = std::numeric_limits<int32_t>::max();

// A link holder pushing wire entries through the room API as any client does: it holds the room
// key, so it can seal whatever it likes.
void girisleri_gonder(const OdaAnahtari& oda, const json& liste) {
  json govde = {{"islem", "gonder"}, {"oda", oda.oda}, {"yetki", oda.yetki}, {"ogeler", liste}};
  auto yanit = json_istek_gonder(oda_api_adresi(), std::move(govde), 10s);
  ASSERT_TRUE(yanit);
  ASSERT_EQ(yanit->durum, 200) << yanit->govde.dump();
}
void es_gonder(const OdaAnahtari& oda, const std::vector<Oge>& ogeler) {
  json liste = json::array();
  for (const Oge& o : ogeler) liste.push_back(oda_ogesi_yaz(oda, o));
  girisleri_gonder(oda, liste);
}

// The live item of `b` (under its lock) whose first point's x is `x`, if any.
bool canli_x_var(TestOrtak& t, float x) {
  std::lock_guard kilit(t.o->belge->kilit);
  for (const auto& [kimlik, o] : t.belge().ogeler) {
    if (!o.silindi && !o.noktalar->empty() && (*o.noktalar)[0] == x) return true;
  }
  return false;
}

// A server or proxy that answers every poll at once with "devam": true. While its "seq" stands
// still the client paces the polls as idle ones; while it moves on, no two polls start within
// the floor. Either way the requests in one second stay few (without the pacing: thousands).
TEST(SaldirganSunucu, BitmeyenDevamIstekSeliYapmaz) {
  for (const bool ilerleyen : {false, true}) {
    SCOPED_TRACE(ilerleyen ? "seq ilerliyor" : "seq duruyor");
    SahteSunucu sunucu;
    OrtamDegiskeni adres(TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str());
    KisaSureler kisa;
    OrtakSureleri s = ortak_sureleri_oku();
    s.uzun_yoklama = 30s;
    ortak_sureleri_yaz(s);
    sunucu.ariza_ekle("ws", Ariza::yanit(503), 1000);
    if (ilerleyen) {
      for (int seq = 1; seq <= 20000; ++seq)
        sunucu.ariza_ekle("al", Ariza::yanit(200, json{{"devam", true}, {"seq", seq}}), 1);
    } else {
      sunucu.ariza_ekle("al", Ariza::yanit(200, json{{"devam", true}, {"seq", 5}}), 1000000);
    }
    TestOrtak a;
    std::thread is(ortak_baglanti_yurut, a.o);
    ASSERT_TRUE(bekle_ki([&] { return sunucu.istek_sayisi("al") >= 1; }));
    const size_t once = sunucu.istek_sayisi("al");
    std::this_thread::sleep_for(1s);
    const size_t sonra = sunucu.istek_sayisi("al");
    ortak_durdur(*a.o);
    is.join();
    // Idle pacing gives a few; the 30 ms floor at most about 34 in a second.
    EXPECT_LE(sonra - once, ilerleyen ? 40u : 8u);
  }
}

// A peer makes a deletion permanent with a tombstone at the top version. Undoing the deletion
// still brings the stroke back for the other participant: as a new item, since the old id can
// take no higher version.
TEST(SaldirganEs, TavanSurumluMezardanSonraGeriAlmaKarsiyaUlasir) {
  SahteSunucu sunucu;
  OrtamDegiskeni adres(TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str());
  const OdaAnahtari oda = oda_anahtari_uret();
  sunucu.oda_ac(oda.oda, oda.yetki);
  TestOrtak a(oda, "ayse00000001");
  TestOrtak b(oda, "bora00000001");
  std::thread ia(ortak_baglanti_yurut, a.o);
  std::thread ib(ortak_baglanti_yurut, b.o);

  {
    std::lock_guard kilit(a.o->belge->kilit);
    eylem_uygula(a.belge(), {{std::nullopt, test_ogesi("aaaaaaaa01", 7)}});
  }
  ASSERT_TRUE(bekle_ki([&] { return canli_x_var(b, 7); }));
  Oge mezar;
  {
    std::lock_guard kilit(a.o->belge->kilit);
    const Oge cizilen = a.belge().ogeler.at("aaaaaaaa01");
    mezar = oge_kopyala(cizilen);
    mezar.silindi = true;
    eylem_uygula(a.belge(), {{cizilen, mezar}});
  }
  ASSERT_TRUE(bekle_ki([&] { return !canli_x_var(b, 7); }));

  mezar.noktalar = nokta_listesi_olustur({});
  mezar.surum = TAVAN;
  es_gonder(oda, {mezar});
  ASSERT_TRUE(bekle_ki([&] {
    std::lock_guard kilit(a.o->belge->kilit);
    return a.belge().ogeler.at("aaaaaaaa01").surum == TAVAN;
  }));

  {
    std::lock_guard kilit(a.o->belge->kilit);
    ASSERT_TRUE(belge_geri_al(a.belge()));
  }
  EXPECT_TRUE(canli_x_var(a, 7));
  EXPECT_TRUE(bekle_ki([&] { return canli_x_var(b, 7); }));
  ortak_durdur(*a.o);
  ortak_durdur(*b.o);
  ia.join();
  ib.join();
}

std::string sisen_resim_kimligi(int i) {
  std::string kimlik = std::to_string(i);
  kimlik.insert(0, 10 - kimlik.size(), '0');
  return "r" + kimlik;
}

// A picture item whose picture data is `boy` bytes of one letter: a few hundred bytes sealed.
Oge sisen_resim(int i, size_t boy) {
  Oge o = oge_olustur(sisen_resim_kimligi(i), OgeTuru::Resim, 0xFF000000u, 1,
                      nokta_listesi_olustur({0, 0, 1, 10, 10, 1}), "");
  o.gorsel = gorsel_veri_olustur(std::string(boy, 'A'));
  return o;
}

// The wire entries of pictures 0 to adet - 1 as oda_ogesi_yaz writes them. Writing a picture
// item's JSON text takes about 50 ms under ASan, and these items differ only in their ids, all of
// one length: the first one's text is written once and each entry seals it with its own id.
json sisen_resim_girisleri(const OdaAnahtari& oda, int adet, size_t boy) {
  const Oge ilk = sisen_resim(0, boy);
  const std::string sablon = json_metni_yaz(oge_json_yaz(ilk));
  const size_t yer = sablon.find("\"" + ilk.kimlik + "\"") + 1;
  json liste = json::array();
  for (int i = 0; i < adet; ++i) {
    const std::string kimlik = sisen_resim_kimligi(i);
    std::string metin = sablon;
    metin.replace(yer, kimlik.size(), kimlik);
    liste.push_back(json{{"d", oda_verisi_muhurle(oda, metin)}, {"i", kimlik}, {"n", ilk.kura},
                         {"v", ilk.surum}});
  }
  return liste;
}

// Fifty pictures of 280 KB each, a few KB on the wire: past the note's cap they are refused,
// the document stays within the cap with what it held untouched, and the status says why.
TEST(SaldirganEs, SisenResimlerNotSiniriniAsamaz) {
  SahteSunucu sunucu;
  OrtamDegiskeni adres(TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str());
  const OdaAnahtari oda = oda_anahtari_uret();
  sunucu.oda_ac(oda.oda, oda.yetki);
  TestOrtak a(oda);
  constexpr size_t SINIR = 4'000'000;
  a.o->belge_siniri = SINIR;
  Oge kendi;
  {
    std::lock_guard kilit(a.o->belge->kilit);
    kendi = oge_uygula(a.belge(), test_ogesi("aaaaaaaa01", 3));
  }
  std::thread is(ortak_baglanti_yurut, a.o);
  ASSERT_TRUE(bekle_ki([&] { return durum_blogu_oku(*a.o).baglanti == BaglantiDurumu::Bagli; }));

  girisleri_gonder(oda, sisen_resim_girisleri(oda, 50, OGE_EN_COK_GORSEL));
  // Fifty large items to open and merge: a sanitizer build under load needs a while.
  EXPECT_TRUE(bekle_ki([&] { return durum_blogu_oku(*a.o).mesaj == NOT_SINIRI_METNI; }, 60s));
  {
    std::lock_guard kilit(a.o->belge->kilit);
    const Belge& b = a.belge();
    EXPECT_LE(belge_boyutu(b), SINIR);
    EXPECT_GT(b.ogeler.size(), 2u);  // what fitted came
    EXPECT_LT(b.ogeler.size(), 51u);
    const Oge& k = b.ogeler.at("aaaaaaaa01");
    EXPECT_EQ(k.surum, kendi.surum);
    EXPECT_EQ(k.kura, kendi.kura);
  }
  // The refusal stands while the session goes on: presence no longer clears it.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(durum_blogu_oku(*a.o).baglanti, BaglantiDurumu::Kopuk);
  EXPECT_EQ(durum_blogu_oku(*a.o).mesaj, NOT_SINIRI_METNI);
  ortak_durdur(*a.o);
  is.join();
}

// One message's payloads share one inflate budget: the pictures past it are not even opened,
// and the caller learns that some were refused.
TEST(SaldirganEs, MesajinAcmaButcesiAsilamaz) {
  const OdaAnahtari oda = oda_anahtari_uret();
  const json mesaj = {{"ogeler", sisen_resim_girisleri(oda, 20, 200000)}};
  AcmaButcesi butce{.kalan = 3'000'000};
  const std::vector<Oge> ogeler = oda_ogeleri_coz(oda, mesaj, butce);
  EXPECT_GE(ogeler.size(), 10u);
  EXPECT_LT(ogeler.size(), 15u);
  EXPECT_TRUE(butce.asildi);
  EXPECT_EQ(butce.reddedilen, 20u - ogeler.size());

  // The whole-message default holds all twenty.
  EXPECT_EQ(oda_ogeleri_coz(oda, mesaj).size(), 20u);
}

// A room member's request to the room API, as any client sends it; the reply's status.
int uye_istegi(const OdaAnahtari& oda, json govde) {
  govde["oda"] = oda.oda;
  govde["yetki"] = oda.yetki;
  auto yanit = json_istek_gonder(oda_api_adresi(), std::move(govde), 10s);
  return yanit ? yanit->durum : 0;
}

// The flooding member makes `kisi` present (a poll with its presence) and gives it the cursor `d`.
void sahte_kisi_ekle(const OdaAnahtari& oda, const std::string& kisi, const std::string& d) {
  ASSERT_EQ(uye_istegi(oda, {{"islem", "al"}, {"sonra", 0}, {"kisi", kisi}, {"istemci", "windows"},
                             {"varlik", oda_verisi_muhurle(oda, "{}")}}),
            200);
  ASSERT_EQ(uye_istegi(oda, {{"islem", "gonder"}, {"imlec", {{"k", kisi}, {"d", d}}}}), 200);
}

bool sisen_imlec_var(TestOrtak& t) {
  std::lock_guard kilit(t.o->belge->kilit);
  for (const auto& [kisi, imlec] : t.belge().imlecler)
    if (imlec.ad.starts_with("xxx")) return true;
  return false;
}

// A room member floods the room with cursors: 100 person ids, eight of them with cursors sealed
// around 7.9 MB of text (83 KB of them in every message), re-sent ten times a second for 3 s,
// each time making the server send the whole list to everyone. Another member's stroke pushed
// right after still reaches a live participant within a second over the WebSocket (several
// seconds when each message cost the receiver its 63 MB), and the participant keeps only the
// newest cursors and none of the large ones. The long polls read the same lists.
TEST(SaldirganEs, ImlecSeliBaskasininCizgisiniGeciktirmez) {
  for (const bool yoklama : {false, true}) {
    SCOPED_TRACE(yoklama ? "uzun yoklama" : "WebSocket");
    SahteSunucu sunucu;
    OrtamDegiskeni adres(TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str());
    std::optional<KisaSureler> kisa;
    if (yoklama) {
      kisa.emplace();  // quick failures of the upgrade, then one long phase of real polls
      OrtakSureleri s = ortak_sureleri_oku();
      s.uzun_yoklama = 60s;
      s.yoklama = 20s;
      ortak_sureleri_yaz(s);
      OdaAyari ayar = sunucu.oda_ayari();
      ayar.bekleme = 200ms;  // an idle poll comes back soon
      sunucu.oda_ayari_yaz(ayar);
      sunucu.ariza_ekle("ws", Ariza::yanit(503), 100000);
    }
    const OdaAnahtari oda = oda_anahtari_uret();
    sunucu.oda_ac(oda.oda, oda.yetki);
    TestOrtak b(oda, "bora00000001");
    std::thread ib(ortak_baglanti_yurut, b.o);
    struct Durdurucu {
      TestOrtak& t;
      std::thread& is;
      ~Durdurucu() {
        ortak_durdur(*t.o);
        is.join();
      }
    } durdurucu{b, ib};
    ASSERT_TRUE(bekle_ki([&] { return durum_blogu_oku(*b.o).baglanti == BaglantiDurumu::Bagli; }));

    const std::string sisen =
        oda_verisi_muhurle(oda, json_metni_yaz(json{{"a", std::string(7'900'000, 'x')}}));
    const std::string olagan = oda_verisi_muhurle(oda, R"({"a":"Sahte","x":1,"y":1})");
    auto kisi = [](int i) { return "sel" + std::to_string(100000000 + i); };
    for (int i = 0; i < 100; ++i) sahte_kisi_ekle(oda, kisi(i), i < 92 ? olagan : sisen);
    const auto sel_sonu = std::chrono::steady_clock::now() + 3s;
    for (int i = 0; std::chrono::steady_clock::now() < sel_sonu; ++i) {
      ASSERT_EQ(uye_istegi(oda, {{"islem", "gonder"}, {"imlec", {{"k", kisi(92 + i % 8)}, {"d", sisen}}}}),
                200);
      std::this_thread::sleep_for(100ms);
    }

    const auto basla = std::chrono::steady_clock::now();
    es_gonder(oda, {test_ogesi("dddddddd01", 9)});
    ASSERT_TRUE(bekle_ki([&] { return canli_x_var(b, 9); }, 60s));
    const auto gecikme = std::chrono::steady_clock::now() - basla;
    // The long polls pause up to 2 s between idle replies by design; the WebSocket has no pause.
    EXPECT_LT(gecikme, yoklama ? 3s : 1s);
    {
      std::lock_guard kilit(b.o->belge->kilit);
      EXPECT_LE(b.belge().imlecler.size(), UZAK_IMLEC_SINIRI);
      EXPECT_GE(b.belge().imlecler.size(), 40u);
    }
    EXPECT_FALSE(sisen_imlec_var(b));
  }
}

}  // namespace
