#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include "hasatlar.h"

namespace fs = std::filesystem;

namespace {

// In memory where the system has it: the stores flush every file they write to disk, which on a
// real disk costs more than the rest of an input together.
fs::path gecici_kok() {
  std::error_code ec;
  if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return fs::temp_directory_path();
}

fs::path surec_klasoru() {
  std::string sablon = (gecici_kok() / "velmor-fuzz-XXXXXX").string();
  if (!::mkdtemp(sablon.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  return sablon;
}

struct KlasorSilici {
  fs::path yol;
  ~KlasorSilici() {
    std::error_code ec;
    fs::remove_all(yol, ec);
  }
};

}  // namespace

fs::path fuzz_bos_klasor() {
  static const KlasorSilici klasor{surec_klasoru()};
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(klasor.yol, ec)) {
    fs::remove_all(e.path(), ec);
  }
  return klasor.yol;
}
