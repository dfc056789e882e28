#include "belge/belge_dosyasi.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "belge_test_ortak.h"
#include "depo/gecici_depo.h"
#include "depo/dosya.h"
#include "depo/ozel_dosyalar.h"
#include "depo/not_listesi.h"

namespace fs = std::filesystem;

namespace {

const std::string A = R"({"i":"aaaaaaaa","t":"k","p":[0,0,1]})";
const std::string B = R"({"i":"bbbbbbbb","t":"k","p":[0,0,1]})";

std::vector<std::string> oge_kimlikleri(const Belge& b) {
  std::vector<std::string> k;
  for (const auto& [kimlik, oge] : b.ogeler) k.push_back(kimlik);
  return k;
}

}  // namespace

// [BOLUM] loading

TEST(BelgeYukle, DosyaKurallariTablosu) {
  using V = std::vector<std::string>;
  constexpr int64_t EN_BUYUK = std::numeric_limits<int64_t>::max();
  struct Durum {
    const char* ad;
    std::string icerik;
    V ogeler, kirli;
    int64_t seq;
    bool ayrilir;  // kept aside as damaged
  } durumlar[] = {
      {"bos nesne", "{}", {}, {}, 0, false},
      {"dizi", "[]", {}, {}, 0, true},
      {"json degil", R"({"ogeler":[)" + A, {}, {}, 0, true},
      {"bos dosya", "", {}, {}, 0, false},  // unreadable, not damaged: see BelgeOku
      {"utf8 degil", R"({"seq":3,"x":"a)" "\xff" R"("})", {}, {}, 0, true},
      {"gecerli ve gecersiz oge", R"({"ogeler":[)" + A + R"(,{"i":"KOTU","t":"k","p":[0,0,1]},7,)" + B + "]}",
       {"aaaaaaaa", "bbbbbbbb"}, {}, 0, false},
      {"ogeler dizi degil", R"({"ogeler":{"a":)" + A + R"(},"seq":4})", {}, {}, 4, false},
      {"kirli bilinmeyen ve sayi", R"({"kirli":["zzzzzzzz",5,"aaaaaaaa"],"ogeler":[)" + A + "]}",
       {"aaaaaaaa"}, {"aaaaaaaa"}, 0, false},
      {"kirli dizi degil", R"({"kirli":"aaaaaaaa","ogeler":[)" + A + "]}", {"aaaaaaaa"}, {}, 0, false},
      {"seq eksi", R"({"seq":-5})", {}, {}, -5, false},
      {"seq kesirli", R"({"seq":2.5})", {}, {}, 0, false},
      {"seq metin", R"({"seq":"7"})", {}, {}, 0, false},
      {"seq en buyuk", R"({"seq":9223372036854775807})", {}, {}, EN_BUYUK, false},
      {"seq aralik disi", R"({"seq":9223372036854775808})", {}, {}, 0, false},
      {"seq tasar", R"({"seq":1e400})", {}, {}, 0, false},
      // A number beyond a double rejects its own item only; the same text inside a string stays.
      {"tasan sayi", R"({"ogeler":[)" + A + R"(,{"i":"cccccccc","t":"k","p":[1e400,0,1]},)" +
                         R"({"i":"dddddddd","t":"k","p":[0,0,1],"w":-2E+999},)" +
                         R"({"i":"eeeeeeee","t":"y","p":[0,0,1],"y":"1e400 \"1e999\""}]})",
       {"aaaaaaaa", "eeeeeeee"}, {}, 0, false},
      {"cok derin", R"({"ogeler":[)" + A + "," + std::string(200000, '[') +
                        std::string(200000, ']') + "]}", {}, {}, 0, true},
  };
  for (const auto& d : durumlar) {
    GeciciKlasor k;
    const fs::path yol = k.yol / "notkimligi.json";
    dosyaya_yaz(yol, d.icerik);
    const Belge b = belge_yukle(k.yol, "notkimligi");
    EXPECT_EQ(oge_kimlikleri(b), d.ogeler) << d.ad;
    EXPECT_EQ(V(b.kirli.begin(), b.kirli.end()), d.kirli) << d.ad;
    EXPECT_EQ(b.seq, d.seq) << d.ad;
    EXPECT_EQ(b.degisiklik_sayaci, 0u) << d.ad;
    EXPECT_EQ(fs::exists(k.yol / "notkimligi.json.bozuk"), d.ayrilir) << d.ad;
    if (d.ayrilir) {
      EXPECT_EQ(*dosya_oku(k.yol / "notkimligi.json.bozuk").veri, d.icerik) << d.ad;
    }
  }
}

