// The room pass against the fake server: notes with rooms on a temporary store, their files and
// index entries before and after, and the requests the server saw.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "belge/belge.h"
#include "belge/belge_dosyasi.h"
#include "depo/gecici_depo.h"
#include "depo/not_dosyasi_kilidi.h"
#include "depo/not_listesi.h"
#include "destek/ortam_degiskeni.h"
#include "hesap/anahtarlik_durumu.h"
#include "hesap/sunucu.h"
#include "ortak/erisim_kaydi.h"
#include "ortak/gelen_davet.h"
#include "ortak/oda_api.h"
#include "ortak/oda_gecisi.h"
#include "ortak/oda_ogeleri.h"
#include "ortak_test_ortak.h"
#include "sahte_sunucu/sahte_sunucu.h"

using nlohmann::json;
using namespace std::chrono_literals;

namespace {

constexpr int64_t SAAT = 1'800'000'000'000;  // the store's clock during the tests

struct OdaliNot {
  NotKaydi kayit;
  OdaAnahtari oda;
};

std::string oge_kimligi(int i) {
  std::string s = std::to_string(i);
  return "oge" + std::string(8 - s.size(), '0') + s;
}

// A text item whose sealed "d" is exactly `hedef` bytes: its text (pseudo-random letters, so it
// barely compresses) is lengthened until the sealed length is reached. Sealing the same item
// again gives the same length, since only the nonce changes; so it is stored as it is, with its
// version and tie-break, not through a local change that would draw a new tie-break.
Oge boyutlu_oge(const OdaAnahtari& oda, const std::string& kimlik, size_t hedef) {
  const std::string harfler = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+/";
  // Texts of one length seal to nearly one length: the search starts where the last one for the
  // same target ended, so a note of a thousand such items seals each about twice, not ten times.
  static std::map<size_t, long> son_uzunluk;
  // Compression is not quite monotonic in the length, so a text that skips the target is
  // replaced by another one.
  for (unsigned tohum = 0; tohum < 20; ++tohum) {
    std::mt19937 uretec(static_cast<unsigned>(std::hash<std::string>{}(kimlik)) + tohum);
    std::string yazi;
    for (int i = 0; i < 4000; ++i) yazi += harfler[uretec() % harfler.size()];
    // The sealed length grows by about one byte per letter: big steps first, then single ones.
    auto son = son_uzunluk.find(hedef);
    long n = son != son_uzunluk.end() ? son->second : static_cast<long>(hedef) - 100;
    for (int deneme = 0; deneme < 40 && n > 0 && n < 4000; ++deneme) {
      Oge o = oge_olustur(kimlik, OgeTuru::Yazi, 0xFF000000u, 20, nokta_listesi_olustur({0, 0, 0}),
                          yazi.substr(0, static_cast<size_t>(n)));
      o.kura = -123456789;
      const long fark =
          static_cast<long>(hedef) -
          static_cast<long>(oda_ogesi_yaz(oda, o)["d"].get_ref<const std::string&>().size());
      if (fark == 0) {
        son_uzunluk[hedef] = n;
        return o;
      }
      n += (fark > 8 || fark < -8) ? fark / 2 : (fark > 0 ? 1 : -1);
    }
  }
  ADD_FAILURE() << "no text seals to " << hedef << " bytes for " << kimlik;
  return test_ogesi(kimlik);
}

std::vector<std::string> ogeler_kimlikleri(const json& govde) {
  std::vector<std::string> k;
  for (const json& e : govde.value("ogeler", json::array())) k.push_back(e["i"]);
  return k;
}

class OdaGecisiTesti : public ::testing::Test {
 protected:
  SahteSunucu sunucu;
  OrtamDegiskeni adres{TEST_SUNUCU_DEGISKENI, sunucu.adres().c_str()};
  GeciciDepo g;
  Depo& depo = *g.depo;
  std::string jeton = sunucu.hesap_ac("ali@ornek.com");

  OdaGecisiTesti() {
    anahtarlik_durumu_sifirla();
    depo.saat = [] { return SAAT; };
    ayar_yaz(depo, "hesap_jeton", jeton);
    // Deadlines, not speeds: a 1 MB batch under a sanitizer on a loaded machine takes seconds.
    // The test of a silent server shortens the room requests' own.
    oda_gecisi_suresi_yaz(15s);
    istek_sureleri_yaz({15s, 15s, 15s, 15s});
  }
  ~OdaGecisiTesti() override {
    oda_gecisi_suresi_yaz(30s);
    oda_gecisi_sinirlari_yaz({});
    istek_sureleri_yaz({});
    anahtarlik_durumu_sifirla();
  }

  // A note with a room of its own and a note file holding `b`; with `oturmus`, a file written
  // long ago (its identity settled, so the pass may keep what it read of it).
  OdaliNot not_ekle(const Belge& b, const std::string& baslik = "Not") {
    OdaAnahtari oda = oda_anahtari_uret();
    NotKaydi k = not_olustur(depo, baslik, NotOdasi{oda.oda, oda_anahtar_metni_yaz(oda)});
    EXPECT_FALSE(belge_dosyasi_yaz(depo.klasor, k.kimlik, belge_json_yaz(b)));
    if (oturmus) {
      const std::filesystem::path yol = depo.klasor / (k.kimlik + ".json");
      std::filesystem::last_write_time(yol, std::filesystem::last_write_time(yol) - 10s);
    }
    return {k, oda};
  }
  bool oturmus = false;
  // A note with 1,000 dirty items of 2,500 sealed bytes each. The sealed length does not depend
  // on the room's key, so the items found for the first such note serve every later one.
  OdaliNot buyuk_not_ekle() {
    OdaAnahtari oda = oda_anahtari_uret();
    static const std::vector<Oge> ogeler = [&] {
      std::vector<Oge> v;
      for (int i = 0; i < 1000; ++i) v.push_back(boyutlu_oge(oda, oge_kimligi(i), 2500));
      return v;
    }();
    Belge b;
    for (const Oge& o : ogeler) {
      b.ogeler.emplace(o.kimlik, o);
      b.kirli.insert(o.kimlik);
    }
    NotKaydi k = not_olustur(depo, "Büyük", NotOdasi{oda.oda, oda_anahtar_metni_yaz(oda)});
    EXPECT_FALSE(belge_dosyasi_yaz(depo.klasor, k.kimlik, belge_json_yaz(b)));
    return {k, oda};
  }
  Belge dosya(const OdaliNot& n) { return belge_yukle(depo.klasor, n.kayit.kimlik); }
  std::string dosya_metni_oku(const OdaliNot& n) {
    return dosya_metni(depo.klasor / (n.kayit.kimlik + ".json"));
  }
  NotKaydi kayit(const OdaliNot& n) { return *not_kaydi_bul(depo, n.kayit.kimlik); }

