// Items a received message could not take within its inflate budget are asked for again in
// smaller parts, over both live transports, until each is taken or refused on its own: an honest
// stroke behind a run of large ones always arrives, and an item a server repeats costs once.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "destek/ortam_degiskeni.h"
#include "hesap/istek.h"
#include "hesap/sunucu.h"
#include "model/oge.h"
#include "ortak/eksik_ogeler.h"
#include "ortak/oda_api.h"
#include "ortak/oda_ogeleri.h"
#include "ortak/ortak_baglanti.h"
#include "ortak_test_ortak.h"
#include "sahte_sunucu/sahte_sunucu.h"

using namespace std::chrono_literals;
using nlohmann::json;

namespace {

// A stroke of `n` equal points: its text inflates to about 14 n bytes from a few hundred sealed.
Oge sisen_cizgi(const std::string& kimlik, size_t n) {
  std::vector<float> v;
  v.reserve(3 * n);
  for (size_t i = 0; i < n; ++i) v.insert(v.end(), {5.0f, 5.0f, 0.5f});
  return oge_olustur(kimlik, OgeTuru::Kalem, 0xFF000000u, 2, nokta_listesi_olustur(std::move(v)),
                     "");
}

size_t metin_boyu(const Oge& o) { return json_metni_yaz(oge_json_yaz(o)).size(); }

// A member's push through the room API, as any client sends it.
void es_gonder(const OdaAnahtari& oda, const std::vector<Oge>& ogeler) {
  json liste = json::array();
  for (const Oge& o : ogeler) liste.push_back(oda_ogesi_yaz(oda, o));
  json govde = {{"islem", "gonder"}, {"oda", oda.oda}, {"yetki", oda.yetki}, {"ogeler", liste}};
  auto yanit = json_istek_gonder(oda_api_adresi(), std::move(govde), 10s);
  ASSERT_TRUE(yanit);
  ASSERT_EQ(yanit->durum, 200) << yanit->govde.dump();
}

std::vector<std::string> kimlikler(TestOrtak& t) {
  std::lock_guard kilit(t.o->belge->kilit);
  std::vector<std::string> v;
  for (const auto& [kimlik, o] : t.belge().ogeler) v.push_back(kimlik);
  return v;
}

int64_t seq_oku(TestOrtak& t) {
  std::lock_guard kilit(t.o->belge->kilit);
  return t.belge().seq;
}

// The participant's collaboration thread, stopped and joined when the test leaves.
struct Calisan {
  TestOrtak& t;
  std::thread is{ortak_baglanti_yurut, t.o};
  ~Calisan() {
    ortak_durdur(*t.o);
    is.join();
  }
};

// The transports of a live participant: a WebSocket session, or (the upgrade refused) long polls.
struct Tasima {
  const char* ad;
  bool yoklama;
};
constexpr Tasima TASIMALAR[] = {{"WebSocket", false}, {"uzun yoklama", true}};

void tasimayi_kur(SahteSunucu& sunucu, const Tasima& t, size_t butce) {
  OrtakSureleri s = ortak_sureleri_oku();
  s.mesaj_acma = butce;
  s.uzun_yoklama = 60s;
  ortak_sureleri_yaz(s);
  if (!t.yoklama) return;
  OdaAyari ayar = sunucu.oda_ayari();
  ayar.bekleme = 200ms;  // an idle poll comes back soon
  sunucu.oda_ayari_yaz(ayar);
  sunucu.ariza_ekle("ws", Ariza::yanit(503), 100000);
}

}  // namespace

// Twenty strokes that inflate far beyond their size on the wire and one ordinary stroke, each
// pushed by a member, in a fresh room; `butce` fits three of the strokes.
struct SisenOda {
  OdaAnahtari oda = oda_anahtari_uret();
  std::vector<Oge> sisenler;
  size_t butce = 0;
  explicit SisenOda(SahteSunucu& sunucu) {
    for (int i = 0; i < 20; ++i)
      sisenler.push_back(sisen_cizgi("aaaa" + std::to_string(1000 + i), 20000));
    butce = metin_boyu(sisenler[0]) * 7 / 2;
    sunucu.oda_ac(oda.oda, oda.yetki);
    es_gonder(oda, sisenler);
    es_gonder(oda, {test_ogesi("zzzz00000001", 9)});
  }
};

