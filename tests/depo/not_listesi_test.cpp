// The notes index "notlar.json": reading rules, exact writing, the operations on entries, the
// metadata time and deletion records.
#include "depo/not_listesi.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "depo/ayarlar.h"
#include "depo/gecici_depo.h"
#include "depo/ozel_dosyalar.h"
#include "depo/not_yolu.h"

using nlohmann::json;
namespace fs = std::filesystem;

// Readable failure messages: every field, absent texts as "-".
void PrintTo(const NotKaydi& k, std::ostream* os) {
  auto m = [](const std::optional<std::string>& s) {
    return s ? "\"" + *s + "\"" : std::string("-");
  };
  *os << "{i=" << k.kimlik << " b=" << k.baslik << " oda=" << m(k.oda) << " k=" << m(k.oda_anahtari)
      << " p=" << m(k.paylasim_modu) << " o=" << k.olusturma << " g=" << k.guncelleme
      << " h=" << k.hatirlatma << " m=" << k.ust_veri_zamani << " sh=" << k.oda_sahibi
      << " t=" << tekrar_adi(k.tekrar) << " z=" << zemin_adi(k.zemin) << "}";
}

namespace {

NotKaydi kayit(std::string kimlik, std::string baslik = "") {
  NotKaydi k;
  k.kimlik = std::move(kimlik);
  k.baslik = std::move(baslik);
  return k;
}

NotKaydi oda_kaydi() {
  NotKaydi k = kayit("0lq2x9k0abcdefgh", "Toplantı");
  k.oda = "oda12345678901234567";
  k.oda_anahtari = std::string(43, 'K');
  k.paylasim_modu = "h";
  k.olusturma = 1;
  k.guncelleme = 2;
  k.hatirlatma = -3;
  k.ust_veri_zamani = 4;
  k.oda_sahibi = true;
  k.tekrar = Tekrar::HAFTALIK;
  k.zemin = Zemin::NOKTALI;
  return k;
}

std::vector<std::string> kimlikler(const std::vector<NotKaydi>& liste) {
  std::vector<std::string> r;
  for (const auto& k : liste) r.push_back(k.kimlik);
  return r;
}

}  // namespace

// One element of "notlar.json" per row, each read alone; absent: the element is skipped.
TEST(NotListesiOkuma, OgeKurallari) {
  const std::string uzun64(64, 'a');
  struct Durum {
    const char* oge;
    std::function<void(NotKaydi&)> beklenen;  // changes from the defaults of an entry "n1"
  };
  const auto yok = nullptr;
  const std::vector<Durum> durumlar = {
      {R"({"i":"n1"})", [](NotKaydi&) {}},
      {R"({"i":"n1","b":"Başlık","o":1,"g":2,"h":3,"m":4})",
       [](NotKaydi& k) {
         k.baslik = "Başlık";
         k.olusturma = 1;
         k.guncelleme = 2;
         k.hatirlatma = 3;
         k.ust_veri_zamani = 4;
       }},
      {R"({"i":"n1","g":77})", [](NotKaydi& k) { k.guncelleme = k.ust_veri_zamani = 77; }},
      {R"({"i":"n1","g":77,"m":"5"})", [](NotKaydi& k) { k.guncelleme = k.ust_veri_zamani = 77; }},
      {R"({"i":"n1","g":1.5,"m":2.0})", [](NotKaydi&) {}},
      {R"({"i":"n1","o":-9,"h":9223372036854775808})", [](NotKaydi& k) { k.olusturma = -9; }},
      {R"({"i":"n1","b":5})", [](NotKaydi&) {}},
      {R"({"i":"n1","oda":"r","k":"K"})",
       [](NotKaydi& k) {
         k.oda = "r";
         k.oda_anahtari = "K";
         k.paylasim_modu = "b";
       }},
      {R"({"i":"n1","oda":"r","k":"K","p":""})",
       [](NotKaydi& k) {
         k.oda = "r";
         k.oda_anahtari = "K";
       }},
      {R"({"i":"n1","oda":"r","k":"K","p":1})",
       [](NotKaydi& k) {
         k.oda = "r";
         k.oda_anahtari = "K";
       }},
      {R"({"i":"n1","p":"h"})", [](NotKaydi& k) { k.paylasim_modu = "h"; }},
      {R"({"i":"n1","oda":"","k":5})", [](NotKaydi&) {}},
      {R"({"i":"n1","sh":true})", [](NotKaydi& k) { k.oda_sahibi = true; }},
      {R"({"i":"n1","sh":1})", [](NotKaydi&) {}},
      {R"({"i":"n1","t":"GUNLUK","z":"KARELI"})",
       [](NotKaydi& k) {
         k.tekrar = Tekrar::GUNLUK;
         k.zemin = Zemin::KARELI;
       }},
      {R"({"i":"n1","t":"HAFTALIK","z":"DUZ"})",
       [](NotKaydi& k) {
         k.tekrar = Tekrar::HAFTALIK;
         k.zemin = Zemin::DUZ;
       }},
      {R"({"i":"n1","t":"gunluk","z":"MAVI"})", [](NotKaydi&) {}},
      {R"({"i":"n1","t":1,"z":2})", [](NotKaydi&) {}},
      {R"({"i":5})", yok},
      {R"({"b":"x"})", yok},
      {R"({"i":""})", yok},
      {R"({"i":"../ayarlar"})", yok},
      {R"({"i":"a/b"})", yok},
      {R"({"i":"a.b"})", yok},
      {R"({"i":"ş"})", yok},
      {R"({"i":"notlar"})", yok},
      {"7", yok},
      {"[\"n1\"]", yok},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.oge);
    GeciciDepo g;
    // Good neighbours on both sides: a bad element skips only itself.
    dosyaya_yaz(g.liste_dosyasi(), std::string(R"([{"i":"once"},)") + d.oge + R"(,{"i":"sonra"}])");
    const auto liste = not_listesi_dosyasi_oku(g.depo->klasor);
    if (!d.beklenen) {
      EXPECT_EQ(kimlikler(liste), (std::vector<std::string>{"once", "sonra"}));
      continue;
    }
    ASSERT_EQ(liste.size(), 3u);
    NotKaydi beklenen = kayit("n1");
    d.beklenen(beklenen);
    EXPECT_EQ(liste[1], beklenen);
  }
}