  // The room on the server with the items given, as another computer pushed them.
  void sunucuya_koy(const OdaliNot& n, const std::vector<Oge>& ogeler) {
    if (!sunucu.oda(n.oda.oda)) sunucu.oda_ac(n.oda.oda, n.oda.yetki);
    json liste = json::array();
    for (const Oge& o : ogeler) liste.push_back(oda_ogesi_yaz(n.oda, o));
    sunucu.oda_ogesi_koy(n.oda.oda, liste);
  }

  // The requests of one room operation that named this room.
  std::vector<json> oda_istekleri(const char* islem, const OdaliNot& n) {
    std::vector<json> sonuc;
    for (const json& govde : sunucu.govdeler(islem)) {
      if (govde.value("oda", "") == n.oda.oda) sonuc.push_back(govde);
    }
    return sonuc;
  }
};

// The same with note files written just now and long ago: a file whose identity has settled is
// not read again after the pass's requests while it keeps that identity.
class OturmaTesti : public OdaGecisiTesti, public ::testing::WithParamInterface<bool> {
 protected:
  OturmaTesti() { oturmus = GetParam(); }
};
INSTANTIATE_TEST_SUITE_P(Dosya, OturmaTesti, ::testing::Bool());

Belge kirli_belge(std::initializer_list<const char*> kimlikler) {
  Belge b;
  for (const char* k : kimlikler) oge_uygula(b, test_ogesi(k));
  return b;
}

Oge surumlu(const std::string& kimlik, int32_t surum, float x = 1) {
  Oge o = test_ogesi(kimlik, x);
  o.surum = surum;
  return o;
}

}  // namespace

// [BOLUM] main path

// Dirty items go out with the room's values and the account token, newer items come in and are
// merged, the file records both, and the entry's content time moves. A room the server does not
// know yet gets the push but no pull.
TEST_P(OturmaTesti, GonderirAlirKaydeder) {
  OdaliNot a = not_ekle(kirli_belge({"aaaa00000002", "aaaa00000001"}));
  sunucuya_koy(a, {surumlu("bbbb00000001", 3)});
  OdaliNot b = not_ekle(kirli_belge({"cccc00000001"}));
  not_olustur(depo, "Odasız not");

  depo.saat = [] { return SAAT + 5000; };
  auto sonuc = odalar_esitle(depo);
  ASSERT_TRUE(sonuc) << sonuc.hata();
  EXPECT_TRUE(*sonuc);

  ASSERT_EQ(sunucu.govdeler("seqler").size(), 1u);
  EXPECT_EQ(sunucu.govdeler("seqler")[0]["odalar"], json({a.oda.oda, b.oda.oda}));
  auto gonderilen = oda_istekleri("gonder", a);
  ASSERT_EQ(gonderilen.size(), 1u);
  EXPECT_EQ(gonderilen[0]["yetki"], a.oda.yetki);
  EXPECT_EQ(gonderilen[0]["hesap"], jeton);
  EXPECT_EQ(ogeler_kimlikleri(gonderilen[0]),
            (std::vector<std::string>{"aaaa00000001", "aaaa00000002"}));
  auto alinan = oda_istekleri("al", a);
  ASSERT_EQ(alinan.size(), 1u);
  EXPECT_EQ(alinan[0], (json{{"islem", "al"}, {"oda", a.oda.oda}, {"yetki", a.oda.yetki},
                             {"hesap", jeton}, {"sonra", 0}, {"istemci", "windows"}}));

  Belge af = dosya(a);
  EXPECT_EQ(dosya_metni_oku(a), belge_json_yaz(af));
  EXPECT_EQ(dosya_metni_oku(b), belge_json_yaz(dosya(b)));
  EXPECT_TRUE(af.kirli.empty());
  EXPECT_EQ(af.ogeler.size(), 3u);
  EXPECT_EQ(af.ogeler.at("bbbb00000001").surum, 3);
  EXPECT_EQ(af.seq, 3);  // its own two items came back with the peer's
  EXPECT_EQ(sunucu.oda(a.oda.oda)->ogeler.size(), 3u);

  // B's room was unknown to "seqler": pushed, not pulled, and nothing arrived.
  EXPECT_EQ(oda_istekleri("gonder", b).size(), 1u);
  EXPECT_TRUE(oda_istekleri("al", b).empty());
  EXPECT_TRUE(dosya(b).kirli.empty());
  EXPECT_EQ(sunucu.oda(b.oda.oda)->ogeler.count("cccc00000001"), 1u);

  // Only A received changes: its content time moves, B's does not.
  EXPECT_EQ(kayit(a).guncelleme, SAAT + 5000);
  EXPECT_EQ(kayit(b).guncelleme, SAAT);
}

// Signed out, nothing is sent; signed in without a room note, neither.
TEST_F(OdaGecisiTesti, OturumYoksaVeyaOdaliNotYoksaIstekYok) {
  OdaliNot a = not_ekle(kirli_belge({"aaaa00000001"}));
  const std::string once = dosya_metni_oku(a);
  ayar_yaz(depo, "hesap_jeton", nullptr);
  auto sonuc = odalar_esitle(depo);
  ASSERT_TRUE(sonuc);
  EXPECT_FALSE(*sonuc);
  EXPECT_TRUE(sunucu.kayitlar().empty());
  EXPECT_EQ(dosya_metni_oku(a), once);

  ayar_yaz(depo, "hesap_jeton", jeton);
  not_sil(depo, a.kayit.kimlik, false);
  not_olustur(depo, "Odasız");
  ASSERT_TRUE(odalar_esitle(depo));
  EXPECT_TRUE(sunucu.kayitlar().empty());
}

