// The keyring master key in "anahtarlik_m", with a stand-in data protection.
#include "depo/ana_anahtar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "depo/gecici_depo.h"
#include "model/taban64.h"

using nlohmann::json;

namespace {

// Wraps by putting two marker bytes in front, so every blob is 34 bytes for a key and its base64
// ends in "==". Unwrapping gives back whatever follows the marker, of any length.
VeriKoruma sahte_koruma() {
  return {[](std::span<const uint8_t> b) {
            Baytlar blob{0xEE, 0x01};
            blob.insert(blob.end(), b.begin(), b.end());
            return std::optional<Baytlar>(blob);
          },
          [](std::span<const uint8_t> b) -> std::optional<Baytlar> {
            if (b.size() < 2 || b[0] != 0xEE || b[1] != 0x01) return std::nullopt;
            return Baytlar(b.begin() + 2, b.end());
          }};
}

AnaAnahtar ornek_anahtar() {
  AnaAnahtar a;
  std::iota(a.begin(), a.end(), uint8_t{0});
  return a;
}

// 0xEE 0x01 followed by the bytes 0, 1, ..., n-1, in standard padded base64.
std::string sahte_blob_metni(size_t n) {
  static constexpr char A[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  Baytlar b{0xEE, 0x01};
  for (size_t i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(i));
  std::string m;
  for (size_t i = 0; i < b.size(); i += 3) {
    uint32_t u = uint32_t{b[i]} << 16 | (i + 1 < b.size() ? b[i + 1] << 8 : 0) |
                 (i + 2 < b.size() ? b[i + 2] : 0);
    m += A[u >> 18 & 63];
    m += A[u >> 12 & 63];
    m += i + 1 < b.size() ? A[u >> 6 & 63] : '=';
    m += i + 2 < b.size() ? A[u & 63] : '=';
  }
  return m;
}

}  // namespace

TEST(AnaAnahtar, GidipGelir) {
  GeciciDepo g(sahte_koruma());
  ana_anahtar_yaz(*g.depo, ornek_anahtar());
  EXPECT_EQ(ayar_metni_oku(*g.depo, "anahtarlik_m"),
            "7gEAAQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHw==");
  EXPECT_EQ(ana_anahtar_oku(*g.depo), ornek_anahtar());
}

TEST(AnaAnahtar, OkumaKurallari) {
  const std::string iyi = sahte_blob_metni(32);
  struct Durum {
    const char* ad;
    json deger;  // null: the setting is missing
    bool okunur;
  };
  const std::vector<Durum> durumlar = {
      {"iyi", iyi, true},
      {"bosluklu", " \t" + iyi + "\r\n", true},
      {"yok", nullptr, false},
      {"metin degil", 5, false},
      {"bos", "", false},
      {"31 bayt", sahte_blob_metni(31), false},
      {"33 bayt", sahte_blob_metni(33), false},
      {"dolgusuz", iyi.substr(0, iyi.size() - 2), false},
      {"url alfabesi", "-_" + iyi.substr(2), false},
      {"icte bosluk", iyi.substr(0, 8) + " " + iyi.substr(8), false},
      {"artik bitler", iyi.substr(0, iyi.size() - 3) + "x==", false},
      {"acilmayan blob", "AAAA", false},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    GeciciDepo g(sahte_koruma());
    ayar_yaz(*g.depo, "anahtarlik_m", d.deger);
    const auto anahtar = ana_anahtar_oku(*g.depo);
    EXPECT_EQ(anahtar.has_value(), d.okunur);
    if (anahtar) {
      EXPECT_EQ(*anahtar, ornek_anahtar());
    }
  }
}

// A key that cannot be kept on this computer is kept in memory for this run: found first, never
// written to the settings file; the setting is left as it was, and a key stored later, or the
// key's removal, ends the one in memory.
TEST(AnaAnahtar, KorunamayanAnahtarBellekteKalir) {
  auto koruyamaz = std::make_shared<bool>(true);
  VeriKoruma koruma = sahte_koruma();
  koruma.koru = [koruyamaz, k = koruma.koru](std::span<const uint8_t> b) {
    return *koruyamaz ? std::optional<Baytlar>() : k(b);
  };
  GeciciDepo g(koruma);
  EXPECT_FALSE(ana_anahtar_var_mi(*g.depo));
  EXPECT_FALSE(ana_anahtar_yaz(*g.depo, ornek_anahtar()));
  EXPECT_EQ(ana_anahtar_oku(*g.depo), ornek_anahtar());
  EXPECT_TRUE(ana_anahtar_bellekte_mi(*g.depo));
  EXPECT_TRUE(ana_anahtar_var_mi(*g.depo));
  EXPECT_FALSE(ayar_oku(*g.depo, "anahtarlik_m"));
  ana_anahtar_sil(*g.depo);
  EXPECT_FALSE(ana_anahtar_oku(*g.depo) || ana_anahtar_var_mi(*g.depo));

  ayar_yaz(*g.depo, "anahtarlik_m", sahte_blob_metni(32));
  AnaAnahtar baska{};
  EXPECT_FALSE(ana_anahtar_yaz(*g.depo, baska));
  EXPECT_EQ(ayar_metni_oku(*g.depo, "anahtarlik_m"), sahte_blob_metni(32));
  EXPECT_EQ(ana_anahtar_oku(*g.depo), baska);  // this run's key first
  EXPECT_EQ(dosya_metni(g.ayar_dosyasi()).find(taban64_yaz(baska)), std::string::npos);

  *koruyamaz = false;
  EXPECT_TRUE(ana_anahtar_yaz(*g.depo, ornek_anahtar()));
  EXPECT_FALSE(ana_anahtar_bellekte_mi(*g.depo));
  EXPECT_EQ(ana_anahtar_oku(*g.depo), ornek_anahtar());
}

// A full disk: "ayarlar.json" cannot take the key. The caller hears it (false and the error), the
// key serves this run from memory, and no later write of another setting puts it on disk unasked;
// the key stored before stays in the file as it was.
TEST(AnaAnahtar, DiskeYazilamayanAnahtarSoylenirVeBellekteKalir) {
  GeciciDepo g(sahte_koruma());
  ayar_yaz(*g.depo, "anahtarlik_m", sahte_blob_metni(32));
  const std::string once = dosya_metni(g.ayar_dosyasi());
  // A folder where the temporary file should go makes every write fail, even for root.
  std::filesystem::create_directory(g.taban / "ayarlar.yeni");
  AnaAnahtar yeni{};
  yeni.fill(9);
  std::error_code hata;
  EXPECT_FALSE(ana_anahtar_yaz(*g.depo, yeni, &hata));
  EXPECT_TRUE(hata);
  EXPECT_TRUE(ana_anahtar_bellekte_mi(*g.depo));
  EXPECT_EQ(ana_anahtar_oku(*g.depo), yeni);
  EXPECT_EQ(ayar_metni_oku(*g.depo, "anahtarlik_m"), sahte_blob_metni(32));
  EXPECT_EQ(dosya_metni(g.ayar_dosyasi()), once);

  std::filesystem::remove(g.taban / "ayarlar.yeni");
  ayar_yaz(*g.depo, "tema", "KOYU");
  EXPECT_EQ(json::parse(dosya_metni(g.ayar_dosyasi()))["anahtarlik_m"], sahte_blob_metni(32));
  EXPECT_TRUE(ana_anahtar_yaz(*g.depo, yeni, &hata));
  EXPECT_FALSE(hata);
  EXPECT_FALSE(ana_anahtar_bellekte_mi(*g.depo));
}

TEST(AnaAnahtar, KorumasizDepoHicSaklamaz) {
  GeciciDepo g;  // no VeriKoruma at all
  ayar_yaz(*g.depo, "anahtarlik_m", sahte_blob_metni(32));
  EXPECT_FALSE(ana_anahtar_oku(*g.depo));
  ana_anahtar_yaz(*g.depo, ornek_anahtar());
  EXPECT_EQ(ayar_metni_oku(*g.depo, "anahtarlik_m"), sahte_blob_metni(32));
}
