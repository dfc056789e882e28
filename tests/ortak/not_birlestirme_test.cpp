// The merge of the keyring's note entries with the notes index and note files: the steps per
// local note (open note, tombstones, private rooms, which side wins), new notes from entries,
// deletions made here, the expiry of tombstones, and changes the user makes while it runs.
#include "ortak/not_birlestirme.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "belge/belge_dosyasi.h"
#include "depo/ayarlar.h"
#include "depo/gecici_depo.h"
#include "depo/not_listesi.h"
#include "hesap/anahtarlik_notu.h"
#include "ortak/ortak_test_ortak.h"
#include "sifre/oda_anahtari.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr int64_t SIMDI = 1'700'000'000'000;  // well before the real clock: a raise to "now" shows
constexpr int64_t GUN = 86'400'000;
constexpr int64_t EN_KUCUK = std::numeric_limits<int64_t>::min();
constexpr int64_t EN_BUYUK = std::numeric_limits<int64_t>::max();

NotKaydi not_kaydi(std::string kimlik, std::string baslik = "Not") {
  NotKaydi k;
  k.kimlik = std::move(kimlik);
  k.baslik = std::move(baslik);
  k.olusturma = 100;
  k.guncelleme = 200;
  k.ust_veri_zamani = 300;
  return k;
}

NotKaydi odali(NotKaydi k, const OdaAnahtari& oda = oda_anahtari_uret()) {
  k.oda = oda.oda;
  k.oda_anahtari = oda_anahtar_metni_yaz(oda);
  k.oda_sahibi = true;
  return k;
}

// The entry this note would write, changed by `degisim`.
json girdisi(const NotKaydi& k, const std::function<void(json&)>& degisim = {}) {
  json e = anahtarlik_notu_json_yaz(k);
  if (degisim) degisim(e);
  return e;
}

// An entry of a note that lives on another computer, with a usable room.
json uzak_girdi(const std::string& kimlik, const OdaAnahtari& oda = oda_anahtari_uret()) {
  return {{"i", kimlik}, {"o", oda.oda}, {"k", oda_anahtar_metni_yaz(oda)}};
}

struct NotBirlestirme : ::testing::Test {
  GeciciDepo gecici;
  json girdiler = json::array();

  Depo& depo() { return *gecici.depo; }
  NotKaydi ekle(const NotKaydi& k) {
    not_kaydi_guncelle(depo(), k);
    return k;
  }
  std::optional<NotKaydi> bul(const std::string& kimlik) { return not_kaydi_bul(depo(), kimlik); }
  fs::path belge_yolu(const std::string& kimlik) { return depo().klasor / (kimlik + ".json"); }

  // A note file with a live and a deleted item, nothing dirty, "seq" 7.
  void belge_yaz(const std::string& kimlik) {
    Belge b;
    b.ogeler.emplace("oge00001", test_ogesi("oge00001"));
    Oge silinen = test_ogesi("oge00002");
    silinen.silindi = true;
    b.ogeler.emplace("oge00002", silinen);
    b.seq = 7;
    ASSERT_FALSE(belge_dosyasi_yaz(depo().klasor, kimlik, belge_json_yaz(b)));
  }
  void belge_yeni_odaya_hazir_mi(const std::string& kimlik) {
    const Belge b = belge_yukle(depo().klasor, kimlik);
    EXPECT_EQ(b.kirli, (std::set<std::string>{"oge00001", "oge00002"}));
    EXPECT_EQ(b.seq, 0);
    EXPECT_EQ(b.ogeler.size(), 2u);
  }

  // The merge over the index as it is now, or as `notlar` when the test loaded it earlier.
  BirlestirmeSonucu birlestir(std::optional<std::string> acik = {},
                              std::unordered_map<std::string, int64_t> silinenler = {},
                              std::optional<std::vector<NotKaydi>> notlar = {},
                              int64_t simdi = SIMDI) {
    BirlestirmeGirdisi girdi;
    girdi.notlar = notlar ? *notlar : not_listesi_yukle(depo());
    girdi.acik_not = std::move(acik);
    girdi.silinenler = std::move(silinenler);
    girdi.simdi = simdi;
    return notlari_birlestir(depo(), girdiler, girdi);
  }
};

