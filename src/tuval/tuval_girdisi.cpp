#include "tuval/tuval_girdisi.h"

#include <chrono>

int64_t tuval_saati_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
