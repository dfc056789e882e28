// Compression and sealing keep their zlib streams and cipher context per thread and reset them
// for every call. These tests hold them to the bytes that fresh library state gives, across calls
// that leave the state behind in every way a call can (a stream followed by extra bytes, a
// corrupt stream, a failed tag check), and on several threads at once.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <array>
#include <string>
#include <thread>
#include <vector>

#include "model/taban64.h"
#include "sifre/muhur.h"
#include "sifre/sikistirma.h"
#include "sifre/test_yardim.h"

namespace {

// Bytes from a small LCG: `metin` keeps them to digits and punctuation (compresses well),
// otherwise they are spread over all 256 values (hardly compresses).
std::vector<uint8_t> ornek(size_t boy, uint32_t tohum, bool metin) {
  std::vector<uint8_t> b(boy);
  for (uint8_t& x : b) {
    tohum = tohum * 1103515245 + 12345;
    x = static_cast<uint8_t>(metin ? "0123456789,.[]{}"[(tohum >> 16) % 16] : tohum >> 24);
  }
  return b;
}

// What the functions did with fresh state on every call: compress2 at level 6, and one new
// EVP context per seal.
std::vector<uint8_t> duz_sikistir(const std::vector<uint8_t>& veri) {
  uLongf boy = compressBound(veri.size());
  std::vector<uint8_t> z(boy);
  EXPECT_EQ(compress2(z.data(), &boy, veri.data(), veri.size(), 6), Z_OK);
  z.resize(boy);
  return z;
}

std::vector<uint8_t> duz_muhur(const Anahtar& k, const std::vector<uint8_t>& nonce,
                               const std::vector<uint8_t>& veri) {
  std::vector<uint8_t> b = nonce;
  b.resize(nonce.size() + veri.size() + 16);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int boy = 0;
  EXPECT_EQ(EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, k.data(), nonce.data()), 1);
  EXPECT_EQ(EVP_EncryptUpdate(ctx, b.data() + 12, &boy, veri.data(), static_cast<int>(veri.size())), 1);
  EXPECT_EQ(EVP_EncryptFinal_ex(ctx, b.data() + 12 + boy, &boy), 1);
  EXPECT_EQ(EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, 16, b.data() + 12 + veri.size()), 1);
  EVP_CIPHER_CTX_free(ctx);
  return b;
}

RastgeleKaynak sabit(std::vector<uint8_t> nonce) {
  return [nonce](size_t) { return nonce; };
}

// Inputs in an order that leaves a full window behind before small and empty ones.
std::vector<std::vector<uint8_t>> girdiler(uint32_t tohum) {
  return {
      ornek(100'000, tohum, false),
      {},
      baytlar("{\"f\":[],\"n\":[]}"),
      ornek(1, tohum, false),
      std::vector<uint8_t>(70'000, 'a'),
      ornek(40'000, tohum + 1, true),
      ornek(300'000, tohum + 2, true),
      ornek(1'000, tohum + 3, true),
      ornek(10'000, tohum + 4, false),
  };
}

Anahtar anahtar_no(uint32_t i) {
  Anahtar k{};
  for (size_t j = 0; j < k.size(); ++j) k[j] = static_cast<uint8_t>(i * 31 + j);
  return k;
}

std::vector<uint8_t> nonce_no(uint32_t i) {
  std::vector<uint8_t> n(MUHUR_NONCE_BOYU);
  for (size_t j = 0; j < n.size(); ++j) n[j] = static_cast<uint8_t>(i ^ (j * 7));
  return n;
}

// One item's round trip, against the reference bytes, with a failing call of each kind between
// the steps. Runs on whatever thread calls it; the failures are reported with `iz`.
void oge_dene(const std::vector<uint8_t>& veri, uint32_t no, const std::string& iz) {
  SCOPED_TRACE(iz + " #" + std::to_string(no) + " (" + std::to_string(veri.size()) + " bayt)");
  const Anahtar k = anahtar_no(no);
  const std::vector<uint8_t> z = veri_sikistir(veri);
  ASSERT_EQ(z, duz_sikistir(veri));

  const std::string metin = veri_sifrele(k, z, sabit(nonce_no(no)));
  ASSERT_EQ(taban64_coz(metin), duz_muhur(k, nonce_no(no), z));
  EXPECT_EQ(veri_coz(anahtar_no(no + 1), metin).hata(), "çözülemedi");
  Sonuc<std::vector<uint8_t>> acik = veri_coz(k, metin);
  ASSERT_TRUE(acik) << acik.hata();
  ASSERT_EQ(*acik, z);

  std::vector<uint8_t> fazlali = z;  // the stream ends before its input does
  fazlali.insert(fazlali.end(), {'x', 0, 0xFF});
  Sonuc<std::vector<uint8_t>> geri = veri_genislet(fazlali);
  ASSERT_TRUE(geri) << geri.hata();
  ASSERT_EQ(*geri, veri);
  EXPECT_EQ(veri_genislet(std::vector<uint8_t>(z.begin(), z.end() - 1)).hata(), "açılamadı");
  std::vector<uint8_t> bozuk = z;
  bozuk.back() ^= 0x01;  // Adler-32
  EXPECT_EQ(veri_genislet(bozuk).hata(), "açılamadı");
  geri = veri_genislet(*acik);
  ASSERT_TRUE(geri) << geri.hata();
  EXPECT_EQ(*geri, veri);
}

TEST(YenidenKullanim, CiktilarTazeKitaplikDurumununkiyleAyni) {
  // Twice over the table: the second round starts with whatever the last item left.
  const std::vector<std::vector<uint8_t>> g = girdiler(5);
  for (uint32_t tur = 0; tur < 2; ++tur) {
    for (uint32_t i = 0; i < g.size(); ++i) oge_dene(g[i], tur * 100 + i, "tek iş parçacığı");
  }
}

// Four threads seal and open at the same time, each with its own items, keys and nonces; the
// ThreadSanitizer run checks that they share no state, the AddressSanitizer run that every thread
// hands its streams and context back when it ends.
TEST(YenidenKullanim, DortIsParcacigiAyniAnda) {
  std::vector<std::thread> isler;
  for (uint32_t t = 0; t < 4; ++t) {
    isler.emplace_back([t] {
      const std::vector<std::vector<uint8_t>> g = girdiler(100 + t);
      for (uint32_t tur = 0; tur < 2; ++tur) {
        for (uint32_t i = 0; i < g.size(); ++i) {
          oge_dene(g[i], 1000 * t + 100 * tur + i, "iş parçacığı " + std::to_string(t));
        }
      }
    });
  }
  for (std::thread& i : isler) i.join();
}

}  // namespace
