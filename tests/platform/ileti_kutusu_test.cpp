// The message box a start shows before any window of its own: one button, in the program's
// words. GTK keeps its display for the life of the process, so the box is read in a forked
// child (the "fast" style: the child does not start a second Xvfb, which would inherit the
// death test's pipe and keep the parent waiting).
#include "platform/ileti_kutusu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "destek/sanal_ekran.h"

TEST(IletiKutusuDeathTest, TekDugmesiTamam) {
  SanalEkran ekran;
  if (ekran.ad().empty()) GTEST_SKIP() << "Xvfb başlatılamadı (Debian: xvfb)";
  EXPECT_EXIT(
      {
        setenv("DISPLAY", ekran.ad().c_str(), 1);
        const std::vector<std::string> dugmeler = ileti_kutusu_dugmeleri();
        for (const std::string& d : dugmeler) fprintf(stderr, "[%s]", d.c_str());
        std::_Exit(dugmeler == std::vector<std::string>{"Tamam"} ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}