TEST(BelgeYukle, TasanSayiliDosyadaMetinAynenOkunur) {
  GeciciKlasor k;
  dosyaya_yaz(k.yol / "n.json",
              R"({"ogeler":[{"i":"eeeeeeee","t":"y","p":[0,0,1],"y":"1e400 \"1e999\" \\"},)"
              R"({"i":"ffffffff","t":"k","p":[1e400,0,1]}],"seq":-1e400})");
  const Belge b = belge_yukle(k.yol, "n");
  ASSERT_EQ(b.ogeler.size(), 1u);
  EXPECT_EQ(b.ogeler.at("eeeeeeee").yazi, "1e400 \"1e999\" \\");
}

TEST(BelgeYukle, AyniKimlikteSonrakiKazanir) {
  GeciciKlasor k;
  dosyaya_yaz(k.yol / "n.json", R"({"ogeler":[{"i":"aaaaaaaa","t":"k","p":[0,0,1],"v":9},)"
                                R"({"i":"aaaaaaaa","t":"k","p":[0,0,1],"v":2,"w":3}]})");
  const Belge b = belge_yukle(k.yol, "n");
  ASSERT_EQ(b.ogeler.size(), 1u);
  EXPECT_EQ(b.ogeler.at("aaaaaaaa").surum, 2);  // the stored version, not a new one
  EXPECT_EQ(b.ogeler.at("aaaaaaaa").kalinlik, 3);
}

TEST(BelgeYukle, EksikVeOkunamazDosyaBosBelge) {
  GeciciKlasor k;
  const Belge eksik = belge_yukle(k.yol, "yok");
  EXPECT_TRUE(eksik.ogeler.empty());
  EXPECT_EQ(eksik.seq, 0);
  EXPECT_TRUE(fs::is_empty(k.yol));  // nothing kept aside for a missing file

  fs::create_directory(k.yol / "klasor.json");  // exists, but reading it fails
  EXPECT_TRUE(belge_yukle(k.yol, "klasor").ogeler.empty());
  EXPECT_FALSE(fs::exists(k.yol / "klasor.json.bozuk"));
}

// A note file that is there but cannot be read: a folder, a link to /dev/zero, a FIFO, an empty
// file, a link loop (the open fails) and a link to this process's memory file (a regular file
// whose first read fails). belge_oku says why at once, without waiting on the FIFO; belge_yukle
// gives an empty document; nothing is kept aside, and a change made outside the editor writes
// nothing over the file.
TEST(BelgeOku, OkunamayanDosyaHataVerirVeUzerineYazilmaz) {
  enum class Tur { KLASOR, SIFIR, FIFO, BOS, DONGU, BELLEK };
  const struct {
    const char* ad;
    Tur tur;
  } durumlar[] = {{"klasor", Tur::KLASOR}, {"/dev/zero", Tur::SIFIR}, {"fifo", Tur::FIFO},
                  {"bos", Tur::BOS},       {"bag dongusu", Tur::DONGU},
                  {"okuma hatasi", Tur::BELLEK}};
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    GeciciDepo g;
    const NotKaydi kayit = not_olustur(*g.depo, "Okunamayan");
    const fs::path yol = g.depo->klasor / (kayit.kimlik + ".json");
    switch (d.tur) {
      case Tur::KLASOR: fs::create_directory(yol); break;
      case Tur::SIFIR: ozel_dosya_olustur(yol, OzelDosya::SIFIR_AYGITI); break;
      case Tur::FIFO: ozel_dosya_olustur(yol, OzelDosya::FIFO); break;
      case Tur::BOS: dosyaya_yaz(yol, ""); break;
      case Tur::DONGU: fs::create_symlink(yol.filename(), yol); break;
      case Tur::BELLEK: fs::create_symlink("/proc/self/mem", yol); break;
    }
    const auto once = fs::symlink_status(yol).type();
    std::optional<BelgeOkumasi> okuma;
    EXPECT_TRUE(okuma_biter(yol, [&] { okuma = belge_oku(g.depo->klasor, kayit.kimlik); }));
    ASSERT_TRUE(okuma);
    ASSERT_FALSE(*okuma);
    EXPECT_FALSE(okuma->hata().empty());
    EXPECT_TRUE(okuma_biter(yol, [&] {
      EXPECT_TRUE(belge_yukle(g.depo->klasor, kayit.kimlik).ogeler.empty());
    }));
    EXPECT_EQ(belge_dosyasini_degistir(
                  *g.depo, kayit.kimlik, [](const NotKaydi&) { return true; },
                  [](Belge& b) {
                    oge_uygula(b, kalem_ogesi("bbbbbbbb"));
                    return true;
                  }),
              BelgeDegisimi::Yazilamadi);
    EXPECT_EQ(fs::symlink_status(yol).type(), once);
    EXPECT_FALSE(fs::exists(fs::symlink_status(fs::path(yol.string() + ".bozuk"))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(fs::path(yol.string() + ".yeni"))));
    if (d.tur == Tur::BOS) {
      EXPECT_EQ(okuma->hata(), "dosya boş");
      EXPECT_EQ(fs::file_size(yol), 0u);
    }
    if (d.tur == Tur::KLASOR) {
      EXPECT_EQ(okuma->hata(), "dosyanın yerinde bir klasör var");
    }
  }
}