void bayraklar_beklenen(const BirlestirmeSonucu& s, bool yerel, bool girdi, bool mezar = false) {
  EXPECT_EQ(s.yerel_degisti, yerel);
  EXPECT_EQ(s.girdi_degisti, girdi);
  EXPECT_EQ(s.mezar_dustu, mezar);
}

}  // namespace

// [BOLUM] Phase 1: tombstones against the later of the note's two times.

TEST_F(NotBirlestirme, MezarNotunZamaninaGoreSilerYaDaDirilir) {
  struct Durum {
    const char* ad;
    int64_t guncelleme, ust_veri, mezar_zamani;
    bool silinir;
  };
  const std::vector<Durum> durumlar = {
      {"eşit zaman (üst veri) siler", 200, 300, 300, true},
      {"eşit zaman (içerik) siler", 500, 300, 500, true},
      {"1 ms eski mezar diriltilir", 200, 300, 299, false},
      {"silinmeden sonra kaydedilen içerik yaşar", 501, 300, 500, false},
  };
  ayar_yaz(depo(), "hesap_jeton", std::string(64, 'j'));  // signed in: a recording not_sil would show
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    // A day before the pass, so that no tombstone here has expired.
    constexpr int64_t T = SIMDI - GUN;
    NotKaydi k = odali(not_kaydi("n1"));
    k.guncelleme = T + d.guncelleme;
    k.ust_veri_zamani = T + d.ust_veri;
    ekle(k);
    belge_yaz("n1");
    girdiler = json::array({girdisi(k, [&](json& e) {
      e["s"] = true;
      e["g"] = T + d.mezar_zamani;
    })});

    const auto s = birlestir();

    if (d.silinir) {
      bayraklar_beklenen(s, true, false);
      EXPECT_FALSE(bul("n1"));
      EXPECT_FALSE(fs::exists(belge_yolu("n1")));
      EXPECT_TRUE(girdiler[0]["s"] == true);
    } else {
      bayraklar_beklenen(s, false, true);
      EXPECT_EQ(bul("n1"), k);
      EXPECT_TRUE(girdiler[0]["s"] == false);
      EXPECT_EQ(girdiler[0]["g"], 0);
    }
    EXPECT_TRUE(silinen_notlar_oku(depo()).empty());
  }
}

// The tombstone is weighed again against the entry as stored when the note is deleted: a note
// saved after the index was loaded lives on; one deleted here meanwhile stays deleted.
TEST_F(NotBirlestirme, MezarKarariKayitliNotaGoreVerilir) {
  constexpr int64_t T = SIMDI - GUN;
  NotKaydi k = odali(not_kaydi("n1"));
  k.guncelleme = k.ust_veri_zamani = T;
  ekle(k);
  belge_yaz("n1");
  const json mezar = girdisi(k, [&](json& e) {
    e["s"] = true;
    e["g"] = T + 10;
  });
  auto yuklenen = not_listesi_yukle(depo());
  not_kaydi_degistir(depo(), "n1", [&](NotKaydi& n) { n.guncelleme = T + 20; });
  girdiler = json::array({mezar});

  bayraklar_beklenen(birlestir({}, {}, yuklenen), false, true);
  ASSERT_TRUE(bul("n1"));
  EXPECT_EQ(bul("n1")->guncelleme, T + 20);
  EXPECT_TRUE(fs::exists(belge_yolu("n1")));
  EXPECT_TRUE(girdiler[0]["s"] == false);

  ekle(k);
  yuklenen = not_listesi_yukle(depo());
  not_sil(depo(), "n1", false);
  girdiler = json::array({mezar});
  birlestir({}, {}, yuklenen);
  EXPECT_FALSE(bul("n1"));
  EXPECT_FALSE(fs::exists(belge_yolu("n1")));
  EXPECT_EQ(girdiler, json::array({mezar}));
}

// [BOLUM] Phase 1: the note open in the editor belongs to its live collaboration.

