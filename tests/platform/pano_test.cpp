#include "platform/pano.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "destek/sanal_ekran.h"

namespace {

// Owns CLIPBOARD on its own connection and thread, offering the given formats; data larger than
// `parca` bytes goes out as an INCR transfer in pieces of that size.
class PanoSahibi {
 public:
  PanoSahibi(const std::string& ekran, std::map<std::string, std::vector<uint8_t>> bicimler,
             size_t parca)
      : parca_(parca) {
    // A reader that gives up on an oversize transfer destroys its window while this owner may
    // still be writing the next piece there; a real owner shrugs off that BadWindow, but Xlib's
    // default handler would end the test program.
    eski_isleyici_ = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    d_ = XOpenDisplay(ekran.c_str());
    w_ = XCreateSimpleWindow(d_, DefaultRootWindow(d_), 0, 0, 1, 1, 0, 0, 0);
    for (auto& [ad, veri] : bicimler) {
      bicimler_[XInternAtom(d_, ad.c_str(), False)] = std::move(veri);
    }
    XSetSelectionOwner(d_, XInternAtom(d_, "CLIPBOARD", False), w_, CurrentTime);
    XSync(d_, False);
    is_ = std::thread([this] { hizmet_et(); });
  }
  ~PanoSahibi() {
    dur_ = true;
    is_.join();
    XCloseDisplay(d_);
    XSetErrorHandler(eski_isleyici_);
  }

 private:
  struct Aktarim {
    Window hedef;
    Atom ozellik, tur;
    const std::vector<uint8_t>* veri;
    size_t gonderilen = 0;
  };

  void yanitla(const XSelectionRequestEvent& r) {
    XSelectionEvent y{};
    y.type = SelectionNotify;
    y.requestor = r.requestor;
    y.selection = r.selection;
    y.target = r.target;
    y.property = r.property;
    y.time = r.time;
    const Atom targets = XInternAtom(d_, "TARGETS", False);
    if (r.target == targets) {
      std::vector<long> atomlar{static_cast<long>(targets)};
      for (const auto& [a, _] : bicimler_) atomlar.push_back(static_cast<long>(a));
      XChangeProperty(d_, r.requestor, r.property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(atomlar.data()),
                      static_cast<int>(atomlar.size()));
    } else if (auto b = bicimler_.find(r.target); b != bicimler_.end()) {
      if (b->second.size() > parca_) {
        long boy = static_cast<long>(b->second.size());
        XSelectInput(d_, r.requestor, PropertyChangeMask);
        XChangeProperty(d_, r.requestor, r.property, XInternAtom(d_, "INCR", False), 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(&boy), 1);
        aktarim_ = Aktarim{r.requestor, r.property, r.target, &b->second};
      } else {
        XChangeProperty(d_, r.requestor, r.property, r.target, 8, PropModeReplace,
                        b->second.data(), static_cast<int>(b->second.size()));
      }
    } else {
      y.property = None;
    }
    XSendEvent(d_, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&y));
    XFlush(d_);
  }

  // The requestor deleted the property: the next piece, or the empty end marker.
  void parca_gonder(const XPropertyEvent& p) {
    if (!aktarim_ || p.window != aktarim_->hedef || p.atom != aktarim_->ozellik ||
        p.state != PropertyDelete) {
      return;
    }
    auto& a = *aktarim_;
    const size_t n = std::min(parca_, a.veri->size() - a.gonderilen);
    XChangeProperty(d_, a.hedef, a.ozellik, a.tur, 8, PropModeReplace,
                    a.veri->data() + a.gonderilen, static_cast<int>(n));
    a.gonderilen += n;
    if (n == 0) aktarim_.reset();
    XFlush(d_);
  }

  void hizmet_et() {
    while (!dur_) {
      while (XPending(d_)) {
        XEvent o;
        XNextEvent(d_, &o);
        if (o.type == SelectionRequest) yanitla(o.xselectionrequest);
        if (o.type == PropertyNotify) parca_gonder(o.xproperty);
      }
      pollfd p{ConnectionNumber(d_), POLLIN, 0};
      poll(&p, 1, 20);
    }
  }

