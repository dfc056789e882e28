// Savers of one note file running at once, and savers killed in the middle of a write: the file
// must always hold one whole saved text.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "belge/belge_dosyasi.h"
#include "belge_test_ortak.h"
#include "depo/dosya.h"

namespace fs = std::filesystem;

namespace {

// A note text of `n` strokes that differs from others by `tohum` in every item.
std::string not_metni(int tohum, int n, int nokta_sayisi = 10) {
  Belge b;
  for (int i = 0; i < n; ++i) {
    std::vector<float> p;
    for (int j = 0; j < nokta_sayisi; ++j) p.insert(p.end(), {float(tohum), float(i + j), 1});
    std::string kimlik = std::to_string(i);
    kimlik.insert(0, 16 - kimlik.size(), '0');
    oge_uygula(b, oge_olustur(kimlik, OgeTuru::Kalem, 0xFF1E1E1E, 2, nokta_listesi_olustur(p), ""));
  }
  b.seq = tohum;
  return belge_json_yaz(b);
}

bool bunlardan_biri(const std::string& metin, const std::vector<std::string>& adaylar) {
  return std::find(adaylar.begin(), adaylar.end(), metin) != adaylar.end();
}

}  // namespace

TEST(BelgeDosyasiEszamanli, ParalelKaydedenlerDosyayiBozmaz) {
  GeciciKlasor k;
  constexpr int YAZAR = 8;
  std::vector<std::string> metinler;
  for (int i = 0; i < YAZAR; ++i) metinler.push_back(not_metni(i, 20 + 15 * i));
  ASSERT_FALSE(belge_dosyasi_yaz(k.yol, "ortak", metinler[0]));

  std::atomic<bool> bitti = false;
  std::atomic<int> hata = 0, kotu_okuma = 0;
  std::thread okuyucu([&] {
    while (!bitti) {
      if (!bunlardan_biri(belge_json_yaz(belge_yukle(k.yol, "ortak")), metinler)) ++kotu_okuma;
    }
  });
  std::vector<std::thread> yazarlar;
  for (int i = 0; i < YAZAR; ++i) {
    yazarlar.emplace_back([&, i] {
      for (int n = 0; n < 25; ++n) {
        if (belge_dosyasi_yaz(k.yol, "ortak", metinler[i])) ++hata;
      }
    });
  }
  for (auto& t : yazarlar) t.join();
  bitti = true;
  okuyucu.join();

  EXPECT_EQ(hata, 0);
  EXPECT_EQ(kotu_okuma, 0);
  EXPECT_TRUE(bunlardan_biri(*dosya_oku(k.yol / "ortak.json").veri, metinler));
  EXPECT_TRUE(bunlardan_biri(belge_json_yaz(belge_yukle(k.yol, "ortak")), metinler));
  EXPECT_FALSE(fs::exists(k.yol / "ortak.yeni"));
  EXPECT_FALSE(fs::exists(k.yol / "ortak.json.bozuk"));
}

// A child rewrites the note with A and B in turns until it is killed with SIGKILL at a random
// moment; afterwards the file reads as exactly A or B, every round.
TEST(BelgeDosyasiEszamanli, OldurulenYazarEskiyiYaDaYeniyiBirakir) {
  GeciciKlasor k;
  const std::vector<std::string> ab = {not_metni(1, 300, 100), not_metni(2, 280, 100)};
  ASSERT_FALSE(belge_dosyasi_yaz(k.yol, "not", ab[0]));

  const unsigned tohum = std::random_device{}();
  std::mt19937 rastgele(tohum);
  std::uniform_int_distribution<int> bekleme_us(0, 8000);
  int yarim_kalan = 0;  // rounds that left a temporary behind: the kill hit a write
  for (int tur = 0; tur < 40; ++tur) {
    int boru[2];
    ASSERT_EQ(::pipe(boru), 0);
    const pid_t cocuk = ::fork();
    ASSERT_GE(cocuk, 0);
    if (cocuk == 0) {
      ::close(boru[0]);
      for (size_t i = 0;; ++i) {
        if (belge_dosyasi_yaz(k.yol, "not", ab[i % 2])) ::_exit(1);
        // After the first write the writer is known to run, so the kill below lands at a random
        // point of its loop even when a loaded machine is slow to schedule a new process.
        if (i == 0 && ::write(boru[1], "x", 1) != 1) ::_exit(1);
      }
    }
    ::close(boru[1]);
    char isaret;
    while (::read(boru[0], &isaret, 1) < 0 && errno == EINTR) {
    }
    ::close(boru[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(bekleme_us(rastgele)));
    ::kill(cocuk, SIGKILL);
    int durum = 0;
    ASSERT_EQ(::waitpid(cocuk, &durum, 0), cocuk);
    ASSERT_TRUE(WIFSIGNALED(durum)) << "the writer failed; seed " << tohum;

    if (fs::exists(k.yol / "not.yeni")) ++yarim_kalan;
    // The same bytes as A or B load as A or B; that is checked once after the rounds.
    const auto veri = dosya_oku(k.yol / "not.json").veri;
    ASSERT_TRUE(veri && bunlardan_biri(*veri, ab)) << "round " << tur << ", seed " << tohum;
  }
  EXPECT_TRUE(bunlardan_biri(belge_json_yaz(belge_yukle(k.yol, "not")), ab));
  EXPECT_GT(yarim_kalan, 0) << "no kill landed inside a write; seed " << tohum;
}
