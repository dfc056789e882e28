/*
 * Tests the plain rules behind the notes list. These cover how a search needle is trimmed and
 * case-folded, which notes a search shows or finds, and how many columns the grid gets for a
 * width. They also cover when the sync offer shows and a card's height and shared mark. The
 * helpers build notes n0, n1… from titles and read the titles back, so filter results compare as
 * title lists.
 */
#include "liste/not_listesi.h"

#include <gtest/gtest.h>

#include <set>

#include "liste/not_karti.h"

namespace {

std::vector<NotKaydi> basliklarla(std::initializer_list<const char*> basliklar) {
  std::vector<NotKaydi> notlar;
  int i = 0;
  for (const char* b : basliklar) {
    NotKaydi k;
    k.kimlik = "n" + std::to_string(i++);
    k.baslik = b;
    notlar.push_back(k);
  }
  return notlar;
}

std::vector<std::string> basliklar(const std::vector<NotKaydi>& notlar) {
  std::vector<std::string> s;
  for (const auto& n : notlar) s.push_back(n.baslik);
  return s;
}

}  // namespace

TEST(NotArama, IgneKirpilirVeKatlanir) {
  EXPECT_EQ(arama_ignesi("  NOT \t"), "not");
  // U+3000, the ideographic space, is trimmed too, leaving an empty needle.
  EXPECT_EQ(arama_ignesi(" \u3000 "), "");
  EXPECT_EQ(aramaya_katla("Toplantı NOTLARI"), "toplanti notlari");
  // All four Turkish forms of i fold to the plain i, so dotted and dotless letters match each
  // other.
  EXPECT_EQ(aramaya_katla("İIıi"), "iiii");
  EXPECT_EQ(aramaya_katla("I\u0307lk"), "ilk") << "a capital dotted I written with U+0307";
  EXPECT_EQ(aramaya_katla("ΟΔΟΣ"), "οδοσ") << "final sigma folds like the other sigma";
}

// What a Turkish reader expects the search to find, with the needle as typed and a title.
TEST(NotArama, TurkceIHarfleriBirbirineUyar) {
  struct Durum {
    const char* arama;
    const char* baslik;
    bool bulur;
  };
  const Durum durumlar[] = {
      {"ilk", "İlk not", true},
      {"İLK", "ilk adım", true},
      {"ırmak", "IRMAK kenarı", true},
      {"IRMAK", "ırmak kenarı", true},
      {"irmak", "Irmak", true},  // typed without a dotless key
      {"ıı", "İİ", true},
      {"kenarı", "KENARI", true},
      {"NOT", "Toplantı notları", true},
      {"straße", "STRASSE", true},
      {"σοφός", "ΣΟΦΌΣ", true},
      {"şeker", "Seker", false},  // other marks still count
      {"s", "Ş", false},
      {"ğ", "g", false},
      {"ilk", "İl", false},
  };
  // Each title goes into a one-note list, and not_ara searches it from position 0 with the needle
  // trimmed and folded as the box does.
  for (const Durum& d : durumlar) {
    const auto notlar = basliklarla({d.baslik});
    size_t konum = 0;
    EXPECT_EQ(not_ara(notlar, konum, arama_ignesi(d.arama)).has_value(), d.bulur)
        << d.arama << " / " << d.baslik;
  }
}

TEST(NotArama, YediNottaKutuGorunurVeSuzer) {
  const auto notlar =
      basliklarla({"Toplantı notları", "İlk", "ilk adım", "Alışveriş", "Ödev", "Çizim", "Plan"});
  EXPECT_EQ(basliklar(gosterilen_notlar(notlar, "NOT")),
            std::vector<std::string>{"Toplantı notları"});
  EXPECT_EQ(basliklar(gosterilen_notlar(notlar, "ilk")),
            (std::vector<std::string>{"İlk", "ilk adım"}));
  EXPECT_EQ(gosterilen_notlar(notlar, "   ").size(), 7u) << "a needle of spaces matches all";
  EXPECT_TRUE(gosterilen_notlar(notlar, "yok").empty());
  size_t konum = 0;
  // not_ara returns the first match at or after konum and moves konum one past it. Alışveriş is
  // index 3, so konum becomes 4, and a search from 4 finds no other ş.
  EXPECT_EQ(not_ara(notlar, konum, "ş")->baslik, "Alışveriş");
  EXPECT_EQ(konum, 4u);
  EXPECT_FALSE(not_ara(notlar, konum, "ş"));
}

TEST(NotArama, AltiVeDahaAzNotGizliAramayaTakilmaz) {
  auto notlar = basliklarla({"a", "b", "c", "d", "e", "f"});
  EXPECT_EQ(gosterilen_notlar(notlar, "x").size(), 6u);
  // A seventh note, even a copy of the first, turns filtering on, and x matches none.
  notlar.push_back(notlar[0]);
  EXPECT_TRUE(gosterilen_notlar(notlar, "x").empty());
}