TEST(NotListesiOkuma, KimlikUzunlugu) {
  GeciciDepo g;
  const std::string k64 = "A-_" + std::string(61, 'z');
  dosyaya_yaz(g.liste_dosyasi(), "[{\"i\":\"" + k64 + "\"},{\"i\":\"" + k64 + "z\"}]");
  EXPECT_EQ(kimlikler(not_listesi_yukle(*g.depo)), std::vector<std::string>{k64});
  EXPECT_TRUE(not_kimligi_gecerli_mi("x"));
  EXPECT_FALSE(not_dosyasi_yolu(g.depo->klasor, ".."));
  EXPECT_EQ(not_dosyasi_yolu(g.depo->klasor, "ab_1"), g.depo->klasor / "ab_1.json");
}

// An id that names one of the store's own files is no note id, in any case: a note "notlar" would
// have the notes index as its file.
TEST(NotListesiOkuma, DeponunDosyaAdlariKimlikOlamaz) {
  for (const char* ad : {"notlar", "NOTLAR", "Notlar", "ayarlar", "AYARLAR", "silinen_notlar"}) {
    SCOPED_TRACE(ad);
    EXPECT_FALSE(not_kimligi_gecerli_mi(ad));
    EXPECT_FALSE(not_dosyasi_yolu("/tmp", ad));
  }
  for (const char* ad : {"notlar1", "notla", "xnotlar", "notlar_", "ayar"}) {
    EXPECT_TRUE(not_kimligi_gecerli_mi(ad)) << ad;
  }

  GeciciDepo g;
  Depo& d = *g.depo;
  ayar_yaz(d, "hesap_jeton", "j");
  const NotKaydi n = not_olustur(d, "Bir not");
  const std::string liste = dosya_metni(g.liste_dosyasi());
  not_kaydi_guncelle(d, kayit("notlar", "Dizin değil"));
  EXPECT_FALSE(not_kaydi_degistir(d, "notlar", [](NotKaydi& k) { k.baslik = "x"; }));
  not_sil(d, "notlar", true);
  EXPECT_EQ(dosya_metni(g.liste_dosyasi()), liste);
  EXPECT_EQ(not_listesi_yukle(d), std::vector<NotKaydi>{n});
  EXPECT_FALSE(ayar_oku(d, "silinen_notlar"));
}

// A file that reads but is no array of entries keeps every whole entry it still holds, and its
// bytes are kept aside before the next write replaces it.
TEST(NotListesiOkuma, DosyaDuzeyi) {
  using K = std::vector<std::string>;
  struct Durum {
    const char* ad;
    std::optional<std::string> icerik;
    K beklenen;
    bool ayrilir;
  };
  const std::vector<Durum> durumlar = {
      {"yok", std::nullopt, {}, false},
      {"bos dizi", "[]", {}, false},
      {"bos dosya", "", {}, true},
      {"nesne", R"({"i":"n1"})", {"n1"}, true},
      {"json degil", "[{\"i\":", {}, true},
      {"utf8 degil", "[{\"i\":\"n1\",\"b\":\"\xff\"},{\"i\":\"n2\"}]", {"n2"}, true},
      // A number beyond a double drops only an entry that then fails its checks.
      {"tasan sayi", R"([{"i":"n1","g":1e400},{"i":-1e400},{"i":"n3","b":"1e400"}])",
       {"n1", "n3"}, false},
      {"cok derin", "[" + std::string(200000, '[') + std::string(200000, ']') + "]", {}, true},
      {"iyi", R"([{"i":"n1"},{"i":"n2"}])", {"n1", "n2"}, false},
      {"kesik kuyruk", R"([{"i":"n1","b":"A}{"},{"i":"n2","oda":"r","k":"K"},{"i":"n3","b":"ke)",
       {"n1", "n2"}, true},
      {"ortasi bozuk", R"([{"i":"n1"},{"i":"n2","b":@@},{"i":"n3","b":"x\"{y"},{"i":"n4"])",
       {"n1", "n3"}, true},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    GeciciDepo g;
    if (d.icerik) dosyaya_yaz(g.liste_dosyasi(), *d.icerik);
    const NotListesiOkumasi okuma = not_listesi_oku(*g.depo);
    EXPECT_FALSE(okuma.okunamadi);
    EXPECT_EQ(kimlikler(okuma.notlar), d.beklenen);
    EXPECT_EQ(kimlikler(not_listesi_dosyasi_oku(g.depo->klasor)), d.beklenen);
    const fs::path ayrik = g.depo->klasor / "notlar.json.bozuk";
    EXPECT_EQ(fs::exists(ayrik), d.ayrilir);
    if (d.ayrilir) {
      EXPECT_FALSE(not_kaydi_guncelle(*g.depo, kayit("yeni")));  // replaces the damaged file ...
      K sonra = d.beklenen;
      sonra.push_back("yeni");
      EXPECT_EQ(kimlikler(not_listesi_yukle(*g.depo)), sonra);  // ... with every whole entry
      EXPECT_EQ(dosya_metni(ayrik), *d.icerik);  // ... and its bytes were kept
    }
  }
  GeciciDepo g;
  dosyaya_yaz(g.liste_dosyasi(), R"([{"i":"n1","b":"A","oda":"r","k":"K","sh":true,"h":7},{"i":)");
  const std::vector<NotKaydi> liste = not_listesi_yukle(*g.depo);
  ASSERT_EQ(liste.size(), 1u);
  EXPECT_EQ(liste[0], not_kaydi_json_oku(json::parse(R"({"i":"n1","b":"A","oda":"r","k":"K",)"
                                                     R"("sh":true,"h":7})")));
}

