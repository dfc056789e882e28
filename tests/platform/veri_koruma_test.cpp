// The data protection of the keyring master key: the key-file backend, tampering, the store on
// top of it, an unanswering Secret Service, and (inside gizli_servis_ile.sh) the real Secret
// Service.
#include "platform/veri_koruma.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "depo/ana_anahtar.h"
#include "depo/depo.h"
#include "depo/ozel_dosyalar.h"
#include "model/kimlik.h"
#include "destek/gecici_klasor.h"
#include "destek/ortam_degiskeni.h"

namespace fs = std::filesystem;

namespace {


std::string dosya_metni(const fs::path& yol) {
  std::ifstream f(yol, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

unsigned kip(const fs::path& yol) {
  struct stat s {};
  return ::stat(yol.c_str(), &s) == 0 ? s.st_mode & 0777 : 0;
}

Baytlar ornek(size_t n) {
  Baytlar b(n);
  std::iota(b.begin(), b.end(), uint8_t{7});
  return b;
}

VeriKorumaAyarlari dosyali(const fs::path& klasor) {
  VeriKorumaAyarlari a;
  a.anahtar_klasoru = klasor;
  a.gizli_servis = false;
  return a;
}


VeriKorumaAyarlari dosyasiz_servissiz() {
  VeriKorumaAyarlari a;
  a.gizli_servis = false;
  return a;
}

// Ends the child process of a death test; _Exit skips destructors, so the folder goes first.
[[noreturn]] void bitir(const fs::path& klasor, int kod) {
  std::error_code ec;
  fs::remove_all(klasor, ec);
  std::_Exit(kod);
}

// Child process body of GizliServisCevapsiz: exits 0 when all went as expected.
[[noreturn]] void cevapsiz_serviste_dene() {
  GeciciKlasor g;
  const fs::path soket = g.yol / "bus";
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un adres{};
  adres.sun_family = AF_UNIX;
  std::snprintf(adres.sun_path, sizeof adres.sun_path, "%s", soket.c_str());
  if (::bind(fd, reinterpret_cast<sockaddr*>(&adres), sizeof adres) != 0 || ::listen(fd, 8) != 0) {
    bitir(g.yol, 3);
  }
  ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + soket.string()).c_str(), 1);
  VeriKorumaAyarlari a = dosyali(g.yol / "anahtar");
  a.gizli_servis = true;
  a.gizli_servis_suresi = std::chrono::milliseconds(300);
  VeriKoruma k = veri_koruma_olustur(a);
  const auto blob = k.koru(ornek(32));
  if (!blob || (*blob)[0] != VERI_KORUMA_ANAHTAR_DOSYASI || k.coz(*blob) != ornek(32))
    bitir(g.yol, 1);
  Baytlar servis_blobu = *blob;
  servis_blobu[0] = VERI_KORUMA_GIZLI_SERVIS;
  // No verdict on a blob of the service: "ask again later", the present but empty result.
  const auto acik = k.coz(servis_blobu);
  if (!acik || !acik->empty() || gizli_servis_hazir_mi(a)) bitir(g.yol, 2);
  bitir(g.yol, 0);
}

}  // namespace

