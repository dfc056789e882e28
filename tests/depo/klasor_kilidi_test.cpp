// One program per data folder: the folder's lock, which a killed holder must not leave behind,
// and the message a later start hands to the holder over the socket beside it.
#include "depo/klasor_kilidi.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "destek/gecici_klasor.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A process of its own that locks `taban` and then waits to be killed; with `program` set it
// first starts `sleep 60` the way the program starts a browser (posix_spawnp), which must not
// inherit the lock.
struct Tutucu {
  pid_t pid = -1;
  pid_t torun = 0;  // the sleep, when started
  bool aldi = false;
};

Tutucu tutucu_baslat(const fs::path& taban, bool program) {
  int boru[2];
  EXPECT_EQ(::pipe(boru), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(boru[0]);
    KilitSonucu k = klasor_kilidi_al(taban);
    const char aldi = k.durum == KilitDurumu::ALINDI ? '1' : '0';
    pid_t torun = 0;
    if (program) {
      char ad[] = "sleep";
      char sure[] = "60";
      char* argv[] = {ad, sure, nullptr};
      if (::posix_spawnp(&torun, "sleep", nullptr, nullptr, argv, environ) != 0) torun = 0;
    }
    (void)!::write(boru[1], &aldi, 1);
    (void)!::write(boru[1], &torun, sizeof torun);
    for (;;) ::pause();
  }
  ::close(boru[1]);
  Tutucu t;
  t.pid = pid;
  char aldi = 0;
  EXPECT_EQ(::read(boru[0], &aldi, 1), 1);
  EXPECT_EQ(::read(boru[0], &t.torun, sizeof t.torun), static_cast<ssize_t>(sizeof t.torun));
  ::close(boru[0]);
  t.aldi = aldi == '1';
  return t;
}

void oldur(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

// The folder's lock once it is free, waiting for that with a guard of 30 s. A program started
// with posix_spawn lets its caller go on before its exec has closed the close-on-exec
// descriptors, and the kernel drops the lock of a closed descriptor only when that program next
// returns to user space: for that moment it shares its parent's lock.
KilitSonucu serbest_kalinca_al(const fs::path& taban) {
  const auto son = std::chrono::steady_clock::now() + 30s;
  KilitSonucu k = klasor_kilidi_al(taban);
  while (k.durum == KilitDurumu::BASKASINDA && std::chrono::steady_clock::now() < son) {
    std::this_thread::sleep_for(1ms);
    k = klasor_kilidi_al(taban);
  }
  return k;
}

mode_t dosya_kipi(const fs::path& yol) {
  struct stat s {};
  if (::lstat(yol.c_str(), &s) != 0) return 0;
  return s.st_mode;
}

// What a listener took, written on its thread; `kabul` is its check's verdict on every message.
struct Alinanlar {
  std::mutex kilit;
  std::condition_variable geldi;
  std::vector<std::string> metinler;
  std::atomic<bool> kabul = true;
  bool tutuluyor = false;  // while set, the check waits: a holder busy or stopped answers late

  IletiAlici alici() {
    return {[this](const std::string&) {
              std::unique_lock k(kilit);
              geldi.wait(k, [&] { return !tutuluyor; });
              return kabul.load();
            },
            [this](std::string m) {
              std::lock_guard k(kilit);
              metinler.push_back(std::move(m));
              geldi.notify_all();
            }};
  }
  void tut(bool t) {
    std::lock_guard k(kilit);
    tutuluyor = t;
    geldi.notify_all();
  }
  // What was taken once at least `en_az` messages were (or 10 s passed): the holder takes a
  // message only after its answer went out, so a sender may hear "taken" a moment before.
  std::vector<std::string> al(size_t en_az = 0) {
    std::unique_lock k(kilit);
    geldi.wait_for(k, 10s, [&] { return metinler.size() >= en_az; });
    return metinler;
  }
};

// A locked folder with its listener running.
struct Dinleyen {
  GeciciKlasor gk;
  fs::path taban = gk.yol / "veri";
  Alinanlar alinan;
  std::unique_ptr<KlasorKilidi> kilit;

  explicit Dinleyen(DinleyiciAyarlari ayar = {}) {
    KilitSonucu k = klasor_kilidi_al(taban);
    EXPECT_EQ(k.durum, KilitDurumu::ALINDI);
    kilit = std::move(k.kilit);
    if (kilit) {
      EXPECT_FALSE(dinleyici_baslat(*kilit, alinan.alici(), ayar));
    }
  }
};

// A raw connection to the socket of `taban`.
int ham_baglan(const fs::path& taban) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  const std::string yol = (taban / SOKET_DOSYASI).string();
  std::memcpy(a.sun_path, yol.c_str(), yol.size() + 1);
  EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
  return fd;
}

}  // namespace