// Only a damaged index gives back the note files that no surviving entry names; a recorded
// deletion, a folder, a file whose name is no note id and the store's own files stay out. An
// index that parses is taken as it is.
TEST(NotListesiOkuma, BozukDizinAdsizNotDosyalariniGeriGetirir) {
  GeciciDepo g;
  Depo& d = *g.depo;
  ayar_yaz(d, "zemin", "KARELI");
  ayar_yaz(d, "silinen_notlar", json{{"n3", 5}});
  for (const char* ad : {"n1", "n2", "n3", "0000000000000000"}) {
    dosyaya_yaz(d.klasor / (std::string(ad) + ".json"), R"({"kirli":[],"ogeler":[],"seq":0})");
  }
  fs::create_directory(d.klasor / "n4.json");
  dosyaya_yaz(d.klasor / "a.b.json", "{}");
  dosyaya_yaz(d.klasor / "notlar.ozet.json", "{}");
  dosyaya_yaz(d.klasor / "n5.yeni", "{}");
  const auto zaman = [&](const char* ad) {
    struct stat s {};
    EXPECT_EQ(::stat((d.klasor / (std::string(ad) + ".json")).c_str(), &s), 0);
    return static_cast<int64_t>(s.st_mtim.tv_sec) * 1000 + s.st_mtim.tv_nsec / 1'000'000;
  };

  dosyaya_yaz(g.liste_dosyasi(), R"([{"i":"n1","b":"Alışveriş","g":9}])");
  EXPECT_EQ(kimlikler(not_listesi_yukle(d)), std::vector<std::string>{"n1"});

  dosyaya_yaz(g.liste_dosyasi(), R"([{"i":"n1","b":"Alışveriş","g":9},{"i":"n)");
  const std::vector<NotKaydi> liste = not_listesi_yukle(d);
  EXPECT_EQ(kimlikler(liste), (std::vector<std::string>{"n1", "0000000000000000", "n2"}));
  ASSERT_EQ(liste.size(), 3u);
  EXPECT_EQ(liste[0].baslik, "Alışveriş");
  EXPECT_EQ(liste[2], kurtarilan_not_kaydi("n2", zaman("n2"), Zemin::KARELI));
  EXPECT_EQ(liste[2].baslik, "Kurtarılan not");
  EXPECT_EQ(liste[2].ust_veri_zamani, 0);
  EXPECT_EQ(not_kaydi_bul(d, "n2"), liste[2]);

  // The next write carries them, and the index reads well again.
  const NotKaydi yeni = not_olustur(d, "Yeni");
  EXPECT_EQ(kimlikler(not_listesi_dosyasi_oku(d.klasor)),
            (std::vector<std::string>{"n1", "0000000000000000", "n2", yeni.kimlik}));
  EXPECT_TRUE(fs::exists(d.klasor / "n3.json"));
}

// Reading the index costs at most NOT_LISTESI_EN_BUYUK_BAYT bytes: a larger file is damaged,
// kept aside whole, and gives the whole entries of its first bytes and the note files it no
// longer names (the entry that runs past the bound is cut); a file of exactly that size is read
// as it is.
TEST(NotListesiOkuma, SinirdanBuyukDizinBozukSayilir) {
  using K = std::vector<std::string>;
  struct Durum {
    size_t fazla;
    K beklenen;
    bool ayrilir;
  };
  for (const Durum& d : {Durum{0, {"n1", "n2"}, false}, Durum{1000, {"n1", "n3"}, true}}) {
    SCOPED_TRACE(d.fazla);
    GeciciDepo g;
    const std::string bas = R"([{"i":"n1","b":"ilk"},{"i":"n2","b":")", son = R"("}])";
    const std::string metin =
        bas + std::string(NOT_LISTESI_EN_BUYUK_BAYT + d.fazla - bas.size() - son.size(), 'x') + son;
    dosyaya_yaz(g.liste_dosyasi(), metin);
    dosyaya_yaz(g.depo->klasor / "n3.json", R"({"kirli":[],"ogeler":[],"seq":0})");
    if (!d.ayrilir) fs::remove(g.depo->klasor / "n3.json");  // an index that parses names all

    EXPECT_EQ(kimlikler(not_listesi_yukle(*g.depo)), d.beklenen);
    const fs::path ayrik = g.depo->klasor / "notlar.json.bozuk";
    EXPECT_EQ(fs::exists(ayrik), d.ayrilir);
    if (!d.ayrilir) continue;
    EXPECT_EQ(fs::file_size(ayrik), metin.size());
    ASSERT_FALSE(not_kaydi_guncelle(*g.depo, kayit("yeni")));  // the next write replaces it
    EXPECT_LT(fs::file_size(g.liste_dosyasi()), 1000u);
    EXPECT_EQ(kimlikler(not_listesi_dosyasi_oku(g.depo->klasor)), (K{"n1", "n3", "yeni"}));
  }
}