TEST_F(NotBirlestirme, AcikNotaDokunulmaz) {
  const NotKaydi odasiz = not_kaydi("acik");
  const NotKaydi odasi_var = odali(not_kaydi("acik"));
  struct Durum {
    const char* ad;
    NotKaydi not_;
    json girdiler;
    json beklenen;  // the entry list afterwards
  };
  const json mezar = girdisi(odasi_var, [](json& e) {
    e["s"] = true;
    e["g"] = EN_BUYUK;
  });
  const json baska_baslik = girdisi(odasi_var, [](json& e) {
    e["b"] = "Başka";
    e["g"] = EN_BUYUK;
  });
  const std::vector<Durum> durumlar = {
      {"mezar: ne silinir ne diriltilir", odasi_var, json::array({mezar}), json::array({mezar})},
      {"başlığı değişmiş girdi: başlık kalır", odasi_var, json::array({baska_baslik}),
       json::array({baska_baslik})},
      {"odası var, girdisi yok: girdi eklenir", odasi_var, json::array(),
       json::array({girdisi(odasi_var)})},
      {"odası da girdisi de yok: hiçbiri verilmez", odasiz, json::array(), json::array()},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    ekle(d.not_);
    girdiler = d.girdiler;

    const auto s = birlestir("acik");

    bayraklar_beklenen(s, false, d.girdiler != d.beklenen);
    EXPECT_EQ(girdiler, d.beklenen);
    EXPECT_EQ(bul("acik"), d.not_);
    EXPECT_FALSE(fs::exists(belge_yolu("acik")));
  }
}

// [BOLUM] Phase 1: a note without a room gets one of its own, and then its entry.

TEST_F(NotBirlestirme, OdasizNotaOzelOdaVeGirdiVerilir) {
  NotKaydi k = not_kaydi("n1", "Alışveriş");
  k.ust_veri_zamani = 0;
  k.hatirlatma = 900;
  k.tekrar = Tekrar::GUNLUK;
  ekle(k);
  belge_yaz("n1");

  bayraklar_beklenen(birlestir(), true, true);

  const NotKaydi n = *bul("n1");
  ASSERT_TRUE(n.oda && n.oda_anahtari);
  EXPECT_EQ(n.oda->size(), 20u);
  EXPECT_EQ(n.oda_anahtari->size(), 43u);
  EXPECT_TRUE(oda_baglantisi_coz(*n.oda, *n.oda_anahtari));
  EXPECT_TRUE(n.oda_sahibi);
  EXPECT_FALSE(n.paylasim_modu);
  EXPECT_EQ(n.ust_veri_zamani, 1);  // raised to 1, not to now
  EXPECT_EQ(n.baslik, "Alışveriş");
  EXPECT_EQ(n.hatirlatma, 900);
  EXPECT_EQ(n.tekrar, Tekrar::GUNLUK);
  EXPECT_EQ(n.guncelleme, 200);
  belge_yeni_odaya_hazir_mi("n1");
  EXPECT_EQ(girdiler, json::array({girdisi(n)}));
}

// A note moving to a room (a private one of its own, or the entry's) has its file prepared before
// its entry names the room. When the file cannot be written, the entry stays as it was and the
// note is tried again by the next merge; when the index cannot be written after the file (as if
// the program were killed between the two), the prepared file waits for the next merge. Either
// way the next merge leaves the note in the room its entry names, with a file ready for it.
TEST_F(NotBirlestirme, OdaDegisimindeDosyaOnceYazilir) {
  const OdaAnahtari girdinin_odasi = oda_anahtari_uret();
  struct Durum {
    const char* ad;
    bool odali_not;      // else the note has no room and gets a private one
    bool dizin_yazilmaz;  // else the note's file cannot be written
  };
  const Durum durumlar[] = {
      {"özel oda, not dosyası yazılamaz", false, false},
      {"özel oda, dizin yazılamaz", false, true},
      {"girdinin odası, not dosyası yazılamaz", true, false},
      {"girdinin odası, dizin yazılamaz", true, true},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    const NotKaydi k = ekle(d.odali_not ? odali(not_kaydi("n1")) : not_kaydi("n1"));
    belge_yaz("n1");
    const std::string dosya_once = dosya_metni(belge_yolu("n1"));
    girdiler = json::array();
    if (d.odali_not) {
      girdiler.push_back(girdisi(k, [&](json& e) {
        e["o"] = girdinin_odasi.oda;
        e["k"] = oda_anahtar_metni_yaz(girdinin_odasi);
        e["g"] = 1000;
      }));
    }
    const fs::path engel =
        depo().klasor / (d.dizin_yazilmaz ? std::string("notlar.yeni") : std::string("n1.yeni"));
    fs::create_directory(engel);

    birlestir();

    EXPECT_EQ(bul("n1"), k);  // the entry as it was
    if (d.dizin_yazilmaz) {
      belge_yeni_odaya_hazir_mi("n1");
    } else {
      EXPECT_EQ(dosya_metni(belge_yolu("n1")), dosya_once);
      if (!d.odali_not) {
        EXPECT_EQ(girdiler, json::array());  // no entry for a note without a room
      }
    }

    fs::remove(engel);
    birlestir();
    const NotKaydi n = *bul("n1");
    ASSERT_TRUE(n.oda && n.oda_anahtari);
    if (d.odali_not) {
      EXPECT_EQ(n.oda, girdinin_odasi.oda);
    }
    ASSERT_EQ(girdiler.size(), 1u);
    EXPECT_EQ(girdiler[0]["o"], *n.oda);
    EXPECT_EQ(girdiler[0]["k"], *n.oda_anahtari);
    belge_yeni_odaya_hazir_mi("n1");
    not_sil(depo(), "n1", false);
  }
}

