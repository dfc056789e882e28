// Process entry: finds a shared-note link on the command line, makes sure no other program runs
// on the same data folder (a link goes to the one that does), opens the main window and runs the
// application in its frame loop until the window is closed.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ileti_kutusu.h"
#include "platform/pencere.h"
#include "platform/simge.h"
#include "uygulama/ana_pencere.h"
#include "uygulama/komut_satiri.h"
#include "uygulama/taban_klasoru.h"
#include "uygulama/tek_program.h"

int main(int argc, char** argv) {
  yerel_ayari_kur();
  // A peer that closes a socket must give a write error, not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> argumanlar(argv + (argc > 0 ? 1 : 0), argv + argc);
  auto baglanti = baglanti_argumani_bul(argumanlar);
  auto simge = simge_coz();
  if (!simge) {
    std::fputs("simge\n", stderr);
    std::abort();
  }
  const std::filesystem::path taban = taban_klasoru_bul(&ortam_degiskeni_oku);
  BaslangicSonucu baslangic = baslangic_karari_ver(taban, baglanti);
  switch (baslangic.karar) {
    case BaslangicKarari::BASLA:
      if (!baslangic.uyari.empty()) std::fprintf(stderr, "velmor: %s\n", baslangic.uyari.c_str());
      // Unguarded, the user is told too: two programs on the folder overwrite each other's work.
      if (!baslangic.kilit) {
        (void)ileti_kutusu_goster(KILITSIZ_BASLIGI, kilitsiz_baslangic_mesaji(taban));
      }
      break;
    case BaslangicKarari::ILETILDI:
      std::fflush(nullptr);
      std::_Exit(0);
    case BaslangicKarari::ZATEN_ACIK:
    case BaslangicKarari::ILETILEMEDI: {
      const std::string mesaj = baslangic_mesaji(baslangic.karar, taban);
      std::fprintf(stderr, "velmor: %s\n", mesaj.c_str());
      std::fflush(stderr);
      (void)ileti_kutusu_goster(ZATEN_ACIK_BASLIGI, mesaj);
      std::fflush(nullptr);
      std::_Exit(1);
    }
  }
  const int sonuc = pencere_calistir(ana_pencere_tanimi(std::move(*simge)),
                                     uygulama_kancalari(std::move(baglanti)));
  // The window has closed and the note is saved: the folder is let go with its lock and socket
  // files, so a later start finds it as this one did.
  baslangic.kilit.reset();
  // Detached worker threads may still run and use process-wide objects: end without running
  // static destructors.
  std::fflush(nullptr);
  std::_Exit(sonuc);
}
