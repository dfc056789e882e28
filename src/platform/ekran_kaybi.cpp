#include "platform/ekran_kaybi.h"

#include <csignal>
#include <cstdio>
#include <thread>

#include <X11/Xlib.h>
#include <unistd.h>

namespace {

struct EkranKaybi {
  std::function<void()> son_is;
  std::thread::id ana;
  bool kuruldu = false;
  bool basladi = false;  // main thread only
};

// Never destroyed: the handler may run while the process ends.
EkranKaybi& ekran_kaybi() {
  static EkranKaybi& k = *new EkranKaybi;
  return k;
}

void kapatma_sinyali(int) { std::raise(SIGTERM); }

// Must not return: Xlib ends the process when it does (running static destructors while
// detached threads still work).
int ekran_kaybedildi(Display*) {
  EkranKaybi& k = ekran_kaybi();
  if (std::this_thread::get_id() != k.ana) {
    for (;;) pause();  // the main thread saves and ends the process
  }
  // An X call made by the last work itself finds the connection gone too: end there.
  if (!k.basladi) {
    k.basladi = true;
    std::fputs("velmor: ekran bağlantısı koptu\n", stderr);
    if (k.son_is) k.son_is();
  }
  std::fflush(nullptr);
  _exit(1);
}

}  // namespace

void kapatma_sinyallerini_kur() {
  struct sigaction onceki {};
  if (sigaction(SIGHUP, nullptr, &onceki) != 0 || onceki.sa_handler == SIG_IGN) return;
  struct sigaction yeni {};
  yeni.sa_handler = kapatma_sinyali;
  sigemptyset(&yeni.sa_mask);
  yeni.sa_flags = SA_RESTART;
  sigaction(SIGHUP, &yeni, nullptr);
}

void ekran_kaybi_isleyicisini_kur(std::function<void()> son_is) {
  EkranKaybi& k = ekran_kaybi();
  k.son_is = std::move(son_is);
  k.ana = std::this_thread::get_id();
  k.kuruldu = true;
  XSetIOErrorHandler(ekran_kaybedildi);
}

void ekran_kaybi_isleyicisini_yenile() {
  if (ekran_kaybi().kuruldu) XSetIOErrorHandler(ekran_kaybedildi);
}
