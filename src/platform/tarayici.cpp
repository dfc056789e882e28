#include "platform/tarayici.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

bool tarayicida_ac(const std::string& adres) {
  std::string program = "xdg-open";
  std::string arguman = adres;
  char* argv[] = {program.data(), arguman.data(), nullptr};
  pid_t cocuk = 0;
  if (posix_spawnp(&cocuk, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  // xdg-open may wait for the browser on some desktops; reap it whenever it ends.
  std::thread([cocuk] {
    int durum = 0;
    waitpid(cocuk, &durum, 0);
  }).detach();
  return true;
}
