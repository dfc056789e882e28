// Process entry: finds a shared-note link on the command line, opens the main window and runs
// the application in its frame loop until the window is closed.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/simge.h"
#include "uygulama/ana_pencere.h"
#include "uygulama/komut_satiri.h"

int main(int argc, char** argv) {
  // A peer that closes a socket must give a write error, not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> argumanlar(argv + (argc > 0 ? 1 : 0), argv + argc);
  auto baglanti = baglanti_argumani_bul(argumanlar);
  auto simge = simge_coz();
  if (!simge) {
    std::fputs("simge\n", stderr);
    std::abort();
  }
  const int sonuc = pencere_calistir(ana_pencere_tanimi(std::move(*simge)),
                                     uygulama_kancalari(std::move(baglanti)));
  // Detached worker threads may still run and use process-wide objects: end without running
  // static destructors.
  std::fflush(nullptr);
  std::_Exit(sonuc);
}