TEST(KlasorKilidi, IkinciKilitReddedilirBirakilincaAlinir) {
  GeciciKlasor gk;
  const fs::path taban = gk.yol / "yok" / "veri";  // made on the way, 0700
  KilitSonucu ilk = klasor_kilidi_al(taban);
  ASSERT_EQ(ilk.durum, KilitDurumu::ALINDI);
  ASSERT_TRUE(ilk.kilit);
  EXPECT_EQ(dosya_kipi(taban) & 0777, 0700u);
  EXPECT_EQ(dosya_kipi(taban / KILIT_DOSYASI), S_IFREG | 0600u);

  // A second open of the same file is a second holder, even inside one process.
  KilitSonucu ikinci = klasor_kilidi_al(taban);
  EXPECT_EQ(ikinci.durum, KilitDurumu::BASKASINDA);
  EXPECT_FALSE(ikinci.kilit);

  // Let go: the files go with it, and the next start takes the folder.
  ilk.kilit.reset();
  EXPECT_FALSE(fs::exists(taban / KILIT_DOSYASI));
  KilitSonucu ucuncu = klasor_kilidi_al(taban);
  EXPECT_EQ(ucuncu.durum, KilitDurumu::ALINDI);

  // The current folder, for an empty base folder.
  const fs::path once = fs::current_path();
  fs::current_path(gk.yol);
  KilitSonucu bos = klasor_kilidi_al("");
  EXPECT_EQ(bos.durum, KilitDurumu::ALINDI);
  EXPECT_TRUE(fs::exists(gk.yol / KILIT_DOSYASI));
  bos.kilit.reset();
  fs::current_path(once);

  // A base folder that cannot be made is an error, not a holder.
  std::FILE* f = std::fopen((gk.yol / "dosya").c_str(), "w");
  ASSERT_TRUE(f);
  std::fclose(f);
  KilitSonucu hata = klasor_kilidi_al(gk.yol / "dosya");
  EXPECT_EQ(hata.durum, KilitDurumu::HATA);
  EXPECT_TRUE(hata.hata);
}

// The temporaries an interrupted write left behind go when a start takes the folder, and only
// then: a start that finds the folder held leaves the running program's files alone. Nothing
// else is touched, nor what a link at such a name points to.
TEST(KlasorKilidi, AlanBaslangicArtikGeciciDosyalariSiler) {
  GeciciKlasor gk;
  const fs::path taban = gk.yol / "veri", notlar = taban / "notlar";
  fs::create_directories(notlar / "klasor.yeni");
  const fs::path gecici[] = {taban / "ayarlar.yeni", notlar / "notlar.yeni",
                             notlar / "abc123.yeni"};
  const fs::path kalir[] = {taban / "ayarlar.json", notlar / "notlar.json",
                            notlar / "abc123.json", gk.yol / "hedef"};
  for (const fs::path& p : gecici) std::ofstream(p) << "yarım";
  for (const fs::path& p : kalir) std::ofstream(p) << "[]";
  fs::create_symlink(gk.yol / "hedef", notlar / "bag.yeni");

  KilitSonucu tutan = klasor_kilidi_al(taban);
  ASSERT_EQ(tutan.durum, KilitDurumu::ALINDI);
  for (const fs::path& p : gecici) EXPECT_FALSE(fs::exists(p)) << p;
  EXPECT_FALSE(fs::exists(fs::symlink_status(notlar / "bag.yeni")));
  for (const fs::path& p : kalir) EXPECT_TRUE(fs::exists(p)) << p;
  EXPECT_TRUE(fs::is_directory(notlar / "klasor.yeni"));

  std::ofstream(notlar / "notlar.yeni") << "yazılıyor";  // the holder's write in progress
  EXPECT_EQ(klasor_kilidi_al(taban).durum, KilitDurumu::BASKASINDA);
  EXPECT_TRUE(fs::exists(notlar / "notlar.yeni"));
}

