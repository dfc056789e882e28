// The libFuzzer entry of one harness, chosen at build time by VELMOR_FUZZ_HASADI.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hasatlar.h"

#ifndef VELMOR_FUZZ_HASADI
#error "VELMOR_FUZZ_HASADI names the harness function"
#endif

void fuzz_denetle(bool kosul, const char* ne) {
  if (kosul) return;
  std::fprintf(stderr, "fuzz: özellik bozuldu: %s\n", ne);
  std::abort();
}

#ifdef VELMOR_FUZZ_SOZLUGU
// A harness with a dictionary (sozlukler/<harness>.dict: the keys and words of its format) gets
// it on every run, unless the command line names one itself. libFuzzer reads its flags after
// this hook, so an added "-dict=" counts like a typed one.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp((*argv)[i], "-dict=", 6) == 0) return 0;
  }
  static std::vector<char*> yeni((*argv), (*argv) + *argc);
  static std::string bayrak = std::string("-dict=") + VELMOR_FUZZ_SOZLUGU;
  yeni.push_back(bayrak.data());
  yeni.push_back(nullptr);
  *argc += 1;
  *argv = yeni.data();
  return 0;
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* veri, size_t boy) {
  VELMOR_FUZZ_HASADI(FuzzGirdisi(veri, boy));
  return 0;
}
