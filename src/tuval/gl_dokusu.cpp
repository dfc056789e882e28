#include "tuval/gl_dokusu.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/doku.h"

namespace {

Doku platform_dokusu(const KatmanDokusu& k) {
  return {static_cast<unsigned>(k.tutamac), static_cast<int>(k.genislik),
          static_cast<int>(k.yukseklik)};
}

// One pixel word 0xAARRGGBB as the word whose little-endian bytes are R, G, B, A: red and blue
// swap places. Written on whole words so that the compiler vectorises the loops below.
constexpr uint32_t rgba_sozcugu(uint32_t w) {
  return (w & 0xFF00FF00u) | ((w >> 16) & 0xFFu) | ((w & 0xFFu) << 16);
}
static_assert(std::endian::native == std::endian::little, "pixel words are read as B, G, R, A");

// Four words at a time through GCC's vector extension (SSE2 on x86-64): at -O2 GCC 12 leaves the
// plain loop scalar, and this conversion runs over every uploaded pixel.
using Sozcuk4 = uint32_t __attribute__((vector_size(16)));

void satiri_cevir(const uint32_t* kaynak, size_t n, uint8_t* hedef) {
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    Sozcuk4 w;
    std::memcpy(&w, kaynak + i, sizeof w);
    w = (w & 0xFF00FF00u) | ((w >> 16) & 0xFFu) | ((w & 0xFFu) << 16);
    std::memcpy(hedef + 4 * i, &w, sizeof w);
  }
  for (; i < n; ++i) {
    const uint32_t w = rgba_sozcugu(kaynak[i]);
    std::memcpy(hedef + 4 * i, &w, 4);
  }
}

struct GlDokuAktarimi final : DokuAktarimi {
  std::vector<uint8_t> rgba;  // reused for every upload
  uint64_t rgba_dokusu = 0;   // the texture whose whole content `rgba` now holds; 0: none
  uint32_t en_buyuk = 0;      // GL_MAX_TEXTURE_SIZE once the context answered

  uint32_t en_buyuk_boyut() override {
    if (en_buyuk == 0) {
      const int n = doku_en_buyuk_boyut();
      en_buyuk = n > 0 ? static_cast<uint32_t>(n) : 0;
    }
    return en_buyuk;
  }

  std::shared_ptr<KatmanDokusu> olustur(std::string_view, const PikselHaritasi& h) override {
    if (!piksel_haritasi_gecerli(h)) return nullptr;
    rgba_baytlarina_cevir(h, rgba);
    const std::optional<Doku> d =
        doku_olustur(rgba, static_cast<int>(h.genislik), static_cast<int>(h.yukseklik));
    if (!d) return nullptr;
    rgba_dokusu = d->gl_adi;  // a GL name freed earlier may come back: its bytes are new now
    return {new KatmanDokusu{d->gl_adi, h.genislik, h.yukseklik}, [](KatmanDokusu* k) {
              Doku silinecek = platform_dokusu(*k);
              doku_sil(silinecek);
              delete k;
            }};
  }

  bool degistir(KatmanDokusu& k, const PikselHaritasi& h) override {
    if (!piksel_haritasi_gecerli(h)) return false;
    rgba_baytlarina_cevir(h, rgba);
    return yukle(k, h);
  }

  // Converts only the region when `rgba` still holds this texture's bytes. The platform layer
  // uploads whole textures, so the upload itself still sends every pixel.
  bool bolge_degistir(KatmanDokusu& k, const PikselHaritasi& h, PikselBolgesi bolge) override {
    const bool tutuyor = rgba_dokusu == k.tutamac && k.genislik == h.genislik &&
                         k.yukseklik == h.yukseklik && rgba.size() == h.pikseller.size() * 4;
    if (!tutuyor) return degistir(k, h);
    if (!piksel_haritasi_gecerli(h)) return false;
    rgba_bolgesini_cevir(h, bolge, rgba);
    return yukle(k, h);
  }

  bool yukle(KatmanDokusu& k, const PikselHaritasi& h) {
    Doku d = platform_dokusu(k);
    if (!doku_degistir(d, rgba, static_cast<int>(h.genislik), static_cast<int>(h.yukseklik))) {
      rgba_dokusu = 0;
      return false;
    }
    rgba_dokusu = k.tutamac;
    k.genislik = h.genislik;
    k.yukseklik = h.yukseklik;
    return true;
  }
};

}  // namespace

DokuAktarimi& gl_doku_aktarimi() {
  static DokuAktarimi& a = *new GlDokuAktarimi;
  return a;
}

void rgba_baytlarina_cevir(const PikselHaritasi& h, std::vector<uint8_t>& hedef) {
  hedef.resize(h.pikseller.size() * 4);
  satiri_cevir(h.pikseller.data(), h.pikseller.size(), hedef.data());
}

void rgba_bolgesini_cevir(const PikselHaritasi& h, PikselBolgesi bolge,
                          std::vector<uint8_t>& hedef) {
  const uint32_t x1 = std::min(bolge.x1, h.genislik), y1 = std::min(bolge.y1, h.yukseklik);
  if (bolge.x0 >= x1 || bolge.y0 >= y1) return;
  for (uint32_t y = bolge.y0; y < y1; ++y) {
    const size_t bas = size_t(y) * h.genislik + bolge.x0;
    satiri_cevir(h.pikseller.data() + bas, x1 - bolge.x0, hedef.data() + 4 * bas);
  }
}