// "seqler" failing ends the pass with its text before any note is touched.
TEST_F(OdaGecisiTesti, SeqlerHatasiNotlaraDokunmaz) {
  OdaliNot a = not_ekle(kirli_belge({"aaaa00000001"}));
  const std::string once = dosya_metni_oku(a);
  struct Durum {
    Ariza ariza;
    const char* metin;
  };
  const Durum durumlar[] = {
      {Ariza::ret(500, "ariza"), "Sunucu hatası (500)"},
      {Ariza::ret(403, "yetki"), "Oda anahtarı geçersiz"},
      {Ariza::yanit(401, json{{"hata", "jeton"}}), "Oturum kapanmış; yeniden Google ile oturum açın"},
  };
  for (const Durum& d : durumlar) {
    sunucu.ariza_ekle("seqler", d.ariza);
    auto sonuc = odalar_esitle(depo);
    ASSERT_FALSE(sonuc);
    EXPECT_EQ(sonuc.hata(), d.metin);
  }
  EXPECT_EQ(sunucu.istek_sayisi("gonder"), 0u);
  EXPECT_EQ(dosya_metni_oku(a), once);
}

// [BOLUM] notes the pass leaves alone

// The open note is never sent, pulled or written, even when dirty and behind the room. Notes
// with nothing to do cost no request and no write: the file keeps its (non-canonical) bytes.
TEST_F(OdaGecisiTesti, AcikNotVeIsiOlmayanNotlarYazilmaz) {
  OdaliNot acik = not_ekle(kirli_belge({"aaaa00000001"}));
  sunucuya_koy(acik, {surumlu("bbbb00000001", 1)});
  {
    std::lock_guard k(anahtarlik_durumu().kilit);
    anahtarlik_durumu().acik_not = acik.kayit.kimlik;
  }

  struct Durum {
    const char* ad;
    int64_t dosya_seq;
    int sunucudaki;  // items on the server; -1: the server does not know the room
    bool bozuk_anahtar = false;
  };
  const Durum durumlar[] = {
      {"seq eşit", 2, 2},
      {"sunucu geride", 9, 3},
      {"oda sunucuda yok", 0, -1},
      {"oda alanları bozuk", 0, 2, true},
  };
  std::vector<std::pair<OdaliNot, std::string>> notlar;
  for (const Durum& d : durumlar) {
    Belge b;
    b.ogeler.emplace("aaaa00000009", test_ogesi("aaaa00000009"));
    b.seq = d.dosya_seq;
    OdaliNot n = not_ekle(b, d.ad);
    std::vector<Oge> ogeler;
    for (int i = 0; i < d.sunucudaki; ++i) ogeler.push_back(test_ogesi(oge_kimligi(i)));
    if (d.sunucudaki >= 0) sunucuya_koy(n, ogeler);
    if (d.bozuk_anahtar) {
      not_kaydi_degistir(depo, n.kayit.kimlik, [](NotKaydi& k) { k.oda_anahtari = "bozuk"; });
    }
    // Written pretty-printed: any rewrite by the pass would make it compact.
    const std::string metin = json::parse(dosya_metni_oku(n)).dump(2);
    dosyaya_yaz(depo.klasor / (n.kayit.kimlik + ".json"), metin);
    notlar.emplace_back(n, metin);
  }
  const std::string acik_metni = dosya_metni_oku(acik);

  auto sonuc = odalar_esitle(depo);
  ASSERT_TRUE(sonuc) << sonuc.hata();
  EXPECT_FALSE(*sonuc);
  EXPECT_EQ(sunucu.istek_sayisi("gonder"), 0u);
  EXPECT_EQ(sunucu.istek_sayisi("al"), 0u);
  EXPECT_EQ(dosya_metni_oku(acik), acik_metni);
  for (const auto& [n, metin] : notlar) EXPECT_EQ(dosya_metni_oku(n), metin) << n.kayit.baslik;
  const json odalar = sunucu.govdeler("seqler").at(0)["odalar"];
  EXPECT_EQ(std::count(odalar.begin(), odalar.end(), json(acik.oda.oda)), 0);
  EXPECT_EQ(odalar.size(), std::size(durumlar));
}

// The user opens a note while the pass is pulling it: the pass writes neither its file nor its
// entry, so the ids it pushed are still dirty in the file and the live client sends them again.
TEST_F(OdaGecisiTesti, YoldaAcilanNotYazilmaz) {
  OdaliNot a = not_ekle(kirli_belge({"aaaa00000001"}));
  sunucuya_koy(a, {surumlu("bbbb00000001", 1)});
  const std::string once = dosya_metni_oku(a);
  sunucu.ariza_ekle("al", Ariza::gecikme(300ms));

  auto gecis = std::async(std::launch::async, [&] { return odalar_esitle(depo); });
  ASSERT_TRUE(bekle_ki([&] { return sunucu.istek_sayisi("al") == 1; }));
  {
    std::lock_guard k(anahtarlik_durumu().kilit);
    anahtarlik_durumu().acik_not = a.kayit.kimlik;
  }
  auto sonuc = gecis.get();
  ASSERT_TRUE(sonuc);
  EXPECT_FALSE(*sonuc);
  EXPECT_EQ(sunucu.oda(a.oda.oda)->ogeler.count("aaaa00000001"), 1u);  // it did go out
  EXPECT_EQ(dosya_metni_oku(a), once);
  EXPECT_EQ(kayit(a).guncelleme, SAAT);
}