// [BOLUM] Phase 1: which fields make the entry and the note equal.

TEST_F(NotBirlestirme, AltiAlanKarsilastirmasi) {
  // The note is newer than every entry here, so a difference makes the note win and the entry
  // be rewritten; equality leaves everything alone.
  NotKaydi k = odali(not_kaydi("n1", ""));
  k.oda_sahibi = false;
  struct Durum {
    const char* ad;
    std::function<void(NotKaydi&)> not_degisimi;
    std::function<void(json&)> girdi_degisimi;
    bool esit;
  };
  const std::vector<Durum> durumlar = {
      {"aynı", {}, {}, true},
      {"bilinmeyen anahtar ve eski g", {}, [](json& e) { e["x"] = 1; e["g"] = 5; }, true},
      {"boş \"p\" ile paylaşımsız not", {}, [](json& e) { e["p"] = ""; }, true},
      {"\"p\" yok ile paylaşımsız not", {}, [](json& e) { e.erase("p"); }, true},
      {"\"b\" yok ile boş başlık", {}, [](json& e) { e.erase("b"); }, true},
      {"\"sh\" yok ile sahip olmayan not", {}, [](json& e) { e.erase("sh"); }, false},
      {"\"sh\" yok ile sahip not", [](NotKaydi& n) { n.oda_sahibi = true; },
       [](json& e) { e.erase("sh"); }, true},
      {"\"sh\" metin ile sahip not", [](NotKaydi& n) { n.oda_sahibi = true; },
       [](json& e) { e["sh"] = "evet"; }, true},
      {"küçük harf zemin", {}, [](json& e) { e["z"] = "cizgili"; }, false},
      {"başka başlık", {}, [](json& e) { e["b"] = "x"; }, false},
      {"başka paylaşım", {}, [](json& e) { e["p"] = "b"; }, false},
      {"başka anahtar", {}, [](json& e) { e["k"] = std::string(43, 'A'); }, false},
      {"oda null", {}, [](json& e) { e["o"] = nullptr; }, false},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    NotKaydi n = k;
    if (d.not_degisimi) d.not_degisimi(n);
    ekle(n);
    const json girdi = girdisi(n, [&](json& e) {
      e["g"] = 2;
      if (d.girdi_degisimi) d.girdi_degisimi(e);
    });
    girdiler = json::array({girdi});

    const auto s = birlestir();

    bayraklar_beklenen(s, false, !d.esit);
    EXPECT_EQ(bul("n1"), n);
    const json beklenen = d.esit ? girdi : girdisi(n, [&](json& e) {
      for (auto& [a, v] : girdi.items())
        if (!e.contains(a)) e[a] = v;
    });
    EXPECT_EQ(girdiler, json::array({beklenen}));
  }
}

// [BOLUM] Phase 1: the later metadata time wins; ties go to the entry.

