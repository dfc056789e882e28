// A clipboard manager for the end-to-end tests, as small as the convention allows: owns
// CLIPBOARD_MANAGER; on a SAVE_TARGETS request it converts the CLIPBOARD owner's text
// (UTF8_STRING), takes CLIPBOARD over and answers the request; afterwards it serves that text to
// anyone who asks. Prints "hazir" once it owns CLIPBOARD_MANAGER, and "kaydedildi N" (bytes)
// after each save. Ends when the X server goes.
//   pano_yoneticisi
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <string>

namespace {

Display* d = nullptr;
Window pencere = 0;
Atom clipboard, yonetici, kaydet, targets, utf8, ozellik;
std::string kayit;
bool kayit_var = false;

void yanitla(const XSelectionRequestEvent& r, Atom ozellik_yaniti) {
  XEvent y{};
  y.xselection.type = SelectionNotify;
  y.xselection.requestor = r.requestor;
  y.xselection.selection = r.selection;
  y.xselection.target = r.target;
  y.xselection.property = ozellik_yaniti;
  y.xselection.time = r.time;
  XSendEvent(d, r.requestor, False, NoEventMask, &y);
  XFlush(d);
}

// Asks the CLIPBOARD owner for its text and waits for it (answering nothing else meanwhile).
bool metni_al() {
  XConvertSelection(d, clipboard, utf8, ozellik, pencere, CurrentTime);
  XFlush(d);
  for (;;) {
    XEvent o;
    XNextEvent(d, &o);
    if (o.type != SelectionNotify || o.xselection.selection != clipboard) continue;
    if (o.xselection.property == None) return false;
    Atom tur;
    int bicim;
    unsigned long adet, kalan;
    unsigned char* veri = nullptr;
    if (XGetWindowProperty(d, pencere, ozellik, 0, 1 << 20, True, AnyPropertyType, &tur, &bicim,
                           &adet, &kalan, &veri) != Success)
      return false;
    kayit.assign(reinterpret_cast<char*>(veri), adet);
    XFree(veri);
    return true;
  }
}

void istek(const XSelectionRequestEvent& r) {
  const Atom hedef_ozellik = r.property == None ? r.target : r.property;
  if (r.selection == yonetici && r.target == kaydet) {
    const bool alindi = metni_al();
    if (alindi) {
      kayit_var = true;
      XSetSelectionOwner(d, clipboard, pencere, CurrentTime);
      std::printf("kaydedildi %zu\n", kayit.size());
      std::fflush(stdout);
    }
    yanitla(r, alindi ? hedef_ozellik : None);
    return;
  }
  if (r.selection == clipboard && kayit_var) {
    if (r.target == targets) {
      const Atom liste[] = {targets, utf8};
      XChangeProperty(d, r.requestor, hedef_ozellik, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(liste), 2);
      yanitla(r, hedef_ozellik);
      return;
    }
    if (r.target == utf8 || r.target == XA_STRING) {
      XChangeProperty(d, r.requestor, hedef_ozellik, r.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(kayit.data()),
                      static_cast<int>(kayit.size()));
      yanitla(r, hedef_ozellik);
      return;
    }
  }
  yanitla(r, None);
}

}  // namespace

int main() {
  d = XOpenDisplay(nullptr);
  if (!d) return 2;
  pencere = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  clipboard = XInternAtom(d, "CLIPBOARD", False);
  yonetici = XInternAtom(d, "CLIPBOARD_MANAGER", False);
  kaydet = XInternAtom(d, "SAVE_TARGETS", False);
  targets = XInternAtom(d, "TARGETS", False);
  utf8 = XInternAtom(d, "UTF8_STRING", False);
  ozellik = XInternAtom(d, "PANO_YONETICISI", False);
  XSetSelectionOwner(d, yonetici, pencere, CurrentTime);
  if (XGetSelectionOwner(d, yonetici) != pencere) return 3;
  std::printf("hazir\n");
  std::fflush(stdout);
  for (;;) {
    XEvent o;
    XNextEvent(d, &o);
    if (o.type == SelectionRequest) istek(o.xselectionrequest);
    if (o.type == SelectionClear && o.xselectionclear.selection == clipboard) kayit_var = false;
  }
}
