#include "sifre/sikistirma.h"

#include <algorithm>
#include <climits>
#include <new>
#include <optional>

#include <zlib.h>

#include "sifre/openssl_yardim.h"

namespace {

constexpr int DEFLATE_DUZEYI = 6;
constexpr size_t ILK_CIKTI = 16 * 1024;

// zlib's deflate state is about 270 KB (window, hash chains, pending buffer) and inflate's about
// 40 KB. Made and freed for every call, that memory can go back to the system at each free (glibc
// trims the heap top when nothing lies above it) and the next call faults it in again: for items of
// 1 to 10 KB that cost tens to hundreds of times the compression itself. So each thread keeps one
// stream per direction, made on its first use and reset for every call (a reset stream gives the
// same bytes as a new one), and frees it when the thread ends. No stream is shared between
// threads, so the functions may still run on any number of threads at once.
struct Akis {
  z_stream z{};
  bool hazir = false;
  int (*bitir)(z_streamp) = nullptr;
  ~Akis() {
    if (hazir) bitir(&z);
  }
};

// A reset keeps next_in and avail_in as the last call left them (input after a stream's end, or
// after a fault): the feeding below hands out a new slice only when avail_in is zero.
void girdisiz(z_stream& z) {
  z.next_in = nullptr;
  z.avail_in = 0;
}

// The thread's deflate stream, ready for a new zlib stream at level 6.
z_stream& sikistirma_akisi() {
  thread_local Akis a{.bitir = deflateEnd};
  if (!a.hazir) {
    if (deflateInit(&a.z, DEFLATE_DUZEYI) != Z_OK) kitaplik_coktu("zlib deflateInit");
    a.hazir = true;
  } else if (deflateReset(&a.z) != Z_OK) {
    kitaplik_coktu("zlib deflateReset");
  }
  girdisiz(a.z);
  return a.z;
}

// The thread's inflate stream, ready for a new zlib stream; none when zlib has no memory for it.
z_stream* genisletme_akisi() {
  thread_local Akis a{.bitir = inflateEnd};
  if (!a.hazir) {
    a.z = z_stream{};
    if (inflateInit(&a.z) != Z_OK) return nullptr;
    a.hazir = true;
  } else if (inflateReset(&a.z) != Z_OK) {
    return nullptr;
  }
  girdisiz(a.z);
  return &a.z;
}

// zlib counts sizes in uInt: once the stream has used its input, it gets the next slice of `kalan`.
void girdi_besle(z_stream& z, std::span<const uint8_t>& kalan) {
  if (z.avail_in != 0 || kalan.empty()) return;
  const size_t boy = std::min<size_t>(kalan.size(), UINT_MAX);
  z.next_in = const_cast<Bytef*>(kalan.data());  // zlib does not write through next_in
  z.avail_in = static_cast<uInt>(boy);
  kalan = kalan.subspan(boy);
}

// The same for output space: `cikti` from byte `dolu` on, at most UINT_MAX bytes at a time.
void cikti_ver(z_stream& z, std::vector<uint8_t>& cikti, size_t dolu) {
  z.next_out = cikti.data() + dolu;
  z.avail_out = static_cast<uInt>(std::min<size_t>(cikti.size() - dolu, UINT_MAX));
}

// Runs inflate until the stream ends or the output reaches `sinir`; the result is the number
// of output bytes, or none for a stream that does not decode.
std::optional<size_t> genislet_dongu(z_stream& z, std::span<const uint8_t> kalan,
                                     std::vector<uint8_t>& cikti, size_t sinir) {
  size_t dolu = 0;
  for (;;) {
    if (dolu == cikti.size()) cikti.resize(std::min(sinir, cikti.size() * 2));
    girdi_besle(z, kalan);
    cikti_ver(z, cikti, dolu);
    const uInt bos = z.avail_out;
    const int r = inflate(&z, Z_NO_FLUSH);
    dolu += bos - z.avail_out;
    // A full buffer decides before any later fault: the call that writes the last allowed byte
    // may go on to read a bad Adler-32 or corrupt data beyond it, which comes after the cap.
    if (dolu == sinir) return dolu;
    if (r == Z_STREAM_END) return dolu;
    if (r == Z_OK) continue;
    // No progress for want of output space: grow and go on. For want of input: truncated.
    if (r == Z_BUF_ERROR && z.avail_out == 0) continue;
    return std::nullopt;  // Z_DATA_ERROR, Z_NEED_DICT, Z_MEM_ERROR, truncated input
  }
}

}  // namespace

std::vector<uint8_t> veri_sikistir(std::span<const uint8_t> veri) {
  z_stream& z = sikistirma_akisi();
  // Room for the whole stream, so deflate finishes in one pass (the same calls compress2 makes).
  std::vector<uint8_t> cikti(deflateBound(&z, veri.size()));
  std::span<const uint8_t> kalan = veri;
  size_t dolu = 0;
  int r = Z_OK;
  while (r == Z_OK) {
    girdi_besle(z, kalan);
    cikti_ver(z, cikti, dolu);
    const uInt bos = z.avail_out;
    r = deflate(&z, kalan.empty() ? Z_FINISH : Z_NO_FLUSH);
    dolu += bos - z.avail_out;
  }
  if (r != Z_STREAM_END) kitaplik_coktu("zlib deflate");
  cikti.resize(dolu);
  return cikti;
}

Sonuc<std::vector<uint8_t>> veri_genislet(std::span<const uint8_t> veri, size_t sinir) {
  sinir = std::min(sinir, GENISLETME_SINIRI);
  if (sinir == 0) return Hata("çok büyük");  // not even an empty output is below it
  z_stream* z = genisletme_akisi();
  if (!z) return Hata("açılamadı");
  std::vector<uint8_t> cikti;
  std::optional<size_t> dolu;
  try {
    cikti.resize(std::min(sinir, std::max(ILK_CIKTI, veri.size() * 4)));
    dolu = genislet_dongu(*z, veri, cikti, sinir);
  } catch (const std::bad_alloc&) {
    return Hata("açılamadı");
  }
  if (!dolu) return Hata("açılamadı");
  if (*dolu >= sinir) return Hata("çok büyük");
  cikti.resize(*dolu);
  return cikti;
}