// While the pass waits for the room, the note is deleted, or moved to another room with its file
// prepared for it (all items dirty, "seq" 0), as sharing or a fresh private room does. The pass
// writes nothing for it afterwards: no file comes back for the deleted note, and the moved note's
// file keeps what the new room needs.
TEST_F(OdaGecisiTesti, YoldaSilinenYaDaTasinanNotaYazilmaz) {
  struct Durum {
    const char* ad;
    std::function<void(const OdaliNot&)> degisim;
    std::function<void(const OdaliNot&)> denetim;
  };
  const OdaAnahtari yeni_oda = oda_anahtari_uret();
  const Durum durumlar[] = {
      {"silinir",
       [&](const OdaliNot& n) { not_sil(depo, n.kayit.kimlik, true); },
       [&](const OdaliNot& n) {
         EXPECT_FALSE(not_kaydi_bul(depo, n.kayit.kimlik));
         EXPECT_FALSE(std::filesystem::exists(depo.klasor / (n.kayit.kimlik + ".json")));
         EXPECT_TRUE(ayar_oku(depo, "silinen_notlar")->contains(n.kayit.kimlik));
       }},
      {"başka odaya taşınır",
       [&](const OdaliNot& n) {
         not_kaydi_degistir(depo, n.kayit.kimlik, [&](NotKaydi& k) {
           k.oda = yeni_oda.oda;
           k.oda_anahtari = oda_anahtar_metni_yaz(yeni_oda);
         });
         Belge b = dosya(n);
         for (const auto& [kimlik, oge] : b.ogeler) b.kirli.insert(kimlik);
         b.seq = 0;
         ASSERT_FALSE(belge_dosyasi_yaz(depo.klasor, n.kayit.kimlik, belge_json_yaz(b)));
       },
       [&](const OdaliNot& n) {
         const Belge son = dosya(n);
         EXPECT_EQ(son.kirli, (std::set<std::string>{"aaaa00000001", "aaaa00000002"}));
         EXPECT_EQ(son.seq, 0);
         EXPECT_EQ(son.ogeler.count("bbbb00000001"), 0u);  // the old room's item is not merged in
         EXPECT_EQ(kayit(n).oda, yeni_oda.oda);
         EXPECT_EQ(kayit(n).guncelleme, SAAT);
       }},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    OdaliNot n = not_ekle(kirli_belge({"aaaa00000001", "aaaa00000002"}));
    sunucuya_koy(n, {surumlu("bbbb00000001", 1)});
    sunucu.ariza_ekle("gonder", Ariza::gecikme(300ms));
    sunucu.kayitlari_sil();

    auto gecis = std::async(std::launch::async, [&] { return odalar_esitle(depo); });
    ASSERT_TRUE(bekle_ki([&] { return sunucu.istek_sayisi("gonder") == 1; }));
    d.degisim(n);
    auto sonuc = gecis.get();
    ASSERT_TRUE(sonuc) << sonuc.hata();
    EXPECT_FALSE(*sonuc);
    EXPECT_EQ(sunucu.istek_sayisi("al"), 1u);  // pulled: only the write is left out
    d.denetim(n);
    not_sil(depo, n.kayit.kimlik, false);
  }
}

// The user opens the note while its push waits, changes an item that is being pushed, draws a
// stroke and goes back to the list; the save writes the file as the editor's writer does (under
// the note's file lock). The pass keeps both: the stroke and the changed item stay dirty, the
// item that reached the room unchanged does not, and the next pass sends the two.
TEST_P(OturmaTesti, YoldaAcilipDuzenlenenNotunDegisikligiKalir) {
  OdaliNot n = not_ekle(kirli_belge({"aaaa00000001", "aaaa00000002"}));
  sunucuya_koy(n, {surumlu("bbbb00000001", 1)});
  sunucu.ariza_ekle("gonder", Ariza::gecikme(300ms));

  auto gecis = std::async(std::launch::async, [&] { return odalar_esitle(depo); });
  ASSERT_TRUE(bekle_ki([&] { return sunucu.istek_sayisi("gonder") == 1; }));
  {
    std::lock_guard k(anahtarlik_durumu().kilit);
    anahtarlik_durumu().acik_not = n.kayit.kimlik;
  }
  {
    Belge acik = dosya(n);
    oge_uygula(acik, test_ogesi("aaaa00000002", 40));
    oge_uygula(acik, test_ogesi("aaaa00000003"));
    const NotDosyasiKilidi kilit = not_dosyasi_kilitle(depo, n.kayit.kimlik);
    ASSERT_FALSE(belge_dosyasi_yaz(depo.klasor, n.kayit.kimlik, belge_json_yaz(acik)));
  }
  {
    std::lock_guard k(anahtarlik_durumu().kilit);
    anahtarlik_durumu().acik_not.reset();
  }
  auto sonuc = gecis.get();
  ASSERT_TRUE(sonuc) << sonuc.hata();
  EXPECT_TRUE(*sonuc);

  Belge son = dosya(n);
  EXPECT_EQ(son.kirli, (std::set<std::string>{"aaaa00000002", "aaaa00000003"}));
  EXPECT_EQ(son.ogeler.size(), 4u);
  EXPECT_EQ(son.ogeler.at("aaaa00000002").surum, 2);
  EXPECT_EQ(son.seq, 3);

  sunucu.kayitlari_sil();
  ASSERT_TRUE(odalar_esitle(depo));
  ASSERT_EQ(oda_istekleri("gonder", n).size(), 1u);
  EXPECT_EQ(ogeler_kimlikleri(oda_istekleri("gonder", n)[0]),
            (std::vector<std::string>{"aaaa00000002", "aaaa00000003"}));
  EXPECT_EQ(sunucu.oda(n.oda.oda)->ogeler.at("aaaa00000002").v, 2);
  EXPECT_TRUE(dosya(n).kirli.empty());
}

// [BOLUM] batches and refusals

// 1,000 dirty items of 2,500 sealed bytes go out in batches of 400, 400 and 200, in id order.
TEST_F(OdaGecisiTesti, BinOgeUcPartide) {
  OdaliNot n = buyuk_not_ekle();
  ASSERT_TRUE(odalar_esitle(depo));
  auto partiler = sunucu.govdeler("gonder");
  ASSERT_EQ(partiler.size(), 3u);
  std::vector<std::string> hepsi;
  for (size_t p = 0; p < 3; ++p) {
    auto kimlikler = ogeler_kimlikleri(partiler[p]);
    EXPECT_EQ(kimlikler.size(), (std::vector<size_t>{400, 400, 200})[p]);
    hepsi.insert(hepsi.end(), kimlikler.begin(), kimlikler.end());
  }
  EXPECT_TRUE(std::ranges::is_sorted(hepsi));
  EXPECT_EQ(std::set<std::string>(hepsi.begin(), hepsi.end()).size(), 1000u);
  EXPECT_TRUE(dosya(n).kirli.empty());
}

