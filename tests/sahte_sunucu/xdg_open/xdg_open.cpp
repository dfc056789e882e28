// A stand-in for xdg-open that end-to-end tests put first on PATH: it "opens" the authorization
// URL the way the fake browser does (fake Google's /auth, then the redirect to the program's
// loopback port) and exits when the visit is over. Anything else is ignored.
#include "sahte_sunucu/sahte_tarayici.h"

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  SahteTarayici tarayici;
  tarayici.ac(argv[1]);
  tarayici.bekle();
  auto yanitlar = tarayici.yanitlar();
  return yanitlar.empty() ? 2 : 0;
}