// A missing file is a new note; a damaged one is kept aside and reads as empty, as ever.
TEST(BelgeOku, EksikVeBozukDosyaBosBelge) {
  GeciciKlasor k;
  const BelgeOkumasi eksik = belge_oku(k.yol, "yok");
  ASSERT_TRUE(eksik);
  EXPECT_TRUE(eksik->ogeler.empty());
  dosyaya_yaz(k.yol / "n.json", R"({"ogeler":[)" + A);
  const BelgeOkumasi bozuk = belge_oku(k.yol, "n");
  ASSERT_TRUE(bozuk);
  EXPECT_TRUE(bozuk->ogeler.empty());
  EXPECT_TRUE(fs::exists(k.yol / "n.json.bozuk"));
}

// A damaged file is kept aside before the next save replaces it.
TEST(BelgeYukle, BozukDosyaKaydedilmedenOnceAyrilir) {
  GeciciKlasor k;
  const std::string bozuk = R"({"ogeler":[)" + A;
  dosyaya_yaz(k.yol / "n.json", bozuk);
  Belge b = belge_yukle(k.yol, "n");
  oge_uygula(b, kalem_ogesi("bbbbbbbb"));
  ASSERT_FALSE(belge_dosyasi_yaz(k.yol, "n", belge_json_yaz(b)));
  EXPECT_EQ(*dosya_oku(k.yol / "n.json.bozuk").veri, bozuk);
  EXPECT_EQ(oge_kimlikleri(belge_yukle(k.yol, "n")), std::vector<std::string>{"bbbbbbbb"});
}

// [BOLUM] the file form

TEST(BelgeDosyasi, BosBelgeninMetni) {
  EXPECT_EQ(belge_json_yaz(Belge{}), R"({"kirli":[],"ogeler":[],"seq":0})");
}

// The fixture of the current format loads with every kind of item and is written back byte for
// byte.
TEST(BelgeDosyasi, OrnekDosyaOkunurVeAynenYazilir) {
  const fs::path klasor = VELMOR_BELGE_ORNEKLERI;
  const Belge b = belge_yukle(klasor, "not_1");
  ASSERT_EQ(b.ogeler.size(), 5u);
  EXPECT_EQ(b.seq, 1234);
  EXPECT_EQ(b.kirli, (std::set<std::string>{"0lq2x9k0aaaaaaa2", "0lq2x9k0aaaaaaa5"}));
  const Oge& kalem = b.ogeler.at("0lq2x9k0aaaaaaa1");
  EXPECT_EQ(kalem.surum, 3);
  EXPECT_EQ(kalem.kura, -1234);
  EXPECT_EQ(*kalem.noktalar, (std::vector<float>{10.5f, 20.25f, 0.5f, 30, 40, 1}));
  EXPECT_FLOAT_EQ(b.ogeler.at("0lq2x9k0aaaaaaa2").aci, -2.2832f);
  EXPECT_EQ(b.ogeler.at("0lq2x9k0aaaaaaa3").yazi, "Çizim ğüşıö İ\nikinci satır");
  EXPECT_EQ(*b.ogeler.at("0lq2x9k0aaaaaaa4").gorsel, "/9j/4AAQ");
  EXPECT_TRUE(b.ogeler.at("0lq2x9k0aaaaaaa5").silindi);
  EXPECT_EQ(belge_json_yaz(b), *dosya_oku(klasor / "not_1.json").veri);
}

