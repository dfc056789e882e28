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

// Inflate state that ends itself; zlib counts sizes in uInt, so input is fed in slices.
struct Genislet {
  z_stream z{};
  bool basladi = false;
  std::span<const uint8_t> kalan;
  ~Genislet() {
    if (basladi) inflateEnd(&z);
  }
  void girdi_besle() {
    if (z.avail_in != 0 || kalan.empty()) return;
    const size_t boy = std::min<size_t>(kalan.size(), UINT_MAX);
    z.next_in = const_cast<Bytef*>(kalan.data());  // zlib does not write through next_in
    z.avail_in = static_cast<uInt>(boy);
    kalan = kalan.subspan(boy);
  }
};

// Runs inflate until the stream ends or the output reaches the cap; the result is the number
// of output bytes, or none for a stream that does not decode.
std::optional<size_t> genislet_dongu(Genislet& g, std::vector<uint8_t>& cikti) {
  size_t dolu = 0;
  for (;;) {
    if (dolu == cikti.size()) cikti.resize(std::min(GENISLETME_SINIRI, cikti.size() * 2));
    g.girdi_besle();
    g.z.next_out = cikti.data() + dolu;
    g.z.avail_out = static_cast<uInt>(cikti.size() - dolu);
    const int r = inflate(&g.z, Z_NO_FLUSH);
    dolu = cikti.size() - g.z.avail_out;
    // A full buffer decides before any later fault: the call that writes the last allowed byte
    // may go on to read a bad Adler-32 or corrupt data beyond it, which comes after the cap.
    if (dolu == GENISLETME_SINIRI) return dolu;
    if (r == Z_STREAM_END) return dolu;
    if (r == Z_OK) continue;
    // No progress for want of output space: grow and go on. For want of input: truncated.
    if (r == Z_BUF_ERROR && g.z.avail_out == 0) continue;
    return std::nullopt;  // Z_DATA_ERROR, Z_NEED_DICT, Z_MEM_ERROR, truncated input
  }
}

}  // namespace

std::vector<uint8_t> veri_sikistir(std::span<const uint8_t> veri) {
  uLongf boy = compressBound(veri.size());
  std::vector<uint8_t> cikti(boy);
  if (compress2(cikti.data(), &boy, veri.data(), veri.size(), DEFLATE_DUZEYI) != Z_OK) {
    kitaplik_coktu("zlib compress2");
  }
  cikti.resize(boy);
  return cikti;
}

Sonuc<std::vector<uint8_t>> veri_genislet(std::span<const uint8_t> veri) {
  Genislet g;
  g.kalan = veri;
  if (inflateInit(&g.z) != Z_OK) return Hata("açılamadı");
  g.basladi = true;
  std::vector<uint8_t> cikti;
  std::optional<size_t> dolu;
  try {
    cikti.resize(std::min(GENISLETME_SINIRI, std::max(ILK_CIKTI, veri.size() * 4)));
    dolu = genislet_dongu(g, cikti);
  } catch (const std::bad_alloc&) {
    return Hata("açılamadı");
  }
  if (!dolu) return Hata("açılamadı");
  if (*dolu >= GENISLETME_SINIRI) return Hata("çok büyük");
  cikti.resize(*dolu);
  return cikti;
}
