#include "depo/dosya.h"
#include "destek/gecici_klasor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <optional>

#include "depo/gecici_depo.h"
#include "depo/ozel_dosyalar.h"

namespace fs = std::filesystem;

namespace {

unsigned kip(const fs::path& p) {
  struct stat s {};
  ::stat(p.c_str(), &s);
  return s.st_mode & 0777;
}

}  // namespace

TEST(GuvenliYazma, GeciciYol) {
  EXPECT_EQ(gecici_yol("a/notlar.json"), fs::path("a/notlar.yeni"));
  EXPECT_EQ(gecici_yol("a/ayarlar"), fs::path("a/ayarlar.yeni"));
}

TEST(GuvenliYazma, YazarDegistirirVeGeciciBirakmaz) {
  GeciciKlasor k;
  const fs::path hedef = k.yol / "notlar.json";
  ASSERT_FALSE(dosya_guvenli_yaz(hedef, "[1]"));
  ASSERT_FALSE(dosya_guvenli_yaz(hedef, "[2]"));
  EXPECT_EQ(*dosya_oku(hedef).veri, "[2]");
  EXPECT_FALSE(fs::exists(k.yol / "notlar.yeni"));
  EXPECT_EQ(kip(hedef), 0600u);
}

TEST(GuvenliYazma, HataVerirHedefeDokunmaz) {
  GeciciKlasor k;
  EXPECT_TRUE(dosya_guvenli_yaz(k.yol / "yok" / "a.json", "x"));
  // The temporary name is taken by a folder: the write fails and the target keeps its bytes.
  const fs::path hedef = k.yol / "b.json";
  ASSERT_FALSE(dosya_guvenli_yaz(hedef, "eski"));
  fs::create_directory(k.yol / "b.yeni");
  EXPECT_TRUE(dosya_guvenli_yaz(hedef, "yeni"));
  EXPECT_EQ(*dosya_oku(hedef).veri, "eski");
}

// Runs `yazma` on a thread and gives true when it ends within a generous deadline. A writer
// stuck on the FIFO `fifo` is freed afterwards by a reader that drains it, so a failing test
// reports instead of hanging.
bool yazma_biter(const fs::path& fifo, const std::function<void()>& yazma) {
  std::packaged_task<void()> is(yazma);
  std::future<void> bitti = is.get_future();
  std::thread t(std::move(is));
  const bool zamaninda = bitti.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  if (!zamaninda) {
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    char tampon[4096];
    while (bitti.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
      while (fd >= 0 && ::read(fd, tampon, sizeof tampon) > 0) {
      }
    }
    if (fd >= 0) ::close(fd);
  }
  t.join();
  return zamaninda;
}

enum class GeciciAdinda { FIFO, BAGLANTI };

// Something left at the temporary name of a data file (a note file, the notes index, the
// settings): a FIFO neither blocks the write nor takes its bytes, and a link to a file elsewhere
// is not written through. The write makes a new regular file and puts it in the target's place.
TEST(GuvenliYazma, GeciciAdindakiFifoVeBaglantiKullanilmaz) {
  std::signal(SIGPIPE, SIG_IGN);  // a freed writer of a failing run must not end the test
  for (const char* ad : {"a1b2c3d4e5f6.json", "notlar.json", "ayarlar.json"}) {
    for (const GeciciAdinda tur : {GeciciAdinda::FIFO, GeciciAdinda::BAGLANTI}) {
      SCOPED_TRACE(std::string(ad) + (tur == GeciciAdinda::FIFO ? " fifo" : " baglanti"));
      GeciciKlasor k;
      const fs::path hedef = k.yol / ad;
      const fs::path gecici = gecici_yol(hedef);
      const fs::path disari = k.yol / "disaridaki.txt";
      ASSERT_FALSE(dosya_guvenli_yaz(disari, "dokunulmaz"));
      ::chmod(disari.c_str(), 0644);
      if (tur == GeciciAdinda::FIFO) ASSERT_EQ(::mkfifo(gecici.c_str(), 0600), 0);
      else fs::create_symlink(disari, gecici);
      std::error_code hata = std::make_error_code(std::errc::timed_out);
      EXPECT_TRUE(yazma_biter(gecici, [&] { hata = dosya_guvenli_yaz(hedef, "{\"a\":1}"); }));
      EXPECT_FALSE(hata) << hata.message();
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(hedef)));
      EXPECT_EQ(dosya_oku(hedef).veri, "{\"a\":1}");
      EXPECT_EQ(kip(hedef), 0600u);
      EXPECT_EQ(dosya_oku(disari).veri, "dokunulmaz");
      EXPECT_EQ(kip(disari), 0644u);
      EXPECT_FALSE(fs::exists(fs::symlink_status(gecici)));
    }
  }
}

