#include "model/sinirlar.h"

#include <numbers>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "model/oge_geometri.h"

namespace {

Oge oge(OgeTuru tur, float kalinlik, std::vector<float> p, float aci = 0, std::string yazi = {}) {
  Oge o = oge_olustur("abcdefgh", tur, 0xFF000000, kalinlik, nokta_listesi_olustur(std::move(p)),
                      std::move(yazi));
  o.aci = aci;
  return o;
}

void kutu_bekle(const Kutu& k, Kutu b, float hata = 0) {
  EXPECT_NEAR(k.x0, b.x0, hata);
  EXPECT_NEAR(k.y0, b.y0, hata);
  EXPECT_NEAR(k.x1, b.x1, hata);
  EXPECT_NEAR(k.y1, b.y1, hata);
}

struct SinirDurumu {
  const char* ad;
  Oge o;
  Kutu beklenen;
};

TEST(Sinirlar, TureGorePay) {
  const std::vector<float> cizgi = {0, 0, 1, 10, 0, 1};
  const SinirDurumu durumlar[] = {
      {"kalem 0.75 w", oge(OgeTuru::Kalem, 4, cizgi), {-3, -3, 13, 3}},
      {"ok en az 12", oge(OgeTuru::Ok, 2, cizgi), {-12, -12, 22, 12}},
      {"ok 3.5 w", oge(OgeTuru::Ok, 10, cizgi), {-35, -35, 45, 35}},
      {"resim paysiz", oge(OgeTuru::Resim, 8, {2, 9, 1, 12, 3, 1}), {2, 3, 12, 9}},
      {"fosfor 0.5 w", oge(OgeTuru::Fosfor, 6, cizgi), {-3, -3, 13, 3}},
      {"cizgi 0.5 w", oge(OgeTuru::Cizgi, 2, cizgi), {-1, -1, 11, 1}},
      {"elips 0.5 w", oge(OgeTuru::Elips, 2, {4, 4, 1, 0, 8, 1}), {-1, 3, 5, 9}},
      {"butun noktalar", oge(OgeTuru::Kalem, 4, {0, 0, 1, 5, -7, 1, -2, 3, 1}), {-5, -10, 8, 6}},
      {"tek nokta", oge(OgeTuru::Kalem, 2, {1, 1, 0.3f}), {-0.5f, -0.5f, 2.5f, 2.5f}},
      {"kalem noktasi w2", oge(OgeTuru::Kalem, 2, {0, 0, 1}), {-1.5f, -1.5f, 1.5f, 1.5f}},
      {"fosfor noktasi w2", oge(OgeTuru::Fosfor, 2, {0, 0, 1}), {-1, -1, 1, 1}},
      {"nokta yok", oge(OgeTuru::Kalem, 2, {}), {0, 0, 0, 0}},
      {"donmeyen tur acisi yok sayilir", oge(OgeTuru::Kalem, 4, cizgi, 0.7f), {-3, -3, 13, 3}},
      {"bos yazi noktasinda", oge(OgeTuru::Yazi, 20, {3, 4, 1}), {3, 4, 13, 29}},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    const Sinirlar s = sinirlar_hesapla(d.o);
    kutu_bekle(s.yerel_kutu, d.beklenen);
    kutu_bekle(s.dis_kutu, d.beklenen);
  }
}

TEST(Sinirlar, DonmusTurlerKoseleriCevirir) {
  const float pi = std::numbers::pi_v<float>;
  // Turned about the midpoint (5, 0) of the two points.
  const Sinirlar d = sinirlar_hesapla(oge(OgeTuru::Dikdortgen, 2, {0, 0, 1, 10, 0, 1}, pi / 2));
  kutu_bekle(d.yerel_kutu, {-1, -1, 11, 1});
  kutu_bekle(d.dis_kutu, {4, -6, 6, 6}, 1e-5f);
  // A text turns about its first point.
  const Sinirlar y = sinirlar_hesapla(oge(OgeTuru::Yazi, 20, {0, 0, 1}, pi));
  kutu_bekle(y.yerel_kutu, {0, 0, 10, 25});
  kutu_bekle(y.dis_kutu, {-10, -25, 0, 0}, 1e-5f);
  // A rectangle with a single point turns about it.
  const Sinirlar t = sinirlar_hesapla(oge(OgeTuru::Dikdortgen, 2, {0, 0, 1}, pi / 2));
  kutu_bekle(t.dis_kutu, {-1, -1, 1, 1}, 1e-5f);
  // 45 degrees: the box grows to the turned square's diagonal.
  const Sinirlar r = sinirlar_hesapla(oge(OgeTuru::Resim, 1, {-1, -1, 1, 1, 1, 1}, pi / 4));
  kutu_bekle(r.dis_kutu, {-std::numbers::sqrt2_v<float>, -std::numbers::sqrt2_v<float>,
                          std::numbers::sqrt2_v<float>, std::numbers::sqrt2_v<float>}, 1e-5f);
}

TEST(SinirlarAl, IlkKullanimdaHesaplanirSonraSaklananDoner) {
  Oge o = oge(OgeTuru::Kalem, 4, {0, 0, 1, 10, 0, 1});
  EXPECT_FALSE(o.sinirlar);
  kutu_bekle(sinirlar_al(o).dis_kutu, {-3, -3, 13, 3});
  ASSERT_TRUE(o.sinirlar);
  // Swapping the points behind the cache's back shows the stored record is what comes back.
  o.noktalar = nokta_listesi_olustur({100, 100, 1});
  kutu_bekle(sinirlar_al(o).dis_kutu, {-3, -3, 13, 3});
  // The changing operations reset it.
  const Oge yeni = oge_noktalari_degistir(o, nokta_listesi_olustur({100, 100, 1}));
  kutu_bekle(sinirlar_al(yeni).dis_kutu, {97, 97, 103, 103});
}

TEST(SinirlarAl, AyniOgeyiOkuyanIsParcaciklari) {
  const Oge o = oge(OgeTuru::Yazi, 18, {5, 5, 1}, 0.3f, "eşzamanlı\nölçüm");
  const Sinirlar beklenen = sinirlar_hesapla(o);
  std::vector<std::thread> isler;
  std::vector<Sinirlar> sonuclar(6);
  for (size_t i = 0; i < sonuclar.size(); ++i) {
    isler.emplace_back([&, i] { sonuclar[i] = sinirlar_al(o); });
  }
  for (auto& t : isler) t.join();
  for (const Sinirlar& s : sonuclar) kutu_bekle(s.dis_kutu, beklenen.dis_kutu);
}

}  // namespace