TEST(AnahtarDosyasi, GidipGelir) {
  GeciciKlasor g;
  const fs::path klasor = g.yol / "velmor";
  VeriKoruma k = veri_koruma_olustur(dosyali(klasor));
  for (size_t n : {0, 31, 32, 33, 100}) {
    SCOPED_TRACE(n);
    const auto blob = k.koru(ornek(n));
    ASSERT_TRUE(blob);
    EXPECT_EQ(blob->size(), 1 + 12 + n + 16);
    EXPECT_EQ((*blob)[0], VERI_KORUMA_ANAHTAR_DOSYASI);
    EXPECT_EQ(k.coz(*blob), ornek(n));
  }
  EXPECT_EQ(kip(klasor), 0700u);
  EXPECT_EQ(kip(klasor / "sarma_anahtari"), 0600u);
  EXPECT_EQ(fs::file_size(klasor / "sarma_anahtari"), 32u);
  EXPECT_EQ(std::distance(fs::directory_iterator(klasor), fs::directory_iterator()), 1);

  // The key stays: a new VeriKoruma on the same folder opens older blobs and seals anew (fresh
  // nonce, so two blobs of one secret differ).
  const std::string anahtar = dosya_metni(klasor / "sarma_anahtari");
  const auto ilk = k.koru(ornek(32));
  VeriKoruma yeni = veri_koruma_olustur(dosyali(klasor));
  const auto ikinci = yeni.koru(ornek(32));
  ASSERT_TRUE(ilk && ikinci);
  EXPECT_NE(*ilk, *ikinci);
  EXPECT_EQ(yeni.coz(*ilk), ornek(32));
  EXPECT_EQ(dosya_metni(klasor / "sarma_anahtari"), anahtar);
}

