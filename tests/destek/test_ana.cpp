// Shared main of every unit-test program. VELMOR_TEST_YEREL names a process locale to run the
// suite under (the second run of each program uses tr_TR.UTF-8); an unknown locale fails the run
// rather than silently testing under "C".
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (const char* yerel = std::getenv("VELMOR_TEST_YEREL"); yerel && *yerel) {
    if (!std::setlocale(LC_ALL, yerel)) {
      std::fprintf(stderr, "yerel ayar kurulamadı: %s\n", yerel);
      return 2;
    }
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
