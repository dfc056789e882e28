#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "destek/ortam_degiskeni.h"
#include "hesap/sunucu.h"
#include "ham_ws_sunucu.h"
#include "ortak/ortak_baglanti.h"
#include "ortak/ortak_oturum.h"
#include "ortak_test_ortak.h"

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using Saat = std::chrono::steady_clock;

namespace {

TEST(YenidenBaglanma, BeklemelerVeUzunYoklama) {
  EXPECT_EQ(yeniden_baglanma_beklemesi(0, 1000ms), milliseconds(1000));  // after a good attempt
  EXPECT_EQ(yeniden_baglanma_beklemesi(1, 1000ms), milliseconds(2000));
  EXPECT_EQ(yeniden_baglanma_beklemesi(2, 1000ms), milliseconds(4000));
  EXPECT_FALSE(yeniden_baglanma_beklemesi(3, 1000ms));
}

TEST(YoklamaDuraklamasi, BosSeriyeGore) {
  uint32_t seri = 0;
  std::vector<milliseconds> araliklar;
  for (int i = 0; i < 41; ++i) araliklar.push_back(yoklama_duraklamasi(false, false, 10ms, seri));
  EXPECT_EQ(araliklar[0], 500ms);
  EXPECT_EQ(araliklar[6], 500ms);   // streak 7
  EXPECT_EQ(araliklar[7], 1000ms);  // streak 8
  EXPECT_EQ(araliklar[38], 1000ms); // streak 39
  EXPECT_EQ(araliklar[39], 2000ms); // streak 40
  EXPECT_EQ(yoklama_duraklamasi(true, false, 10ms, seri), 0ms);  // "devam": at once, streak kept
  EXPECT_EQ(seri, 41u);
  EXPECT_EQ(yoklama_duraklamasi(false, false, 1000ms, seri), 0ms);  // held by the server
  EXPECT_EQ(seri, 42u);
  EXPECT_EQ(yoklama_duraklamasi(false, true, 10ms, seri), 30ms);
  EXPECT_EQ(seri, 0u);
  seri = UINT32_MAX;
  EXPECT_EQ(yoklama_duraklamasi(false, false, 10ms, seri), 2000ms);
  EXPECT_EQ(seri, UINT32_MAX);
}

// Nobody listens: every attempt fails, the status says so, and the stop flag ends the thread
// (which lets go of its handle) while it waits or polls.
TEST(OrtakBaglantiYurut, UlasilamayanSunucudaDurunaDekDener) {
  const std::string adres = HamWsSunucu::bos_adres();
  OrtamDegiskeni sunucu(TEST_SUNUCU_DEGISKENI, adres.c_str());
  KisaSureler kisa;
  TestOrtak t;
  std::thread is(ortak_baglanti_yurut, t.o);
  EXPECT_TRUE(bekle_ki([&] { return durum_blogu_oku(*t.o).mesaj == "İnternet bağlantısı yok"; }));
  std::this_thread::sleep_for(400ms);  // into the long-polling phase and out again
  EXPECT_EQ(durum_blogu_oku(*t.o).baglanti, BaglantiDurumu::Kopuk);
  ortak_durdur(*t.o);
  is.join();  // without the flag it would try for good
  EXPECT_EQ(t.o.use_count(), 1);
}

}  // namespace