// A process ended between making the key file's temporary and removing it leaves the key in the
// clear beside the key file. The next start removes such leftovers, and only those: not a
// temporary that a living process is still making (it holds it locked), not other files.
TEST(AnahtarDosyasi, YarimKalanGeciciAnahtarBaslangictaSilinir) {
  GeciciKlasor g;
  const fs::path klasor = g.yol / "velmor";
  const auto blob = veri_koruma_olustur(dosyali(klasor)).koru(ornek(32));
  ASSERT_TRUE(blob);
  const Baytlar anahtar = ornek(32);
  auto yaz = [&](const std::string& ad) {
    std::ofstream(klasor / ad, std::ios::binary)
        .write(reinterpret_cast<const char*>(anahtar.data()), static_cast<std::streamsize>(anahtar.size()));
  };
  for (const char* ad : {"sarma_anahtari.k3j9x0a1b2c4", "sarma_anahtari.0000zzzz1111", "sarma_anahtari.yedek",
                         "sarma_anahtari.ABCDEFGHIJKL", "baska"}) {
    yaz(ad);
  }
  fs::create_directory(klasor / "sarma_anahtari.klasor00abcd");
  yaz("sarma_anahtari.yapiliyor12a");
  const int tutan = ::open((klasor / "sarma_anahtari.yapiliyor12a").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(tutan, 0);
  ASSERT_EQ(::flock(tutan, LOCK_EX), 0);

  VeriKoruma sonraki = veri_koruma_olustur(dosyali(klasor));
  ::close(tutan);
  std::set<std::string> kalan;
  for (const auto& e : fs::directory_iterator(klasor)) kalan.insert(e.path().filename().string());
  EXPECT_EQ(kalan, (std::set<std::string>{"sarma_anahtari", "sarma_anahtari.yedek",
                                          "sarma_anahtari.ABCDEFGHIJKL", "baska",
                                          "sarma_anahtari.klasor00abcd",
                                          "sarma_anahtari.yapiliyor12a"}));
  EXPECT_EQ(sonraki.coz(*blob), ornek(32)) << "the key file itself stays";
}

TEST(AnahtarDosyasi, BozulanBlobAcilmaz) {
  GeciciKlasor g;
  VeriKoruma k = veri_koruma_olustur(dosyali(g.yol));
  const auto blob = k.koru(ornek(32));
  ASSERT_TRUE(blob);
  for (size_t i = 0; i < blob->size(); ++i) {  // version, nonce, ciphertext and tag alike
    Baytlar b = *blob;
    b[i] ^= 0x01;
    EXPECT_FALSE(k.coz(b)) << "byte " << i;
  }
  EXPECT_FALSE(k.coz(Baytlar(blob->begin(), blob->end() - 1)));
  EXPECT_FALSE(k.coz(Baytlar{}));
  EXPECT_FALSE(k.coz(Baytlar{VERI_KORUMA_ANAHTAR_DOSYASI}));
  Baytlar baska_surum = *blob;
  baska_surum[0] = 9;
  EXPECT_FALSE(k.coz(baska_surum));
}

TEST(AnahtarDosyasi, BaskaAnahtarlaAcilmaz) {
  GeciciKlasor a, b;
  const auto blob = veri_koruma_olustur(dosyali(a.yol)).koru(ornek(32));
  ASSERT_TRUE(blob);
  // No key folder at all (moved away, not mounted): no answer yet, and reading makes no key.
  EXPECT_EQ(veri_koruma_olustur(dosyali(b.yol / "yok")).coz(*blob), Baytlar{});
  EXPECT_FALSE(fs::exists(b.yol / "yok"));
  ASSERT_TRUE(veri_koruma_olustur(dosyali(b.yol)).koru(ornek(1)));  // b gets a key of its own
  EXPECT_FALSE(veri_koruma_olustur(dosyali(b.yol)).coz(*blob));
}

// A damaged key file (readable, of another size) can open no blob: sealing replaces it with a
// new key, whatever the damage, and the blob opens under that key.
TEST(AnahtarDosyasi, BozukAnahtarDosyasiDegistirilir) {
  for (const std::string& bozuk : {std::string("kisa"), std::string(), std::string(33, 'x')}) {
    SCOPED_TRACE(bozuk.size());
    GeciciKlasor g;
    std::ofstream(g.yol / "sarma_anahtari") << bozuk;
    VeriKoruma k = veri_koruma_olustur(dosyali(g.yol));
    EXPECT_FALSE(k.coz(Baytlar(60, VERI_KORUMA_ANAHTAR_DOSYASI)));  // a verdict: never opens
    const auto blob = k.koru(ornek(32));
    ASSERT_TRUE(blob);
    EXPECT_EQ(k.coz(*blob), ornek(32));
    EXPECT_EQ(dosya_metni(g.yol / "sarma_anahtari").size(), 32u);
    EXPECT_EQ(kip(g.yol / "sarma_anahtari"), 0600u);
    EXPECT_EQ(std::distance(fs::directory_iterator(g.yol), fs::directory_iterator()), 1);
  }
  EXPECT_FALSE(veri_koruma_olustur(dosyasiz_servissiz()).koru(ornek(32)));
}

// A key file readable by others is used, and made private as it is read.
TEST(AnahtarDosyasi, GenisIzinDaraltilir) {
  GeciciKlasor g;
  VeriKoruma k = veri_koruma_olustur(dosyali(g.yol));
  const auto blob = k.koru(ornek(32));
  ASSERT_TRUE(blob);
  const fs::path yol = g.yol / "sarma_anahtari";
  ASSERT_EQ(::chmod(yol.c_str(), 0644), 0);
  EXPECT_EQ(k.coz(*blob), ornek(32));
  EXPECT_EQ(kip(yol), 0600u);
}

// A key file that is a link to /dev/zero or a FIFO is read at once: no endless read, no wait for
// a writer, and it is left where it is. It cannot seal, and a blob of the key file is no verdict
// then ("ask again later"): the key file may be readable again later.
TEST(AnahtarDosyasi, DuzenliDosyaDegilseOkunmaz) {
  for (const OzelDosya tur : {OzelDosya::SIFIR_AYGITI, OzelDosya::FIFO}) {
    SCOPED_TRACE(ozel_dosya_adi(tur));
    GeciciKlasor g;
    const fs::path yol = g.yol / "sarma_anahtari";
    ozel_dosya_olustur(yol, tur);
    VeriKoruma k = veri_koruma_olustur(dosyali(g.yol));
    std::optional<Baytlar> blob = ornek(1);
    EXPECT_TRUE(okuma_biter(yol, [&] { blob = k.koru(ornek(32)); }));
    EXPECT_FALSE(blob);
    EXPECT_TRUE(okuma_biter(yol, [&] { blob = k.coz(Baytlar(60, VERI_KORUMA_ANAHTAR_DOSYASI)); }));
    EXPECT_EQ(blob, Baytlar{});
    EXPECT_TRUE(fs::is_symlink(yol) || fs::is_fifo(yol));
  }
}

// A key file that cannot be read now is no answer: the stored key stays, and opens again once
// the file is back. So it is with a folder in its place (which no process reads as a file), a
// link into a volume that is not mounted, and a key folder moved away. Only a key file missing
// from its folder, or a readable one holding another key, is a verdict.
TEST(DepoIleVeriKoruma, OkunamayanAnahtarDosyasiAnahtariSildirmez) {
  struct Durum {
    const char* ad;
    std::function<void(const fs::path& klasor, const fs::path& kenar)> kaldir, geri_koy;
  } durumlar[] = {
      {"yerinde klasör",
       [](const fs::path& k, const fs::path& kenar) {
         fs::rename(k / "sarma_anahtari", kenar);
         fs::create_directory(k / "sarma_anahtari");
       },
       [](const fs::path& k, const fs::path& kenar) {
         fs::remove(k / "sarma_anahtari");
         fs::rename(kenar, k / "sarma_anahtari");
       }},
      {"sarkan bağ",
       [](const fs::path& k, const fs::path& kenar) {
         fs::create_directory(kenar);
         fs::rename(k / "sarma_anahtari", kenar / "anahtar");
         fs::rename(kenar, kenar.string() + ".takili_degil");
         fs::create_symlink(kenar / "anahtar", k / "sarma_anahtari");
       },
       [](const fs::path&, const fs::path& kenar) {
         fs::rename(kenar.string() + ".takili_degil", kenar);
       }},
      {"taşınan klasör", [](const fs::path& k, const fs::path& kenar) { fs::rename(k, kenar); },
       [](const fs::path& k, const fs::path& kenar) { fs::rename(kenar, k); }},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    GeciciKlasor g;
    const fs::path klasor = g.yol / "anahtar";
    auto depo = depo_olustur(g.yol / "notlar", {}, veri_koruma_olustur(dosyali(klasor)));
    AnaAnahtar anahtar;
    std::iota(anahtar.begin(), anahtar.end(), uint8_t{3});
    ana_anahtar_yaz(*depo, anahtar);
    d.kaldir(klasor, g.yol / "kenarda");
    const SaklananAnahtar okunamayan = ana_anahtar_bul(*depo);
    EXPECT_FALSE(okunamayan.anahtar);
    EXPECT_TRUE(okunamayan.cevapsiz);
    EXPECT_FALSE(okunamayan.kilitli);  // nothing to unlock
    EXPECT_TRUE(ayar_oku(*depo, "anahtarlik_m"));

    d.geri_koy(klasor, g.yol / "kenarda");
    EXPECT_EQ(ana_anahtar_oku(*depo), anahtar);
  }
  // Gone from its folder: the blob can never open.
  GeciciKlasor g;
  auto depo = depo_olustur(g.yol / "notlar", {}, veri_koruma_olustur(dosyali(g.yol / "anahtar")));
  ana_anahtar_yaz(*depo, AnaAnahtar{});
  fs::remove(g.yol / "anahtar" / "sarma_anahtari");
  const SaklananAnahtar yok = ana_anahtar_bul(*depo);
  EXPECT_FALSE(yok.anahtar || yok.cevapsiz);
}

// Threads sealing at once on a fresh folder agree on one wrapping key.
TEST(AnahtarDosyasi, EszamanliIlkKullanim) {
  GeciciKlasor g;
  const fs::path klasor = g.yol / "velmor";
  VeriKoruma k = veri_koruma_olustur(dosyali(klasor));
  std::vector<std::optional<Baytlar>> bloblar(8);
  std::vector<std::thread> isler;
  for (auto& b : bloblar) isler.emplace_back([&k, &b] { b = k.koru(ornek(32)); });
  for (auto& is : isler) is.join();
  for (const auto& b : bloblar) {
    ASSERT_TRUE(b);
    EXPECT_EQ(k.coz(*b), ornek(32));
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(klasor), fs::directory_iterator()), 1);
}

