// Sealing and opening items as rooms and the keyring carry them (compress then seal; open then
// inflate), beside the raw zlib and OpenSSL calls over the same bytes, and the password derivation.
//
// The raw baseline (ham_*) is the least any caller of the two libraries can pay per item: one
// z_stream per direction and one cipher context made once and reset for every item
// (deflateReset, inflateReset, EVP_*Init_ex2 with the cipher left as it is), buffers allocated
// once, a fixed nonce, no base64. Contexts made afresh per item would be no fair baseline: whether
// freeing zlib's ~270 KB of deflate state hands it back to the system (and the next item faults it
// in again) depends on what else lies on the heap, so their cost swings by two orders of magnitude
// with the allocator's state. Benchmarks in one process share that state: run a size alone to
// see it as a program's first items would.
// The figure to watch is muhurle/N over ham_muhurle/N and ac/N over ham_ac/N.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <array>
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
const std::array<uint8_t, 12> NONCE = {};

void boyutlar(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(10 * 1000)->Arg(1000 * 1000)->Unit(benchmark::kMicrosecond);
}

void muhurle(benchmark::State& durum) {
  const std::vector<uint8_t> veri = ornek_veri(static_cast<size_t>(durum.range(0)));
  for (auto _ : durum) {
    std::string metin = veri_sifrele(ANAHTAR, veri_sikistir(veri));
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
  const std::vector<uint8_t> veri = veri_sikistir(ornek_veri(static_cast<size_t>(durum.range(0))));
  for (auto _ : durum) {
    std::string metin = veri_sifrele(ANAHTAR, veri);
    benchmark::DoNotOptimize(metin);
  }
  durum.SetBytesProcessed(static_cast<int64_t>(durum.iterations() * veri.size()));
}

// [BOLUM] The raw library calls

const EVP_CIPHER* gcm() {
  static EVP_CIPHER* const c = EVP_CIPHER_fetch(nullptr, "AES-256-GCM", nullptr);
  return c;
}

// A raw item's buffers, allocated once and never resized (a resize that grows zero-fills): the
// zlib stream (its first `zboy` bytes), its ciphertext, the tag and the opened item.
struct HamOge {
  std::vector<uint8_t> z, sifreli, acik;
  size_t zboy = 0;
  std::array<uint8_t, 16> etiket{};
};

// deflate of `veri` into o.z, then AES-256-GCM of the stream into o.sifreli;
// `s` is freshly initialised or reset, `ctx` already holds the cipher.
void ham_muhurle_bir(z_stream& s, EVP_CIPHER_CTX* ctx, const std::vector<uint8_t>& veri, HamOge& o) {
  s.next_in = const_cast<Bytef*>(veri.data());
  s.avail_in = static_cast<uInt>(veri.size());
  s.next_out = o.z.data();
  s.avail_out = static_cast<uInt>(o.z.size());
  if (deflate(&s, Z_FINISH) != Z_STREAM_END) std::abort();
  o.zboy = o.z.size() - s.avail_out;
  int boy = 0;
  if (EVP_EncryptInit_ex2(ctx, nullptr, ANAHTAR.data(), NONCE.data(), nullptr) != 1 ||
      EVP_EncryptUpdate(ctx, o.sifreli.data(), &boy, o.z.data(), static_cast<int>(o.zboy)) != 1 ||
      EVP_EncryptFinal_ex(ctx, o.sifreli.data() + boy, &boy) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, 16, o.etiket.data()) != 1) {
    std::abort();
  }
}

// Opens o.sifreli with o.etiket into o.z, then inflates the stream into o.acik.
void ham_ac_bir(z_stream& s, EVP_CIPHER_CTX* ctx, HamOge& o) {
  int boy = 0;
  if (EVP_DecryptInit_ex2(ctx, nullptr, ANAHTAR.data(), NONCE.data(), nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, 16, o.etiket.data()) != 1 ||
      EVP_DecryptUpdate(ctx, o.z.data(), &boy, o.sifreli.data(), static_cast<int>(o.zboy)) != 1 ||
      EVP_DecryptFinal_ex(ctx, o.z.data() + boy, &boy) != 1) {
    std::abort();
  }
  s.next_in = o.z.data();
  s.avail_in = static_cast<uInt>(o.zboy);
  s.next_out = o.acik.data();
  s.avail_out = static_cast<uInt>(o.acik.size());
  if (inflate(&s, Z_FINISH) != Z_STREAM_END) std::abort();
}

// Contexts kept across items, as the baseline wants them.
struct HamBaglam {
  z_stream sik{}, gen{};
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  HamBaglam() {
    deflateInit(&sik, 6);
    inflateInit(&gen);
    EVP_EncryptInit_ex2(ctx, gcm(), nullptr, nullptr, nullptr);
  }
  ~HamBaglam() {
    deflateEnd(&sik);
    inflateEnd(&gen);
    EVP_CIPHER_CTX_free(ctx);
  }
};

HamOge ham_oge(const std::vector<uint8_t>& veri) {
  HamOge o;
  o.z.resize(compressBound(veri.size()));
  o.sifreli.resize(o.z.size());
  o.acik.resize(veri.size());
  return o;
}

void ham_muhurle(benchmark::State& durum) {
  const std::vector<uint8_t> veri = ornek_veri(static_cast<size_t>(durum.range(0)));
  HamBaglam b;
  HamOge o = ham_oge(veri);
  for (auto _ : durum) {
    deflateReset(&b.sik);
    ham_muhurle_bir(b.sik, b.ctx, veri, o);
    benchmark::DoNotOptimize(o.etiket.data());
  }
  // The baseline must do the same work: the stream it compressed to is the one sealed above.
  const std::vector<uint8_t> z = veri_sikistir(veri);
  if (!std::equal(z.begin(), z.end(), o.z.begin(), o.z.begin() + static_cast<std::ptrdiff_t>(o.zboy)) ||
      z.size() != o.zboy) {
    durum.SkipWithError("ham sıkıştırma başka bir akış verdi");
  }
  durum.SetBytesProcessed(static_cast<int64_t>(durum.iterations() * veri.size()));
}

void ham_ac(benchmark::State& durum) {
  const std::vector<uint8_t> veri = ornek_veri(static_cast<size_t>(durum.range(0)));
  HamBaglam b;
  HamOge o = ham_oge(veri);
  ham_muhurle_bir(b.sik, b.ctx, veri, o);
  for (auto _ : durum) {
    inflateReset(&b.gen);
    ham_ac_bir(b.gen, b.ctx, o);
    benchmark::DoNotOptimize(o.acik.data());
  }
  if (o.acik != veri) durum.SkipWithError("ham açma veriyi geri vermedi");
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

BENCHMARK(muhurle)->Apply(boyutlar);
BENCHMARK(ham_muhurle)->Apply(boyutlar);
BENCHMARK(ac)->Apply(boyutlar);
BENCHMARK(ham_ac)->Apply(boyutlar);
BENCHMARK(sikistir)->Apply(boyutlar);
BENCHMARK(yalniz_muhurle)->Apply(boyutlar);
BENCHMARK(sifreden_anahtar)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
