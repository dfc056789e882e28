// The note file locks: one note's lock keeps its other holders waiting, and only them; deleting a
// note waits for a writer that holds its lock; locks nobody holds leave nothing behind.
#include "depo/not_dosyasi_kilidi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <thread>

#include "depo/gecici_depo.h"
#include "depo/not_listesi.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Long enough for a thread that does not wait to have gone past the lock; a waiting one fails
// nothing by being slow.
constexpr auto BEKLEME = 100ms;

TEST(NotDosyasiKilidi, AyniNotunSahibiniBekletirBaskasiniBekletmez) {
  GeciciDepo g;
  Depo& d = *g.depo;
  std::optional<NotDosyasiKilidi> tutulan(not_dosyasi_kilitle(d, "not1"));
  { const NotDosyasiKilidi baska = not_dosyasi_kilitle(d, "not2"); }

  std::atomic<bool> alindi{false};
  std::thread bekleyen([&] {
    const NotDosyasiKilidi k = not_dosyasi_kilitle(d, "not1");
    alindi = true;
  });
  std::this_thread::sleep_for(BEKLEME);
  EXPECT_FALSE(alindi);
  tutulan.reset();
  bekleyen.join();
  EXPECT_TRUE(alindi);

  { const NotDosyasiKilidi k = not_dosyasi_kilitle(d, "not3"); }
  std::lock_guard kilit(d.dosya_kilitleri_kilidi);
  EXPECT_LE(d.dosya_kilitleri.size(), 1u);  // only the last one, expired, until the next lock
}

// A note deleted while a writer holds its file: the deletion waits, then the entry and the file go.
TEST(NotDosyasiKilidi, SilmeYaziciyiBekler) {
  GeciciDepo g;
  Depo& d = *g.depo;
  const NotKaydi n = not_olustur(d, "Not");
  const fs::path dosya = d.klasor / (n.kimlik + ".json");
  std::optional<NotDosyasiKilidi> yazici(not_dosyasi_kilitle(d, n.kimlik));

  auto silme = std::async(std::launch::async, [&] { return not_sil(d, n.kimlik, false); });
  EXPECT_EQ(silme.wait_for(BEKLEME), std::future_status::timeout);
  EXPECT_TRUE(not_kaydi_bul(d, n.kimlik));
  dosyaya_yaz(dosya, "{}");  // the writer's file, written under the lock
  yazici.reset();
  EXPECT_TRUE(silme.get());
  EXPECT_FALSE(not_kaydi_bul(d, n.kimlik));
  EXPECT_FALSE(fs::exists(dosya));
}