TEST(VeriKorumaKlasoru, XdgYoksaEvAltinda) {
  OrtamDegiskeni ev("HOME", "/ev/kisi");
  {
    OrtamDegiskeni x("XDG_DATA_HOME", "/veri");
    EXPECT_EQ(veri_koruma_klasoru_bul(), fs::path("/veri/velmor"));
  }
  for (const char* xdg : {static_cast<const char*>(nullptr), "", "goreli/yol"}) {
    OrtamDegiskeni x("XDG_DATA_HOME", xdg);
    EXPECT_EQ(veri_koruma_klasoru_bul(), fs::path("/ev/kisi/.local/share/velmor"));
  }
}

TEST(DepoIleVeriKoruma, AnaAnahtarGidipGelir) {
  GeciciKlasor g;
  fs::create_directories(g.yol / "veri" / "notlar");  // the key goes into its "ayarlar.json"
  auto depo =
      depo_olustur(g.yol / "veri" / "notlar", {}, veri_koruma_olustur(dosyali(g.yol / "anahtar")));
  AnaAnahtar anahtar;
  std::iota(anahtar.begin(), anahtar.end(), uint8_t{100});
  ana_anahtar_yaz(*depo, anahtar);
  const auto metin = ayar_metni_oku(*depo, "anahtarlik_m");
  ASSERT_TRUE(metin);
  EXPECT_EQ(metin->size(), 84u);  // base64 of 1 + 12 + 32 + 16 bytes
  EXPECT_EQ(ana_anahtar_oku(*depo), anahtar);

  // One changed character inside the stored text: the blob no longer opens.
  std::string bozuk = *metin;
  bozuk[20] = bozuk[20] == 'A' ? 'B' : 'A';
  ayar_yaz(*depo, "anahtarlik_m", bozuk);
  EXPECT_FALSE(ana_anahtar_oku(*depo));
}

