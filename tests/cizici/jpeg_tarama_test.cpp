// The bound on a progressive JPEG's work, against scan scripts written by libjpeg's own encoder:
// every script an encoder may write decodes at any size, while scans that repeat what was
// already coded are refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "cizici/resim_coz.h"
#include "ornek_resimler.h"
#include "yardimci.h"

namespace {

using TaramaBetigi = std::vector<jpeg_scan_info>;

// DC scans code every component at once; an AC scan codes one component.
jpeg_scan_info dc_taramasi(int bilesenler, int ah, int al) {
  jpeg_scan_info t{};
  t.comps_in_scan = bilesenler;
  for (int k = 0; k < bilesenler; ++k) t.component_index[k] = k;
  t.Ah = ah, t.Al = al;
  return t;
}

void ac_taramalari(TaramaBetigi& b, int bilesenler, int ss, int se, int ah, int al) {
  for (int k = 0; k < bilesenler; ++k) {
    jpeg_scan_info t{};
    t.comps_in_scan = 1, t.component_index[0] = k;
    t.Ss = ss, t.Se = se, t.Ah = ah, t.Al = al;
    b.push_back(t);
  }
}

// Scripts as encoders write them, each AC band applied to every component:
// "on": the usual 10 scans with four AC bands and two bits of successive approximation;
// "onbir": the same with the first refinement split in two (11 scans);
// "tekli": every coefficient in a scan of its own at full precision (64 scans);
// "cok_bit": DC, then AC, each from bit 10 down, one bit a scan (22 scans);
// "cok_tarama": every AC coefficient in scans of its own, from bit 6 down (452 scans, more than
// any encoder writes).
TaramaBetigi tarama_betigi(const std::string& ad, int n) {
  TaramaBetigi b;
  if (ad == "on" || ad == "onbir") {
    b.push_back(dc_taramasi(n, 0, 1));
    for (auto [ss, se] : {std::pair{1, 5}, {6, 14}, {15, 35}, {36, 63}})
      ac_taramalari(b, n, ss, se, 0, 2);
    if (ad == "onbir") {
      ac_taramalari(b, n, 1, 14, 2, 1);
      ac_taramalari(b, n, 15, 63, 2, 1);
    } else {
      ac_taramalari(b, n, 1, 63, 2, 1);
    }
    b.push_back(dc_taramasi(n, 1, 0));
    for (auto [ss, se] : {std::pair{1, 14}, {15, 35}, {36, 63}}) ac_taramalari(b, n, ss, se, 1, 0);
  } else if (ad == "tekli") {
    b.push_back(dc_taramasi(n, 0, 0));
    for (int k = 1; k < 64; ++k) ac_taramalari(b, n, k, k, 0, 0);
  } else if (ad == "cok_bit") {
    b.push_back(dc_taramasi(n, 0, 10));
    for (int bit = 10; bit > 0; --bit) b.push_back(dc_taramasi(n, bit, bit - 1));
    ac_taramalari(b, n, 1, 63, 0, 10);
    for (int bit = 10; bit > 0; --bit) ac_taramalari(b, n, 1, 63, bit, bit - 1);
  } else if (ad == "cok_tarama") {
    b.push_back(dc_taramasi(n, 0, 0));
    for (int k = 1; k < 64; ++k) {
      ac_taramalari(b, n, k, k, 0, 6);
      for (int bit = 6; bit > 0; --bit) ac_taramalari(b, n, k, k, bit, bit - 1);
    }
  }
  return b;
}

// A picture of horizontal ramps (the same row all the way down), written under the named script
// by libjpeg, Huffman-coded with tables made for it or arithmetic-coded.
std::string betikli_jpeg_yaz(uint32_t w, uint32_t h, bool renkli, const std::string& betik,
                             bool aritmetik) {
  const int n = renkli ? 3 : 1;
  std::vector<uint8_t> satir(size_t{w} * n);
  for (uint32_t x = 0; x < w; ++x)
    for (int k = 0; k < n; ++k) satir[size_t{x} * n + k] = static_cast<uint8_t>((x * (k + 1)) % 256);
  const TaramaBetigi b = tarama_betigi(betik, n);
  return jpeg_yaz(w, h, n, renkli ? JCS_RGB : JCS_GRAYSCALE, satir, [&](jpeg_compress_struct& c) {
    jpeg_set_quality(&c, 90, TRUE);
    c.arith_code = aritmetik;
    c.optimize_coding = !aritmetik;  // libjpeg refuses both at once
    c.scan_info = b.data(), c.num_scans = static_cast<int>(b.size());
  });
}

// The file's last `son` scans (from that SOS marker to EOI: their tables and data) written
// `kez` more times before EOI.
std::string son_taramalari_yinele(const std::string& jpeg, size_t son, int kez) {
  std::vector<size_t> sos;
  for (size_t i = jpeg.find("\xFF\xDA"); i != std::string::npos; i = jpeg.find("\xFF\xDA", i + 2))
    sos.push_back(i);
  const size_t eoi = jpeg.rfind("\xFF\xD9");
  const std::string grup = jpeg.substr(sos[sos.size() - son], eoi - sos[sos.size() - son]);
  std::string s = jpeg.substr(0, eoi);
  for (int i = 0; i < kez; ++i) s += grup;
  return s + jpeg.substr(eoi);
}

// Each script decodes, grey and colour, Huffman and arithmetic, at sizes where a bound of whole
// passes over the blocks would refuse it; the ramp comes out where the encoder put it.
TEST(JpegTarama, KodlayicininBetikleriCozulur) {
  const struct {
    uint32_t w, h;
    bool renkli;
    const char* betik;
    bool aritmetik;
  } tablo[] = {
      {6000, 4000, false, "onbir", true},  {2560, 2048, true, "on", false},
      {2000, 1500, false, "tekli", false}, {1280, 1024, true, "tekli", true},
      {2560, 2048, false, "cok_bit", false}, {2560, 2048, true, "cok_bit", true},
  };
  for (const auto& s : tablo) {
    const std::string veri = betikli_jpeg_yaz(s.w, s.h, s.renkli, s.betik, s.aritmetik);
    const std::string ad = std::to_string(s.w) + (s.renkli ? " renkli " : " gri ") + s.betik +
                           (s.aritmetik ? " aritmetik" : "");
    auto r = resim_coz(veri);
    EXPECT_TRUE(r) << ad;
    if (!r) continue;
    ASSERT_EQ(r->genislik, s.w) << ad;
    for (uint32_t x : {40u, 100u, 200u}) {
      const uint32_t gri = x % 256, renk = s.renkli ? 0xFF000000 | gri << 16 | (2 * x % 256) << 8 |
                                                          (3 * x % 256)
                                                    : 0xFF000000 | gri * 0x010101;
      EXPECT_TRUE(renk_yakin(rgba_piksel(*r, x, s.h / 2), renk, 12)) << ad << " x=" << x;
    }
  }
}

// Scans that code again what was coded already are refused before they are decoded, however
// they are dressed: a full-precision scan repeated, a bit refined twice, and a first scan with
// its refinements repeated (each repeat starting the bits over, as if never coded). So is a
// script in order that walks the blocks far more often than any encoder's (452 scans).
TEST(JpegTarama, YinelenenTaramalarReddedilir) {
  const struct {
    uint32_t kenar;
    const char* betik;
    size_t son;
    int kez;
    bool aritmetik;
  } tablo[] = {
      {2048, "tekli", 1, 300, false},  {2048, "tekli", 1, 300, true},
      {2048, "on", 2, 100, false},     {2048, "cok_bit", 11, 4, true},
      {2048, "cok_bit", 11, 4, false}, {1024, "cok_tarama", 1, 0, true},
  };
  for (const auto& s : tablo) {
    const std::string jpeg = betikli_jpeg_yaz(s.kenar, s.kenar, false, s.betik, s.aritmetik);
    auto r = resim_coz(son_taramalari_yinele(jpeg, s.son, s.kez));
    EXPECT_FALSE(r) << s.betik << " " << s.son << " x" << s.kez << " " << s.aritmetik;
    if (!r) {
      EXPECT_EQ(r.hata(), ResimHatasi::Acilamadi);
    }
  }
}

}  // namespace