// The room refuses the second of three batches as full: the second and third batches' ids are
// dirty again, the first's are not, no third batch is tried, and the note is still pulled.
TEST_F(OdaGecisiTesti, IkinciPartiDoluysaKalanlarKirli) {
  OdaliNot n = buyuk_not_ekle();
  sunucuya_koy(n, {surumlu("zzzz00000001", 2)});
  OdaAyari ayar = sunucu.oda_ayari();
  ayar.boyut_siniri = 1'500'000;  // the first batch fits, the second does not
  sunucu.oda_ayari_yaz(ayar);

  auto sonuc = odalar_esitle(depo);
  ASSERT_TRUE(sonuc) << sonuc.hata();
  EXPECT_TRUE(*sonuc);
  EXPECT_EQ(sunucu.istek_sayisi("gonder"), 2u);
  EXPECT_EQ(sunucu.istek_sayisi("al"), 1u);
  Belge son = dosya(n);
  std::set<std::string> beklenen;
  for (int i = 400; i < 1000; ++i) beklenen.insert(oge_kimligi(i));
  EXPECT_EQ(son.kirli, beklenen);
  EXPECT_EQ(son.ogeler.count("zzzz00000001"), 1u);
  EXPECT_EQ(son.seq, sunucu.oda(n.oda.oda)->seq);

  // Space comes back: the next pass sends what the room refused.
  ayar.boyut_siniri = 0;
  sunucu.oda_ayari_yaz(ayar);
  sonuc = odalar_esitle(depo);
  ASSERT_TRUE(sonuc) << sonuc.hata();
  EXPECT_TRUE(dosya(n).kirli.empty());
  EXPECT_EQ(sunucu.oda(n.oda.oda)->ogeler.size(), 1001u);
}

// Rooms open only to invited accounts that no longer admit this one: A refuses the push, C (with
// nothing to push, but ahead) the pull. The pass records both and asks them nothing more over the
// next passes, while B goes on as usual and A's stroke stays dirty in its file. Accepting an
// invitation to A (the owner invited her again) makes the next pass push it.
TEST_F(OdaGecisiTesti, ErisimiKesilenOdayaArtikGonderilmez) {
  const std::string sahip = sunucu.hesap_ac("veli@ornek.com");
  auto kisitli_oda = [&](const OdaliNot& n) {
    sunucu.oda_ac(n.oda.oda, n.oda.yetki, sahip);
    sunucu.oda_uye_ekle(n.oda.oda, "ali@ornek.com");
    sunucu.oda_kisitla(n.oda.oda, true);
    sunucu.oda_uye_cikar(n.oda.oda, "ali@ornek.com");
  };
  OdaliNot a = not_ekle(kirli_belge({"aaaa00000001"}));
  kisitli_oda(a);
  OdaliNot b = not_ekle(kirli_belge({"bbbb00000001"}));
  OdaliNot c = not_ekle(Belge{});
  kisitli_oda(c);
  sunucuya_koy(c, {surumlu("cccc00000001", 1)});

  for (int gecis = 0; gecis < 3; ++gecis) {
    auto sonuc = odalar_esitle(depo);
    ASSERT_TRUE(sonuc) << sonuc.hata();
  }
  EXPECT_EQ(oda_istekleri("gonder", a).size(), 1u);
  EXPECT_TRUE(oda_istekleri("al", a).empty());
  EXPECT_TRUE(oda_istekleri("gonder", c).empty());
  EXPECT_EQ(oda_istekleri("al", c).size(), 1u);
  EXPECT_EQ(sunucu.govdeler("seqler").back()["odalar"], json({b.oda.oda}));
  EXPECT_EQ(dosya(a).kirli, std::set<std::string>{"aaaa00000001"});
  EXPECT_TRUE(oda_erisimi_kesik_mi(depo, a.oda.oda));
  EXPECT_TRUE(oda_erisimi_kesik_mi(depo, c.oda.oda));
  EXPECT_FALSE(oda_erisimi_kesik_mi(depo, b.oda.oda));

  sunucu.oda_uye_ekle(a.oda.oda, "ali@ornek.com");
  davet_kabul_et(depo, GelenDavet{"d1", "veli@ornek.com", "Veli", a.oda.oda,
                                  oda_anahtar_metni_yaz(a.oda), "Not", "CIZGILI"});
  auto sonuc = odalar_esitle(depo);
  ASSERT_TRUE(sonuc) << sonuc.hata();
  EXPECT_EQ(oda_istekleri("gonder", a).size(), 2u);
  EXPECT_TRUE(dosya(a).kirli.empty());
  EXPECT_EQ(sunucu.oda(a.oda.oda)->ogeler.count("aaaa00000001"), 1u);
  EXPECT_FALSE(oda_erisimi_kesik_mi(depo, a.oda.oda));
  EXPECT_TRUE(oda_istekleri("al", c).size() == 1u);
}

// The network fails while the first note is pushed: its unsent ids are in its file, the later
// note is not touched, and the pass ends with the connection text.
TEST_F(OdaGecisiTesti, GonderimdeBaglantiKopunca) {
  oda_gecisi_suresi_yaz(1s);  // the silent push ends by this timeout
  OdaliNot a = not_ekle(kirli_belge({"aaaa00000001", "aaaa00000002", "aaaa00000003"}));
  sunucuya_koy(a, {surumlu("bbbb00000001", 1)});
  OdaliNot b = not_ekle(kirli_belge({"cccc00000001"}));
  sunucuya_koy(b, {surumlu("dddd00000001", 1)});
  const std::string b_once = dosya_metni_oku(b);
  sunucu.ariza_ekle("gonder", Ariza::sessizlik());

  auto sonuc = odalar_esitle(depo);
  ASSERT_FALSE(sonuc);
  EXPECT_EQ(sonuc.hata(), "İnternet bağlantısı yok");
  EXPECT_EQ(dosya(a).kirli, (std::set<std::string>{"aaaa00000001", "aaaa00000002", "aaaa00000003"}));
  EXPECT_EQ(dosya(a).seq, 0);  // not pulled
  EXPECT_EQ(sunucu.istek_sayisi("al"), 0u);
  EXPECT_TRUE(oda_istekleri("gonder", b).empty());
  EXPECT_EQ(dosya_metni_oku(b), b_once);
}

