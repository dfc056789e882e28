#include "platform/tarayici.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

// A stand-in xdg-open first on PATH records the arguments it was given.
TEST(Tarayici, AdresKabugaGirmedenTekArgumanOlarakGider) {
  const fs::path klasor =
      fs::temp_directory_path() / ("velmor_tarayici_" + std::to_string(getpid()));
  fs::create_directories(klasor);
  const fs::path kayit = klasor / "argumanlar";
  {
    std::ofstream betik(klasor / "xdg-open");
    betik << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << kayit.string() << ".yeni'\n"
          << "mv '" << kayit.string() << ".yeni' '" << kayit.string() << "'\n";
  }
  fs::permissions(klasor / "xdg-open", fs::perms::owner_all);
  const std::string eski_yol = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (klasor.string() + ":" + eski_yol).c_str(), 1);

  const std::string adres =
      "https://ornek.test/a b?x=$(touch " + (klasor / "olmamali").string() + ")&y=`id`";
  const bool basladi = tarayicida_ac(adres);
  setenv("PATH", eski_yol.c_str(), 1);
  ASSERT_TRUE(basladi);
  for (int i = 0; i < 500 && !fs::exists(kayit); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream oku(kayit);
  std::stringstream icerik;
  icerik << oku.rdbuf();
  EXPECT_EQ(icerik.str(), "1\n" + adres + "\n");
  EXPECT_FALSE(fs::exists(klasor / "olmamali"));
  fs::remove_all(klasor);
}

TEST(Tarayici, ProgramYoksaYanlisDoner) {
  const std::string eski_yol = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", "/var/empty/velmor-yok", 1);
  const bool basladi = tarayicida_ac("https://ornek.test/");
  setenv("PATH", eski_yol.c_str(), 1);
  EXPECT_FALSE(basladi);
}
