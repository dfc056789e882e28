#include "sifre/sikistirma.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "sifre/test_yardim.h"

namespace {

TEST(Sikistirma, GidipGelir) {
  std::vector<uint8_t> karisik(100000);
  uint32_t x = 1;
  for (uint8_t& b : karisik) b = static_cast<uint8_t>((x = x * 1103515245 + 12345) >> 24);
  for (const std::vector<uint8_t>& veri : {std::vector<uint8_t>{}, baytlar("{\"f\":[],\"n\":[]}"), karisik}) {
    const std::vector<uint8_t> z = veri_sikistir(veri);
    ASSERT_GE(z.size(), 2u);
    EXPECT_EQ(z[0], 0x78);  // zlib header, 32 KiB window
    Sonuc<std::vector<uint8_t>> geri = veri_genislet(z);
    ASSERT_TRUE(geri) << geri.hata();
    EXPECT_EQ(*geri, veri);
  }
}

TEST(Sikistirma, GenisletmeSiniri) {
  const std::pair<size_t, const char*> durumlar[] = {
      {GENISLETME_SINIRI - 1, nullptr},
      {GENISLETME_SINIRI, "çok büyük"},
      {GENISLETME_SINIRI + 1, "çok büyük"},
      {32 * 1000 * 1000, "çok büyük"},  // a zip bomb: 32 MB in about 32 KB
  };
  for (const auto& [boy, hata] : durumlar) {
    const std::vector<uint8_t> z = veri_sikistir(std::vector<uint8_t>(boy, 'a'));
    Sonuc<std::vector<uint8_t>> r = veri_genislet(z);
    if (hata) {
      ASSERT_FALSE(r) << boy;
      EXPECT_EQ(r.hata(), hata) << boy;
    } else {
      ASSERT_TRUE(r) << boy << " " << r.hata();
      EXPECT_EQ(r->size(), boy);
    }
  }
}

// A zlib stream of `boy` zero bytes in stored blocks, ended not by a final block and a checksum
// but by a block of the reserved type: the data is corrupt right after the last output byte.
std::vector<uint8_t> bozuk_bitisli_akis(size_t boy) {
  std::vector<uint8_t> z = {0x78, 0x01};
  while (boy > 0) {
    const auto parca = static_cast<uint16_t>(std::min<size_t>(boy, 0xFFFF));
    const auto ters = static_cast<uint16_t>(~parca);
    z.insert(z.end(), {0x00, static_cast<uint8_t>(parca), static_cast<uint8_t>(parca >> 8),
                       static_cast<uint8_t>(ters), static_cast<uint8_t>(ters >> 8)});
    z.insert(z.end(), parca, 0);
    boy -= parca;
  }
  z.push_back(0x07);  // final block, type 3: reserved
  return z;
}

// At the cap a full output buffer decides: whatever is wrong with the stream after the last
// allowed byte (checksum, trailer, data) still gives "çok büyük"; one byte less gives
// "açılamadı".
TEST(Sikistirma, SinirdaBozukAkisCokBuyuk) {
  for (const size_t boy : {GENISLETME_SINIRI - 1, GENISLETME_SINIRI, GENISLETME_SINIRI + 1}) {
    const std::vector<uint8_t> z = veri_sikistir(std::vector<uint8_t>(boy, 'a'));
    std::vector<uint8_t> yanlis_adler = z;
    yanlis_adler.back() ^= 0x01;
    const std::vector<uint8_t> durumlar[] = {
        yanlis_adler,
        std::vector<uint8_t>(z.begin(), z.end() - 4),  // no trailer
        bozuk_bitisli_akis(boy),
    };
    const char* beklenen = boy < GENISLETME_SINIRI ? "açılamadı" : "çok büyük";
    for (size_t i = 0; i < std::size(durumlar); ++i) {
      Sonuc<std::vector<uint8_t>> r = veri_genislet(durumlar[i]);
      ASSERT_FALSE(r) << boy << " " << i;
      EXPECT_EQ(r.hata(), beklenen) << boy << " " << i;
    }
  }
}

TEST(Sikistirma, BozukAkislarAcilamaz) {
  const std::vector<uint8_t> veri = baytlar("not içeriği, not içeriği, not içeriği");
  const std::vector<uint8_t> z = veri_sikistir(veri);
  auto degistir = [&z](size_t i, uint8_t xor_degeri) {
    std::vector<uint8_t> d = z;
    d.at(i) ^= xor_degeri;
    return d;
  };
  const std::vector<uint8_t> yanlis_adler = degistir(z.size() - 1, 0x01);
  const std::vector<uint8_t> bozuk_baslik = degistir(1, 0x01);  // header no longer a multiple of 31
  std::vector<uint8_t> bozuk_veri = z;
  bozuk_veri.at(2) |= 0x06;  // block type 3: reserved
  const std::vector<uint8_t> durumlar[] = {
      {},
      std::vector<uint8_t>(z.begin(), z.end() - 1),    // truncated inside the trailer
      std::vector<uint8_t>(z.begin(), z.begin() + 5),  // truncated inside the data
      std::vector<uint8_t>(z.begin() + 2, z.end() - 4),  // raw deflate: no header, no Adler-32
      yanlis_adler,
      bozuk_baslik,
      bozuk_veri,
      baytlar("metin"),
  };
  for (const std::vector<uint8_t>& d : durumlar) {
    Sonuc<std::vector<uint8_t>> r = veri_genislet(d);
    ASSERT_FALSE(r) << d.size();
    EXPECT_EQ(r.hata(), "açılamadı");
  }
}

TEST(Sikistirma, AkisSonrasindakiBaytlarYokSayilir) {
  std::vector<uint8_t> z = veri_sikistir(baytlar("abc"));
  z.insert(z.end(), {'x', 'y', 0, 0xFF});
  EXPECT_EQ(*veri_genislet(z), baytlar("abc"));
}

}  // namespace