TEST_F(NotBirlestirme, GirdiKazanirsaNotAlanlariniAlir) {
  const OdaAnahtari baska_oda = oda_anahtari_uret();
  NotKaydi k = odali(not_kaydi("n1", "Eski"));
  k.paylasim_modu = "h";
  k.hatirlatma = 4000;
  k.tekrar = Tekrar::HAFTALIK;
  struct Durum {
    const char* ad;
    std::function<void(json&)> girdi_degisimi;
    std::function<void(NotKaydi&)> beklenen;  // from the stored note
    bool oda_tasinir;
  };
  const std::vector<Durum> durumlar = {
      {"eşit zaman: başlık, zemin, paylaşım, sahiplik",
       [](json& e) {
         e["b"] = "Yeni";
         e["z"] = "KARELI";
         e["p"] = "b";
         e["sh"] = false;
       },
       [](NotKaydi& n) {
         n.baslik = "Yeni";
         n.zemin = Zemin::KARELI;
         n.paylasim_modu = "b";
         n.oda_sahibi = false;
       },
       false},
      {"boş başlık alınır, boş paylaşım yoktur, metin sahiplik yok sayılır",
       [](json& e) {
         e["b"] = "";
         e["p"] = "";
         e["sh"] = 1;
       },
       [](NotKaydi& n) {
         n.baslik = "";
         n.paylasim_modu.reset();
       },
       false},
      {"başlık metin değilse kalır, tanınmayan zemin kalır",
       [](json& e) {
         e["b"] = 5;
         e["z"] = "kareli";
         e["p"] = "b";
       },
       [](NotKaydi& n) { n.paylasim_modu = "b"; }, false},
      {"geçersiz oda: alanlar alınır, oda kalır",
       [](json& e) {
         e["b"] = "Yeni";
         e["o"] = "kisa";
       },
       [](NotKaydi& n) { n.baslik = "Yeni"; }, false},
      {"başka geçerli oda: not taşınır",
       [&](json& e) {
         e["o"] = baska_oda.oda;
         e["k"] = oda_anahtar_metni_yaz(baska_oda) + "=";  // taken exactly as written
       },
       [&](NotKaydi& n) {
         n.oda = baska_oda.oda;
         n.oda_anahtari = oda_anahtar_metni_yaz(baska_oda) + "=";
       },
       true},
  };
  for (const int64_t g : {int64_t{300}, int64_t{301}}) {
    for (const Durum& d : durumlar) {
      SCOPED_TRACE(std::string(d.ad) + ", g " + std::to_string(g));
      ekle(k);
      belge_yaz("n1");
      const json girdi = girdisi(k, [&](json& e) {
        d.girdi_degisimi(e);
        e["g"] = g;
      });
      girdiler = json::array({girdi});

      bayraklar_beklenen(birlestir(), true, false);

      NotKaydi beklenen = k;
      d.beklenen(beklenen);
      beklenen.ust_veri_zamani = g;  // the entry's time exactly, never raised to now
      EXPECT_EQ(bul("n1"), beklenen);
      EXPECT_EQ(girdiler, json::array({girdi}));
      if (d.oda_tasinir) {
        belge_yeni_odaya_hazir_mi("n1");
      } else {
        EXPECT_EQ(belge_yukle(depo().klasor, "n1").seq, 7);
      }
    }
  }
}

// Differences the note cannot take over leave it alone and report nothing, so such an entry
// does not make every later pass look like a change.
TEST_F(NotBirlestirme, AlinamayanFarkDegisiklikSayilmaz) {
  NotKaydi k = odali(not_kaydi("n1"));
  k.oda_sahibi = false;
  const std::vector<std::pair<const char*, std::function<void(json&)>>> durumlar = {
      {"boolean olmayan sahiplik", [](json& e) { e["sh"] = "hayir"; }},
      {"kullanılamayan oda", [](json& e) { e["o"] = "kisa"; }},
  };
  for (const auto& [ad, degisim] : durumlar) {
    SCOPED_TRACE(ad);
    ekle(k);
    const json girdi = girdisi(k, degisim);  // "g" equals the note's metadata time
    girdiler = json::array({girdi});

    bayraklar_beklenen(birlestir(), false, false);

    EXPECT_EQ(bul("n1"), k);
    EXPECT_EQ(girdiler, json::array({girdi}));
  }
}

TEST_F(NotBirlestirme, NotKazanirsaGirdininAnahtarlariniYazar) {
  NotKaydi k = odali(not_kaydi("n1", "Yeni"));
  k.paylasim_modu = "b";
  ekle(k);
  girdiler = json::array({json{{"i", "n1"},
                               {"b", "Eski"},
                               {"g", 299},
                               {"s", false},
                               {"x", {1, 2}},
                               {"o", "kisa"},
                               {"y", 1}}});

  bayraklar_beklenen(birlestir(), false, true);

  EXPECT_EQ(bul("n1"), k);
  EXPECT_EQ(girdiler, json::array({girdisi(k, [](json& e) {
              e["s"] = false;
              e["x"] = {1, 2};
            })}));
}

