// The Secret Service when it cannot answer: a blob of it then reads as "ask again later" (a
// present but empty result), never as a key that is gone, and a service that hangs holds one
// lookup thread, not one per caller. First through the lookup seam, then (inside
// gizli_servis_ile.sh) with the real GNOME keyring stopped, locked and gone.
#include <dirent.h>
#include <signal.h>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <numeric>
#include <string>
#include <thread>

#include "depo/ana_anahtar.h"
#include "depo/depo.h"
#include "destek/gecici_klasor.h"
#include "model/kimlik.h"
#include "platform/veri_koruma.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using SarmaAnahtari = std::array<uint8_t, 32>;

SarmaAnahtari sarma(uint8_t b) {
  SarmaAnahtari a;
  a.fill(b);
  return a;
}

AnaAnahtar ornek_anahtar() {
  AnaAnahtar a;
  std::iota(a.begin(), a.end(), uint8_t{40});
  return a;
}

size_t is_parcacigi_sayisi() {
  size_t n = 0;
  if (DIR* d = ::opendir("/proc/self/task")) {
    while (const dirent* e = ::readdir(d)) n += e->d_name[0] != '.';
    ::closedir(d);
  }
  return n;
}

// A lookup seam whose answer a test sets, and that can be held (a service that hangs).
struct SahteServis {
  std::mutex kilit;
  std::condition_variable degisti;
  GizliServisCevabi cevap{true, {sarma(1)}};
  bool tut = false;
  int sorgu = 0;

  GizliServisCevabi sor() {
    std::unique_lock k(kilit);
    ++sorgu;
    degisti.wait(k, [&] { return !tut; });
    return cevap;
  }
  void ayarla(bool tutulsun, GizliServisCevabi c) {
    {
      std::lock_guard k(kilit);
      tut = tutulsun;
      cevap = std::move(c);
    }
    degisti.notify_all();
  }
  int sorgu_sayisi() {
    std::lock_guard k(kilit);
    return sorgu;
  }
};

struct SahteServisli {
  std::shared_ptr<SahteServis> servis = std::make_shared<SahteServis>();
  GeciciKlasor g;
  VeriKorumaAyarlari ayarlar = [this] {
    VeriKorumaAyarlari a;
    a.anahtar_klasoru = g.yol / "anahtar";
    a.gizli_servis_suresi = 300ms;
    a.gizli_servis_sorgusu = [s = servis](const GizliServisSorgusu&) { return s->sor(); };
    return a;
  }();
  std::shared_ptr<Depo> depo = depo_olustur(g.yol / "notlar", {}, veri_koruma_olustur(ayarlar));
};

}  // namespace

TEST(GizliServisSorgusu, YanitsizServisteBlobBeklemeyeKalir) {
  SahteServisli s;
  ana_anahtar_yaz(*s.depo, ornek_anahtar());
  const auto metin = ayar_metni_oku(*s.depo, "anahtarlik_m");
  ASSERT_TRUE(metin);
  ASSERT_EQ(ana_anahtar_bul(*s.depo).anahtar, ornek_anahtar());

  struct Durum {
    const char* ad;
    GizliServisCevabi cevap;
    bool cevapsiz;  // else: the blob positively does not open
    bool kilitli;   // no answer because the service is locked: unlocking it may help
  } durumlar[] = {
      {"yok ya da bozuk", {false, {}}, true, false},
      {"kilitli", {false, {}, true}, true, true},
      {"kilitli bir öge, açmayan anahtar", {false, {sarma(2)}, true}, true, true},
      {"açık, anahtar yok", {true, {}}, false, false},
      {"açık, başka anahtar", {true, {sarma(2)}}, false, false},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    s.servis->ayarla(false, d.cevap);
    const SaklananAnahtar b = ana_anahtar_bul(*s.depo);
    EXPECT_FALSE(b.anahtar);
    EXPECT_EQ(b.cevapsiz, d.cevapsiz);
    EXPECT_EQ(b.kilitli, d.kilitli);
    EXPECT_EQ(ayar_metni_oku(*s.depo, "anahtarlik_m"), metin);  // reading never removes it
  }
  s.servis->ayarla(false, {false, {sarma(2), sarma(1)}});
  EXPECT_EQ(ana_anahtar_bul(*s.depo).anahtar, ornek_anahtar());  // a key that opens it wins

  // Sealing while the service cannot answer takes the key file.
  s.servis->ayarla(false, {false, {}});
  const auto blob = veri_koruma_olustur(s.ayarlar).koru(Baytlar(32, 7));
  ASSERT_TRUE(blob);
  EXPECT_EQ((*blob)[0], VERI_KORUMA_ANAHTAR_DOSYASI);
}

