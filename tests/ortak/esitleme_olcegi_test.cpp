// What a sync reads and writes as the notebook grows: a sync with nothing changed opens no note
// file (it knows each note's dirty flag and "seq" from its file's identity, also after the program
// started again), and a sync that changes many notes writes the notes index a bounded number of
// times. The files touched are seen through inotify on the notes folder.
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "belge/belge.h"
#include "belge/belge_dosyasi.h"
#include "depo/not_listesi.h"
#include "hesap/anahtarlik_notu.h"
#include "hesap/anahtarlik_test_ortak.h"
#include "model/kimlik.h"
#include "ortak/oda_ogeleri.h"
#include "ortak/ortak_test_ortak.h"
#include "ortak/tam_esitleme.h"
#include "sifre/oda_anahtari.h"

namespace fs = std::filesystem;

namespace {

// The files of one folder that were opened, and those renamed into place (written atomically),
// by name, from its start or the last `topla`.
class KlasorIzleyici {
 public:
  explicit KlasorIzleyici(const fs::path& klasor) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(fd_, 0);
    EXPECT_GE(::inotify_add_watch(fd_, klasor.c_str(), IN_OPEN | IN_MOVED_TO), 0);
  }
  ~KlasorIzleyici() { ::close(fd_); }
  KlasorIzleyici(const KlasorIzleyici&) = delete;
  KlasorIzleyici& operator=(const KlasorIzleyici&) = delete;

  std::map<std::string, int> acilan;
  std::map<std::string, int> yazilan;

  void topla() {
    alignas(inotify_event) char tampon[64 * 1024];
    for (;;) {
      const ssize_t n = ::read(fd_, tampon, sizeof tampon);
      if (n <= 0) break;
      for (char* p = tampon; p < tampon + n;) {
        const auto* olay = reinterpret_cast<const inotify_event*>(p);
        if (olay->len > 0) {
          const std::string ad(olay->name);
          if (olay->mask & IN_OPEN) ++acilan[ad];
          if (olay->mask & IN_MOVED_TO) ++yazilan[ad];
        }
        p += sizeof(inotify_event) + olay->len;
      }
    }
    EXPECT_EQ(acilan.count(""), 0u);
  }

 private:
  int fd_;
};

class EsitlemeOlcegi : public AnahtarlikTesti {
 protected:
  void SetUp() override {
    baska_bilgisayarda_kur();
    ana_anahtar_yaz(depo, *ana);
  }

  // A note of this computer with one stroke drawn and not yet sent.
  NotKaydi not_ekle(const std::string& baslik) {
    const NotKaydi k = not_olustur(depo, baslik);
    Belge b;
    oge_uygula(b, test_ogesi("oge" + k.kimlik));
    EXPECT_FALSE(belge_dosyasi_yaz(depo.klasor, k.kimlik, belge_json_yaz(b)));
    return k;
  }
  // A stroke drawn on the note and saved, as the editor saves it.
  void cizgi_ekle(Depo& d, const std::string& kimlik, const std::string& oge) {
    Belge b = belge_yukle(d.klasor, kimlik);
    oge_uygula(b, test_ogesi(oge));
    ASSERT_FALSE(belge_dosyasi_yaz(d.klasor, kimlik, belge_json_yaz(b)));
  }
  void esitle(Depo& d) {
    auto r = notlar_esitle(d);
    ASSERT_TRUE(r) << r.hata();
  }
  std::string oda(const std::string& kimlik) { return *not_kaydi_bul(depo, kimlik)->oda; }
  nlohmann::json girdiler() { return icerik(*ana).value("n", nlohmann::json::array()); }
  void girdileri_koy(const nlohmann::json& n) {
    nlohmann::json i = icerik(*ana);
    i["n"] = n;
    kaydi_degistir(kasa(), i, *ana);
  }
};

// The stored bytes of a file replaced by others of the same length, its modification time put
// back: the file's identity stays, and anyone who reads it finds no note in it.
void ayni_kimlikle_boz(const fs::path& yol) {
  struct stat once {};
  ASSERT_EQ(::stat(yol.c_str(), &once), 0);
  dosyaya_yaz(yol, std::string(static_cast<size_t>(once.st_size), '#'));
  const struct timespec zamanlar[2] = {once.st_atim, once.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, yol.c_str(), zamanlar, 0), 0);
}

}  // namespace