// A holder killed with SIGKILL never blocks the next start, also when it had started another
// program that outlives it.
TEST(KlasorKilidi, OldurulenTutucuEngellemez) {
  for (bool program : {false, true}) {
    SCOPED_TRACE(program ? "tutucu bir program başlatmıştı" : "tutucu tek başına");
    GeciciKlasor gk;
    Tutucu t = tutucu_baslat(gk.yol, program);
    ASSERT_TRUE(t.aldi);
    if (program) {
      ASSERT_GT(t.torun, 0);
    }
    EXPECT_EQ(klasor_kilidi_al(gk.yol).durum, KilitDurumu::BASKASINDA);
    oldur(t.pid);
    KilitSonucu sonra = program ? serbest_kalinca_al(gk.yol) : klasor_kilidi_al(gk.yol);
    EXPECT_EQ(sonra.durum, KilitDurumu::ALINDI);
    if (program) {
      EXPECT_EQ(::kill(t.torun, 0), 0) << "the lock came free while the started program runs";
    }
    // The killed holder's file is still there; it is simply locked again.
    EXPECT_TRUE(fs::exists(gk.yol / KILIT_DOSYASI));
    oldur(t.torun);
  }
}

TEST(BaglantiDevri, IletiTutucuyaUlasir) {
  Dinleyen d;
  ASSERT_TRUE(d.kilit);
  EXPECT_EQ(dosya_kipi(d.taban / SOKET_DOSYASI), S_IFSOCK | 0600u);
  EXPECT_EQ(ileti_gonder(d.taban, "https://velmor.example/#oda.anahtar", 3s), IletimSonucu::KABUL);
  // An empty message only asks whether the holder is there.
  EXPECT_EQ(ileti_gonder(d.taban, "", 3s), IletimSonucu::KABUL);
  d.alinan.kabul = false;
  EXPECT_EQ(ileti_gonder(d.taban, "bağlantı değil", 3s), IletimSonucu::RED);
  EXPECT_EQ(d.alinan.al(1), std::vector<std::string>{"https://velmor.example/#oda.anahtar"});

  // Gone with the lock: no holder answers, and the socket file is removed.
  d.kilit.reset();
  EXPECT_FALSE(fs::exists(d.taban / SOKET_DOSYASI));
  EXPECT_EQ(ileti_gonder(d.taban, "x", 3s), IletimSonucu::ULASILAMADI);
}

TEST(BaglantiDevri, BoyutVeKullaniciSiniri) {
  struct Durum {
    const char* ad;
    size_t boy;
    bool yabanci_dinleyici;  // the listener serves another user only
    bool yabanci_tutucu;     // the sender expects another user's listener
    IletimSonucu beklenen;
    bool alindi;
  };
  const Durum durumlar[] = {
      {"tam sınırda", ILETI_SINIRI, false, false, IletimSonucu::KABUL, true},
      {"sınırın bir bayt üstü", ILETI_SINIRI + 1, false, false, IletimSonucu::RED, false},
      {"çok büyük", 1 << 20, false, false, IletimSonucu::RED, false},
      {"başka kullanıcıdan", 10, true, false, IletimSonucu::ULASILAMADI, false},
      {"başka kullanıcının dinleyicisine", 10, false, true, IletimSonucu::ULASILAMADI, false},
  };
  for (const auto& du : durumlar) {
    SCOPED_TRACE(du.ad);
    DinleyiciAyarlari ayar;
    if (du.yabanci_dinleyici) ayar.kullanici = ::getuid() + 1;
    Dinleyen d(ayar);
    ASSERT_TRUE(d.kilit);
    const uid_t tutucu = du.yabanci_tutucu ? ::getuid() + 1 : ::getuid();
    EXPECT_EQ(ileti_gonder(d.taban, std::string(du.boy, 'a'), 3s, tutucu), du.beklenen);
    EXPECT_EQ(d.alinan.al(du.alindi ? 1 : 0).size(), du.alindi ? 1u : 0u);
  }
}