// A hanging service holds the one lookup under way; later callers wait their own time and get
// "ask again later" without starting lookups of their own. Once it answers, all is as before.
TEST(GizliServisSorgusu, AsiliServisteTekSorguBekler) {
  SahteServisli s;
  ana_anahtar_yaz(*s.depo, ornek_anahtar());
  const auto metin = ayar_metni_oku(*s.depo, "anahtarlik_m");
  const int once = s.servis->sorgu_sayisi();
  const size_t parcacik = is_parcacigi_sayisi();
  s.servis->ayarla(true, {true, {sarma(1)}});
  for (int i = 0; i < 5; ++i) {
    const SaklananAnahtar b = ana_anahtar_bul(*s.depo);
    EXPECT_TRUE(b.cevapsiz);
    EXPECT_FALSE(b.anahtar);
  }
  EXPECT_EQ(s.servis->sorgu_sayisi(), once + 1);
  EXPECT_LE(is_parcacigi_sayisi(), parcacik + 1);
  EXPECT_EQ(ayar_metni_oku(*s.depo, "anahtarlik_m"), metin);

  s.servis->ayarla(false, {true, {sarma(1)}});
  std::optional<AnaAnahtar> anahtar;
  for (int i = 0; i < 50 && !anahtar; ++i) anahtar = ana_anahtar_bul(*s.depo).anahtar;
  EXPECT_EQ(anahtar, ornek_anahtar());
}

// The Secret Service through the lookup seam: a service that answers with its collection locked
// says so (kilitli_mi), unlike one that does not answer; its unlock request reaches the service,
// and a blob it could not judge opens afterwards. Sealing meanwhile falls back to the key file.
TEST(GizliServisSahte, KilitliServisKilidiniAcar) {
  GeciciKlasor g;
  struct Servis {
    std::mutex m;
    bool kilitli = false, cevapsiz = false;
    int kilit_acma = 0;
    SarmaAnahtari anahtar = sarma(5);
  };
  auto servis = std::make_shared<Servis>();
  VeriKorumaAyarlari a;
  a.anahtar_klasoru = g.yol;
  a.gizli_servis_sorgusu = [servis](const GizliServisSorgusu& s) {
    std::lock_guard k(servis->m);
    if (servis->cevapsiz) return GizliServisCevabi{};
    if (s.kilidi_ac) {
      ++servis->kilit_acma;
      servis->kilitli = false;
      return GizliServisCevabi{true, {}};
    }
    if (servis->kilitli) return GizliServisCevabi{false, {}, true};
    return GizliServisCevabi{true, {servis->anahtar}};
  };
  VeriKoruma k = veri_koruma_olustur(a);
  const auto blob = k.koru(Baytlar(32, 7));
  ASSERT_TRUE(blob);
  ASSERT_EQ((*blob)[0], VERI_KORUMA_GIZLI_SERVIS);
  EXPECT_FALSE(k.kilitli_mi());

  servis->kilitli = true;
  EXPECT_EQ(k.coz(*blob), Baytlar{});
  EXPECT_TRUE(k.kilitli_mi());
  const auto dosyadaki = k.koru(Baytlar(32, 7));
  ASSERT_TRUE(dosyadaki);
  EXPECT_EQ((*dosyadaki)[0], VERI_KORUMA_ANAHTAR_DOSYASI);
  EXPECT_EQ(servis->kilit_acma, 0) << "nothing unlocks unasked";

  EXPECT_TRUE(k.kilidi_ac());
  EXPECT_EQ(servis->kilit_acma, 1);
  EXPECT_EQ(k.coz(*blob), Baytlar(32, 7));

  servis->cevapsiz = true;
  EXPECT_EQ(k.coz(*blob), Baytlar{});
  EXPECT_FALSE(k.kilitli_mi());
  EXPECT_FALSE(k.kilidi_ac());
}