// A member pushes twenty strokes that inflate far beyond their size on the wire (together about
// six times a message's budget), another member then one ordinary stroke. A participant who
// catches up later gets every one of them, the ordinary stroke included, and its "seq" reaches
// the room's; nothing is said to be refused. The catch-up messages cut by the budget are asked
// for again with "en_cok"; a server that ignores it and answers with its own page (all 21) has
// that page taken item by item.
TEST(EksikOgeler, ButceyiAsanMesajinArdindakiOgeGelir) {
  for (const Tasima& tasima : TASIMALAR) {
    for (const bool en_cok_yok : {false, true}) {
      SCOPED_TRACE(std::string(tasima.ad) + (en_cok_yok ? ", en_cok bilinmiyor" : ""));
      SahteSunucu sunucu;
      OrtamDegiskeni adres(TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str());
      KisaSureler kisa;
      const SisenOda o(sunucu);
      tasimayi_kur(sunucu, tasima, o.butce);
      if (en_cok_yok) sunucu.ariza_ekle("al", Ariza::en_cok_yok(), 100000);
      const int64_t oda_seq = sunucu.oda(o.oda.oda)->seq;

      TestOrtak b(o.oda, "bora00000001");
      Calisan calisan{b};
      ASSERT_TRUE(bekle_ki([&] { return seq_oku(b) == oda_seq; }, 60s));
      const std::vector<std::string> gelen = kimlikler(b);
      EXPECT_EQ(gelen.size(), 21u);
      EXPECT_EQ(gelen.back(), "zzzz00000001");
      EXPECT_NE(durum_blogu_oku(*b.o).mesaj, std::optional<std::string>(MESAJ_SINIRI_METNI));
      size_t parcali = 0;
      for (const json& g : sunucu.govdeler("al")) parcali += g.contains("en_cok");
      EXPECT_GT(parcali, 0u);
    }
  }
}

// A reply cut by its budget whose "seq" lies far ahead, then a server that answers every "al"
// with an empty page a step further and "devam": the asking stops after EKSIK_SAYFA_SINIRI
// requests, empty pages counted. The long polls then go on with an ordinary poll (the next
// request, held at the gate, asks to wait); the WebSocket session ends and the next join asks
// from the note's "seq" instead.
TEST(EksikOgeler, BosDevamSayfalariSinirliSorulur) {
  for (const Tasima& tasima : TASIMALAR) {
    SCOPED_TRACE(tasima.ad);
    SahteSunucu sunucu;
    OrtamDegiskeni adres(TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str());
    KisaSureler kisa;
    const SisenOda o(sunucu);
    tasimayi_kur(sunucu, tasima, o.butce);
    {
      std::lock_guard kilit(sunucu.depo().kilit);
      sunucu.depo().odalar.at(o.oda.oda).seq = 1'000'000;
    }
    if (tasima.yoklama) sunucu.ariza_ekle("al", Ariza::gecikme(0ms), 1);  // the cut poll
    sunucu.ariza_ekle("al", Ariza::bos_devam(), EKSIK_SAYFA_SINIRI);
    // The request after the bound waits at the gate; without a bound the asking would go on.
    sunucu.ariza_ekle("al", Ariza::kapida(Ariza::bos_devam()), 1);
    sunucu.ariza_ekle("al", Ariza::bos_devam(), 2 * EKSIK_SAYFA_SINIRI);

    TestOrtak b(o.oda, "bora00000001");
    {
      Calisan calisan{b};
      if (tasima.yoklama) {
        ASSERT_TRUE(sunucu.kapidakileri_bekle(1, 60s));
      } else {
        ASSERT_TRUE(bekle_ki([&] { return sunucu.istek_sayisi("ws:katil") >= 2; }, 60s));
      }
      const std::vector<json> al = sunucu.govdeler("al");
      size_t parcali = 0;
      for (const json& g : al) parcali += g.contains("en_cok");
      EXPECT_EQ(parcali, static_cast<size_t>(EKSIK_SAYFA_SINIRI));
      if (tasima.yoklama) {
        ASSERT_EQ(al.size(), static_cast<size_t>(EKSIK_SAYFA_SINIRI) + 2);
        EXPECT_TRUE(al.back().contains("bekle")) << al.back().dump();
      }
      sunucu.kapiyi_ac();
    }
    // What the cut reply took before its cut stays; "seq" stands where the pages left it.
    EXPECT_EQ(kimlikler(b).size(), 3u);
  }
}

// A server repeats one item thousands of times in every message it sends. The item is opened
// once per message, so the budget of a few such items still takes the ordinary stroke behind
// it, over both transports.
TEST(EksikOgeler, TekrarlananOgeArkasindakiniBekletmez) {
  for (const Tasima& tasima : TASIMALAR) {
    SCOPED_TRACE(tasima.ad);
    SahteSunucu sunucu;
    OrtamDegiskeni adres(TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str());
    KisaSureler kisa;
    const Oge sisen = sisen_cizgi("aaaa00000001", 20000);
    tasimayi_kur(sunucu, tasima, metin_boyu(sisen) * 3);
    const OdaAnahtari oda = oda_anahtari_uret();
    sunucu.oda_ac(oda.oda, oda.yetki);
    es_gonder(oda, {sisen, test_ogesi("zzzz00000001", 9)});
    sunucu.ariza_ekle("ws>veri", Ariza::oge_tekrari(5000), 100000);
    sunucu.ariza_ekle("al", Ariza::oge_tekrari(5000), 100000);

    TestOrtak b(oda, "bora00000001");
    Calisan calisan{b};
    ASSERT_TRUE(bekle_ki([&] { return kimlikler(b).size() == 2; }, 60s));
    EXPECT_EQ(seq_oku(b), sunucu.oda(oda.oda)->seq);
  }
}