// A damaged index is read once per change of the file, not by every reader (the list, the
// reminder check every 10 s): while its identity stays, what was read from it is taken again,
// and the note files it no longer names are still looked for anew.
TEST(NotListesiOkuma, BozukDizinDegisinceYenidenOkunur) {
  GeciciDepo g;
  Depo& d = *g.depo;
  const fs::path yol = g.liste_dosyasi(), ayrik = d.klasor / "notlar.json.bozuk";
  // Bytes of the same length written in place, the modification time set back to `saniye`: the
  // same identity for the store, other content.
  const auto yerinde_yaz = [&](const std::string& metin, time_t saniye) {
    std::FILE* f = std::fopen(yol.c_str(), "r+");
    ASSERT_TRUE(f);
    std::fwrite(metin.data(), 1, metin.size(), f);
    std::fclose(f);
    const struct timespec zaman[2] = {{saniye, 0}, {saniye, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, yol.c_str(), zaman, 0), 0);
  };
  const time_t eski = ::time(nullptr) - 3600;  // long settled
  dosyaya_yaz(yol, "");
  yerinde_yaz(R"([{"i":"n1"},@)", eski);
  EXPECT_EQ(kimlikler(not_listesi_yukle(d)), std::vector<std::string>{"n1"});
  ASSERT_TRUE(fs::remove(ayrik));

  yerinde_yaz(R"([{"i":"n2"},@)", eski);
  dosyaya_yaz(d.klasor / "n4.json", "{}");
  EXPECT_EQ(kimlikler(not_listesi_yukle(d)), (std::vector<std::string>{"n1", "n4"}));
  EXPECT_FALSE(fs::exists(ayrik));  // not read, so not kept again

  yerinde_yaz(R"([{"i":"n2"},@)", eski + 1);  // changed: read again
  EXPECT_EQ(kimlikler(not_listesi_yukle(d)), (std::vector<std::string>{"n2", "n4"}));
  EXPECT_EQ(dosya_metni(ayrik), R"([{"i":"n2"},@)");
}

// A file that is there but cannot be read is no answer: nothing is listed, every change is
// refused with its own error, and neither the file nor any note file is touched.
TEST(NotListesiOkuma, OkunamayanDizinUzerineYazilmaz) {
  enum class Tur { KLASOR, FIFO, SIFIR_AYGITI, ERISIMSIZ };
  for (const Tur tur : {Tur::KLASOR, Tur::FIFO, Tur::SIFIR_AYGITI, Tur::ERISIMSIZ}) {
    SCOPED_TRACE(static_cast<int>(tur));
    GeciciDepo g;
    Depo& d = *g.depo;
    ayar_yaz(d, "hesap_jeton", "j");
    not_kaydi_guncelle(d, kayit("n1", "Bir"));
    dosyaya_yaz(d.klasor / "n1.json", "{}");
    if (tur == Tur::ERISIMSIZ) {
      if (::geteuid() == 0) continue;  // root reads any file
      ASSERT_EQ(::chmod(g.liste_dosyasi().c_str(), 0), 0);
    } else {
      fs::remove(g.liste_dosyasi());
      if (tur == Tur::KLASOR) fs::create_directory(g.liste_dosyasi());
      if (tur == Tur::FIFO) ozel_dosya_olustur(g.liste_dosyasi(), OzelDosya::FIFO);
      if (tur == Tur::SIFIR_AYGITI) ozel_dosya_olustur(g.liste_dosyasi(), OzelDosya::SIFIR_AYGITI);
    }
    const auto tur_ayni = [&] {
      const fs::file_status s = fs::symlink_status(g.liste_dosyasi());
      return tur == Tur::KLASOR   ? fs::is_directory(s)
             : tur == Tur::FIFO   ? fs::is_fifo(s)
             : tur == Tur::SIFIR_AYGITI ? fs::is_symlink(s)
                                  : fs::is_regular_file(s);
    };
    NotListesiOkumasi okuma;
    EXPECT_TRUE(okuma_biter(g.liste_dosyasi(), [&] { okuma = not_listesi_oku(d); }));
    EXPECT_TRUE(okuma.okunamadi);
    EXPECT_TRUE(okuma.notlar.empty());
    EXPECT_TRUE(notlar_ve_silinenler_yukle(d).okunamadi);

    const std::error_code hata = not_listesi_okunamiyor_hatasi();
    EXPECT_EQ(not_kaydi_guncelle(d, kayit("yeni")), hata);
    const KayitYazimi degisim = not_kaydi_degistir(d, "n1", [](NotKaydi& k) { k.baslik = "x"; });
    EXPECT_FALSE(degisim);
    EXPECT_EQ(degisim.hata, hata);
    const SilmeSonucu silme = not_sil(d, "n1", true);
    EXPECT_FALSE(silme);
    EXPECT_EQ(silme.hata, hata);
    EXPECT_FALSE(ayar_oku(d, "silinen_notlar"));
    const auto toplu = not_kayitlarini_degistir(d, {{"n1", {}, kayit("n1", "x")}});
    EXPECT_EQ(toplu, std::vector<std::optional<NotKaydi>>(1));
    EXPECT_EQ(notlari_sil(d, {{"n1", {}}}), std::vector<bool>{true});
    EXPECT_TRUE(tur_ayni());
    EXPECT_TRUE(fs::exists(d.klasor / "n1.json"));
    EXPECT_FALSE(fs::exists(g.depo->klasor / "notlar.json.bozuk"));
    if (tur == Tur::ERISIMSIZ) {
      ASSERT_EQ(::chmod(g.liste_dosyasi().c_str(), 0600), 0);
      EXPECT_EQ(kimlikler(not_listesi_yukle(d)), std::vector<std::string>{"n1"});
    }
  }
}