// A captive portal or a proxy answers a push with status 200 and a web page: the room never had
// the items, so they stay dirty and the pass ends as without an answer. The same page to a pull
// is no page of items: nothing is merged and "seq" stays.
TEST_F(OdaGecisiTesti, JsonOlmayanBasariYanitiKabulSayilmaz) {
  OdaliNot a = not_ekle(kirli_belge({"aaaa00000001"}));
  sunucuya_koy(a, {surumlu("bbbb00000001", 1)});
  sunucu.ariza_ekle("gonder", Ariza::json_olmayan(200));
  auto sonuc = odalar_esitle(depo);
  ASSERT_FALSE(sonuc);
  EXPECT_EQ(sonuc.hata(), "İnternet bağlantısı yok");
  EXPECT_EQ(dosya(a).kirli, std::set<std::string>{"aaaa00000001"});

  sunucu.ariza_ekle("al", Ariza::json_olmayan(200));
  sonuc = odalar_esitle(depo);
  ASSERT_TRUE(sonuc) << sonuc.hata();
  EXPECT_TRUE(dosya(a).kirli.empty());
  EXPECT_EQ(dosya(a).ogeler.count("bbbb00000001"), 0u);
  EXPECT_EQ(dosya(a).seq, 0);
}

// A room that refuses the pushed items, for any reason but its closing: they stay dirty, and the
// pass names the note and the reason in the live client's words, a word it does not know by the
// status, so that the sync does not pass for one that carried everything.
TEST_F(OdaGecisiTesti, ReddedilenGonderimNotAdiylaBildirilir) {
  struct Durum {
    Ariza ariza;
    std::string neden;
  } durumlar[] = {
      {Ariza::ret(413, "dolu"), ODA_DOLU_METNI},
      {Ariza::ret(429, "sinir"), ODA_SINIR_METNI},
      {Ariza::ret(403, "hesap"), ODA_HESAP_METNI},
      {Ariza::ret(403, "yetki"), ODA_YETKI_METNI},
      {Ariza::ret(400, "yeni_kelime"), "Sunucu hatası (400)"},
      {Ariza::yanit(500), "Sunucu hatası (500)"},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.neden);
    const OdaliNot n = not_ekle(kirli_belge({"aaaa00000001"}), "Defter");
    sunucu.ariza_ekle("gonder", d.ariza);
    std::vector<GonderilmeyenNot> gonderilmeyenler;
    auto sonuc = odalar_esitle(depo, nullptr, &gonderilmeyenler);
    ASSERT_TRUE(sonuc) << sonuc.hata();
    ASSERT_EQ(gonderilmeyenler.size(), 1u);
    EXPECT_EQ(gonderilmeyenler[0].baslik, "Defter");
    EXPECT_EQ(gonderilmeyenler[0].neden, d.neden);
    EXPECT_EQ(dosya(n).kirli, std::set<std::string>{"aaaa00000001"});
    not_sil(depo, n.kayit.kimlik, false);  // out of the next round's pass
  }
  EXPECT_EQ(gonderilmeyenler_metni({{"A", "x"}, {"B", "y"}, {"C", "x"}}),
            "«A», «C»: değişiklikler gönderilemedi — x · «B»: değişiklikler gönderilemedi — y");
  EXPECT_EQ(gonderilmeyenler_metni({}), "");
}

