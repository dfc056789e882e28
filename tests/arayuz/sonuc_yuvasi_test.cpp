#include "arayuz/sonuc_yuvasi.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "arayuz/durum_mesaji.h"
#include "sahte_baglam.h"

TEST(SonucYuvasi, BosYuvadanAlmakHicbirSeyVermezVeYuvayiDegistirmez) {
  auto yuva = sonuc_yuvasi_olustur<std::string>();
  EXPECT_EQ(is_sonucu_al(*yuva), std::nullopt);
  EXPECT_EQ(is_sonucu_al(*yuva), std::nullopt);
  sonucu_koy(yuva, std::string("sonra"));
  EXPECT_EQ(is_sonucu_al(*yuva), "sonra");
}

TEST(SonucYuvasi, BirKoyusBirKezAlinirVeYenilemeIster) {
  auto& ui = yayinlanmis_sahte_baglam();
  auto yuva = sonuc_yuvasi_olustur<int>();
  std::thread isci([y = yuva]() mutable { sonucu_koy(std::move(y), 42); });
  isci.join();
  EXPECT_EQ(ui.yenileme.load(), 1);
  EXPECT_EQ(yuva.use_count(), 1) << "the worker must let go of its handle";
  EXPECT_EQ(is_sonucu_al(*yuva), 42);
  EXPECT_EQ(is_sonucu_al(*yuva), std::nullopt);
}

TEST(SonucYuvasi, SahibiBiraktiktanSonraKoymakSorunsuzdur) {
  yayinlanmis_sahte_baglam();
  auto yuva = sonuc_yuvasi_olustur<std::vector<int>>();
  std::weak_ptr<SonucYuvasi<std::vector<int>>> izleyici = yuva;
  auto isci_tutamagi = yuva;
  yuva.reset();  // the owner gives up waiting
  sonucu_koy(std::move(isci_tutamagi), std::vector<int>(1000, 7));
  EXPECT_TRUE(izleyici.expired()) << "the value goes with the slot";
}

// Workers store and set toasts while the main thread reads, clears and takes. Meant for the
// ThreadSanitizer build; in the others it still checks that every stored value arrives once.
TEST(SonucYuvasi, IsParcaciklariArasindaKayipsizTeslim) {
  yayinlanmis_sahte_baglam();
  constexpr int ISCI = 6, ADET = 200;
  std::vector<YuvaTutamagi<int>> yuvalar;
  for (int i = 0; i < ISCI * ADET; ++i) yuvalar.push_back(sonuc_yuvasi_olustur<int>());
  std::vector<std::thread> iscilar;
  for (int w = 0; w < ISCI; ++w) {
    iscilar.emplace_back([&yuvalar, w] {
      for (int i = 0; i < ADET; ++i) {
        sonucu_koy(yuvalar[static_cast<size_t>(w * ADET + i)], w * ADET + i);
        durum_goster("işçi " + std::to_string(w));
      }
    });
  }
  long toplam = 0;
  int alinan = 0;
  while (alinan < ISCI * ADET) {
    for (auto& y : yuvalar) {
      if (auto d = is_sonucu_al(*y)) {
        toplam += *d;
        ++alinan;
      }
    }
    durum_mesaji_oku(durum_mesaji(), std::chrono::steady_clock::now() + std::chrono::hours(1));
  }
  for (auto& t : iscilar) t.join();
  const long n = ISCI * ADET;
  EXPECT_EQ(toplam, n * (n - 1) / 2);
}
