#include "depo/dosya.h"
#include "destek/gecici_klasor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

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

TEST(BozukDosya, AyriTutulurVeUzerineYazilmaz) {
  GeciciKlasor k;
  const fs::path hedef = k.yol / "notlar.json";
  ASSERT_FALSE(dosya_guvenli_yaz(hedef, "{bozuk"));
  bozuk_dosyayi_ayir(hedef);
  bozuk_dosyayi_ayir(hedef);  // the same file is kept once
  EXPECT_EQ(*dosya_oku(k.yol / "notlar.json.bozuk").veri, "{bozuk");
  EXPECT_FALSE(fs::exists(k.yol / "notlar.json.bozuk.1"));
  EXPECT_EQ(*dosya_oku(hedef).veri, "{bozuk");  // the file itself stays until the next write

  ASSERT_FALSE(dosya_guvenli_yaz(hedef, "[iyi"));  // replaced, then damaged again
  bozuk_dosyayi_ayir(hedef);
  EXPECT_EQ(*dosya_oku(k.yol / "notlar.json.bozuk").veri, "{bozuk");
  EXPECT_EQ(*dosya_oku(k.yol / "notlar.json.bozuk.1").veri, "[iyi");

  bozuk_dosyayi_ayir(k.yol / "yok.json");  // nothing to keep
  EXPECT_FALSE(fs::exists(k.yol / "yok.json.bozuk"));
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
