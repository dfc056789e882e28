// CPU time the test process has used so far: the work done, which a busy machine does not
// stretch as it stretches wall-clock time. For tests that show some costly work was not done.
#pragma once

#include <time.h>

#include <chrono>

inline std::chrono::nanoseconds islemci_suresi() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}