// [BOLUM] the real GNOME keyring, inside gizli_servis_ile.sh

namespace {

// True when the session has an unlocked Secret Service; skips (or fails, where the keyring was
// meant to be there) otherwise.
bool gercek_servis_var(const VeriKorumaAyarlari& a) {
  return std::getenv("DBUS_SESSION_BUS_ADDRESS") && gizli_servis_hazir_mi(a);
}

#define GERCEK_SERVIS_GEREKIR(a)                                                              \
  if (!gercek_servis_var(a)) {                                                                \
    if (std::getenv("VELMOR_TEST_GIZLI_SERVIS")) FAIL() << "no unlocked Secret Service";     \
    GTEST_SKIP() << "run this program through tests/platform/gizli_servis_ile.sh";            \
  }

std::string komut_ciktisi(const std::string& komut) {
  std::string cikti;
  if (FILE* f = ::popen(komut.c_str(), "r")) {
    char tampon[256];
    while (std::fgets(tampon, sizeof tampon, f)) cikti += tampon;
    ::pclose(f);
  }
  return cikti;
}

// The process that owns the Secret Service's name on the session bus (the daemon the script
// started), asked of the bus itself.
pid_t servis_sureci() {
  const std::string c = komut_ciktisi(
      "gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus "
      "--method org.freedesktop.DBus.GetConnectionUnixProcessID org.freedesktop.secrets 2>/dev/null");
  const size_t bas = c.find("uint32 ");
  return bas == std::string::npos ? 0 : static_cast<pid_t>(std::atoi(c.c_str() + bas + 7));
}

// A new daemon in place of the running one (or of none), with the login keyring of this home
// unlocked by the empty password, as the script started the first.
void servisi_yeniden_baslat() {
  ASSERT_EQ(std::system("echo | gnome-keyring-daemon --replace --unlock --components=secrets "
                        ">/dev/null 2>&1"),
            0);
}

// Asks until the stored key opens again (a restarted service takes a moment to own its name).
std::optional<AnaAnahtar> donunce_oku(Depo& depo) {
  for (int i = 0; i < 100; ++i) {
    if (auto a = ana_anahtar_bul(depo).anahtar) return a;
    std::this_thread::sleep_for(100ms);
  }
  return std::nullopt;
}

struct GercekServisli {
  VeriKorumaAyarlari ayarlar = [] {
    VeriKorumaAyarlari a;  // no key file: the Secret Service alone
    a.gizli_servis_amaci = "test-" + rastgele_metin_uret(12);
    return a;  // the program's own limit: the real daemon on a busy machine may take a while
  }();
  GeciciKlasor g;
  std::shared_ptr<Depo> depo = depo_olustur(g.yol / "notlar", {}, veri_koruma_olustur(ayarlar));
};

}  // namespace

TEST(GizliServis, DurdurulanServisteAnahtarKalirTekSorguBekler) {
  GercekServisli s;
  GERCEK_SERVIS_GEREKIR(s.ayarlar);
  ana_anahtar_yaz(*s.depo, ornek_anahtar());
  const auto metin = ayar_metni_oku(*s.depo, "anahtarlik_m");
  ASSERT_EQ(ana_anahtar_bul(*s.depo).anahtar, ornek_anahtar());
  const pid_t sure = servis_sureci();
  ASSERT_GT(sure, 0);
  const size_t parcacik = is_parcacigi_sayisi();

  ASSERT_EQ(::kill(sure, SIGSTOP), 0);
  for (int i = 0; i < 5; ++i) {
    const SaklananAnahtar b = ana_anahtar_bul(*s.depo);
    EXPECT_TRUE(b.cevapsiz);
    EXPECT_FALSE(b.anahtar);
  }
  EXPECT_LE(is_parcacigi_sayisi(), parcacik + 1);
  EXPECT_EQ(ayar_metni_oku(*s.depo, "anahtarlik_m"), metin);
  ASSERT_EQ(::kill(sure, SIGCONT), 0);

  EXPECT_EQ(donunce_oku(*s.depo), ornek_anahtar());
  EXPECT_EQ(ayar_metni_oku(*s.depo, "anahtarlik_m"), metin);
}