TEST(NotIzgarasi, SutunSayisiVeKartGenisligi) {
  struct Durum {
    float w;
    uint32_t sutun;
    float kart;
  };
  // The figures fit a 12-pixel gap: 2×200+12 = 412 and 4×241+3×12 = 1000. Width 400 stays one
  // column, since two cards would be 194 wide.
  for (const Durum& d : {Durum{400, 1, 400}, Durum{412, 2, 200}, Durum{100, 1, 100},
                         Durum{1000, 4, 241}, Durum{0, 1, 0}}) {
    const IzgaraOlcusu o = izgara_olcusu(d.w);
    EXPECT_EQ(o.sutun, d.sutun) << d.w;
    EXPECT_FLOAT_EQ(o.kart_genisligi, d.kart) << d.w;
  }
  // Negative and NaN widths still give one column.
  EXPECT_EQ(izgara_olcusu(-500).sutun, 1u);
  EXPECT_EQ(izgara_olcusu(std::numeric_limits<float>::quiet_NaN()).sutun, 1u);
}

TEST(EsitlemeOnerisi, Gorunurluk) {
  using H = AnahtarlikHali;
  const std::optional<nlohmann::json> yok;
  // The arguments are signed-in, keyring state, stored dismissal and this run's dismissal; only
  // Kurulmamis and Kilitli show the offer.
  EXPECT_TRUE(esitleme_onerisi_gorunur_mu(true, H::Kurulmamis, yok, false));
  EXPECT_TRUE(esitleme_onerisi_gorunur_mu(true, H::Kilitli, yok, false));
  for (H h : {H::Bilinmiyor, H::OturumYok, H::Acik}) {
    EXPECT_FALSE(esitleme_onerisi_gorunur_mu(true, h, yok, false));
  }
  EXPECT_FALSE(esitleme_onerisi_gorunur_mu(false, H::Kilitli, yok, false)) << "not signed in";
  EXPECT_FALSE(esitleme_onerisi_gorunur_mu(true, H::Kilitli, yok, true)) << "dismissed this run";
  EXPECT_FALSE(esitleme_onerisi_gorunur_mu(true, H::Kilitli, nlohmann::json(true), false));
  // Only the JSON value true counts as dismissed; false, the string "true", 1 and null leave the
  // offer visible.
  for (const nlohmann::json& j : {nlohmann::json(false), nlohmann::json("true"),
                                  nlohmann::json(1), nlohmann::json(nullptr)}) {
    EXPECT_TRUE(esitleme_onerisi_gorunur_mu(true, H::Kilitli, j, false)) << j.dump();
  }
}

TEST(NotKarti, OlcuVeOrtakKurali) {
  NotKaydi k;
  // A 200-wide card has a 150-high picture (3:4) and a height of 196; a reminder adds a 16-pixel
  // row.
  EXPECT_FLOAT_EQ(kart_olcusu(k, 200).resim_yuksekligi, 150);
  EXPECT_FLOAT_EQ(kart_olcusu(k, 200).yukseklik, 196);
  k.hatirlatma = 1;
  EXPECT_FLOAT_EQ(kart_olcusu(k, 200).yukseklik, 212);

  struct Durum {
    bool oda;
    bool anahtar;
    bool mod;
    bool sahip;
    bool ortak;
  };
  // An owned room without a mode is not shared, while someone else's room is. A mode makes it
  // shared even for the owner. No room, or no room key, means not shared.
  for (const Durum& d :
       {Durum{true, true, false, true, false}, Durum{true, true, false, false, true},
        Durum{true, true, true, true, true}, Durum{false, true, true, false, false},
        Durum{true, false, false, false, false}}) {
    NotKaydi n;
    if (d.oda) n.oda = "abcdefghijklmnopqrst";
    if (d.anahtar) n.oda_anahtari = std::string(43, 'A');
    if (d.mod) n.paylasim_modu = "b";
    n.oda_sahibi = d.sahip;
    EXPECT_EQ(ortak_mi(n), d.ortak) << d.oda << d.anahtar << d.mod << d.sahip;
    // Shared cards get the same extra 16 pixels as a reminder.
    EXPECT_FLOAT_EQ(kart_olcusu(n, 200).yukseklik, d.ortak ? 212 : 196);
    // A room that turned this account away changes the mark of a shared note only.
    const std::set<std::string> erisimsiz{"abcdefghijklmnopqrst"};
    EXPECT_EQ(paylasim_etiketi(n, {}), d.ortak ? PaylasimEtiketi::Ortak : PaylasimEtiketi::Yok);
    EXPECT_EQ(paylasim_etiketi(n, erisimsiz),
              d.ortak ? PaylasimEtiketi::ErisimYok : PaylasimEtiketi::Yok);
  }
}
