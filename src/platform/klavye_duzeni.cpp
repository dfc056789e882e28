#include "platform/klavye_duzeni.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <memory>

namespace {

// Keysyms of printable Latin-1 characters equal their code points; keysyms 0x1000000 + c carry
// any other Unicode character c. Other keysyms (dead keys, function keys) type no character here.
int32_t anahtar_simgesi_karakteri(KeySym s) {
  if ((s >= 0x20 && s <= 0x7E) || (s >= 0xA0 && s <= 0xFF)) return static_cast<int32_t>(s);
  if (s >= 0x1000100 && s <= 0x110FFFF) return static_cast<int32_t>(s - 0x1000000);
  return 0;
}

// A connection of our own, opened on first use and kept: the lookup runs only for Shift chords
// with Ctrl, on the main thread.
Display* baglanti() {
  static Display* d = XOpenDisplay(nullptr);
  return d;
}

struct XkbSilici {
  void operator()(XkbDescPtr x) const { XkbFreeKeyboard(x, 0, True); }
};

// The layout is read afresh each time, so a layout switched while Velmor runs is followed.
int32_t duzende_ara(Display* d, int32_t karakter) {
  XkbStateRec durum{};
  if (XkbGetState(d, XkbUseCoreKbd, &durum) != Success) return 0;
  std::unique_ptr<XkbDescRec, XkbSilici> xkb(XkbGetMap(d, XkbAllClientInfoMask, XkbUseCoreKbd));
  if (!xkb) return 0;
  for (int kod = xkb->min_key_code; kod <= xkb->max_key_code; ++kod) {
    const auto k = static_cast<KeyCode>(kod);
    const int gruplar = XkbKeyNumGroups(xkb.get(), k);
    if (gruplar == 0) continue;
    const int grup = durum.group < gruplar ? durum.group : 0;
    if (XkbKeyGroupWidth(xkb.get(), k, grup) < 2) continue;
    if (anahtar_simgesi_karakteri(XkbKeySymEntry(xkb.get(), k, 0, grup)) != karakter) continue;
    return anahtar_simgesi_karakteri(XkbKeySymEntry(xkb.get(), k, 1, grup));
  }
  return 0;
}

}  // namespace

int32_t kaydirmali_karakter(int32_t karakter) { return kaydirmali_karakter(baglanti(), karakter); }

int32_t kaydirmali_karakter(Display* d, int32_t karakter) {
  if (!d) return karakter;
  const int32_t kaydirmali = duzende_ara(d, karakter);
  return kaydirmali ? kaydirmali : karakter;
}
