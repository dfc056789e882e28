// Test helper: asks an X window to close the way a window manager's close button does, by
// sending it the WM_DELETE_WINDOW client message. (xdotool windowclose destroys the window
// instead, which a program sees as a lost window, not as a request to close.)
//   pencere_kapat WINDOW_ID
#include <cstdio>
#include <cstdlib>

#include <X11/Xlib.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "kullanım: pencere_kapat PENCERE_KIMLIGI\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "X sunucusuna bağlanılamadı\n");
    return 1;
  }
  const Window w = std::strtoul(argv[1], nullptr, 0);
  XEvent olay{};
  olay.xclient.type = ClientMessage;
  olay.xclient.window = w;
  olay.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  olay.xclient.format = 32;
  olay.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  olay.xclient.data.l[1] = CurrentTime;
  const Status sonuc = XSendEvent(d, w, False, NoEventMask, &olay);
  XSync(d, False);
  XCloseDisplay(d);
  return sonuc ? 0 : 1;
}
