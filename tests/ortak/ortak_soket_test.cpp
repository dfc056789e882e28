/*
 * Tests for opening the live socket against a raw WebSocket test server. One test checks what the
 * join message carries. It also checks what is left after the session ends without the server
 * acknowledging a batch. The other test checks the user-facing text returned when the connection
 * fails, is refused, or gets no answer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "depo/depo.h"
#include "destek/ortam_degiskeni.h"
#include "ham_ws_sunucu.h"
#include "hesap/sunucu.h"
#include "ortak/ortak_soket.h"
#include "ortak_test_ortak.h"

using nlohmann::json;

namespace {

// A session that ends with a batch unacknowledged: its items stay dirty and go out again, the
// remote cursors go, and the join carried what the room needs.
TEST(OrtakSoketBaglan, OnaylanmayanGeriDonerImleclerTemizlenir) {
  json katilma;
  json gonder;
  // The server reads the join frame first and then reads frames from the client. It answers the
  // first batch ("gonder") only with a close frame and never acknowledges it.
  HamWsSunucu sunucu([&](HamWsSunucu& s, int fd) {
    if (!s.el_sikis(fd)) return;
    if (auto c = HamWsSunucu::cerceve_oku(fd)) katilma = json::parse(c->second);
    while (auto c = HamWsSunucu::cerceve_oku(fd)) {
      // Opcode 0x1 is a text frame, so any other frame ends the loop.
      if (c->first != 0x1) break;  // the client's answering close frame
      json m = json::parse(c->second);
      if (m["islem"] != "gonder") continue;
      gonder = m;
      HamWsSunucu::yaz(fd, HamWsSunucu::cerceve(0x8, ""));
    }
  });
  OrtamDegiskeni adres(TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str());
  TestOrtak t;
  // A 64-character account token is stored here; the join must send it back under "hesap".
  ayar_yaz(*t.gecici.depo, "hesap_jeton", std::string(64, 'j'));
  {
    std::lock_guard kilit(t.o->belge->kilit);
    oge_uygula(t.belge(), test_ogesi("aaaaaaaa01"));
    // The document's seq of 41 must reach the join as "sonra", and the cursor added here must be
    // gone after the session.
    t.belge().seq = 41;
    t.belge().imlecler["ayse00000001"] = UzakImlec{"Ayşe", 1, 0, 0, 0, false};
  }
  const OturumSonucu s = ortak_soket_baglan(*t.o);
  EXPECT_EQ(s.tur, OturumSonucu::Tur::Kuruldu);
  EXPECT_EQ(katilma["islem"], "katil");
  EXPECT_EQ(katilma["oda"], t.o->oda_anahtari.oda);
  EXPECT_EQ(katilma["yetki"], t.o->oda_anahtari.yetki);
  EXPECT_EQ(katilma["kisi"], t.o->kisi);
  EXPECT_EQ(katilma["sonra"], 41);
  EXPECT_EQ(katilma["istemci"], "windows");
  EXPECT_EQ(katilma["hesap"], std::string(64, 'j'));
  // The presence payload can only be opened with the room key, so it was sealed with that key.
  EXPECT_TRUE(oda_verisi_coz(t.o->oda_anahtari, katilma["varlik"].get<std::string>()));
  EXPECT_EQ(gonder["ogeler"][0]["i"], "aaaaaaaa01");
  // The unacknowledged item stays dirty and is no longer counted as in flight, so it goes out
  // again with the next session.
  EXPECT_EQ(t.belge().kirli.count("aaaaaaaa01"), 1u);
  EXPECT_TRUE(t.o->yoldakiler.empty());
  EXPECT_TRUE(t.belge().imlecler.empty());
}

TEST(OrtakSoketBaglan, BaglantiKurulamazsaHataMetni) {
  TestOrtak t;
  {
    // Nothing listens at this address, so the connection itself fails. The status is left at
    // Baglaniyor.
    const std::string adres = HamWsSunucu::bos_adres();
    OrtamDegiskeni d(TEST_SUNUCU_DEGISKENI, adres.c_str());
    const OturumSonucu s = ortak_soket_baglan(*t.o);
    EXPECT_EQ(s.tur, OturumSonucu::Tur::Hata);
    EXPECT_EQ(s.metin, "İnternet bağlantısı yok");
    EXPECT_EQ(durum_blogu_oku(*t.o).baglanti, BaglantiDurumu::Baglaniyor);
  }
  // An upgrade refused or never answered: the user text is Turkish only; the library's English
  // description goes to stderr.
  KisaSureler kisa;
  const std::function<void(HamWsSunucu&, int)> sunucular[] = {
      [](HamWsSunucu& s, int fd) {
        if (!s.istegi_oku(fd)) return;
        HamWsSunucu::yaz(fd, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
      },
      [](HamWsSunucu& s, int fd) {
        if (!s.istegi_oku(fd)) return;
        // This blocks on a one-byte read and never answers, until the client gives up and closes.
        HamWsSunucu::oku(fd, 1);  // silent until the client gives up
      },
  };
  for (const auto& senaryo : sunucular) {
    HamWsSunucu sunucu(senaryo);
    OrtamDegiskeni d(TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str());
    // The library's description of the failure goes to stderr, and it is captured here to check
    // its prefix and that it is not empty.
    testing::internal::CaptureStderr();
    const OturumSonucu s = ortak_soket_baglan(*t.o);
    const std::string gunluk = testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.tur, OturumSonucu::Tur::Hata);
    EXPECT_EQ(s.metin, "Bağlantı hatası");
    EXPECT_TRUE(gunluk.starts_with("velmor: canlı bağlantı kurulamadı: ")) << gunluk;
    EXPECT_GT(gunluk.size(), std::string("velmor: canlı bağlantı kurulamadı: \n").size());
  }
}

}  // namespace