TEST(NotListesiOkuma, TasanSayiAlaniSifirOlur) {
  GeciciDepo g;
  dosyaya_yaz(g.liste_dosyasi(), R"([{"i":"n1","b":"A","g":1e400,"o":-1e999}])");
  const std::vector<NotKaydi> liste = not_listesi_yukle(*g.depo);
  ASSERT_EQ(liste.size(), 1u);
  EXPECT_EQ(liste[0].baslik, "A");
  EXPECT_EQ(liste[0].guncelleme, 0);
  EXPECT_EQ(liste[0].olusturma, 0);
}

TEST(NotListesiYazma, BaytBayt) {
  GeciciDepo g;
  NotKaydi duz = kayit("n1", "A \"b\"");
  duz.guncelleme = 1700000000000;
  NotKaydi oda = oda_kaydi();
  NotKaydi modsuz = oda_kaydi();
  modsuz.kimlik = "n3";
  modsuz.paylasim_modu.reset();
  NotKaydi yarim = kayit("n4");
  yarim.oda = "r";  // a room id without its key is not written as a room
  yarim.paylasim_modu = "h";
  yarim.oda_sahibi = true;
  {
    std::lock_guard kilit(g.depo->not_kilidi);
    not_listesi_kaydet(*g.depo, {duz, oda, modsuz, yarim});
  }
  const std::string k(43, 'K');
  auto oda_ogesi = [&](const std::string& kimlik, const std::string& p) {
    return R"({"b":"Toplantı","g":2,"h":-3,"i":")" + kimlik + R"(","k":")" + k +
           R"(","m":4,"o":1,"oda":"oda12345678901234567","p":")" + p +
           R"(","sh":true,"t":"HAFTALIK","z":"NOKTALI"})";
  };
  EXPECT_EQ(dosya_metni(g.liste_dosyasi()),
            R"([{"b":"A \"b\"","g":1700000000000,"h":0,"i":"n1","m":0,"o":0,"t":"YOK",)"
            R"("z":"CIZGILI"},)" +
                oda_ogesi("0lq2x9k0abcdefgh", "h") + "," + oda_ogesi("n3", "") +
                R"(,{"b":"","g":0,"h":0,"i":"n4","m":0,"o":0,"t":"YOK","z":"CIZGILI"}])");
  const auto okunan = not_listesi_yukle(*g.depo);
  ASSERT_EQ(okunan.size(), 4u);
  EXPECT_EQ(okunan[0], duz);
  EXPECT_EQ(okunan[1], oda);
  EXPECT_EQ(okunan[2], modsuz);
  EXPECT_EQ(okunan[3], kayit("n4"));  // no room, no mode, not the owner
}

TEST(NotListesiYazma, GecersizKimlikYazilmaz) {
  GeciciDepo g;
  {
    std::lock_guard kilit(g.depo->not_kilidi);
    not_listesi_kaydet(*g.depo, {kayit("iyi"), kayit("../kotu"), kayit("")});
  }
  not_kaydi_guncelle(*g.depo, kayit("a/b"));
  EXPECT_EQ(kimlikler(not_listesi_yukle(*g.depo)), std::vector<std::string>{"iyi"});
  EXPECT_EQ(dosya_metni(g.liste_dosyasi()),
            R"([{"b":"","g":0,"h":0,"i":"iyi","m":0,"o":0,"t":"YOK","z":"CIZGILI"}])");
}

