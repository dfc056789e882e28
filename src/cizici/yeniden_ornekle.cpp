// Triangle-filter resampling of straight-alpha RGBA, rows and columns separately.
//
// Our own rather than stb_image_resize 0.97's: that one asserts ("total < 1.1f") on its weight
// sums for some downscales (a side of 2065, 2304 or 2321 pixels fitted to 1600, for one) in
// builds that keep assertions. Here the weights of every output pixel are normalised to sum 1,
// so there is nothing to assert.
//
// The filter is stb's triangle: a tent one input pixel wide on each side when enlarging, and one
// output pixel wide (1 / scale input pixels) when shrinking, sampled at pixel centres, edges
// clamped. Colours are filtered premultiplied by their alpha in floating point, so a transparent
// pixel does not darken its neighbours, and divided by the filtered alpha again at the end.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <vector>

#include "cizici/kodlayicilar.h"

namespace {

// The inputs one output pixel reads along an axis: consecutive indices from `ilk`, each with
// its weight; the weights sum to 1.
struct Katki {
  uint32_t ilk = 0;
  std::vector<float> agirlik;
};

// Weights of output pixel `i` of `hedef` over `kaynak` input pixels along one axis.
Katki katki_hesapla(uint32_t i, uint32_t kaynak, uint32_t hedef) {
  const double olcek = static_cast<double>(hedef) / kaynak;
  const double yaricap = olcek < 1 ? 1 / olcek : 1;  // input pixels either side of the centre
  const double merkez = (i + 0.5) / olcek;           // in input coordinates, pixel edges at whole
  const double ust = static_cast<double>(kaynak) - 1;
  const auto ilk = static_cast<uint32_t>(std::clamp(std::floor(merkez - yaricap), 0.0, ust));
  const auto son = static_cast<uint32_t>(std::clamp(std::ceil(merkez + yaricap), 0.0, ust));
  Katki k{ilk, std::vector<float>(son - ilk + 1, 0.0f)};
  double toplam = 0;
  // Samples beyond the edges are read from the edge pixel (clamped), so they weigh on it.
  const auto bas = static_cast<int64_t>(std::floor(merkez - yaricap));
  const auto bit = static_cast<int64_t>(std::ceil(merkez + yaricap));
  for (int64_t j = bas; j <= bit; ++j) {
    const double w = 1 - std::abs(j + 0.5 - merkez) / yaricap;
    if (w <= 0) continue;
    const int64_t sinirli = std::clamp<int64_t>(j, ilk, son);
    k.agirlik[static_cast<size_t>(sinirli - ilk)] += static_cast<float>(w);
    toplam += w;
  }
  if (toplam > 0)
    for (float& w : k.agirlik) w = static_cast<float>(w / toplam);
  else
    k.agirlik[0] = 1;  // unreachable for sane sizes: the centre pixel always has weight
  return k;
}

// The most weights of one output pixel: a kept axis stores at most this many floats in all.
// Along a side of ordinary proportions the weights take about two floats per input pixel; a
// picture as thin as the pixel bound allows (millions of pixels long) would need gigabytes.
constexpr uint64_t SAKLANAN_AGIRLIK_SINIRI = uint64_t{1} << 22;

// The weights of every output pixel along one axis: kept for the whole axis when they fit
// SAKLANAN_AGIRLIK_SINIRI, else worked out again for each output pixel as it is made, which a
// thin strip, having few rows (or columns) to make, pays for only a few times.
class EksenKatkilari {
 public:
  EksenKatkilari(uint32_t kaynak, uint32_t hedef) : kaynak_(kaynak), hedef_(hedef) {
    if (uint64_t{kaynak} * 2 + uint64_t{hedef} * 4 > SAKLANAN_AGIRLIK_SINIRI) return;
    saklanan_.reserve(hedef);
    for (uint32_t i = 0; i < hedef; ++i) saklanan_.push_back(katki_hesapla(i, kaynak, hedef));
  }

  uint32_t boy() const { return hedef_; }

  // Valid until the next call.
  const Katki& al(uint32_t i) {
    if (!saklanan_.empty()) return saklanan_[i];
    gecici_ = katki_hesapla(i, kaynak_, hedef_);
    return gecici_;
  }