// [BOLUM] Phase 1: what the user changes after the index was loaded survives the merge's saves.

TEST_F(NotBirlestirme, OzelOdaKaydiSonradanYapilanDegisikligiKorur) {
  ekle(not_kaydi("n1", "Eski"));
  const auto yuklenen = not_listesi_yukle(depo());
  const NotKaydi yeni = *not_kaydi_degistir(depo(), "n1", [](NotKaydi& n) {
    n.baslik = "Yeniden adlandırıldı";
    n.hatirlatma = 5000;
  });

  birlestir({}, {}, yuklenen);

  const NotKaydi n = *bul("n1");
  EXPECT_EQ(n.baslik, "Yeniden adlandırıldı");
  EXPECT_EQ(n.hatirlatma, 5000);
  EXPECT_EQ(n.ust_veri_zamani, yeni.ust_veri_zamani);
  EXPECT_TRUE(n.oda && n.oda_anahtari);
  EXPECT_EQ(girdiler, json::array({girdisi(n)}));  // the entry carries the note as stored
}

TEST_F(NotBirlestirme, GirdiKazanirkenSonradanYapilanDegisiklikKorunur) {
  const NotKaydi k = ekle(odali(not_kaydi("n1", "Eski")));
  const json girdi = girdisi(k, [](json& e) {
    e["b"] = "Uzaktan";
    e["g"] = 1000;
  });

  // A reminder set meanwhile is not metadata: the entry still wins and the reminder stays.
  girdiler = json::array({girdi});
  auto yuklenen = not_listesi_yukle(depo());
  not_kaydi_degistir(depo(), "n1", [](NotKaydi& n) { n.hatirlatma = 7000; });
  bayraklar_beklenen(birlestir({}, {}, yuklenen), true, false);
  NotKaydi n = *bul("n1");
  EXPECT_EQ(n.baslik, "Uzaktan");
  EXPECT_EQ(n.hatirlatma, 7000);
  EXPECT_EQ(n.ust_veri_zamani, 1000);

  // A rename meanwhile makes the note newer than the entry: the rename stays and goes out.
  ekle(k);
  girdiler = json::array({girdi});
  yuklenen = not_listesi_yukle(depo());
  const NotKaydi adlandirilan =
      *not_kaydi_degistir(depo(), "n1", [](NotKaydi& d) { d.baslik = "Burada"; });
  bayraklar_beklenen(birlestir({}, {}, yuklenen), false, true);
  EXPECT_EQ(bul("n1"), adlandirilan);
  EXPECT_EQ(girdiler, json::array({girdisi(adlandirilan)}));
}

TEST_F(NotBirlestirme, BirlestirmeSirasindaSilinenNotGeriGelmez) {
  ekle(not_kaydi("odasiz"));
  ekle(odali(not_kaydi("odali")));
  girdiler = json::array({girdisi(*bul("odali"), [](json& e) {
    e["b"] = "Uzaktan";
    e["g"] = 1000;
  })});
  const auto yuklenen = not_listesi_yukle(depo());
  not_sil(depo(), "odasiz", false);
  not_sil(depo(), "odali", false);

  birlestir({}, {}, yuklenen);

  EXPECT_TRUE(not_listesi_yukle(depo()).empty());
  EXPECT_FALSE(fs::exists(belge_yolu("odasiz")));
  EXPECT_FALSE(fs::exists(belge_yolu("odali")));
  EXPECT_EQ(girdiler.size(), 1u);  // no entry for the note that is gone
}

// [BOLUM] Phase 2: entries without a local note.