  Display* d_ = nullptr;
  Window w_ = 0;
  std::map<Atom, std::vector<uint8_t>> bicimler_;
  size_t parca_;
  XErrorHandler eski_isleyici_ = nullptr;
  std::optional<Aktarim> aktarim_;
  std::atomic<bool> dur_{false};
  std::thread is_;
};

std::vector<uint8_t> ornek(size_t n, uint8_t tohum) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 31 + tohum);
  return v;
}

class Pano : public testing::Test {
 protected:
  void SetUp() override {
    if (ekran_.ad().empty()) GTEST_SKIP() << "Xvfb başlatılamadı (Debian: xvfb)";
    if (const char* d = std::getenv("DISPLAY")) eski_ = d;
    setenv("DISPLAY", ekran_.ad().c_str(), 1);
  }
  void TearDown() override {
    if (eski_) setenv("DISPLAY", eski_->c_str(), 1);
    else unsetenv("DISPLAY");
  }
  SanalEkran ekran_;
  std::optional<std::string> eski_;
};

}  // namespace

TEST_F(Pano, SahipYoksaResimYok) { EXPECT_FALSE(pano_resmi_oku()); }

TEST_F(Pano, PngBmpdenOnceGelir) {
  const auto png = ornek(1000, 1), bmp = ornek(2000, 2);
  PanoSahibi sahip(ekran_.ad(), {{"image/bmp", bmp}, {"image/png", png}, {"UTF8_STRING", {65}}},
                   1 << 20);
  const auto r = pano_resmi_oku();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->bicim, PanoBicimi::PNG);
  EXPECT_EQ(r->veri, png);
}

TEST_F(Pano, YalnizBmpVarsaBmp) {
  const auto bmp = ornek(5000, 3);
  PanoSahibi sahip(ekran_.ad(), {{"image/bmp", bmp}}, 1 << 20);
  const auto r = pano_resmi_oku();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->bicim, PanoBicimi::BMP);
  EXPECT_EQ(r->veri, bmp);
}

TEST_F(Pano, YalnizMetinVarsaResimYok) {
  PanoSahibi sahip(ekran_.ad(), {{"UTF8_STRING", {104, 105}}}, 1 << 20);
  EXPECT_FALSE(pano_resmi_oku());
}

TEST_F(Pano, ParcaliAktarimBirlestirilir) {
  const auto png = ornek(300'000, 4);
  PanoSahibi sahip(ekran_.ad(), {{"image/png", png}}, 65'536);
  const auto r = pano_resmi_oku();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->veri.size(), png.size());
  EXPECT_EQ(r->veri, png);
}

// A picture is there but its transfer outgrows the limit, in one piece or in many: it is marked
// too large rather than read as no picture.
TEST_F(Pano, SiniriAsanAktarimCokBuyuk) {
  for (size_t parca : {size_t{65'536}, size_t{1} << 20}) {
    // An X server of its own for each case: after an abandoned INCR transfer, Xvfb sometimes
    // stops accepting connections, which would fail the next case for a reason of its own.
    SanalEkran ekran;
    ASSERT_FALSE(ekran.ad().empty());
    setenv("DISPLAY", ekran.ad().c_str(), 1);
    PanoSahibi sahip(ekran.ad(), {{"image/png", ornek(300'000, 5)}}, parca);
    const auto r = pano_resmi_oku(std::chrono::milliseconds(2000), 200'000);
    ASSERT_TRUE(r) << parca;
    EXPECT_TRUE(r->cok_buyuk);
    EXPECT_TRUE(r->veri.empty());
    const auto sinirda = pano_resmi_oku(std::chrono::milliseconds(2000), 300'000);
    ASSERT_TRUE(sinirda) << parca;
    EXPECT_FALSE(sinirda->cok_buyuk);
    EXPECT_EQ(sinirda->veri.size(), 300'000u);
  }
}