  // At least the most inputs one output pixel reads: the tent's width and one at either end,
  // with one to spare for rounding (the radius as katki_hesapla works it out).
  size_t en_genis() const {
    const double olcek = static_cast<double>(hedef_) / kaynak_;
    const double yaricap = olcek < 1 ? 1 / olcek : 1;
    return static_cast<size_t>(std::min<double>(kaynak_, std::ceil(2 * yaricap) + 3));
  }

 private:
  uint32_t kaynak_, hedef_;
  std::vector<Katki> saklanan_;
  Katki gecici_;
};

// One input row resampled across, premultiplied, 4 floats per output pixel.
void satiri_ornekle(const uint8_t* satir, EksenKatkilari& yatay, float* cikti) {
  for (uint32_t x = 0; x < yatay.boy(); ++x) {
    const Katki& k = yatay.al(x);
    float r = 0, g = 0, b = 0, a = 0;
    const uint8_t* p = satir + size_t{k.ilk} * 4;
    for (float w : k.agirlik) {
      const float wa = w * p[3] * (1.0f / 255);
      r += wa * p[0], g += wa * p[1], b += wa * p[2], a += wa;
      p += 4;
    }
    cikti[0] = r, cikti[1] = g, cikti[2] = b, cikti[3] = a;
    cikti += 4;
  }
}

uint8_t bayta_cevir(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

void pikseli_yaz(const float* t, uint8_t* p) {
  const float a = t[3];
  // Colour sums are channel * alpha; dividing by the alpha gives the straight colour back.
  const float bol = a > 0 ? 1 / a : 0;
  p[0] = bayta_cevir(t[0] * bol), p[1] = bayta_cevir(t[1] * bol), p[2] = bayta_cevir(t[2] * bol);
  p[3] = bayta_cevir(a * 255);
}

// Rows resampled across are kept in a ring as long as some output row still reads them: the
// rows one output row reads are consecutive and move only forward, and never more than
// `halka` of them at once.
class SatirHalkasi {
 public:
  SatirHalkasi(const RgbaResim& kaynak, EksenKatkilari& yatay, size_t halka)
      : kaynak_(kaynak), yatay_(yatay), genislik_(size_t{yatay.boy()} * 4),
        satirlar_(halka * genislik_), hangi_(halka, UINT32_MAX) {}

  const float* al(uint32_t y) {
    const size_t yuva = y % hangi_.size();
    float* s = satirlar_.data() + yuva * genislik_;
    if (hangi_[yuva] != y) {
      satiri_ornekle(kaynak_.pikseller.data() + size_t{y} * kaynak_.genislik * 4, yatay_, s);
      hangi_[yuva] = y;
    }
    return s;
  }

 private:
  const RgbaResim& kaynak_;
  EksenKatkilari& yatay_;
  size_t genislik_;
  std::vector<float> satirlar_;
  std::vector<uint32_t> hangi_;
};

}  // namespace

std::optional<RgbaResim> resim_yeniden_ornekle(const RgbaResim& kaynak, uint32_t genislik,
                                               uint32_t yukseklik) {
  const size_t adet = static_cast<size_t>(kaynak.genislik) * kaynak.yukseklik;
  if (adet == 0 || kaynak.pikseller.size() / 4 < adet || genislik == 0 || yukseklik == 0)
    return std::nullopt;
  try {
    EksenKatkilari yatay(kaynak.genislik, genislik);
    EksenKatkilari dikey(kaynak.yukseklik, yukseklik);
    SatirHalkasi satirlar(kaynak, yatay, dikey.en_genis());
    RgbaResim hedef{genislik, yukseklik,
                    std::vector<uint8_t>(static_cast<size_t>(genislik) * yukseklik * 4)};
    std::vector<float> toplam(size_t{genislik} * 4);
    uint8_t* cikti = hedef.pikseller.data();
    for (uint32_t y = 0; y < dikey.boy(); ++y) {
      const Katki& k = dikey.al(y);
      std::fill(toplam.begin(), toplam.end(), 0.0f);
      for (size_t j = 0; j < k.agirlik.size(); ++j) {
        const float* s = satirlar.al(k.ilk + static_cast<uint32_t>(j));
        const float w = k.agirlik[j];
        for (size_t i = 0; i < toplam.size(); ++i) toplam[i] += w * s[i];
      }
      for (size_t x = 0; x < genislik; ++x, cikti += 4) pikseli_yaz(&toplam[x * 4], cikti);
    }
    return hedef;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}
