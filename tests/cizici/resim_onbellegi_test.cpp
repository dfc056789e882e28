// The process's cache of decoded picture items: equal texts are decoded once whoever asks (two
// threads at once included), a text that cannot be decoded is remembered, a decoding given up is
// not, and the least recently asked for go first when the budget is full. The renderer's
// contexts, as the thumbnails, the export and the canvas use them, share its pictures.
#include "cizici/resim_onbellegi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "cizici/kodlayicilar.h"
#include "cizici/oge_ciz.h"
#include "cizici/resim_cozucu.h"
#include "model/taban64.h"
#include "yardimci.h"

namespace {

using namespace std::chrono_literals;

// A decoder that counts its calls; "bozuk..." cannot be decoded, anything else gives a picture
// of 1000 pixels. Held at a gate while `kapali`; gives up when its flag is set.
struct SayanCozucu {
  std::mutex kilit;
  std::condition_variable kosul;
  int cagri = 0;
  bool kapali = false;

  std::optional<OrtakResim> coz(const std::string& metin, const VazgecmeIsareti* v) {
    std::unique_lock k(kilit);
    ++cagri;
    kosul.notify_all();
    kosul.wait(k, [&] { return !kapali; });
    if (v && *v) return std::nullopt;
    if (metin.starts_with("bozuk")) return OrtakResim{};
    return std::make_shared<const PikselHaritasi>(
        PikselHaritasi{1000, 1, std::vector<uint32_t>(1000, 0xFF000000)});
  }
  int cagri_sayisi() {
    std::lock_guard k(kilit);
    return cagri;
  }
  void ac() {
    std::lock_guard k(kilit);
    kapali = false;
    kosul.notify_all();
  }
  bool cagrilmis(int n) {
    std::unique_lock k(kilit);
    return kosul.wait_for(k, 60s, [&] { return cagri >= n; });
  }
};

struct Onbellek {
  SayanCozucu sayan;
  ResimOnbellegi o;
  explicit Onbellek(size_t butce = ORTAK_RESIM_BUTCESI) {
    o.butce = butce;
    o.coz = [this](const std::string& m, const VazgecmeIsareti* v) { return sayan.coz(m, v); };
  }
  OrtakResim iste(const std::string& metin, const VazgecmeIsareti* v = nullptr) {
    return onbellekten_coz(o, gorsel_veri_olustur(metin), v);  // a new text object every time
  }
  // Guard only: waits until `n` threads wait for another's decoding.
  bool bekleyen_var(size_t n) {
    for (auto son = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < son;
         std::this_thread::sleep_for(1ms)) {
      std::lock_guard k(o.kilit);
      if (o.bekleyen >= n) return true;
    }
    return false;
  }
};

TEST(OrtakResimOnbellegi, EsitMetinBirKezCozulurCozulemeyenHatirlanirVazgecilenHatirlanmaz) {
  Onbellek c;
  const OrtakResim ilk = c.iste("resim a");
  ASSERT_TRUE(ilk);
  EXPECT_EQ(c.iste("resim a"), ilk);
  EXPECT_EQ(c.sayan.cagri_sayisi(), 1);

  EXPECT_FALSE(c.iste("bozuk"));
  EXPECT_FALSE(c.iste("bozuk"));
  EXPECT_EQ(c.sayan.cagri_sayisi(), 2);

  VazgecmeIsareti vazgecildi{true};
  EXPECT_FALSE(c.iste("resim b", &vazgecildi));
  EXPECT_TRUE(c.iste("resim b"));  // decoded anew, not taken for a picture that cannot be
  EXPECT_EQ(c.sayan.cagri_sayisi(), 4);
}

TEST(OrtakResimOnbellegi, ButceDolunacaEnUzunZamandirIstenmeyenDuser) {
  // Room for two entries of 1000 pixels (4,000 bytes and a little bookkeeping each), not three.
  Onbellek c(9000);
  c.iste("resim a"), c.iste("resim b");
  c.iste("resim a");  // b is now the least recently asked for
  c.iste("resim c");
  ASSERT_EQ(c.sayan.cagri_sayisi(), 3);
  c.iste("resim a"), c.iste("resim c");
  EXPECT_EQ(c.sayan.cagri_sayisi(), 3);
  c.iste("resim b");
  EXPECT_EQ(c.sayan.cagri_sayisi(), 4);
}

// A second thread asking while the first decodes waits for it and gets the same picture; when
// the first gives up, the waiting one decodes it itself.
TEST(OrtakResimOnbellegi, AyniAndaIstenenBirKezCozulurVazgecenYerineBekleyenCozer) {
  for (bool ilki_vazgecer : {false, true}) {
    Onbellek c;
    c.sayan.kapali = true;
    VazgecmeIsareti vazgecildi{false};
    OrtakResim birinci, ikinci;
    std::thread a([&] { birinci = c.iste("resim a", &vazgecildi); });
    ASSERT_TRUE(c.sayan.cagrilmis(1));
    std::thread b([&] { ikinci = c.iste("resim a"); });
    ASSERT_TRUE(c.bekleyen_var(1));
    vazgecildi = ilki_vazgecer;
    c.sayan.ac();
    a.join();
    b.join();
    ASSERT_TRUE(ikinci) << ilki_vazgecer;
    EXPECT_EQ(c.sayan.cagri_sayisi(), ilki_vazgecer ? 2 : 1);
    EXPECT_EQ(birinci, ilki_vazgecer ? nullptr : ikinci);
  }
}

GorselVeri yesil_gorsel() {
  const PikselHaritasi h{3, 2, std::vector<uint32_t>(6, 0xFF00FF00)};
  return gorsel_veri_olustur(taban64_yaz(*png_kodla(h)));
}

// Renderer contexts as a thumbnail job, the export and the canvas's decoder have them draw one
// picture from the same pixels, whatever object holds its text.
TEST(OrtakResimOnbellegi, BaglamlarAyniResmiPaylasir) {
  CiziciBaglami kucuk_resim, disa_aktarim;
  PikselHaritasi h{64, 64, std::vector<uint32_t>(64 * 64, 0)};
  for (CiziciBaglami* b : {&kucuk_resim, &disa_aktarim}) {
    Oge o = oge_yap(OgeTuru::Resim, {5, 5, 1, 35, 35, 1}, 2, 0xFF000000, "resim001");
    o.gorsel = yesil_gorsel();
    oge_ciz(*b, h, o, {});
    ASSERT_TRUE(b->resimler.at("resim001").resim);
  }
  EXPECT_EQ(piksel_al(h, 20, 20), 0xFF00FF00u);
  const PikselHaritasi* ilk = &*kucuk_resim.resimler.at("resim001").resim;
  EXPECT_EQ(&*disa_aktarim.resimler.at("resim001").resim, ilk);

  auto cozucu = resim_cozucusu_olustur({});
  ASSERT_TRUE(resim_cozumu_iste(*cozucu, "resim001", yesil_gorsel()));
  std::vector<ResimIsi> biten;
  for (auto son = std::chrono::steady_clock::now() + 60s;
       biten.empty() && std::chrono::steady_clock::now() < son; std::this_thread::sleep_for(1ms))
    biten = biten_resimleri_al(*cozucu);
  ASSERT_EQ(biten.size(), 1u);
  EXPECT_EQ(biten[0].resim.get(), ilk);
}

}  // namespace