// A room closed by its sharer: the note becomes private with every item dirty and `seq` 0, the
// entry loses the room fields and gets a later metadata time, and a rename made while the pass
// waited for the room survives. (The owner flag is stored only with a room, so the file cannot
// show it here.)
TEST_F(OdaGecisiTesti, KapaliOdadanAyrilir) {
  Belge b = kirli_belge({"aaaa00000001", "aaaa00000002"});
  Oge silinen = test_ogesi("aaaa00000003");
  silinen.silindi = true;
  oge_uygula(b, silinen);
  b.kirli = {"aaaa00000001"};
  b.seq = 4;
  OdaliNot a = not_ekle(b, "Eski başlık");
  not_kaydi_degistir(depo, a.kayit.kimlik, [](NotKaydi& k) { k.paylasim_modu = "h"; });
  // Ahead of the clock: the detach still has to raise it (the rename below makes it SAAT + 11).
  not_kaydi_degistir(depo, a.kayit.kimlik, [](NotKaydi& k) { k.ust_veri_zamani = SAAT + 10; });
  sunucuya_koy(a, {test_ogesi("bbbb00000001"), test_ogesi("bbbb00000002"), test_ogesi("bbbb00000003"),
                   test_ogesi("bbbb00000004"), test_ogesi("bbbb00000005")});
  sunucu.oda_kapat(a.oda.oda);
  sunucu.ariza_ekle("gonder", Ariza::gec_yanit(300ms, 410, json{{"hata", "kapali"}}));

  auto gecis = std::async(std::launch::async, [&] { return odalar_esitle(depo); });
  ASSERT_TRUE(bekle_ki([&] { return sunucu.istek_sayisi("gonder") == 1; }));
  not_kaydi_degistir(depo, a.kayit.kimlik, [](NotKaydi& k) {
    k.baslik = "Yeni başlık";
    k.hatirlatma = SAAT + 60'000;
  });
  auto sonuc = gecis.get();
  ASSERT_TRUE(sonuc) << sonuc.hata();
  EXPECT_TRUE(*sonuc);

  Belge son = dosya(a);
  EXPECT_EQ(son.seq, 0);
  EXPECT_EQ(son.kirli, (std::set<std::string>{"aaaa00000001", "aaaa00000002", "aaaa00000003"}));
  EXPECT_EQ(sunucu.istek_sayisi("al"), 0u);  // not pulled, though the room was ahead
  NotKaydi k = kayit(a);
  EXPECT_FALSE(k.oda);
  EXPECT_FALSE(k.oda_anahtari);
  EXPECT_FALSE(k.paylasim_modu);
  EXPECT_EQ(k.ust_veri_zamani, SAAT + 12);
  EXPECT_EQ(k.baslik, "Yeni başlık");
  EXPECT_EQ(k.hatirlatma, SAAT + 60'000);
  const json yazilan = json::parse(dosya_metni(g.liste_dosyasi()));
  EXPECT_FALSE(yazilan[0].contains("oda"));
  EXPECT_FALSE(yazilan[0].contains("k"));
  EXPECT_FALSE(yazilan[0].contains("p"));
}

// [BOLUM] pull

// Pages marked "devam" are followed with the new "seq" until the room has no more; a room that
// says "devam" without moving on is not asked again.
TEST_F(OdaGecisiTesti, DevamSayfalariIzlenir) {
  OdaliNot a = not_ekle(Belge{});
  std::vector<Oge> ogeler;
  for (int i = 0; i < 5; ++i) ogeler.push_back(test_ogesi(oge_kimligi(i)));
  sunucuya_koy(a, ogeler);
  OdaAyari ayar = sunucu.oda_ayari();
  ayar.sayfa_ogesi = 2;
  sunucu.oda_ayari_yaz(ayar);

  ASSERT_TRUE(*odalar_esitle(depo));
  std::vector<int64_t> sonralar;
  for (const json& istek : oda_istekleri("al", a)) sonralar.push_back(istek["sonra"]);
  EXPECT_EQ(sonralar, (std::vector<int64_t>{0, 2, 4}));
  EXPECT_EQ(dosya(a).ogeler.size(), 5u);
  EXPECT_EQ(dosya(a).seq, 5);

  OdaliNot b = not_ekle(Belge{});
  sunucuya_koy(b, {test_ogesi("bbbb00000001")});
  sunucu.ariza_ekle("al", Ariza::yanit(200, json{{"devam", true}, {"ogeler", json::array()}, {"seq", 0}}), 5);
  sunucu.kayitlari_sil();
  ASSERT_TRUE(odalar_esitle(depo));
  EXPECT_EQ(oda_istekleri("al", b).size(), 1u);
}

// A room whose pages never end (each one empty, a step further, "devam" still true) costs each
// note a bounded number of "al" per pass; the note keeps the "seq" it reached, and the next pass
// goes on from there.
TEST_F(OdaGecisiTesti, BitmeyenDevamGecisBasinaSinirli) {
  const OdaliNot a = not_ekle(Belge{});
  const OdaliNot b = not_ekle(Belge{});
  const json ileride{{"seq", {{a.oda.oda, 1'000'000}, {b.oda.oda, 1'000'000}}}};
  // Enough endless pages for both notes over two passes and some: without a bound the first
  // note alone would take them all.
  sunucu.ariza_ekle("al", Ariza::bos_devam(), 5 * GECIS_SAYFA_SINIRI);
  sunucu.ariza_ekle("seqler", Ariza::yanit(200, ileride), 2);

  for (int gecis = 0; gecis < 2; ++gecis) {
    SCOPED_TRACE(gecis);
    sunucu.kayitlari_sil();
    ASSERT_TRUE(odalar_esitle(depo));
    for (const OdaliNot* n : {&a, &b}) {
      const std::vector<json> istekler = oda_istekleri("al", *n);
      ASSERT_EQ(istekler.size(), static_cast<size_t>(GECIS_SAYFA_SINIRI));
      EXPECT_EQ(istekler.front()["sonra"], gecis * GECIS_SAYFA_SINIRI);
      EXPECT_EQ(dosya(*n).seq, (gecis + 1) * GECIS_SAYFA_SINIRI);
    }
  }
}

// Pulled items older than the note's own change nothing: the file is saved with the room's
// "seq", but the entry's content time stays and the pass reports no change.
TEST_F(OdaGecisiTesti, DegistirmeyenOgelerGuncellemeyiOynatmaz) {
  Belge b;
  b.ogeler.emplace("aaaa00000001", surumlu("aaaa00000001", 5));
  b.ogeler.emplace("aaaa00000002", surumlu("aaaa00000002", 5));
  OdaliNot a = not_ekle(b);
  sunucuya_koy(a, {surumlu("aaaa00000001", 4, 9), surumlu("aaaa00000002", 2, 9)});
  depo.saat = [] { return SAAT + 5000; };

  auto sonuc = odalar_esitle(depo);
  ASSERT_TRUE(sonuc);
  EXPECT_FALSE(*sonuc);
  Belge son = dosya(a);
  EXPECT_EQ(son.seq, 2);
  EXPECT_EQ(son.ogeler.at("aaaa00000001").surum, 5);
  EXPECT_EQ(kayit(a).guncelleme, SAAT);
}

// [BOLUM] received items refused at the gate

// Items past the note's size cap, or payloads past a reply's inflate budget, are refused as the
// live client refuses them: the note keeps its own version of the item, "seq" moves past what was
// refused, and the pass names the note and why. With the default caps nothing is refused. The
// note cap leaves room for the received items together but not for the note grown by both.
TEST_F(OdaGecisiTesti, SinirdakiOgelerReddedilirNotuAdiylaBildirilir) {
  struct Durum {
    std::string baslik;
    bool not_siniri;  // the note cap is lowered
    bool butce;       // the reply's inflate budget is lowered
    size_t not_reddi;
    size_t butce_reddi;
    std::string metin;
  };
  const Durum durumlar[] = {
      {"Sığan", false, false, 0, 0, ""},
      {"Dolu", true, false, 1, 0, std::string("«Dolu»: ") + NOT_SINIRI_METNI},
      {"Büyük veri", false, true, 0, 1, std::string("«Büyük veri»: ") + MESAJ_SINIRI_METNI},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.baslik);
    Belge kendi;
    kendi.ogeler.emplace("aaaa00000001", test_ogesi("aaaa00000001"));
    kendi.ogeler.emplace("cccc00000001", test_ogesi("cccc00000001"));
    OdaliNot a = not_ekle(kendi, d.baslik);
    const Oge kucuk = test_ogesi("bbbb00000001");
    Oge buyuk = boyutlu_oge(a.oda, "cccc00000001", 3000);  // a newer version of a stored item
    buyuk.surum = 5;
    sunucuya_koy(a, {kucuk, buyuk});
    GecisSinirlari sinir;
    if (d.not_siniri)
      sinir.belge = belge_boyutu(kendi) + oge_boyutu(kucuk) + oge_boyutu(buyuk) -
                    oge_boyutu(kendi.ogeler.at("cccc00000001")) - 1;
    if (d.butce) sinir.yanit = 1500;  // the small item's payload fits, the large one's does not
    oda_gecisi_sinirlari_yaz(sinir);

    std::vector<AlinmayanNot> alinmayanlar;
    auto sonuc = odalar_esitle(depo, &alinmayanlar);
    ASSERT_TRUE(sonuc) << sonuc.hata();
    EXPECT_TRUE(*sonuc);
    const Belge son = dosya(a);
    EXPECT_EQ(son.ogeler.count("bbbb00000001"), 1u);
    EXPECT_EQ(son.ogeler.at("cccc00000001").surum, d.metin.empty() ? 5 : 1);
    EXPECT_EQ(son.seq, sunucu.oda(a.oda.oda)->seq);
    EXPECT_EQ(alinmayanlar_metni(alinmayanlar), d.metin);
    if (d.metin.empty()) {
      EXPECT_TRUE(alinmayanlar.empty());
      continue;
    }
    ASSERT_EQ(alinmayanlar.size(), 1u);
    EXPECT_EQ(alinmayanlar[0].baslik, d.baslik);
    EXPECT_EQ(alinmayanlar[0].not_siniri, d.not_reddi);
    EXPECT_EQ(alinmayanlar[0].butce, d.butce_reddi);
  }
}