TEST_F(NotBirlestirme, GirdidenYeniNotYapilir) {
  const OdaAnahtari oda = oda_anahtari_uret();
  const std::string anahtar = oda_anahtar_metni_yaz(oda);
  struct Durum {
    const char* ad;
    std::function<void(json&)> girdi_degisimi;
    std::function<void(NotKaydi&)> beklenen;  // from the note of a bare entry
  };
  const std::vector<Durum> durumlar = {
      {"yalnız oda", [](json&) {}, [](NotKaydi&) {}},
      {"tam girdi",
       [](json& e) {
         e["b"] = "Gelen";
         e["y"] = -5;
         e["g"] = 77;
         e["z"] = "NOKTALI";
         e["sh"] = true;
         e["p"] = "h";
         e["x"] = "bilinmeyen";
       },
       [](NotKaydi& n) {
         n.baslik = "Gelen";
         n.olusturma = -5;
         n.guncelleme = 77;
         n.ust_veri_zamani = 77;
         n.zemin = Zemin::NOKTALI;
         n.oda_sahibi = true;
         n.paylasim_modu = "h";
       }},
      {"boş ve metin olmayan alanlar, dolgulu anahtar",
       [&](json& e) {
         e["b"] = "";
         e["p"] = "";
         e["y"] = 1.5;
         e["g"] = "9";
         e["z"] = "kareli";
         e["sh"] = "evet";
         e["k"] = anahtar + "=";
       },
       [](NotKaydi&) {}},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    json e = uzak_girdi("uzak1", oda);
    d.girdi_degisimi(e);
    girdiler = json::array({e});

    bayraklar_beklenen(birlestir(), true, false);

    NotKaydi beklenen;
    beklenen.kimlik = "uzak1";
    beklenen.baslik = "Adsız not";
    beklenen.oda = oda.oda;
    beklenen.oda_anahtari = anahtar;
    beklenen.olusturma = beklenen.guncelleme = SIMDI;
    d.beklenen(beklenen);
    EXPECT_EQ(bul("uzak1"), beklenen);
    EXPECT_EQ(girdiler, json::array({e}));
    EXPECT_FALSE(fs::exists(belge_yolu("uzak1")));  // the items come through the room pass
    not_sil(depo(), "uzak1", false);
  }
}

TEST_F(NotBirlestirme, YeniNotunZeminiAyardanGelir) {
  ayar_yaz(depo(), "zemin", "KARELI");
  girdiler = json::array({uzak_girdi("uzak1"), girdisi(odali(not_kaydi("uzak2")))});
  girdiler[1]["z"] = "DUZ";

  birlestir();

  EXPECT_EQ(bul("uzak1")->zemin, Zemin::KARELI);
  EXPECT_EQ(bul("uzak2")->zemin, Zemin::DUZ);
}

TEST_F(NotBirlestirme, AnlasilmayanGirdilerAtlanirVeKalir) {
  const OdaAnahtari oda = oda_anahtari_uret();
  const auto odali_girdi = [&](json i) {
    json e = uzak_girdi("x", oda);
    e["i"] = std::move(i);
    return e;
  };
  json mezar = uzak_girdi("mezar1", oda);
  mezar["s"] = true;
  mezar["g"] = SIMDI;
  json anahtarsiz = uzak_girdi("anahtarsiz", oda);
  anahtarsiz.erase("k");
  json kisa_oda = uzak_girdi("kisaoda", oda);
  kisa_oda["o"] = "abc";
  const json dizi = json::array({odali_girdi("../ayarlar"), odali_girdi("a/b"), odali_girdi(""),
                                 odali_girdi(5), odali_girdi(nullptr), 7, "metin", json::array(),
                                 mezar, anahtarsiz, kisa_oda, json::object()});
  girdiler = dizi;
  const std::string ayarlar_once = dosya_metni(gecici.ayar_dosyasi());

  bayraklar_beklenen(birlestir(), false, false);

  EXPECT_EQ(girdiler, dizi);
  EXPECT_TRUE(not_listesi_yukle(depo()).empty());
  EXPECT_EQ(dosya_metni(gecici.ayar_dosyasi()), ayarlar_once);
  EXPECT_FALSE(fs::exists(gecici.taban / "ayarlar.json.yeni"));
  EXPECT_EQ(std::distance(fs::directory_iterator(depo().klasor), fs::directory_iterator()), 0);
}