TEST(DepoIleVeriKoruma, KorunamayincaBellekteKalir) {
  GeciciKlasor g;
  auto depo = depo_olustur(g.yol / "notlar", {{"anahtarlik_m", "eski"}},
                           veri_koruma_olustur(dosyasiz_servissiz()));
  AnaAnahtar anahtar{};
  EXPECT_FALSE(ana_anahtar_yaz(*depo, anahtar));
  EXPECT_EQ(ayar_metni_oku(*depo, "anahtarlik_m"), "eski");
  EXPECT_EQ(ana_anahtar_oku(*depo), anahtar);
}

// A Secret Service that never answers (a socket nobody reads) must not hold the caller: after
// the wait the key file takes over, and a blob of the Secret Service reads as "ask again later".
// Runs in a fresh process, since the bus connection of GLib is made once per process.
TEST(GizliServisCevapsiz, AnahtarDosyasinaDusulur) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(cevapsiz_serviste_dene(), testing::ExitedWithCode(0), "");
}

// The real Secret Service, run by gizli_servis_ile.sh inside a private D-Bus session with an
// unlocked GNOME keyring. Elsewhere it is skipped, unless VELMOR_TEST_GIZLI_SERVIS says the
// keyring was meant to be there.
TEST(GizliServis, SarmaAnahtariAnahtarliktaTutulur) {
  VeriKorumaAyarlari a;  // no key file at all
  a.gizli_servis_amaci = "test-" + rastgele_metin_uret(12);
  if (!std::getenv("DBUS_SESSION_BUS_ADDRESS") || !gizli_servis_hazir_mi(a)) {
    if (std::getenv("VELMOR_TEST_GIZLI_SERVIS"))
      FAIL() << "no unlocked Secret Service in this session";
    GTEST_SKIP() << "no session bus with an unlocked Secret Service; run this program through "
                    "tests/platform/gizli_servis_ile.sh";
  }
  VeriKoruma k = veri_koruma_olustur(a);
  const auto blob = k.koru(ornek(32));
  ASSERT_TRUE(blob);
  EXPECT_EQ((*blob)[0], VERI_KORUMA_GIZLI_SERVIS);
  EXPECT_EQ(k.coz(*blob), ornek(32));
  EXPECT_EQ(veri_koruma_olustur(a).coz(*blob), ornek(32));  // the key lives in the service
  const auto ikinci = k.koru(ornek(5));                     // the same wrapping key is found again
  ASSERT_TRUE(ikinci);
  EXPECT_EQ(veri_koruma_olustur(a).coz(*ikinci), ornek(5));

  VeriKorumaAyarlari baska = a;
  baska.gizli_servis_amaci += "-baska";
  EXPECT_FALSE(veri_koruma_olustur(baska).coz(*blob));

  // With both available the service wins and no key file is made.
  GeciciKlasor g;
  VeriKorumaAyarlari ikisi = a;
  ikisi.anahtar_klasoru = g.yol / "velmor";
  const auto blob2 = veri_koruma_olustur(ikisi).koru(ornek(32));
  ASSERT_TRUE(blob2);
  EXPECT_EQ((*blob2)[0], VERI_KORUMA_GIZLI_SERVIS);
  EXPECT_FALSE(fs::exists(ikisi.anahtar_klasoru));
}

