// The live collaboration behind a slow but honest link (sahte_sunucu/yavas_hat.h): 32 KB/s each
// way, small socket buffers, stalls where a test sets them. A batch or a "veri" message larger
// than the link carries in the write wait or the silence limit goes whole, once; a link that
// stops moving cuts the session and is met with the back-off and smaller batches, not with the
// same upload again and again.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "destek/ortam_degiskeni.h"
#include "hesap/sunucu.h"
#include "ortak/ortak_baglanti.h"
#include "ortak_test_ortak.h"
#include "sahte_sunucu/sahte_sunucu.h"
#include "sahte_sunucu/yavas_hat.h"

using namespace std::chrono_literals;

namespace {

constexpr int RESIM_SAYISI = 4;
constexpr size_t RESIM_BAYTI = 170'000;  // random: about 240 KB sealed, so 4 make one batch near 1 MB
constexpr uint64_t PARTI_BAYTI = 1'000'000;

std::string resim_kimligi(int i) { return "resim0000" + std::to_string(i); }

void resimleri_ciz(TestOrtak& t) {
  std::lock_guard kilit(t.o->belge->kilit);
  for (int i = 0; i < RESIM_SAYISI; ++i)
    oge_uygula(t.belge(), rastgele_resim_ogesi(resim_kimligi(i), RESIM_BAYTI));
}

size_t odadaki_resimler(const SahteSunucu& sunucu, const OdaAnahtari& oda) {
  const auto g = sunucu.oda(oda.oda);
  size_t n = 0;
  for (int i = 0; i < RESIM_SAYISI; ++i) n += g && g->ogeler.count(resim_kimligi(i));
  return n;
}

size_t belgedeki_resimler(TestOrtak& t) {
  std::lock_guard kilit(t.o->belge->kilit);
  size_t n = 0;
  for (int i = 0; i < RESIM_SAYISI; ++i) n += t.belge().ogeler.count(resim_kimligi(i));
  return n;
}

// The production waits, but the sender's socket buffer held near a real link's.
struct GercekSureler {
  OrtakSureleri eski = ortak_sureleri_oku();
  explicit GercekSureler(void (*ayarla)(OrtakSureleri&) = [](OrtakSureleri&) {}) {
    OrtakSureleri s{};
    s.soket.gonderme_tamponu = 64 * 1024;
    ayarla(s);
    ortak_sureleri_yaz(s);
  }
  ~GercekSureler() { ortak_sureleri_yaz(eski); }
};

// A room on the fake server behind a slow link, with the program pointed at the link.
struct YavasOda {
  SahteSunucu sunucu;
  YavasHat hat;
  OrtamDegiskeni adres;
  OdaAnahtari oda = oda_anahtari_uret();
  explicit YavasOda(HatAyari ayar = {})
      : hat(sunucu.port(), ayar), adres(TEST_SUNUCU_DEGISKENI, hat.adres().c_str()) {
    sunucu.oda_ac(oda.oda, oda.yetki);
  }
};

void durdur(TestOrtak& t, std::thread& is) {
  ortak_durdur(*t.o);
  is.join();
}

// The batch of four pictures (about 0.96 MB) leaves in one message that takes half a minute, is
// stored once, and nothing of it goes twice.
TEST(YavasHat, BuyukPartiTekMesajdaBirKezSaklanir) {
  GercekSureler sureler;
  YavasOda y;
  TestOrtak a(y.oda);
  resimleri_ciz(a);
  std::thread is(ortak_baglanti_yurut, a.o);
  EXPECT_TRUE(y.hat.bekle([&] { return odadaki_resimler(y.sunucu, y.oda) == RESIM_SAYISI; }));
  EXPECT_TRUE(bekle_ki([&] {
    std::lock_guard kilit(a.o->belge->kilit);
    return a.belge().kirli.empty();
  }));
  durdur(a, is);
  EXPECT_EQ(y.sunucu.istek_sayisi("ws:gonder"), 1u);
  EXPECT_EQ(y.hat.baglanti_sayisi(), 1u);
  EXPECT_LT(y.hat.tasinan(HatYonu::Yukari), PARTI_BAYTI + 100'000);
}

// A "veri" message of the four pictures reaches a participant on a 32 KB/s downlink in one
// session, and is sent once.
TEST(YavasHat, BuyukVeriMesajiTekOturumdaAlinir) {
  GercekSureler sureler;
  YavasOda y;
  TestOrtak gonderen(y.oda, "gonderen0001");
  resimleri_ciz(gonderen);
  const auto parti = giden_parti_olustur(*gonderen.o);
  ASSERT_TRUE(parti);
  ASSERT_EQ(parti->iz.kimlikler.size(), size_t{RESIM_SAYISI});
  y.sunucu.oda_ogesi_koy(y.oda.oda, parti->mesaj["ogeler"]);
  TestOrtak b(y.oda, "alan00000001");
  std::thread is(ortak_baglanti_yurut, b.o);
  EXPECT_TRUE(y.hat.bekle([&] { return belgedeki_resimler(b) == RESIM_SAYISI; }));
  durdur(b, is);
  EXPECT_EQ(y.hat.baglanti_sayisi(), 1u);
  EXPECT_LT(y.hat.tasinan(HatYonu::Asagi), PARTI_BAYTI + 100'000);
}

// The link stops in the middle of the batch and moves again later: the session is cut after the
// write wait, the next one (after the back-off) sends the items in smaller batches, and what went
// up is the batch once plus the part that was cut.
TEST(YavasHat, DuranHatAcilincaPartiKucukParcalarlaGider) {
  GercekSureler sureler([](OrtakSureleri& s) { s.soket.yazma = 2s; });
  YavasOda y({.yukari_hizi = 64 * 1024, .asagi_hizi = 64 * 1024});
  y.hat.sinir_koy(HatYonu::Yukari, 300'000);
  TestOrtak a(y.oda);
  resimleri_ciz(a);
  std::thread is(ortak_baglanti_yurut, a.o);
  ASSERT_TRUE(bekle_ki([&] { return durum_blogu_oku(*a.o).mesaj == "İnternet bağlantısı yok"; }, 60s));
  EXPECT_EQ(odadaki_resimler(y.sunucu, y.oda), 0u);
  y.hat.siniri_kaldir(HatYonu::Yukari);
  EXPECT_TRUE(y.hat.bekle([&] { return odadaki_resimler(y.sunucu, y.oda) == RESIM_SAYISI; }));
  durdur(a, is);
  EXPECT_GE(y.sunucu.istek_sayisi("ws:gonder"), 2u);  // smaller batches after the cut
  EXPECT_EQ(y.hat.baglanti_sayisi(), 2u);
  EXPECT_LT(y.hat.tasinan(HatYonu::Yukari), 300'000 + PARTI_BAYTI + 100'000);
}

// A proxy that stalls every connection after 300 KB up: each session that tries the whole batch
// is cut, counts as a failed attempt however long it ran, and halves the batches, until they
// fit (over the WebSocket or, after three cuts, pushed over HTTP). Everything is stored, and what
// went up is a small multiple of it, not the same batch again and again.
TEST(YavasHat, HerBaglantiyiTikayanHattaYuklemeSinirliKalir) {
  GercekSureler sureler([](OrtakSureleri& s) {
    s.soket.yazma = 1s;
    s.iyi_oturum = 500ms;  // every cut session lasts longer: only its cause marks it as failed
    s.taban_bekleme = 50ms;
    s.gonderim = 5s;  // a push of one picture takes about 2 s to go
  });
  YavasOda y({.yukari_hizi = 128 * 1024, .asagi_hizi = 128 * 1024, .baglanti_basina_yukari = 300'000});
  TestOrtak a(y.oda);
  resimleri_ciz(a);
  std::thread is(ortak_baglanti_yurut, a.o);
  EXPECT_TRUE(y.hat.bekle([&] { return odadaki_resimler(y.sunucu, y.oda) == RESIM_SAYISI; }));
  durdur(a, is);
  EXPECT_LT(y.hat.tasinan(HatYonu::Yukari), 3 * PARTI_BAYTI);
}

}  // namespace
