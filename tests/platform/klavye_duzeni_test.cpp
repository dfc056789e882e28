#include "platform/klavye_duzeni.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <X11/Xlib.h>

#include "destek/sanal_ekran.h"

namespace {

// Sets the X server's layout with setxkbmap, as a user switching layouts would.
bool duzen_kur(const std::string& ekran, const char* duzen) {
  std::vector<std::string> a{"setxkbmap", "-display", ekran, duzen};
  std::vector<char*> argv;
  for (auto& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "setxkbmap", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int durum = 0;
  waitpid(pid, &durum, 0);
  return WIFEXITED(durum) && WEXITSTATUS(durum) == 0;
}

}  // namespace

// The zoom chords: "+" and "=" are Shift+4 and Shift+0 on the Turkish Q layout, Shift+= on the
// US one; a switch of layout while the connection stays open is followed.
TEST(KlavyeDuzeni, KaydirmaliKarakterEtkinDuzendenGelir) {
  SanalEkran ekran;
  ASSERT_FALSE(ekran.ad().empty()) << "Xvfb did not start";
  Display* d = XOpenDisplay(ekran.ad().c_str());
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(duzen_kur(ekran.ad(), "tr"));
  EXPECT_EQ(kaydirmali_karakter(d, '4'), '+');
  EXPECT_EQ(kaydirmali_karakter(d, '0'), '=');
  EXPECT_EQ(kaydirmali_karakter(d, '-'), '_');
  EXPECT_EQ(kaydirmali_karakter(d, '*'), '?');
  ASSERT_TRUE(duzen_kur(ekran.ad(), "us"));
  EXPECT_EQ(kaydirmali_karakter(d, '4'), '$');
  EXPECT_EQ(kaydirmali_karakter(d, '='), '+');
  EXPECT_EQ(kaydirmali_karakter(d, 0x20AC), 0x20AC) << "a character no key types comes back";
  XCloseDisplay(d);
  EXPECT_EQ(kaydirmali_karakter(nullptr, '4'), '4');
}
