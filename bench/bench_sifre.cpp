// Sealing and opening items as rooms and the keyring carry them (compress then seal; open then
// inflate), beside raw OpenSSL AES-256-GCM over the same bytes, and the password derivation.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sifre/muhur.h"
#include "sifre/sikistirma.h"
#include "sifre/turetme.h"

namespace {

// Text shaped like a note's items on the wire: JSON objects with ids and coordinate lists.
std::vector<uint8_t> ornek_veri(size_t boy) {
  std::string metin;
  uint32_t x = 12345;
  auto sayi = [&x] { return (x = x * 1103515245 + 12345) >> 16; };
  while (metin.size() < boy) {
    metin += "{\"i\":\"0lzq" + std::to_string(sayi()) + "\",\"t\":\"k\",\"r\":\"#1e1e1e\",\"n\":[";
    for (int i = 0; i < 24; ++i) metin += std::to_string(sayi() % 2000) + "." + std::to_string(sayi() % 100) + ",";
    metin += "0]},";
  }
  metin.resize(boy);
  return {metin.begin(), metin.end()};
}

const Anahtar ANAHTAR = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                         17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};

void muhurle(benchmark::State& durum) {
  const std::vector<uint8_t> veri = ornek_veri(static_cast<size_t>(durum.range(0)));
  for (auto _ : durum) {
    std::string metin = veri_sifrele(ANAHTAR, veri_sikistir(veri));
    benchmark::DoNotOptimize(metin);
  }
  durum.SetBytesProcessed(static_cast<int64_t>(durum.iterations() * veri.size()));
}

// The two halves of sealing apart: compression, then seal and base64 of the compressed bytes.
void sikistir(benchmark::State& durum) {
  const std::vector<uint8_t> veri = ornek_veri(static_cast<size_t>(durum.range(0)));
  for (auto _ : durum) {
    std::vector<uint8_t> z = veri_sikistir(veri);
    benchmark::DoNotOptimize(z);
  }
  durum.SetBytesProcessed(static_cast<int64_t>(durum.iterations() * veri.size()));
}

void yalniz_muhurle(benchmark::State& durum) {
  const std::vector<uint8_t> veri = ornek_veri(static_cast<size_t>(durum.range(0)));
  for (auto _ : durum) {
    std::string metin = veri_sifrele(ANAHTAR, veri);
    benchmark::DoNotOptimize(metin);
  }
  durum.SetBytesProcessed(static_cast<int64_t>(durum.iterations() * veri.size()));
}

void ac(benchmark::State& durum) {
  const std::vector<uint8_t> veri = ornek_veri(static_cast<size_t>(durum.range(0)));
  const std::string metin = veri_sifrele(ANAHTAR, veri_sikistir(veri));
  for (auto _ : durum) {
    Sonuc<std::vector<uint8_t>> acik = veri_coz(ANAHTAR, metin);
    Sonuc<std::vector<uint8_t>> genis = veri_genislet(*acik);
    benchmark::DoNotOptimize(genis);
  }
  durum.SetBytesProcessed(static_cast<int64_t>(durum.iterations() * veri.size()));
}

// The same bytes through EVP AES-256-GCM alone: no compression, no base64, fixed nonce.
void ham_gcm(benchmark::State& durum) {
  const std::vector<uint8_t> veri = ornek_veri(static_cast<size_t>(durum.range(0)));
  std::vector<uint8_t> cikti(veri.size());
  uint8_t nonce[12] = {}, etiket[16];
  for (auto _ : durum) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int boy = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, ANAHTAR.data(), nonce);
    EVP_EncryptUpdate(ctx, cikti.data(), &boy, veri.data(), static_cast<int>(veri.size()));
    EVP_EncryptFinal_ex(ctx, cikti.data() + boy, &boy);
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, 16, etiket);
    EVP_CIPHER_CTX_free(ctx);
    benchmark::DoNotOptimize(cikti.data());
  }
  durum.SetBytesProcessed(static_cast<int64_t>(durum.iterations() * veri.size()));
}

void sifreden_anahtar(benchmark::State& durum) {
  const std::vector<uint8_t> tuz(16, 0x5a);
  for (auto _ : durum) {
    Sonuc<Anahtar> a = sifreden_anahtar_turet("doğru at pil zımba", tuz, 200000);
    benchmark::DoNotOptimize(a);
  }
}

}  // namespace

BENCHMARK(muhurle)->Arg(10 * 1000)->Arg(1000 * 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(sikistir)->Arg(10 * 1000)->Arg(1000 * 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(yalniz_muhurle)->Arg(10 * 1000)->Arg(1000 * 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ac)->Arg(10 * 1000)->Arg(1000 * 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ham_gcm)->Arg(10 * 1000)->Arg(1000 * 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(sifreden_anahtar)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