// A peer that connects and never finishes its message is dropped after the time limit, and the
// next sender is served.
TEST(BaglantiDevri, YavasYaziciAtilir) {
  DinleyiciAyarlari ayar;
  ayar.zaman_asimi = 300ms;
  Dinleyen d(ayar);
  ASSERT_TRUE(d.kilit);
  const int yavas = ham_baglan(d.taban);
  ASSERT_EQ(::send(yavas, "yarım", 6, MSG_NOSIGNAL), 6);
  EXPECT_EQ(ileti_gonder(d.taban, "sonraki", 10s), IletimSonucu::KABUL);
  char c = 'x';
  EXPECT_EQ(::recv(yavas, &c, 1, 0), 0);  // closed unanswered
  ::close(yavas);
  EXPECT_EQ(d.alinan.al(1), std::vector<std::string>{"sonraki"});
}

// Peers that connect and send nothing hold no other sender: with eight of them open, each allowed
// far longer than the sender waits (served one after the other, the first alone would outlast
// it, and the rest fill the queue the sender's connection needs), a message is taken, and the
// idle ones are still open.
TEST(BaglantiDevri, BosBaglantilarDevriBekletmez) {
  DinleyiciAyarlari ayar;
  ayar.zaman_asimi = 60s;
  Dinleyen d(ayar);
  ASSERT_TRUE(d.kilit);
  std::vector<int> bos;
  for (int i = 0; i < 8; ++i) bos.push_back(ham_baglan(d.taban));
  EXPECT_EQ(ileti_gonder(d.taban, "https://velmor.example/#oda.anahtar", 10s), IletimSonucu::KABUL);
  EXPECT_EQ(d.alinan.al(1), std::vector<std::string>{"https://velmor.example/#oda.anahtar"});
  for (int fd : bos) {
    char c = 'x';
    EXPECT_EQ(::recv(fd, &c, 1, MSG_DONTWAIT), -1);  // nothing said, not closed
    ::close(fd);
  }
}

// A holder that answers only after the sender gave up (it was stopped, or busy) takes nothing:
// the sender reported the hand-over as failed, and so it is.
TEST(BaglantiDevri, VazgecenGondericininIletisiAlinmaz) {
  Dinleyen d;
  ASSERT_TRUE(d.kilit);
  d.alinan.tut(true);  // the check waits meanwhile
  EXPECT_EQ(ileti_gonder(d.taban, "geç kalan", 300ms), IletimSonucu::ULASILAMADI);
  d.alinan.tut(false);
  EXPECT_EQ(ileti_gonder(d.taban, "sonraki", 10s), IletimSonucu::KABUL);
  EXPECT_EQ(d.alinan.al(1), std::vector<std::string>{"sonraki"});
}

// A socket file left by a killed holder is replaced by the next holder; before that, a sender
// finds nobody.
TEST(BaglantiDevri, OlenTutucununSoketiYenilenir) {
  GeciciKlasor gk;
  {
    const int eski = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const std::string yol = (gk.yol / SOKET_DOSYASI).string();
    std::memcpy(a.sun_path, yol.c_str(), yol.size() + 1);
    ASSERT_EQ(::bind(eski, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
    ::close(eski);
  }
  EXPECT_EQ(ileti_gonder(gk.yol, "x", 3s), IletimSonucu::ULASILAMADI);
  Alinanlar alinan;  // outlives the listener, which the lock's end stops
  KilitSonucu k = klasor_kilidi_al(gk.yol);
  ASSERT_TRUE(k.kilit);
  ASSERT_FALSE(dinleyici_baslat(*k.kilit, alinan.alici()));
  EXPECT_EQ(ileti_gonder(gk.yol, "x", 3s), IletimSonucu::KABUL);
  EXPECT_EQ(alinan.al(1), std::vector<std::string>{"x"});
}

// A base folder whose socket path is longer than a socket address can hold still works.
TEST(BaglantiDevri, UzunKlasorYolu) {
  GeciciKlasor gk;
  const fs::path taban = gk.yol / std::string(60, 'u') / std::string(60, 'z');
  ASSERT_GT((taban / SOKET_DOSYASI).string().size(), sizeof(sockaddr_un{}.sun_path));
  KilitSonucu k = klasor_kilidi_al(taban);
  ASSERT_TRUE(k.kilit);
  Alinanlar alinan;
  ASSERT_FALSE(dinleyici_baslat(*k.kilit, alinan.alici()));
  EXPECT_TRUE(fs::exists(taban / SOKET_DOSYASI));
  EXPECT_EQ(ileti_gonder(taban, "uzak", 3s), IletimSonucu::KABUL);
  EXPECT_EQ(alinan.al(1), std::vector<std::string>{"uzak"});
}