TEST(BelgeDosyasi, KaydedipYuklemeAyniBelgeyiVerir) {
  Belge b;
  Oge d = oge_olustur("0lq2x9k0aaaaaaa2", OgeTuru::Dikdortgen, 0x7F00FF00, 1.234f,
                      nokta_listesi_olustur({0.123f, 1, 1, 99.999f, -5.5f, 1}), "");
  d.aci = 1.23456f;
  Oge silinen = kalem_ogesi("0lq2x9k0aaaaaaa3");
  silinen.silindi = true;
  eylem_uygula(b, {{std::nullopt, kalem_ogesi("0lq2x9k0aaaaaaa1", 12.345f)}, {std::nullopt, d},
                   {std::nullopt, silinen}});
  b.kirli.erase("0lq2x9k0aaaaaaa1");
  b.seq = -5;
  b.imlecler["kisi00000001"] = UzakImlec{"Ayşe", 1, -1, 2, 3, true};

  GeciciKlasor k;
  ASSERT_FALSE(belge_dosyasi_yaz(k.yol, "0lq2x9k0notnot1", belge_json_yaz(b)));
  const Belge y = belge_yukle(k.yol, "0lq2x9k0notnot1");
  ASSERT_EQ(oge_kimlikleri(y), oge_kimlikleri(b));
  for (const auto& [kimlik, oge] : b.ogeler) {
    // Points, widths and angles come back rounded; written again they give the same form.
    EXPECT_EQ(oge_json_yaz(y.ogeler.at(kimlik)), oge_json_yaz(oge)) << kimlik;
  }
  EXPECT_FLOAT_EQ((*y.ogeler.at("0lq2x9k0aaaaaaa1").noktalar)[3], 12.35f);
  EXPECT_EQ(y.kirli, b.kirli);
  EXPECT_EQ(y.seq, -5);
  EXPECT_TRUE(y.geri.empty());
  EXPECT_TRUE(y.imlecler.empty());
  EXPECT_EQ(y.degisiklik_sayaci, 0u);
}

// [BOLUM] ids that may not become file names

TEST(NotKimligi, GecersizKimlikDiskeDokunmaz) {
  GeciciKlasor k;
  const fs::path notlar = k.yol / "notlar";
  fs::create_directory(notlar);
  dosyaya_yaz(k.yol / "disari.json", R"({"ogeler":[)" + A + "]}");
  dosyaya_yaz(k.yol / "bozuk.json", "bozuk");

  EXPECT_TRUE(belge_yukle(notlar, "../disari").ogeler.empty());
  EXPECT_TRUE(belge_yukle(notlar, "../bozuk").ogeler.empty());
  EXPECT_FALSE(fs::exists(k.yol / "bozuk.json.bozuk"));

  for (const char* kimlik : {"../disari", "", "..", "a/b", "disari.json"}) {
    EXPECT_EQ(belge_dosyasi_yaz(notlar, kimlik, "{}"), std::errc::invalid_argument) << kimlik;
  }
  EXPECT_EQ(*dosya_oku(k.yol / "disari.json").veri, R"({"ogeler":[)" + A + "]}");
  EXPECT_TRUE(fs::is_empty(notlar));
}

TEST(BelgeDosyasi, YazmaHatasiCagiranaDoner) {
  GeciciKlasor k;
  EXPECT_TRUE(belge_dosyasi_yaz(k.yol / "yok", "n", "{}"));
}