// A locked keyring counts as no Secret Service: nothing is unlocked (that would prompt), sealing
// falls back to the key file and blobs of the service read as "ask again later" (they may open
// once it is unlocked). The keyring is unlocked again at the end by a new daemon.
TEST(GizliServis, KilitliAnahtarlikKullanilmaz) {
  VeriKorumaAyarlari a;
  a.gizli_servis_amaci = "test-" + rastgele_metin_uret(12);
  if (!std::getenv("DBUS_SESSION_BUS_ADDRESS") || !gizli_servis_hazir_mi(a)) {
    if (std::getenv("VELMOR_TEST_GIZLI_SERVIS"))
      FAIL() << "no unlocked Secret Service in this session";
    GTEST_SKIP() << "no session bus with an unlocked Secret Service; run this program through "
                    "tests/platform/gizli_servis_ile.sh";
  }
  const auto blob = veri_koruma_olustur(a).koru(ornek(32));
  ASSERT_TRUE(blob);
  ASSERT_EQ(std::system("gdbus call --session --dest org.freedesktop.secrets "
                        "--object-path /org/freedesktop/secrets "
                        "--method org.freedesktop.Secret.Service.Lock "
                        "\"['/org/freedesktop/secrets/aliases/default']\" >/dev/null"),
            0);
  EXPECT_FALSE(gizli_servis_hazir_mi(a));
  EXPECT_EQ(veri_koruma_olustur(a).coz(*blob), Baytlar{});
  EXPECT_FALSE(veri_koruma_olustur(a).koru(ornek(32)));
  GeciciKlasor g;
  a.anahtar_klasoru = g.yol;
  const auto dosyadaki = veri_koruma_olustur(a).koru(ornek(32));
  ASSERT_TRUE(dosyadaki);
  EXPECT_EQ((*dosyadaki)[0], VERI_KORUMA_ANAHTAR_DOSYASI);
  ASSERT_EQ(std::system("echo | gnome-keyring-daemon --replace --unlock --components=secrets "
                        ">/dev/null 2>&1"),
            0);
  // The tests after this one, in whatever order the program runs them, expect the service
  // unlocked. The new daemon takes a moment to own its name, and this process's service object
  // still knows the old one's session until a lookup of our items fails on it (it then connects
  // anew): the blob sealed before the lock opens again once both are past.
  a.anahtar_klasoru.clear();
  std::optional<Baytlar> acilan;
  for (int i = 0; i < 100 && acilan != ornek(32); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    acilan = veri_koruma_olustur(a).coz(*blob);
  }
  EXPECT_EQ(acilan, ornek(32));
  EXPECT_TRUE(gizli_servis_hazir_mi(a));
}