// What a message's budget could not take, at the level of one message: the items before the cut
// are taken, the message is asked for again with as many items as it took (one when its first
// did not fit), a lone item that does not fit is refused on its own, and a reply holding more
// items than asked for is not asked for again (it is taken item by item).
TEST(EksikOgeler, YenidenSorulacakParca) {
  struct Durum {
    const char* ad;
    std::optional<size_t> kesik;
    size_t adet;
    std::optional<size_t> istenen;
    std::optional<size_t> beklenen;
  };
  const Durum durumlar[] = {
      {"kesilmedi", std::nullopt, 50, std::nullopt, std::nullopt},
      {"ortada kesildi", 7, 50, std::nullopt, 7},
      {"ilkinde kesildi", 0, 50, std::nullopt, 1},
      {"istenen kadar", 3, 8, 8, 3},
      {"tek oge", 0, 1, 1, std::nullopt},
      {"istenenden cok", 3, 9, 8, std::nullopt},
  };
  for (const Durum& d : durumlar)
    EXPECT_EQ(yeniden_sorulacak(d.kesik, d.adet, d.istenen), d.beklenen) << d.ad;
}

// One message's opening: a sealed text repeated in the list is opened once, so a budget of two
// items takes both items of a list whose first stands a thousand times.
TEST(EksikOgeler, TekrarlananMuhurBirKezAcilir) {
  const OdaAnahtari oda = oda_anahtari_uret();
  const Oge sisen = sisen_cizgi("aaaa00000001", 20000);
  const json tekrar = oda_ogesi_yaz(oda, sisen);
  json liste = json::array();
  for (int i = 0; i < 1000; ++i) liste.push_back(tekrar);
  liste.push_back(oda_ogesi_yaz(oda, test_ogesi("zzzz00000001")));
  AcmaButcesi butce{.kalan = metin_boyu(sisen) * 2};
  const std::vector<Oge> ogeler = oda_ogeleri_coz(oda, json{{"ogeler", liste}}, butce);
  ASSERT_EQ(ogeler.size(), 2u);
  EXPECT_EQ(ogeler[1].kimlik, "zzzz00000001");
  EXPECT_FALSE(butce.ilk_kesik);
  EXPECT_EQ(butce.reddedilen, 0u);
}

// A list opened one at a time: every item that fits the budget alone is taken, in list order and
// in parts that each inflated to no more than the budget; an item that alone passes it is refused
// while its neighbours stay; a part refused by the taker stops the opening.
TEST(EksikOgeler, TekTekAcilanListeParcaParcaTeslimEdilir) {
  const OdaAnahtari oda = oda_anahtari_uret();
  json liste = json::array();
  for (int i = 0; i < 20; ++i)
    liste.push_back(oda_ogesi_yaz(oda, sisen_cizgi("aaaa" + std::to_string(1000 + i), 20000)));
  liste.push_back(oda_ogesi_yaz(oda, sisen_cizgi("bbbb00000001", 80000)));  // four times one
  liste.push_back(oda_ogesi_yaz(oda, test_ogesi("zzzz00000001")));
  const json mesaj{{"ogeler", liste}};
  const size_t bir = metin_boyu(sisen_cizgi("aaaa00000000", 20000));

  AcmaButcesi butce{.kalan = bir * 7 / 2, .tek_tek = true};
  std::vector<std::string> alinan;
  size_t parca = 0;
  const OgeTeslimi teslim = [&](std::vector<Oge>& ogeler) {
    size_t boy = 0;
    for (const Oge& o : ogeler) {
      alinan.push_back(o.kimlik);
      boy += metin_boyu(o);
    }
    EXPECT_LE(boy, butce.kalan);
    ++parca;
    return true;
  };
  std::vector<Oge> son = oda_ogeleri_coz(oda, mesaj, butce, teslim);
  for (const Oge& o : son) alinan.push_back(o.kimlik);
  ASSERT_EQ(alinan.size(), 21u);
  EXPECT_EQ(alinan[19], "aaaa1019");
  EXPECT_EQ(alinan.back(), "zzzz00000001");
  EXPECT_GE(parca, 6u);
  EXPECT_EQ(butce.reddedilen, 1u);
  EXPECT_EQ(butce.ilk_kesik, std::optional<size_t>(20));

  AcmaButcesi durdurulan{.kalan = bir * 7 / 2, .tek_tek = true};
  EXPECT_TRUE(oda_ogeleri_coz(oda, mesaj, durdurulan, [](std::vector<Oge>&) { return false; })
                  .empty());
}