TEST(GizliServis, KilitlenenVeYenidenBaslayanServisteAnahtarKalir) {
  GercekServisli s;
  GERCEK_SERVIS_GEREKIR(s.ayarlar);
  ana_anahtar_yaz(*s.depo, ornek_anahtar());
  const auto metin = ayar_metni_oku(*s.depo, "anahtarlik_m");
  ASSERT_EQ(ana_anahtar_bul(*s.depo).anahtar, ornek_anahtar());

  // Locked while the program runs.
  ASSERT_EQ(std::system("gdbus call --session --dest org.freedesktop.secrets "
                        "--object-path /org/freedesktop/secrets "
                        "--method org.freedesktop.Secret.Service.Lock "
                        "\"['/org/freedesktop/secrets/aliases/default']\" >/dev/null"),
            0);
  SaklananAnahtar b = ana_anahtar_bul(*s.depo);
  EXPECT_TRUE(b.cevapsiz);
  EXPECT_TRUE(b.kilitli);  // it answered: locked, not gone
  EXPECT_FALSE(b.anahtar);
  servisi_yeniden_baslat();
  EXPECT_EQ(donunce_oku(*s.depo), ornek_anahtar());

  // Gone: the daemon ends (the bus may start another, whose keyring stays locked).
  const pid_t sure = servis_sureci();
  ASSERT_GT(sure, 0);
  ASSERT_EQ(::kill(sure, SIGTERM), 0);
  for (int i = 0; i < 100 && servis_sureci() == sure; ++i) std::this_thread::sleep_for(50ms);
  b = ana_anahtar_bul(*s.depo);
  EXPECT_TRUE(b.cevapsiz);
  EXPECT_FALSE(b.anahtar);
  servisi_yeniden_baslat();
  EXPECT_EQ(donunce_oku(*s.depo), ornek_anahtar());
  EXPECT_EQ(ayar_metni_oku(*s.depo, "anahtarlik_m"), metin);
}

// A daemon being replaced (a desktop session restarting it) may answer, for a moment, with our
// item unlocked but without its secret (the search reached one daemon, the secrets' read the
// next). That moment is no verdict: no read while the daemon is replaced again and again may find
// the stored key gone, and it opens once the daemon is back. (The moment is short: a few reads in
// a few thousand meet it, hence the many replacements.)
TEST(GizliServis, DegistirilenServisteAnahtarHicYokSayilmaz) {
  GercekServisli s;
  GERCEK_SERVIS_GEREKIR(s.ayarlar);
  ana_anahtar_yaz(*s.depo, ornek_anahtar());
  ASSERT_EQ(ana_anahtar_bul(*s.depo).anahtar, ornek_anahtar());

  std::atomic<bool> bitti = false;
  std::thread degistirici([&] {
    for (int i = 0; i < 30; ++i) {
      std::this_thread::sleep_for(400ms);
      servisi_yeniden_baslat();
    }
    bitti = true;
  });
  int okuma = 0, acilan = 0, yok = 0;
  while (!bitti) {
    const SaklananAnahtar b = ana_anahtar_bul(*s.depo);
    ++okuma;
    acilan += b.anahtar == ornek_anahtar();
    yok += !b.anahtar && !b.cevapsiz;
  }
  degistirici.join();
  EXPECT_EQ(yok, 0) << "of " << okuma << " reads";
  EXPECT_GT(acilan, 0);
  EXPECT_EQ(donunce_oku(*s.depo), ornek_anahtar());
}
