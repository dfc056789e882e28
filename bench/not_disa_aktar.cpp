// A note exported to PNG without a window, through the functions the editor's "Resim olarak
// kaydet…" uses: the note file loaded (belge_yukle), its items that are not deleted copied
// (silinmemis_ogeler_al), the export's picture rendered (disa_aktarim_resmi_ciz) and the PNG
// written (png_dosyasi_yaz). For the side-by-side comparison in xournal_karsilastir.sh.
//   not_disa_aktar NOT_KLASORU NOT_KIMLIGI CIKTI.png [DUZ|CIZGILI|KARELI|NOKTALI]
// Prints the milliseconds of each step and the picture's size on stderr; exits 1 on failure.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "belge/belge_dosyasi.h"
#include "cizici/kodlayicilar.h"
#include "cizici/not_resmi.h"

namespace {

using Saat = std::chrono::steady_clock;

double ms_gecti(Saat::time_point& bas) {
  const Saat::time_point simdi = Saat::now();
  const double ms = std::chrono::duration<double, std::milli>(simdi - bas).count();
  bas = simdi;
  return ms;
}

Zemin zemin_oku(const char* ad) {
  if (std::strcmp(ad, "CIZGILI") == 0) return Zemin::CIZGILI;
  if (std::strcmp(ad, "KARELI") == 0) return Zemin::KARELI;
  if (std::strcmp(ad, "NOKTALI") == 0) return Zemin::NOKTALI;
  return Zemin::DUZ;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "kullanım: %s NOT_KLASORU NOT_KIMLIGI CIKTI.png [ZEMIN]\n", argv[0]);
    return 2;
  }
  Saat::time_point bas = Saat::now();
  std::optional<PikselHaritasi> resim;
  double yukleme = 0, cizim = 0;
  size_t adet = 0;
  {
    std::vector<Oge> ogeler;
    {
      const Belge b = belge_yukle(argv[1], argv[2]);
      yukleme = ms_gecti(bas);
      ogeler = silinmemis_ogeler_al(b);
    }
    adet = ogeler.size();
    resim = disa_aktarim_resmi_ciz(ogeler, zemin_oku(argc > 4 ? argv[4] : "DUZ"));
    cizim = ms_gecti(bas);
  }
  if (!resim) {
    std::fprintf(stderr, "Not boş\n");
    return 1;
  }
  const std::optional<std::string> hata = png_dosyasi_yaz(*resim, argv[3]);
  const double yazma = ms_gecti(bas);
  if (hata) {
    std::fprintf(stderr, "Kaydedilemedi: %s\n", hata->c_str());
    return 1;
  }
  std::fprintf(stderr, "öğe %zu, resim %ux%u; yükleme %.0f ms, çizim %.0f ms, PNG %.0f ms\n",
               adet, resim->genislik, resim->yukseklik, yukleme, cizim, yazma);
  return 0;
}