// A write of the index that fails (a full disk) reports its error, changes nothing on disk and
// leaves every reader with what the file holds; once space comes back, the same change works.
TEST(NotListesiYazma, YazilamayanDizinHataVerir) {
  GeciciDepo g;
  Depo& d = *g.depo;
  ayar_yaz(d, "hesap_jeton", "j");
  not_kaydi_guncelle(d, kayit("n1", "Eski"));
  not_kaydi_guncelle(d, kayit("n2", "İki"));
  dosyaya_yaz(d.klasor / "n1.json", "{}");
  dosyaya_yaz(d.klasor / "n2.json", "{}");
  const std::string icerik = dosya_metni(g.liste_dosyasi());
  const std::error_code dolu(ENOSPC, std::system_category());
  d.liste_yazici = [&](const fs::path&, std::string_view, KlasorEsitleme, DosyaKimligi*) {
    return dolu;
  };

  const KayitYazimi ad = not_kaydi_degistir(d, "n1", [](NotKaydi& k) { k.baslik = "Yeni"; });
  EXPECT_FALSE(ad);
  EXPECT_EQ(ad.hata, dolu);
  EXPECT_EQ(not_kaydi_bul(d, "n1")->baslik, "Eski");
  const KayitYazimi yok = not_kaydi_degistir(d, "n9", [](NotKaydi& k) { k.baslik = "x"; });
  EXPECT_FALSE(yok || yok.hata);  // no entry: nothing to write, nothing failed

  EXPECT_EQ(not_kaydi_guncelle(d, yeni_not_kaydi(d, "Yeni not")), dolu);
  const SilmeSonucu silme = not_sil(d, "n2", true);
  EXPECT_FALSE(silme);
  EXPECT_EQ(silme.hata, dolu);
  EXPECT_TRUE(fs::exists(d.klasor / "n2.json"));
  EXPECT_FALSE(ayar_oku(d, "silinen_notlar").value_or(json::object()).contains("n2"));
  EXPECT_EQ(not_kayitlarini_degistir(d, {{"n1", [](NotKaydi& k) { k.baslik = "x"; }, {}}}),
            std::vector<std::optional<NotKaydi>>(1));
  EXPECT_EQ(notlari_sil(d, {{"n1", {}}}), std::vector<bool>{true});
  EXPECT_TRUE(fs::exists(d.klasor / "n1.json"));
  EXPECT_EQ(dosya_metni(g.liste_dosyasi()), icerik);
  EXPECT_EQ(kimlikler(not_listesi_yukle(d)), (std::vector<std::string>{"n1", "n2"}));

  d.liste_yazici = [](const fs::path& h, std::string_view v, KlasorEsitleme k, DosyaKimligi* y) {
    return dosya_guvenli_yaz(h, v, k, y);
  };
  EXPECT_EQ(not_kaydi_degistir(d, "n1", [](NotKaydi& k) { k.baslik = "Yeni"; })->baslik, "Yeni");
  EXPECT_TRUE(not_sil(d, "n2", true));
  EXPECT_FALSE(fs::exists(d.klasor / "n2.json"));
  EXPECT_EQ(kimlikler(not_listesi_dosyasi_oku(d.klasor)), std::vector<std::string>{"n1"});
}