// A reply cut by its inflate budget is asked for again in smaller parts ("en_cok"): twenty strokes
// that inflate to several replies' budgets, and an ordinary stroke behind them, all reach the
// note, its "seq" reaches the room's, and nothing is reported refused. A server that ignores
// "en_cok" and answers with its own page has that page taken item by item, with the same result.
TEST_F(OdaGecisiTesti, ButceyiAsanYanitParcaParcaAlinir) {
  std::vector<Oge> ogeler;
  for (int i = 0; i < 20; ++i) {
    std::vector<float> v;
    for (int n = 0; n < 20000; ++n) v.insert(v.end(), {5.0f, 5.0f, 0.5f});
    ogeler.push_back(oge_olustur("aaaa" + std::to_string(1000 + i), OgeTuru::Kalem, 0xFF000000u, 2,
                                 nokta_listesi_olustur(std::move(v)), ""));
  }
  ogeler.push_back(test_ogesi("zzzz00000001"));
  GecisSinirlari sinir;
  sinir.yanit = json_metni_yaz(oge_json_yaz(ogeler[0])).size() * 7 / 2;  // three fit a reply
  oda_gecisi_sinirlari_yaz(sinir);
  for (const bool en_cok_yok : {false, true}) {
    SCOPED_TRACE(en_cok_yok ? "en_cok bilinmiyor" : "en_cok");
    OdaliNot a = not_ekle(Belge{}, "Uzun");
    sunucuya_koy(a, ogeler);
    if (en_cok_yok) sunucu.ariza_ekle("al", Ariza::en_cok_yok(), 1000);

    std::vector<AlinmayanNot> alinmayanlar;
    auto sonuc = odalar_esitle(depo, &alinmayanlar);
    ASSERT_TRUE(sonuc) << sonuc.hata();
    EXPECT_TRUE(*sonuc);
    const Belge son = dosya(a);
    EXPECT_EQ(son.ogeler.size(), 21u);
    EXPECT_EQ(son.ogeler.count("zzzz00000001"), 1u);
    EXPECT_EQ(son.seq, sunucu.oda(a.oda.oda)->seq);
    EXPECT_TRUE(alinmayanlar.empty());
  }
}

// The line names every note under each reason it lost items for, note-cap refusals first.
TEST(AlinmayanlarMetni, NedenBasinaNotlariSayar) {
  const std::string dolu = NOT_SINIRI_METNI;
  const std::string buyuk = MESAJ_SINIRI_METNI;
  EXPECT_EQ(alinmayanlar_metni({}), "");
  EXPECT_EQ(alinmayanlar_metni({{"A", 1, 0}, {"B", 2, 0}}), "«A», «B»: " + dolu);
  EXPECT_EQ(alinmayanlar_metni({{"A", 1, 0}, {"B", 0, 3}, {"C", 1, 1}}),
            "«A», «C»: " + dolu + " · «B», «C»: " + buyuk);
}

// [BOLUM] the fake server's own rules for what clients send

// The fake refuses what no conforming client sends, so a client that does fails its tests: a
// batch that goes on after its sealed lengths reached the batch limit, and an "istemci" that is
// not "windows".
TEST_F(OdaGecisiTesti, SahteSunucuPartiVeIstemciKurali) {
  const OdaAnahtari oda = oda_anahtari_uret();
  auto cagir = [&](json govde) {
    govde["oda"] = oda.oda;
    govde["yetki"] = oda.yetki;
    const auto yanit = json_istek_gonder(oda_api_adresi(), std::move(govde), 15s);
    if (!yanit) return -1;  // no reply at all: fails the comparison below
    return static_cast<int>(yanit->durum);
  };
  auto giris = [](const char* i, size_t boy) {
    return json{{"d", std::string(boy, 'x')}, {"i", i}, {"n", 0}, {"v", 1}};
  };
  struct Durum {
    std::vector<size_t> boylar;
    int durum;
  };
  const Durum durumlar[] = {
      {{1'200'000}, 200},                // one item always fits
      {{600'000, 399'999, 5}, 200},      // 999,999 before the last: it still fits
      {{600'000, 400'000, 5}, 400},      // the batch was full before the third
  };
  int sira = 0;
  for (const Durum& d : durumlar) {
    json liste = json::array();
    for (size_t boy : d.boylar) liste.push_back(giris(oge_kimligi(sira++).c_str(), boy));
    EXPECT_EQ(cagir({{"islem", "gonder"}, {"ogeler", liste}}), d.durum) << d.boylar.size();
  }
  EXPECT_EQ(cagir({{"islem", "al"}, {"sonra", 0}, {"istemci", "windows"}}), 200);
  EXPECT_EQ(cagir({{"islem", "al"}, {"sonra", 0}, {"istemci", "linux"}}), 400);
}
