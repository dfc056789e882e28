// Data files that are not regular files, for the tests of every reader: a link to /dev/zero
// (endless bytes) and a FIFO (an open that waits for a writer, a read that waits for data).
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

enum class OzelDosya { SIFIR_AYGITI, FIFO };

inline const char* ozel_dosya_adi(OzelDosya tur) {
  return tur == OzelDosya::FIFO ? "fifo" : "/dev/zero";
}

inline void ozel_dosya_olustur(const std::filesystem::path& yol, OzelDosya tur) {
  if (tur == OzelDosya::FIFO) {
    ASSERT_EQ(::mkfifo(yol.c_str(), 0600), 0) << yol;
  } else {
    std::filesystem::create_symlink("/dev/zero", yol);
  }
}

// Runs `okuma` on a thread and gives true when it ends within a generous deadline. A reader
// stuck on the FIFO `fifo` is freed afterwards by opening it for writing and closing it again
// (end of file), so a failing test reports instead of hanging.
inline bool okuma_biter(const std::filesystem::path& fifo, const std::function<void()>& okuma) {
  std::packaged_task<void()> is(okuma);
  std::future<void> bitti = is.get_future();
  std::thread t(std::move(is));
  const bool zamaninda = bitti.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  while (bitti.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
  }
  t.join();
  return zamaninda;
}
