// One program per data folder: a second start hands its link to the program that runs, which
// shows it in the join window; without a link it is told that the program already runs.
#include "uygulama/tek_program.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <fstream>
#include <optional>
#include <thread>
#include <variant>
#include <vector>

#include "destek/gecici_klasor.h"
#include "editor/editor_acma.h"
#include "uygulama_test_ortak.h"

namespace {

const std::string ODA = "AbCdEfGhIjKlMnOpQrSt";
const std::string ANAHTAR = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8";
const std::string ADRES = "https://velmor.example/#" + ODA + "." + ANAHTAR;

class TekProgram : public UygulamaTesti {
 protected:
  GeciciKlasor gk;
  std::filesystem::path taban = gk.yol / "veri";

  void SetUp() override {
    UygulamaTesti::SetUp();
    app.son_hatirlatma_denetimi = saat;
    (void)gelen_baglanti_al();
  }
  void TearDown() override {
    (void)gelen_baglanti_al();
    UygulamaTesti::TearDown();
  }

  const std::string* katilma_metni() const {
    if (!app.acik_pencere) return nullptr;
    const auto* p = std::get_if<pencere::OrtakNotaKatil>(&*app.acik_pencere);
    return p ? &p->baglanti : nullptr;
  }
};

}  // namespace

TEST_F(TekProgram, IkinciBaslangicBaglantiyiCalisanaVerir) {
  SayacBaglami& uyandirma = yayinlanmis_sahte_baglam();
  BaslangicSonucu ilk = baslangic_karari_ver(taban, std::nullopt, 5s);
  ASSERT_EQ(ilk.karar, BaslangicKarari::BASLA);
  ASSERT_TRUE(ilk.kilit);
  EXPECT_EQ(ilk.uyari, "");
  kare();
  EXPECT_FALSE(app.acik_pencere);

  BaslangicSonucu ikinci = baslangic_karari_ver(taban, ADRES, 5s);
  EXPECT_EQ(ikinci.karar, BaslangicKarari::ILETILDI);
  EXPECT_FALSE(ikinci.kilit);
  // The holder takes the link once its answer went out, and wakes the frame loop then.
  for (int i = 0; i < 1000 && uyandirma.yenileme.load() < 1; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_GE(uyandirma.yenileme.load(), 1);
  kare();
  ASSERT_TRUE(katilma_metni());
  EXPECT_EQ(*katilma_metni(), ADRES);  // the whole text, as from the command line
  EXPECT_EQ(ui.dikkat, 1);

  // Without a link: told that the program runs; nothing changes in the running one.
  BaslangicSonucu ucuncu = baslangic_karari_ver(taban, std::nullopt, 5s);
  EXPECT_EQ(ucuncu.karar, BaslangicKarari::ZATEN_ACIK);
  const std::string mesaj = baslangic_mesaji(ucuncu.karar, taban);
  EXPECT_NE(mesaj.find("Velmor bu veri klasörüyle zaten çalışıyor"), std::string::npos);
  EXPECT_NE(mesaj.find(taban.string()), std::string::npos);
  kare();
  EXPECT_EQ(ui.dikkat, 1);

  // Once the first has ended, a start goes ahead.
  ilk.kilit.reset();
  BaslangicSonucu sonra = baslangic_karari_ver(taban, std::nullopt, 5s);
  EXPECT_EQ(sonra.karar, BaslangicKarari::BASLA);
  EXPECT_TRUE(sonra.kilit);
}

// What reaches the socket is checked like a pasted link: only a text holding a link is taken.
TEST_F(TekProgram, BaglantiOlmayanMetinReddedilir) {
  BaslangicSonucu ilk = baslangic_karari_ver(taban, std::nullopt, 5s);
  ASSERT_TRUE(ilk.kilit);
  EXPECT_EQ(ileti_gonder(taban, "merhaba", 3s), IletimSonucu::RED);
  EXPECT_EQ(ileti_gonder(taban, "\xC3(" + ODA + "." + ANAHTAR, 3s), IletimSonucu::RED);
  EXPECT_EQ(ileti_gonder(taban, "ABCDEFGHIJKLMNO." + ANAHTAR, 3s), IletimSonucu::RED);
  kare();
  EXPECT_FALSE(app.acik_pencere);
  EXPECT_EQ(ui.dikkat, 0);
}

// A holder that does not answer (locked, no listener) is waited for; once it lets go, the start
// takes the folder itself. One that never answers gives the message after the wait.
TEST_F(TekProgram, CevapsizTutucuBeklenir) {
  KilitSonucu tutucu = klasor_kilidi_al(taban);
  ASSERT_TRUE(tutucu.kilit);
  EXPECT_EQ(baslangic_karari_ver(taban, ADRES, 300ms).karar, BaslangicKarari::ILETILEMEDI);
  EXPECT_EQ(baslangic_karari_ver(taban, std::nullopt, 300ms).karar, BaslangicKarari::ZATEN_ACIK);
  EXPECT_NE(baslangic_mesaji(BaslangicKarari::ILETILEMEDI, taban).find("Odaya katıl"),
            std::string::npos);

  std::thread birakan([&] {
    std::this_thread::sleep_for(300ms);
    tutucu.kilit.reset();
  });
  BaslangicSonucu b = baslangic_karari_ver(taban, ADRES, 20s);
  birakan.join();
  EXPECT_EQ(b.karar, BaslangicKarari::BASLA);
  EXPECT_TRUE(b.kilit);
}

// The running program does not answer (stopped, or busy) while a start hands its link over: the
// start says the link did not reach it, and when the program answers again the link does not
// open after all. What the message says is what happens.
TEST_F(TekProgram, YanitsizProgramaVerilemeyenBaglantiSonradanAcilmaz) {
  // The running program's listener with its check held at a gate, as a stopped or busy program
  // leaves a message waiting for its answer.
  std::mutex kilit;
  std::condition_variable acildi;
  bool kapali = true;
  KilitSonucu tutucu = klasor_kilidi_al(taban);
  ASSERT_TRUE(tutucu.kilit);
  IletiAlici alici{[&](const std::string& m) {
                     std::unique_lock k(kilit);
                     acildi.wait(k, [&] { return !kapali; });
                     return gelen_baglanti_mi(m);
                   },
                   [](std::string m) { (void)gelen_baglanti_birak(std::move(m)); }};
  ASSERT_FALSE(dinleyici_baslat(*tutucu.kilit, std::move(alici)));

  const BaslangicSonucu ikinci = baslangic_karari_ver(taban, ADRES, 500ms);
  EXPECT_EQ(ikinci.karar, BaslangicKarari::ILETILEMEDI);
  EXPECT_NE(baslangic_mesaji(ikinci.karar, taban).find("Bağlantı ona iletilemedi"),
            std::string::npos);

  {
    std::lock_guard k(kilit);
    kapali = false;  // the program answers again and works through what waited
  }
  acildi.notify_all();
  EXPECT_EQ(ileti_gonder(taban, "", 10s), IletimSonucu::KABUL);
  kare();
  EXPECT_FALSE(app.acik_pencere);
  EXPECT_FALSE(gelen_baglanti_al());
}

// Local peers that connect to the running program and send nothing do not hold a second start:
// with eight of them connected (served one after the other, 2 s each, they would outlast the
// start's wait and fill the queue its connection needs), the link is handed over.
TEST_F(TekProgram, BosBaglantilarIkinciBaslangiciBekletmez) {
  BaslangicSonucu ilk = baslangic_karari_ver(taban, std::nullopt, 5s);
  ASSERT_EQ(ilk.karar, BaslangicKarari::BASLA);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  const std::string yol = (taban / SOKET_DOSYASI).string();
  std::memcpy(a.sun_path, yol.c_str(), yol.size() + 1);
  std::vector<int> bos;
  for (int i = 0; i < 8; ++i) {
    bos.push_back(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    EXPECT_EQ(::connect(bos.back(), reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
  }
  const BaslangicSonucu ikinci = baslangic_karari_ver(taban, ADRES, DEVIR_BEKLEMESI);
  for (int fd : bos) ::close(fd);
  EXPECT_EQ(ikinci.karar, BaslangicKarari::ILETILDI);
  // The holder takes the link once its answer went out.
  std::optional<std::string> alinan;
  for (int i = 0; i < 1000 && !(alinan = gelen_baglanti_al()); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(alinan, ADRES);
}

// A link handed over while the user is busy in another dialog waits for it to close; over an
// open note, the note is closed (saved) and the list shows under the join window.
TEST_F(TekProgram, AcikPencereBeklenirNotKapatilir) {
  app.acik_pencere = pencere::Ayarlar{};
  ASSERT_TRUE(gelen_baglanti_birak(ADRES));
  kare();
  EXPECT_TRUE(std::holds_alternative<pencere::Ayarlar>(*app.acik_pencere));
  app.acik_pencere.reset();
  kare();
  ASSERT_TRUE(katilma_metni());
  EXPECT_EQ(*katilma_metni(), ADRES);

  // A newer link replaces the text of the join window already open.
  const std::string ikinci = ODA + "." + ANAHTAR;
  ASSERT_TRUE(gelen_baglanti_birak(ikinci));
  kare();
  ASSERT_TRUE(katilma_metni());
  EXPECT_EQ(*katilma_metni(), ikinci);
  app.acik_pencere.reset();

  const NotKaydi k = not_ekle("açık not");
  app.editor = editor_ac(*gd.depo, k.kimlik);
  ASSERT_TRUE(app.editor);
  ASSERT_TRUE(gelen_baglanti_birak(ADRES));
  kare();
  EXPECT_FALSE(app.editor);
  ASSERT_TRUE(katilma_metni());
  EXPECT_EQ(*katilma_metni(), ADRES);
}

// A folder that cannot be locked: the start is told that notes cannot be saved there, and why,
// when that is so; a folder that only cannot be locked keeps the lock's own message.
TEST_F(TekProgram, YazilamayanKlasorBaslangictaSoylenir) {
  namespace fs = std::filesystem;
  struct Durum {
    const char* ad;
    fs::path taban;
    std::function<void(const fs::path&)> hazirla;
    std::optional<std::errc> hata;  // none: notes can be saved
  };
  const std::vector<Durum> durumlar = {
      {"proc", "/proc/self/velmor", [](const fs::path&) {},
       std::errc::no_such_file_or_directory},
      {"notlar dosya", taban,
       [](const fs::path& t) {
         fs::create_directories(t / KILIT_DOSYASI);
         std::ofstream(t / "notlar") << "x";
       },
       std::errc::not_a_directory},
      {"yalniz kilit", taban / "iki", [](const fs::path& t) { fs::create_directories(t / KILIT_DOSYASI); },
       std::nullopt},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    d.hazirla(d.taban);
    const BaslangicSonucu b = baslangic_karari_ver(d.taban, std::nullopt);
    EXPECT_EQ(b.karar, BaslangicKarari::BASLA);
    EXPECT_FALSE(b.kilit);
    const std::error_code hata = not_yazma_hatasi(d.taban);
    if (d.hata)
      EXPECT_EQ(hata, *d.hata);
    else
      EXPECT_FALSE(hata);
    const std::string mesaj = kilitsiz_baslangic_mesaji(d.taban);
    const bool soylenir = mesaj.find("Notlar bu veri klasörüne kaydedilemiyor") != std::string::npos;
    EXPECT_EQ(soylenir, d.hata.has_value()) << mesaj;
    EXPECT_EQ(b.uyari.find("notlar bu klasöre kaydedilemiyor") != std::string::npos,
              d.hata.has_value()) << b.uyari;
    if (d.hata) {
      EXPECT_NE(mesaj.find(hata.message()), std::string::npos) << mesaj;
      EXPECT_NE(b.uyari.find(hata.message()), std::string::npos) << b.uyari;
    } else {
      EXPECT_NE(mesaj.find("ikinci bir Velmor'u fark edemez"), std::string::npos) << mesaj;
    }
  }
}
