#include "tuval/gl_dokusu.h"

#include "platform/doku.h"

namespace {

Doku platform_dokusu(const KatmanDokusu& k) {
  return {static_cast<unsigned>(k.tutamac), static_cast<int>(k.genislik),
          static_cast<int>(k.yukseklik)};
}

struct GlDokuAktarimi final : DokuAktarimi {
  std::vector<uint8_t> rgba;  // reused for every upload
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
    return {new KatmanDokusu{d->gl_adi, h.genislik, h.yukseklik}, [](KatmanDokusu* k) {
              Doku silinecek = platform_dokusu(*k);
              doku_sil(silinecek);
              delete k;
            }};
  }

  bool degistir(KatmanDokusu& k, const PikselHaritasi& h) override {
    if (!piksel_haritasi_gecerli(h)) return false;
    rgba_baytlarina_cevir(h, rgba);
    Doku d = platform_dokusu(k);
    if (!doku_degistir(d, rgba, static_cast<int>(h.genislik), static_cast<int>(h.yukseklik))) {
      return false;
    }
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
  uint8_t* p = hedef.data();
  for (const uint32_t w : h.pikseller) {
    p[0] = static_cast<uint8_t>(w >> 16);
    p[1] = static_cast<uint8_t>(w >> 8);
    p[2] = static_cast<uint8_t>(w);
    p[3] = static_cast<uint8_t>(w >> 24);
    p += 4;
  }
}
