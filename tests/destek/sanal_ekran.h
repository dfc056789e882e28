// An Xvfb of the test's own on a display number it picks itself; stopped when the object goes.
// `ad()` is empty when Xvfb could not start.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

class SanalEkran {
 public:
  SanalEkran() {
    int boru[2];
    if (pipe(boru) != 0) return;
    std::string fd = std::to_string(boru[1]);
    std::vector<std::string> a{"Xvfb", "-displayfd", fd, "-nolisten", "tcp", "-screen", "0",
                               "320x240x24"};
    std::vector<char*> argv;
    for (auto& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t e;
    posix_spawn_file_actions_init(&e);
    posix_spawn_file_actions_addclose(&e, boru[0]);
    posix_spawn_file_actions_addopen(&e, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&e, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const bool basladi = posix_spawnp(&pid_, "Xvfb", &e, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&e);
    close(boru[1]);
    if (!basladi) pid_ = 0;
    std::string sayi;
    char c;
    pollfd p{boru[0], POLLIN, 0};
    while (pid_ && poll(&p, 1, 10000) > 0 && read(boru[0], &c, 1) == 1 && c != '\n') sayi += c;
    close(boru[0]);
    if (!sayi.empty()) ad_ = ":" + sayi;
  }
  ~SanalEkran() {
    if (!pid_) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  SanalEkran(const SanalEkran&) = delete;
  SanalEkran& operator=(const SanalEkran&) = delete;
  const std::string& ad() const { return ad_; }

 private:
  pid_t pid_ = 0;
  std::string ad_;
};