// The settings write itself, through the store: a FIFO at "ayarlar.yeni" does not hold it.
TEST(GuvenliYazma, AyarYazimiGeciciFifodaBeklemez) {
  std::signal(SIGPIPE, SIG_IGN);
  GeciciDepo d;
  const fs::path gecici = gecici_yol(d.ayar_dosyasi());
  ASSERT_EQ(::mkfifo(gecici.c_str(), 0600), 0);
  EXPECT_TRUE(yazma_biter(gecici, [&] { ayar_yaz(*d.depo, "zemin", "DUZ"); }));
  EXPECT_NE(dosya_oku(d.ayar_dosyasi()).veri.value_or("").find("DUZ"), std::string::npos);
}

TEST(DosyaOku, YokOkunamazVeVar) {
  GeciciKlasor k;
  DosyaIcerigi yok = dosya_oku(k.yol / "yok.json");
  EXPECT_FALSE(yok.var);
  DosyaIcerigi klasor = dosya_oku(k.yol);  // exists, but reading a folder fails
  EXPECT_TRUE(klasor.var);
  EXPECT_FALSE(klasor.veri);
  ASSERT_FALSE(dosya_guvenli_yaz(k.yol / "bos.json", ""));
  EXPECT_EQ(dosya_oku(k.yol / "bos.json").veri, std::string());
}

// A bounded read takes a file of exactly the bound whole, and of a larger one only the bound's
// worth, saying so.
TEST(DosyaOku, SinirliOkuma) {
  GeciciKlasor k;
  const fs::path yol = k.yol / "on.json";
  dosyaya_yaz(yol, "0123456789");
  struct Durum {
    size_t en_cok;
    const char* veri;
    bool buyuk;
  };
  for (const Durum& d : {Durum{11, "0123456789", false}, Durum{10, "0123456789", false},
                         Durum{9, "012345678", true}, Durum{0, "", true}}) {
    SCOPED_TRACE(d.en_cok);
    const DosyaIcerigi icerik = dosya_oku(yol, d.en_cok);
    EXPECT_TRUE(icerik.var);
    EXPECT_EQ(icerik.veri, d.veri);
    EXPECT_EQ(icerik.buyuk, d.buyuk);
  }
}

// A link to /dev/zero and a FIFO read as unreadable, at once: neither an endless read that
// ends in std::bad_alloc nor an open that waits for a writer. A JSON data file of either kind is
// damaged: kept aside, and a write then puts a regular file in its place.
TEST(DosyaOku, DuzenliOlmayanDosyaOkunamaz) {
  for (const OzelDosya tur : {OzelDosya::SIFIR_AYGITI, OzelDosya::FIFO}) {
    SCOPED_TRACE(ozel_dosya_adi(tur));
    GeciciKlasor k;
    const fs::path yol = k.yol / "notlar.json";
    ozel_dosya_olustur(yol, tur);
    DosyaIcerigi icerik;
    std::optional<nlohmann::json> deger = nlohmann::json();
    EXPECT_TRUE(okuma_biter(yol, [&] {
      icerik = dosya_oku(yol);
      deger = json_dosyasi_oku(yol, nlohmann::json::value_t::array);
    }));
    EXPECT_TRUE(icerik.var);
    EXPECT_FALSE(icerik.veri);
    EXPECT_FALSE(deger);
    EXPECT_TRUE(fs::is_symlink(k.yol / "notlar.json.bozuk") ||
                fs::is_fifo(k.yol / "notlar.json.bozuk"));
    (void)json_dosyasi_oku(yol, nlohmann::json::value_t::array);  // not kept twice
    EXPECT_FALSE(fs::exists(fs::symlink_status(k.yol / "notlar.json.bozuk.1")));
    ASSERT_FALSE(dosya_guvenli_yaz(yol, "[]"));
    EXPECT_EQ(json_dosyasi_oku(yol, nlohmann::json::value_t::array), nlohmann::json::array());
  }
}

