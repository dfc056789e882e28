// Test program of the canvas under Xvfb: a window titled "Velmor tuval" that shows nothing but
// the canvas (plain paper, pen tool, red ink 0xFFE03131 of width 8) on an empty note in memory,
// and writes the note file "tuval.json" into the folder given on the command line when the
// window is closed. Exit status 0 when the window ran and the file was written.
//   tuval_penceresi KLASOR
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <imgui.h>

#include "arayuz/arayuz_baglami.h"
#include "belge/belge_dosyasi.h"
#include "platform/pencere.h"
#include "tuval/tuval_goster.h"

namespace {

void tuval_penceresi_ciz(Tuval& t, Belge& b, const KareGirdisi& girdi) {
  const ImVec2 boyut = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(boyut);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  ImGui::Begin("tuval", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBringToFrontOnFocus);
  TuvalCiktisi cikti;
  tuval_goster(t, girdi, b, {0, 0, boyut.x, boyut.y}, cikti, true);
  ImGui::End();
  ImGui::PopStyleVar(2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "kullanım: tuval_penceresi KLASOR\n");
    return 2;
  }
  const std::filesystem::path klasor = argv[1];
  Belge belge;
  Tuval tuval = tuval_olustur(Zemin::DUZ, Arac::KALEM);
  tuval.arac_rengi = 0xFFE03131;
  tuval.arac_kalinligi = 8;
  std::error_code hata = std::make_error_code(std::errc::io_error);

  PencereTanimi tanim{"Velmor tuval", "velmor", 800, 600, 320, 240, {}};
  PencereKancalari kancalar;
  kancalar.kur = [] { arayuz_baglamini_yayinla(&platform_arayuz_baglami()); };
  kancalar.guncelle = [&](const KareGirdisi& g) { tuval_penceresi_ciz(tuval, belge, g); };
  kancalar.kapat = [&] {
    hata = belge_dosyasi_yaz(klasor, "tuval", belge_json_yaz(belge));
    tuval = Tuval{};  // its textures go while the GL context lives
    return true;
  };
  const int sonuc = pencere_calistir(tanim, kancalar);
  if (hata) std::fprintf(stderr, "tuval.json: %s\n", hata.message().c_str());
  // Like the program itself: process-wide objects are never destroyed, so end without running
  // static destructors (and without the leak report they would otherwise produce).
  std::fflush(nullptr);
  std::_Exit(sonuc == 0 && !hata ? 0 : 1);
}