TEST(NotKaydi, GuncelleSonaTasirDegistirYerindeBirakir) {
  GeciciDepo g;
  Depo& d = *g.depo;
  for (const char* k : {"a", "b", "c"}) not_kaydi_guncelle(d, kayit(k));
  not_kaydi_guncelle(d, kayit("a", "yeni"));
  EXPECT_EQ(kimlikler(not_listesi_yukle(d)), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(not_kaydi_bul(d, "a")->baslik, "yeni");
  EXPECT_FALSE(not_kaydi_bul(d, "z"));
  const auto sonuc = not_kaydi_degistir(d, "b", [](NotKaydi& k) { k.baslik = "B"; });
  ASSERT_TRUE(sonuc);
  EXPECT_EQ(sonuc->baslik, "B");
  EXPECT_EQ(kimlikler(not_listesi_yukle(d)), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(not_kaydi_bul(d, "b"), sonuc.kayit);
}

// The metadata time moves only with the title, paper or sharing fields, and then to
// max(now, old + 1); the file is written either way.
TEST(NotKaydi, UstVeriZamani) {
  struct Durum {
    const char* ad;
    std::function<void(NotKaydi&)> degisim;
    int64_t saat;
    int64_t beklenen_m;
  };
  const std::vector<Durum> durumlar = {
      {"ayni baslik", [](NotKaydi& k) { k.baslik = "Başlık"; }, 9000, 5000},
      {"yeni baslik", [](NotKaydi& k) { k.baslik = "Yeni"; }, 9000, 9000},
      {"saat geride", [](NotKaydi& k) { k.baslik = "Yeni"; }, 1000, 5001},
      {"saat ayni", [](NotKaydi& k) { k.baslik = "Yeni"; }, 5000, 5001},
      {"zemin", [](NotKaydi& k) { k.zemin = Zemin::KARELI; }, 9000, 9000},
      {"oda kalkar",
       [](NotKaydi& k) {
         k.oda.reset();
         k.oda_anahtari.reset();
         k.paylasim_modu.reset();
         k.oda_sahibi = false;
       },
       9000, 9000},
      {"anahtar", [](NotKaydi& k) { k.oda_anahtari = "L"; }, 9000, 9000},
      {"mod", [](NotKaydi& k) { k.paylasim_modu = "b"; }, 9000, 9000},
      {"sahip", [](NotKaydi& k) { k.oda_sahibi = false; }, 9000, 9000},
      {"kaydetme zamani",
       [](NotKaydi& k) {
         k.guncelleme = 8000;
         k.hatirlatma = 7000;
         k.tekrar = Tekrar::GUNLUK;
       },
       9000, 5000},
      {"m elle", [](NotKaydi& k) { k.ust_veri_zamani = 1; }, 9000, 1},  // left as the change set it
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    GeciciDepo g;
    g.depo->saat = [t = d.saat] { return t; };
    // The unknown key "x" survives only as long as nobody rewrites the file.
    dosyaya_yaz(g.liste_dosyasi(), R"([{"i":"a"},{"i":"n1","b":"Başlık","g":10,"m":5000,)"
                                   R"("oda":"r","k":"K","p":"h","sh":true,"x":1}])");
    const auto sonuc = not_kaydi_degistir(*g.depo, "n1", d.degisim);
    ASSERT_TRUE(sonuc);
    EXPECT_EQ(sonuc->ust_veri_zamani, d.beklenen_m);
    EXPECT_EQ(dosya_metni(g.liste_dosyasi()).find("\"x\""), std::string::npos);
    const auto liste = not_listesi_yukle(*g.depo);
    EXPECT_EQ(kimlikler(liste), (std::vector<std::string>{"a", "n1"}));
    EXPECT_EQ(liste[1], *sonuc);
  }
}

TEST(NotKaydi, BilinmeyenKimlikYazilmaz) {
  GeciciDepo g;
  const std::string icerik = R"([{"i":"a","x":1}])";
  dosyaya_yaz(g.liste_dosyasi(), icerik);
  EXPECT_FALSE(not_kaydi_degistir(*g.depo, "b", [](NotKaydi& k) { k.baslik = "x"; }));
  EXPECT_EQ(dosya_metni(g.liste_dosyasi()), icerik);
}

TEST(NotOlustur, YeniKayit) {
  GeciciDepo g;
  Depo& d = *g.depo;
  d.saat = [] { return int64_t{123456}; };
  ayar_yaz(d, "zemin", "NOKTALI");
  not_kaydi_guncelle(d, kayit("once"));
  const NotKaydi k = not_olustur(d, "Başlık");
  EXPECT_EQ(k.kimlik.size(), 16u);
  EXPECT_EQ(k.baslik, "Başlık");
  EXPECT_EQ(k.olusturma, 123456);
  EXPECT_EQ(k.guncelleme, 123456);
  EXPECT_EQ(k.ust_veri_zamani, 123456);
  EXPECT_EQ(k.hatirlatma, 0);
  EXPECT_EQ(k.tekrar, Tekrar::YOK);
  EXPECT_EQ(k.zemin, Zemin::NOKTALI);
  EXPECT_FALSE(k.oda || k.oda_anahtari || k.paylasim_modu || k.oda_sahibi);
  EXPECT_EQ(not_listesi_yukle(d).back(), k);
  EXPECT_FALSE(fs::exists(d.klasor / (k.kimlik + ".json")));

  const NotKaydi o = not_olustur(d, "", NotOdasi{"oda1", "anahtar1"});
  EXPECT_EQ(o.oda, "oda1");
  EXPECT_EQ(o.oda_anahtari, "anahtar1");
  EXPECT_EQ(o.paylasim_modu, "b");
  EXPECT_FALSE(o.oda_sahibi);
  EXPECT_EQ(o.zemin, Zemin::NOKTALI);
  EXPECT_EQ(kimlikler(not_listesi_yukle(d)),
            (std::vector<std::string>{"once", k.kimlik, o.kimlik}));
}

TEST(NotSil, KayitVeDosyaGider) {
  struct Durum {
    const char* ad;
    std::optional<json> jeton;
    bool kaydet;
    bool kaydedilir;
  };
  const std::vector<Durum> durumlar = {
      {"oturum yok", std::nullopt, true, false},
      {"oturum acik", json("jeton"), true, true},
      {"jeton metin degil", json(5), true, true},  // presence alone means signed in
      {"kaydetme istenmedi", json("jeton"), false, false},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    GeciciDepo g;
    Depo& depo = *g.depo;
    depo.saat = [] { return int64_t{42}; };
    if (d.jeton) ayar_yaz(depo, "hesap_jeton", *d.jeton);
    not_kaydi_guncelle(depo, kayit("a"));
    not_kaydi_guncelle(depo, kayit("b"));
    dosyaya_yaz(depo.klasor / "a.json", "{}");
    dosyaya_yaz(depo.klasor / "b.json", "{}");
    not_sil(depo, "a", d.kaydet);
    EXPECT_EQ(kimlikler(not_listesi_yukle(depo)), std::vector<std::string>{"b"});
    EXPECT_FALSE(fs::exists(depo.klasor / "a.json"));
    EXPECT_TRUE(fs::exists(depo.klasor / "b.json"));
    if (d.kaydedilir) {
      EXPECT_EQ(silinen_notlar_oku(depo), (std::vector<SilinenNot>{{"a", 42}}));
    } else {
      EXPECT_FALSE(ayar_oku(depo, "silinen_notlar"));
    }
    not_sil(depo, "yok", false);  // neither entry nor file: nothing to report
    EXPECT_EQ(kimlikler(not_listesi_yukle(depo)), std::vector<std::string>{"b"});
  }
}

TEST(NotSil, KosulKayitlisinaBakar) {
  GeciciDepo g;
  Depo& d = *g.depo;
  ayar_yaz(d, "hesap_jeton", "j");
  not_kaydi_guncelle(d, kayit("a", "Kaydedilen"));
  dosyaya_yaz(d.klasor / "a.json", "{}");
  std::vector<std::string> gorulen;
  const auto kosul = [&](bool sonuc) {
    return [&gorulen, sonuc](const NotKaydi& k) {
      gorulen.push_back(k.baslik);
      return sonuc;
    };
  };

  EXPECT_FALSE(not_sil(d, "a", true, kosul(false)));
  EXPECT_EQ(kimlikler(not_listesi_yukle(d)), std::vector<std::string>{"a"});
  EXPECT_TRUE(fs::exists(d.klasor / "a.json"));
  EXPECT_FALSE(ayar_oku(d, "silinen_notlar"));

  EXPECT_TRUE(not_sil(d, "a", false, kosul(true)));
  EXPECT_TRUE(not_listesi_yukle(d).empty());
  EXPECT_FALSE(fs::exists(d.klasor / "a.json"));
  // The condition saw the entry as stored, once per call; an absent entry counts as gone.
  EXPECT_EQ(gorulen, (std::vector<std::string>{"Kaydedilen", "Kaydedilen"}));
  EXPECT_TRUE(not_sil(d, "a", false, kosul(false)));
  EXPECT_EQ(gorulen.size(), 2u);
}

TEST(NotSil, DosyaAdiOlamayanKimlikReddedilir) {
  GeciciDepo g;
  Depo& d = *g.depo;
  ayar_yaz(d, "hesap_jeton", "j");
  dosyaya_yaz(d.klasor / "disari.json", "x");
  for (const char* k : {"../ayarlar", "", "../notlar/disari", "a/b"}) not_sil(d, k, true);
  EXPECT_TRUE(fs::exists(g.ayar_dosyasi()));
  EXPECT_TRUE(fs::exists(d.klasor / "disari.json"));
  EXPECT_FALSE(ayar_oku(d, "silinen_notlar"));
  EXPECT_FALSE(fs::exists(g.liste_dosyasi()));
}

TEST(NotSil, EnFazla2000KayitEnEskiDuser) {
  GeciciDepo g;
  Depo& d = *g.depo;
  ayar_yaz(d, "hesap_jeton", "j");
  json kayitlar = json::object();
  for (int i = 0; i < 2000; ++i) kayitlar["n" + std::to_string(i)] = 100 + i;  // n0 is the oldest
  ayar_yaz(d, "silinen_notlar", kayitlar);
  d.saat = [] { return int64_t{5000}; };
  not_sil(d, "y1", true);
  not_sil(d, "y2", true);  // the same millisecond: both recorded
  const json sonuc = *ayar_oku(d, "silinen_notlar");
  EXPECT_EQ(sonuc.size(), 2000u);
  EXPECT_FALSE(sonuc.contains("n0"));
  EXPECT_FALSE(sonuc.contains("n1"));
  EXPECT_EQ(sonuc["n2"], 102);
  EXPECT_EQ(sonuc["y1"], 5000);
  EXPECT_EQ(sonuc["y2"], 5000);
}

// Deletions on several threads while the sync empties the records it has seen: no record of a
// deletion made meanwhile is lost, and the index loses no entry it should keep.
TEST(NotSil, EszamanliSilmelerKaybolmaz) {
  GeciciDepo g;
  Depo& d = *g.depo;
  ayar_yaz(d, "hesap_jeton", "j");
  constexpr int IS_PARCACIGI = 4;
  constexpr int NOT_SAYISI = 15;
  auto ad = [](int t, int i) { return "t" + std::to_string(t) + "n" + std::to_string(i); };
  for (int t = 0; t < IS_PARCACIGI; ++t) {
    for (int i = 0; i < NOT_SAYISI; ++i) not_kaydi_guncelle(d, kayit(ad(t, i)));
  }
  json eski = json::object();
  std::vector<std::string> eski_kimlikler;
  for (int i = 0; i < 30; ++i) {
    eski["eski" + std::to_string(i)] = i;
    eski_kimlikler.push_back("eski" + std::to_string(i));
  }
  ayar_yaz(d, "silinen_notlar", eski);
  std::vector<std::thread> isler;
  for (int t = 0; t < IS_PARCACIGI; ++t) {
    isler.emplace_back([&, t] {
      for (int i = 0; i < NOT_SAYISI; ++i) {
        if (i % 3 != 2)
          not_sil(d, ad(t, i), true);
        else
          not_kaydi_degistir(d, ad(t, i), [](NotKaydi& k) { k.baslik = "kalan"; });
      }
    });
  }
  isler.emplace_back([&] {
    for (const auto& k : eski_kimlikler) silinen_notlardan_cikar(d, {k});
  });
  for (auto& is : isler) is.join();

  std::vector<std::string> kayitli;
  for (const auto& s : silinen_notlar_oku(d)) kayitli.push_back(s.kimlik);
  std::vector<std::string> silinen, kalan;
  for (int t = 0; t < IS_PARCACIGI; ++t) {
    for (int i = 0; i < NOT_SAYISI; ++i) (i % 3 != 2 ? silinen : kalan).push_back(ad(t, i));
  }
  std::sort(silinen.begin(), silinen.end());
  EXPECT_EQ(kayitli, silinen);  // key order is sorted order
  auto liste = not_listesi_yukle(d);
  std::vector<std::string> listede = kimlikler(liste);
  std::sort(listede.begin(), listede.end());
  std::sort(kalan.begin(), kalan.end());
  EXPECT_EQ(listede, kalan);
  EXPECT_TRUE(std::all_of(liste.begin(), liste.end(),
                          [](const NotKaydi& k) { return k.baslik == "kalan"; }));
}