namespace {

// A file system without hard links (vfat, exFAT, SMB): every link fails as there.
int baglanti_yok(const char*, const char*) {
  errno = EPERM;
  return -1;
}

struct IkinciAd {
  IkinciAdVerici eski;
  explicit IkinciAd(IkinciAdVerici v) : eski(ikinci_ad_verici_yaz(v)) {}
  ~IkinciAd() { ikinci_ad_verici_yaz(eski); }
};

}  // namespace

// The same bytes are kept once whatever the file system: with hard links, and where a copy is
// made instead (then recognised by its bytes, also by a later start of the program).
TEST(BozukDosya, AyriTutulurVeUzerineYazilmaz) {
  for (const bool baglanti : {true, false}) {
    SCOPED_TRACE(baglanti ? "hard links" : "no hard links");
    IkinciAd ad(baglanti ? &::link : &baglanti_yok);
    GeciciKlasor k;
    const fs::path hedef = k.yol / "notlar.json";
    ASSERT_FALSE(dosya_guvenli_yaz(hedef, "{bozuk"));
    for (int i = 0; i < 3; ++i) bozuk_dosyayi_ayir(hedef);  // the same file is kept once
    EXPECT_EQ(*dosya_oku(k.yol / "notlar.json.bozuk").veri, "{bozuk");
    EXPECT_FALSE(fs::exists(k.yol / "notlar.json.bozuk.1"));
    EXPECT_EQ(*dosya_oku(hedef).veri, "{bozuk");  // the file itself stays until the next write

    ASSERT_FALSE(dosya_guvenli_yaz(hedef, "[iyi"));  // replaced, then damaged again
    bozuk_dosyayi_ayir(hedef);
    ASSERT_FALSE(dosya_guvenli_yaz(hedef, "[iy!"));  // same size, other bytes
    bozuk_dosyayi_ayir(hedef);
    ASSERT_FALSE(dosya_guvenli_yaz(hedef, "[iyi"));  // the bytes of a kept copy, a new file
    bozuk_dosyayi_ayir(hedef);
    EXPECT_EQ(*dosya_oku(k.yol / "notlar.json.bozuk").veri, "{bozuk");
    EXPECT_EQ(*dosya_oku(k.yol / "notlar.json.bozuk.1").veri, "[iyi");
    EXPECT_EQ(*dosya_oku(k.yol / "notlar.json.bozuk.2").veri, "[iy!");
    EXPECT_FALSE(fs::exists(k.yol / "notlar.json.bozuk.3"));

    bozuk_dosyayi_ayir(k.yol / "yok.json");  // nothing to keep
    EXPECT_FALSE(fs::exists(k.yol / "yok.json.bozuk"));
  }
}

TEST(Klasor, IcIceVeKapali) {
  GeciciKlasor k;
  const fs::path derin = k.yol / "a" / "b" / "c";
  ASSERT_FALSE(klasor_olustur(derin));
  EXPECT_TRUE(fs::is_directory(derin));
  EXPECT_EQ(kip(k.yol / "a"), 0700u);
  EXPECT_EQ(kip(derin), 0700u);
  EXPECT_FALSE(klasor_olustur(derin));  // already there
}
