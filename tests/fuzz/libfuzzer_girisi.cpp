// The libFuzzer entry of one harness, chosen at build time by VELMOR_FUZZ_HASADI.
#include <cstdio>
#include <cstdlib>

#include "hasatlar.h"

#ifndef VELMOR_FUZZ_HASADI
#error "VELMOR_FUZZ_HASADI names the harness function"
#endif

void fuzz_denetle(bool kosul, const char* ne) {
  if (kosul) return;
  std::fprintf(stderr, "fuzz: özellik bozuldu: %s\n", ne);
  std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* veri, size_t boy) {
  VELMOR_FUZZ_HASADI(FuzzGirdisi(veri, boy));
  return 0;
}
