#include "platform/pano.h"

#include <poll.h>

#include <climits>

#include <thread>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

bool pano_metni_koy(const std::string& metin) { return SDL_SetClipboardText(metin.c_str()) == 0; }

namespace {

// The X11 connection and a window of SDL's, when the program runs on X11.
bool sdl_x11_bilgisi(Display*& d, Window& pencere) {
  SDL_Window* w = SDL_GL_GetCurrentWindow();
  if (!w) return false;
  SDL_SysWMinfo bilgi;
  SDL_VERSION(&bilgi.version);
  if (!SDL_GetWindowWMInfo(w, &bilgi) || bilgi.subsystem != SDL_SYSWM_X11) return false;
  d = bilgi.info.x11.display;
  pencere = bilgi.info.x11.window;
  return d != nullptr;
}

// SDL 2.26 owns the selection with a hidden window of its own, made on the same X connection as
// the main window. The X.Org server gives each connection its resource ids from one base (the
// bits above the low 21), so an owner of the same base as the main window is this program.
bool bizim_mi(Window a, Window b) { return (a >> 21) == (b >> 21); }

}  // namespace

bool panoyu_yoneticiye_birak(std::chrono::milliseconds zaman_asimi) {
  Display* d = nullptr;
  Window pencere = 0;
  if (!sdl_x11_bilgisi(d, pencere)) return false;
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  const Atom yonetici = XInternAtom(d, "CLIPBOARD_MANAGER", False);
  const Atom kaydet = XInternAtom(d, "SAVE_TARGETS", False);
  const Window sahip = XGetSelectionOwner(d, clipboard);
  if (sahip == None || !bizim_mi(sahip, pencere)) return false;
  if (XGetSelectionOwner(d, yonetici) == None) return false;
  // The manager's answer comes to our window as SelectionNotify: SDL hands X events out only as
  // system events, and answers the manager's requests for the data while its events are pumped.
  const Uint8 onceki = SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  const Atom ozellik = XInternAtom(d, "VELMOR_PANO_KAYDI", False);
  XConvertSelection(d, yonetici, kaydet, ozellik, pencere, CurrentTime);
  XFlush(d);
  const auto son = std::chrono::steady_clock::now() + zaman_asimi;
  bool bitti = false, kaydedildi = false;
  while (!bitti && std::chrono::steady_clock::now() < son) {
    SDL_PumpEvents();
    SDL_Event olay;
    while (SDL_PeepEvents(&olay, 1, SDL_GETEVENT, SDL_SYSWMEVENT, SDL_SYSWMEVENT) == 1) {
      const XEvent& x = olay.syswm.msg->msg.x11.event;
      if (x.type == SelectionNotify && x.xselection.selection == yonetici) {
        bitti = true;
        kaydedildi = x.xselection.property != None;
      }
    }
    if (!bitti) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  SDL_EventState(SDL_SYSWMEVENT, onceki);
  return kaydedildi;
}

namespace {

using Saat = std::chrono::steady_clock;

struct PanoBaglantisi {
  Display* d = nullptr;
  Window pencere = 0;
  Atom clipboard = 0, targets = 0, png = 0, bmp = 0, incr = 0, ozellik = 0;
  std::chrono::milliseconds zaman_asimi{};
  size_t en_cok_bayt = 0;  // transfer limit

  ~PanoBaglantisi() {
    if (!d) return;
    if (pencere) XDestroyWindow(d, pencere);
    XCloseDisplay(d);
  }
};

bool baglan(PanoBaglantisi& b) {
  b.d = XOpenDisplay(nullptr);
  if (!b.d) return false;
  b.pencere = XCreateSimpleWindow(b.d, DefaultRootWindow(b.d), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(b.d, b.pencere, PropertyChangeMask);
  b.clipboard = XInternAtom(b.d, "CLIPBOARD", False);
  b.targets = XInternAtom(b.d, "TARGETS", False);
  b.png = XInternAtom(b.d, "image/png", False);
  b.bmp = XInternAtom(b.d, "image/bmp", False);
  b.incr = XInternAtom(b.d, "INCR", False);
  b.ozellik = XInternAtom(b.d, "VELMOR_PANO", False);
  return true;
}

// Waits for an event of `tur` on our window, with `kosul` deciding which one; false on timeout.
template <class Kosul>
bool olay_bekle(PanoBaglantisi& b, int tur, XEvent& olay, Kosul kosul) {
  const auto son = Saat::now() + b.zaman_asimi;
  for (;;) {
    while (XCheckTypedWindowEvent(b.d, b.pencere, tur, &olay)) {
      if (kosul(olay)) return true;
    }
    const auto kalan = std::chrono::ceil<std::chrono::milliseconds>(son - Saat::now()).count();
    if (kalan <= 0) return false;
    pollfd p{ConnectionNumber(b.d), POLLIN, 0};
    poll(&p, 1, static_cast<int>(kalan));
    XPending(b.d);  // reads what arrived into Xlib's queue
  }
}

// One property read (and deleted, which tells an INCR owner to send the next piece).
struct OzellikParcasi {
  Atom tur = None;
  int bicim = 0;
  std::vector<uint8_t> bayt;  // for format 32: the longs Xlib hands back, as raw memory
  unsigned long oge = 0;
};

std::optional<OzellikParcasi> ozellik_oku(PanoBaglantisi& b) {
  OzellikParcasi p;
  unsigned long kalan = 0;
  unsigned char* veri = nullptr;
  if (XGetWindowProperty(b.d, b.pencere, b.ozellik, 0, LONG_MAX / 4, True, AnyPropertyType,
                         &p.tur, &p.bicim, &p.oge, &kalan, &veri) != Success) {
    return std::nullopt;
  }
  if (veri) {
    const size_t oge_boyu = p.bicim == 8 ? 1 : (p.bicim == 16 ? sizeof(short) : sizeof(long));
    p.bayt.assign(veri, veri + p.oge * oge_boyu);
    XFree(veri);
  }
  return p;
}

// Asks the owner to convert the selection to `hedef` into our property; the first piece or none.
std::optional<OzellikParcasi> donustur(PanoBaglantisi& b, Atom hedef) {
  XConvertSelection(b.d, b.clipboard, hedef, b.ozellik, b.pencere, CurrentTime);
  XFlush(b.d);
  XEvent olay;
  const bool geldi = olay_bekle(b, SelectionNotify, olay, [&](const XEvent& o) {
    return o.xselection.selection == b.clipboard && o.xselection.target == hedef;
  });
  if (!geldi || olay.xselection.property == None) return std::nullopt;
  return ozellik_oku(b);
}

// What a transfer gave: the bytes, or nothing (asiri set when it outgrew the limit).
struct Icerik {
  std::optional<std::vector<uint8_t>> veri;
  bool asiri = false;
};

// Collects an INCR transfer: pieces arrive as new property values until an empty one.
Icerik parcali_oku(PanoBaglantisi& b) {
  std::vector<uint8_t> toplam;
  for (;;) {
    XEvent olay;
    const bool geldi = olay_bekle(b, PropertyNotify, olay, [&](const XEvent& o) {
      return o.xproperty.atom == b.ozellik && o.xproperty.state == PropertyNewValue;
    });
    if (!geldi) return {};
    auto parca = ozellik_oku(b);
    if (!parca) return {};
    // A notice can be older than the property it names (the INCR marker itself raised one): a
    // property that does not exist yet is no piece. The end is an empty piece that does exist.
    if (parca->tur == None) continue;
    if (parca->bayt.empty()) return {std::move(toplam)};
    // The owner is left mid-transfer; it gives up on its own when no one deletes the property.
    if (toplam.size() + parca->bayt.size() > b.en_cok_bayt) return {std::nullopt, true};
    toplam.insert(toplam.end(), parca->bayt.begin(), parca->bayt.end());
  }
}

Icerik icerik_al(PanoBaglantisi& b, Atom hedef) {
  auto ilk = donustur(b, hedef);
  if (!ilk) return {};
  if (ilk->tur == b.incr) return parcali_oku(b);
  if (ilk->bicim != 8 || ilk->bayt.empty()) return {};
  if (ilk->bayt.size() > b.en_cok_bayt) return {std::nullopt, true};
  return {std::move(ilk->bayt)};
}

std::optional<Atom> resim_bicimi_sec(PanoBaglantisi& b) {
  auto hedefler = donustur(b, b.targets);
  if (!hedefler || hedefler->bicim != 32) return std::nullopt;
  bool png = false, bmp = false;
  const auto* atomlar = reinterpret_cast<const long*>(hedefler->bayt.data());
  for (unsigned long i = 0; i < hedefler->oge; ++i) {
    png = png || static_cast<Atom>(atomlar[i]) == b.png;
    bmp = bmp || static_cast<Atom>(atomlar[i]) == b.bmp;
  }
  if (png) return b.png;
  if (bmp) return b.bmp;
  return std::nullopt;
}

}  // namespace

std::optional<PanoResmi> pano_resmi_oku(std::chrono::milliseconds zaman_asimi,
                                        size_t en_cok_bayt) {
  PanoBaglantisi b;
  b.zaman_asimi = zaman_asimi;
  b.en_cok_bayt = en_cok_bayt;
  if (!baglan(b)) return std::nullopt;
  if (XGetSelectionOwner(b.d, b.clipboard) == None) return std::nullopt;
  const auto bicim = resim_bicimi_sec(b);
  if (!bicim) return std::nullopt;
  Icerik icerik = icerik_al(b, *bicim);
  const PanoBicimi tur = *bicim == b.png ? PanoBicimi::PNG : PanoBicimi::BMP;
  if (icerik.asiri) return PanoResmi{tur, {}, true};
  if (!icerik.veri) return std::nullopt;
  return PanoResmi{tur, std::move(*icerik.veri)};
}