// The tombstone carries the time of the deletion here, not of this pass: a deletion made offline
// days ago must not outweigh a copy saved elsewhere since. A time ahead of the clock is taken as
// now; one beyond the tombstones' lifetime still goes out once.
TEST_F(NotBirlestirme, BuradaSilinenNotunGirdisiMezarOlur) {
  json canli = uzak_girdi("silindi1");
  canli["g"] = 50;
  canli["x"] = true;
  json mezar = uzak_girdi("silindi2");
  mezar["s"] = true;
  mezar["g"] = SIMDI - GUN;
  const json ileri = uzak_girdi("ileri1");
  const json cok_eski = uzak_girdi("eski1");
  girdiler = json::array({canli, mezar, ileri, cok_eski});

  const auto s = birlestir({}, {{"silindi1", SIMDI - 3 * GUN},
                               {"silindi2", 20},
                               {"girdisiz", 30},
                               {"ileri1", SIMDI + GUN},
                               {"eski1", SIMDI - 200 * GUN}});

  bayraklar_beklenen(s, false, true);
  const auto isaretli = [](json e, int64_t g) {
    e["s"] = true;
    e["g"] = g;
    return e;
  };
  EXPECT_EQ(girdiler, json::array({isaretli(canli, SIMDI - 3 * GUN), mezar,
                                   isaretli(ileri, SIMDI), isaretli(cok_eski, SIMDI - 200 * GUN)}));
  EXPECT_TRUE(not_listesi_yukle(depo()).empty());

  // The next pass, with the records gone, lets the old one expire like any other.
  const auto sonraki = birlestir();
  EXPECT_TRUE(sonraki.mezar_dustu);
  EXPECT_EQ(girdiler.size(), 3u);
}

TEST_F(NotBirlestirme, AyniKimlikliIkinciGirdiAtlanir) {
  const NotKaydi k = ekle(odali(not_kaydi("n1", "Yerel")));
  const json ikinci = girdisi(k, [](json& e) {
    e["b"] = "İkinci";
    e["g"] = EN_BUYUK;
  });
  const json uzak_ilk = uzak_girdi("uzak1");
  json uzak_ikinci = uzak_girdi("uzak1");
  uzak_ikinci["b"] = "İkinci";
  girdiler = json::array({girdisi(k), ikinci, uzak_ilk, uzak_ikinci});

  bayraklar_beklenen(birlestir(), true, false);

  EXPECT_EQ(bul("n1"), k);
  EXPECT_EQ(bul("uzak1")->baslik, "Adsız not");  // made from the first entry of the id
  EXPECT_EQ(not_listesi_yukle(depo()).size(), 2u);
  EXPECT_EQ(girdiler, json::array({girdisi(k), ikinci, uzak_ilk, uzak_ikinci}));
}

// [BOLUM] Phase 3: tombstones older than 180 days leave; the rest keep their order.

TEST_F(NotBirlestirme, EskiMezarlarDuser) {
  constexpr int64_t OMUR = 180 * GUN;
  struct Durum {
    const char* ad;
    json g;  // the tombstone's "g"; null: none
    int64_t simdi;
    bool duser;
  };
  const std::vector<Durum> durumlar = {
      {"tam 180 gün kalır", SIMDI - OMUR, SIMDI, false},
      {"180 gün 1 ms düşer", SIMDI - OMUR - 1, SIMDI, true},
      {"\"g\" yok: 0 sayılır, düşer", nullptr, SIMDI, true},
      {"\"g\" tamsayı değil: düşer", "5", SIMDI, true},
      {"ileri tarihli kalır", SIMDI + 1, SIMDI, false},
      {"en küçük g düşer", EN_KUCUK, SIMDI, true},
      {"en küçük g, en büyük şimdi düşer", EN_KUCUK, EN_BUYUK, true},
      {"en büyük g, en küçük şimdi kalır", EN_BUYUK, EN_KUCUK, false},
      {"en küçüğe yakın şimdi, en küçük g kalır", EN_KUCUK, EN_KUCUK + 10, false},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    json mezar = uzak_girdi("mezar1");
    mezar["s"] = true;
    if (!d.g.is_null()) mezar["g"] = d.g;
    json eski_canli = uzak_girdi("canli1");
    eski_canli["g"] = EN_KUCUK;
    const json dizi = json::array({7, mezar, eski_canli});
    girdiler = dizi;

    const auto s = birlestir({}, {}, std::vector<NotKaydi>{}, d.simdi);

    EXPECT_EQ(s.mezar_dustu, d.duser);
    EXPECT_FALSE(s.girdi_degisti);
    const json beklenen = d.duser ? json::array({7, eski_canli}) : dizi;
    EXPECT_EQ(girdiler, beklenen);
    not_sil(depo(), "canli1", false);
  }
}

TEST_F(NotBirlestirme, DiziOlmayanGirdilerBosListeSayilir) {
  const NotKaydi k = ekle(odali(not_kaydi("n1")));
  girdiler = json{{"n", 1}};

  bayraklar_beklenen(birlestir(), false, true);

  EXPECT_EQ(girdiler, json::array({girdisi(k)}));
}