// Synced twice (pushed, then its own items pulled back), nothing is left to do: the next sync
// sends no room request and opens no note file, so a note file that has become unreadable since
// does not matter to it (it is neither kept aside as damaged nor written over).
TEST_F(EsitlemeOlcegi, DegisiklikYokkenNotDosyasiAcilmaz) {
  std::vector<NotKaydi> notlar;
  for (int i = 0; i < 5; ++i) notlar.push_back(not_ekle("Not " + std::to_string(i)));
  esitle(depo);
  esitle(depo);
  const fs::path bozuk = depo.klasor / (notlar[2].kimlik + ".json");
  ayni_kimlikle_boz(bozuk);
  const std::string bozuk_metin = dosya_metni(bozuk);
  sunucu.kayitlari_sil();

  KlasorIzleyici izleyici(depo.klasor);
  auto r = notlar_esitle(depo);
  ASSERT_TRUE(r) << r.hata();
  EXPECT_FALSE(*r);
  izleyici.topla();

  for (const NotKaydi& k : notlar) EXPECT_EQ(izleyici.acilan.count(k.kimlik + ".json"), 0u) << k.baslik;
  EXPECT_EQ(sunucu.istek_sayisi("gonder"), 0u);
  EXPECT_EQ(sunucu.istek_sayisi("al"), 0u);
  EXPECT_EQ(dosya_metni(bozuk), bozuk_metin);
  EXPECT_FALSE(fs::exists(bozuk.string() + ".bozuk"));
}

// A sync that changes many notes writes the index a few times, not once per note: many notes
// made here get private rooms (and their items go out, each note file written at most once in the
// merge and once in the room pass), many notes deleted elsewhere go, many notes made elsewhere
// arrive.
TEST_F(EsitlemeOlcegi, BirCokNotIcinDizinSinirliYazilir) {
  constexpr int NOT_SAYISI = 30;
  struct Durum {
    const char* ad;
    std::function<std::vector<std::string>()> hazirla;  // gives the ids of the notes concerned
    std::function<void(const std::string&)> denetle;
  };
  std::vector<std::string> burada_yapilanlar;
  int64_t cizim_ani = 0;
  const Durum durumlar[] = {
      {"burada yapılan notlar",
       [&] {
         std::vector<std::string> k;
         for (int i = 0; i < NOT_SAYISI; ++i) k.push_back(not_ekle("Not " + std::to_string(i)).kimlik);
         burada_yapilanlar = k;
         return k;
       },
       [&](const std::string& kimlik) {
         const auto odada = sunucu.oda(oda(kimlik));
         ASSERT_TRUE(odada);
         EXPECT_EQ(odada->ogeler.count("oge" + kimlik), 1u);
         EXPECT_TRUE(belge_yukle(depo.klasor, kimlik).kirli.empty());
       }},
      {"başka yerde silinen notlar",
       [&] {
         std::vector<std::string> k;
         nlohmann::json n = girdiler();
         for (int i = 0; i < NOT_SAYISI; ++i) {
           const OdaAnahtari o = oda_anahtari_uret();
           const NotKaydi not_ = not_olustur(depo, "Silinecek", NotOdasi{o.oda, oda_anahtar_metni_yaz(o)});
           nlohmann::json e = anahtarlik_notu_json_yaz(not_);
           e["s"] = true;
           e["g"] = not_.ust_veri_zamani + 1;
           n.push_back(e);
           k.push_back(not_.kimlik);
         }
         girdileri_koy(n);
         return k;
       },
       [&](const std::string& kimlik) { EXPECT_FALSE(not_kaydi_bul(depo, kimlik)); }},
      {"başka yerde yapılan notlar",
       [&] {
         std::vector<std::string> k;
         nlohmann::json n = girdiler();
         for (int i = 0; i < NOT_SAYISI; ++i) {
           const OdaAnahtari o = oda_anahtari_uret();
           k.push_back(kimlik_uret());
           n.push_back({{"i", k.back()}, {"o", o.oda}, {"k", oda_anahtar_metni_yaz(o)}, {"b", "Uzak"}});
         }
         girdileri_koy(n);
         return k;
       },
       [&](const std::string& kimlik) {
         ASSERT_TRUE(not_kaydi_bul(depo, kimlik));
         EXPECT_EQ(not_kaydi_bul(depo, kimlik)->baslik, "Uzak");
       }},
      {"başka yerde çizilen notlar",
       [&] {
         cizim_ani = depo.saat();
         for (const std::string& kimlik : burada_yapilanlar) {
           const NotKaydi k = *not_kaydi_bul(depo, kimlik);
           const auto anahtar = oda_baglantisi_coz(k.oda, k.oda_anahtari);
           EXPECT_TRUE(anahtar);
           if (!anahtar) continue;
           sunucu.oda_ogesi_koy(*k.oda, nlohmann::json::array(
                                            {oda_ogesi_yaz(*anahtar, test_ogesi("uzak" + kimlik))}));
         }
         return burada_yapilanlar;
       },
       [&](const std::string& kimlik) {
         EXPECT_EQ(belge_yukle(depo.klasor, kimlik).ogeler.count("uzak" + kimlik), 1u);
         EXPECT_GE(not_kaydi_bul(depo, kimlik)->guncelleme, cizim_ani);  // content time moved
       }},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    const std::vector<std::string> kimlikler = d.hazirla();
    KlasorIzleyici izleyici(depo.klasor);
    esitle(depo);
    izleyici.topla();
    EXPECT_LE(izleyici.yazilan["notlar.json"], 2);
    for (const std::string& kimlik : kimlikler) {
      EXPECT_LE(izleyici.yazilan[kimlik + ".json"], 2);
      d.denetle(kimlik);
    }
  }
}

// The first sync of notes never synced writes each note's file once: their items are all unsent
// with "seq" 0 already, so giving each note its room rewrites nothing, and the room pass writes
// the file once its items went out.
TEST_F(EsitlemeOlcegi, IlkEsitlemeHerNotDosyasiniBirKezYazar) {
  std::vector<NotKaydi> notlar;
  for (int i = 0; i < 5; ++i) notlar.push_back(not_ekle("Not " + std::to_string(i)));
  KlasorIzleyici izleyici(depo.klasor);
  esitle(depo);
  izleyici.topla();
  for (const NotKaydi& k : notlar) {
    SCOPED_TRACE(k.baslik);
    EXPECT_EQ(izleyici.yazilan[k.kimlik + ".json"], 1);
    EXPECT_TRUE(belge_yukle(depo.klasor, k.kimlik).kirli.empty());
    const auto odada = sunucu.oda(oda(k.kimlik));
    ASSERT_TRUE(odada);
    EXPECT_EQ(odada->ogeler.count("oge" + k.kimlik), 1u);
  }
}

// What the syncs learnt of the note files outlives the program: started again, the first sync
// opens no note file that is as it was (one written by the last sync before the stop may be read
// once), and still sends a stroke that another writer saved while the program was not running.
TEST_F(EsitlemeOlcegi, YenidenBaslayincaDegismeyenNotOkunmaz) {
  const NotKaydi a = not_ekle("A");
  const NotKaydi b = not_ekle("B");
  const NotKaydi c = not_ekle("C");
  esitle(depo);
  esitle(depo);
  // B and C settle; then A changes, and the sync that sends it also stores what it knows.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  cizgi_ekle(depo, a.kimlik, "ikinci" + a.kimlik);
  esitle(depo);
  ASSERT_EQ(sunucu.oda(oda(a.kimlik))->ogeler.count("ikinci" + a.kimlik), 1u);

  // The program stops; another writer saves a stroke on C; the program starts again.
  cizgi_ekle(depo, c.kimlik, "ikinci" + c.kimlik);
  auto yeni = depo_ac(g.taban, sahte_veri_koruma());
  sunucu.kayitlari_sil();
  KlasorIzleyici izleyici(yeni->klasor);
  esitle(*yeni);
  izleyici.topla();

  EXPECT_EQ(izleyici.acilan.count(b.kimlik + ".json"), 0u);
  EXPECT_EQ(sunucu.oda(oda(c.kimlik))->ogeler.count("ikinci" + c.kimlik), 1u);
  EXPECT_TRUE(belge_yukle(yeni->klasor, c.kimlik).kirli.empty());
}
