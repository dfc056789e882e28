/*
 * Tests the thumbnail layer of the notes list. kucuk_resim_sec returns a card's texture when one
 * is ready; otherwise it starts a render job, and it keeps at most four unfinished jobs at a time.
 * Most tests bind SahteKucukResimler to a KucukResimler, so each started job is recorded and the
 * test finishes it by hand with bitir, then calls sec again to collect the result. The last tests
 * use the real job path: drawing a note file to RGBA, the threaded job that fills a result slot
 * and asks for a frame, and the process-wide picture cache.
 */
#include "liste/kucuk_resim.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "arayuz/sahte_baglam.h"
#include "belge/belge.h"
#include "belge/belge_dosyasi.h"
#include "cizici/resim.h"
#include "cizici/resim_onbellegi.h"
#include "depo/gecici_depo.h"
#include "sahte_kucuk_resim.h"

namespace {

// Builds a record with only the id and update stamp set; a higher guncelleme stands for a newer
// save of the same note.
NotKaydi not_kaydi(const std::string& kimlik, int64_t guncelleme = 1) {
  NotKaydi k;
  k.kimlik = kimlik;
  k.guncelleme = guncelleme;
  return k;
}

struct Ortam {
  KucukResimler k;
  SahteKucukResimler sahte;
  // Passed to every started job; it names a folder that does not exist.
  std::shared_ptr<Depo> depo = depo_olustur("/nonexistent", nlohmann::json::object());
  // Binding before any sec call sends every job start to the fake's isler list instead of a
  // thread.
  Ortam() { sahte.bagla(k); }
  std::optional<Doku> sec(const NotKaydi& kayit, bool koyu = false) {
    return kucuk_resim_sec(k, kayit, depo, koyu);
  }
};

}  // namespace

TEST(KucukResim, OnGorunurKarttanIlkDordununIsiBaslarSonuclarAlindikcaDigerleri) {
  Ortam o;
  std::vector<NotKaydi> notlar;
  for (int i = 0; i < 10; ++i) notlar.push_back(not_kaydi("n" + std::to_string(i)));
  // No result exists yet, so each of the ten cards gets nothing back. Only the first four start
  // jobs, because four unfinished jobs is the limit.
  for (const auto& n : notlar) EXPECT_FALSE(o.sec(n));
  ASSERT_EQ(o.sahte.isler.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(o.sahte.isler[i].kayit.kimlik, notlar[i].kimlik);

  for (const auto& n : notlar) o.sec(n);  // nothing finished: nothing new starts
  EXPECT_EQ(o.sahte.isler.size(), 4u);

  // Job 0 finishes with a picture and job 1 with an empty result. Finished jobs leave the limit,
  // so two of the four places open for n4 and n5.
  o.sahte.bitir(0);
  o.sahte.bitir(1, false);
  for (const auto& n : notlar) o.sec(n);
  ASSERT_EQ(o.sahte.isler.size(), 6u) << "two places became free";
  EXPECT_EQ(o.sahte.isler[4].kayit.kimlik, "n4");
  EXPECT_EQ(o.sahte.isler[5].kayit.kimlik, "n5");
  // n0's finished result is turned into a texture on this call.
  EXPECT_TRUE(o.sec(notlar[0]));
  EXPECT_FALSE(o.sec(notlar[1])) << "an empty note has no picture";
  EXPECT_EQ(o.sahte.isler.size(), 6u) << "and starts no further job";
}

TEST(KucukResim, SonucBirKezDokuyaCevrilirVeTekrarKullanilir) {
  Ortam o;
  const NotKaydi n = not_kaydi("a");
  o.sec(n);
  o.sahte.bitir(0);
  // The first sec after bitir converts the finished result into texture 1.
  const auto d1 = o.sec(n);
  ASSERT_TRUE(d1);
  EXPECT_EQ(d1->gl_adi, 1u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(o.sec(n)->gl_adi, 1u);
  // son_doku is still 1 after six calls: the texture was made once and handed out again each time.
  EXPECT_EQ(o.sahte.son_doku, 1u);
  EXPECT_TRUE(o.k.isler.empty()) << "the job entry ends once its result is taken";
}

TEST(KucukResim, TemaDegisinceEskiResimYenisiGelenekadarKalir) {
  Ortam o;
  const NotKaydi n = not_kaydi("a");
  o.sec(n, false);
  o.sahte.bitir(0);
  ASSERT_EQ(o.sec(n, false)->gl_adi, 1u);

  EXPECT_EQ(o.sec(n, true)->gl_adi, 1u) << "the light picture stays while the dark one renders";
  ASSERT_EQ(o.sahte.isler.size(), 2u);
  // The new job carries the dark flag, while the light texture keeps being returned.
  EXPECT_TRUE(o.sahte.isler[1].koyu);
  // A second dark request while the dark job is unfinished still returns the light texture.
  EXPECT_EQ(o.sec(n, true)->gl_adi, 1u);
  o.sahte.bitir(1);
  // Once collected, the dark result becomes texture 2 and replaces texture 1.
  EXPECT_EQ(o.sec(n, true)->gl_adi, 2u);
  EXPECT_EQ(o.sahte.silinenler, std::vector<unsigned>{1}) << "the replaced texture is released";
}

TEST(KucukResim, KaydedilenNotunEskiResmiYenisiGelenekadarKalir) {
  Ortam o;
  o.sec(not_kaydi("a", 1));
  o.sahte.bitir(0);
  ASSERT_TRUE(o.sec(not_kaydi("a", 1)));
  // Stamp 2 is newer than the picture's 1, so the old texture is still returned and a second job
  // starts for the new save.
  EXPECT_EQ(o.sec(not_kaydi("a", 2))->gl_adi, 1u);
  ASSERT_EQ(o.sahte.isler.size(), 2u);
  EXPECT_EQ(o.sahte.isler[1].kayit.guncelleme, 2);
}

TEST(KucukResim, BayatIslerYeniResimleriEngellemez) {
  Ortam o;
  std::vector<NotKaydi> notlar;
  for (int i = 0; i < 6; ++i) notlar.push_back(not_kaydi("n" + std::to_string(i)));
  // Six cards but four places: n4 and n5 get no job yet.
  for (const auto& n : notlar) o.sec(n, false);
  ASSERT_EQ(o.sahte.isler.size(), 4u);

  // The theme changes while four light jobs run: each visible card replaces its own stale job.
  for (const auto& n : notlar) o.sec(n, true);
  for (size_t i = 0; i < 4; ++i) o.sahte.bitir(i);  // the stale jobs end; nobody takes them
  // Each round finishes every dark job started so far, then lets all six cards collect a result or
  // start their next job. Four rounds give the two waiting cards time to get places once the first
  // four finish.
  for (int tur = 0; tur < 4; ++tur) {
    for (size_t i = 0; i < o.sahte.isler.size(); ++i) {
      if (o.sahte.isler[i].koyu) o.sahte.bitir(i);
    }
    for (const auto& n : notlar) o.sec(n, true);
  }
  for (const auto& n : notlar) {
    ASSERT_TRUE(o.k.resimler.count(n.kimlik)) << n.kimlik;
    EXPECT_TRUE(o.k.resimler.at(n.kimlik).koyu) << "every card ends up in the new theme";
  }
  // Nothing is left running once every dark result has been taken.
  EXPECT_EQ(calisan_is_sayisi(o.k), 0u);
}

TEST(KucukResim, BitmisAmaAlinmamisIsSiniraSayilmaz) {
  Ortam o;
  for (int i = 0; i < 4; ++i) o.sec(not_kaydi("n" + std::to_string(i)));
  for (size_t i = 0; i < 4; ++i) o.sahte.bitir(i);  // cards scrolled away: results stay
  EXPECT_EQ(calisan_is_sayisi(o.k), 0u);
  // A fifth note still gets a job at once, although four results wait uncollected.
  o.sec(not_kaydi("yeni"));
  EXPECT_EQ(o.sahte.isler.size(), 5u);
}

TEST(KucukResim, SilinenNotunKayitlariBirakilir) {
  Ortam o;
  o.sec(not_kaydi("a", 1));
  o.sahte.bitir(0);
  o.sec(not_kaydi("a", 1));
  o.sec(not_kaydi("a", 2));  // a new job runs for the saved note
  for (int i = 0; i < 3; ++i) o.sec(not_kaydi("b" + std::to_string(i)));
  // Running are a's newer job and the three b jobs, which fill all four places.
  EXPECT_EQ(calisan_is_sayisi(o.k), 4u);
  // Releasing a drops both its texture and its running job; texture 1 is released through the
  // fake.
  kucuk_resmi_birak(o.k, "a");
  EXPECT_FALSE(o.k.resimler.count("a"));
  EXPECT_FALSE(o.k.isler.count("a"));
  EXPECT_EQ(o.sahte.silinenler, std::vector<unsigned>{1});
  // With a's job gone only three run, so c starts at once.
  o.sec(not_kaydi("c"));
  EXPECT_EQ(o.sahte.isler.back().kayit.kimlik, "c") << "the deleted note's place is free again";
}

TEST(KucukResim, RgbaBaytlariOncedenCarpilmisKalir) {
  // Two packed pixels, the second at half alpha.
  PikselHaritasi h{2, 1, {0xFF102030u, 0x80402010u}};
  // Each word is written as its bytes from bits 16, 8 and 0, then the alpha byte. The half-alpha
  // pixel's colour bytes come out as stored, not divided by alpha.
  EXPECT_EQ(rgba_baytlari(h),
            (std::vector<uint8_t>{0x10, 0x20, 0x30, 0xFF, 0x40, 0x20, 0x10, 0x80}));
}

TEST(KucukResim, IsNotDosyasiniKagidiylaCizer) {
  GeciciDepo g;
  NotKaydi kayit = not_kaydi("0000000001abcdefg");
  kayit.zemin = Zemin::DUZ;
  EXPECT_FALSE(kucuk_resim_ciz(g.depo->klasor, kayit, false)) << "no file: nothing drawn";

  Belge b;
  Oge oge = oge_olustur("0000000001oge0001", OgeTuru::Dikdortgen, 0xFF1E1E1E, 4,
                        nokta_listesi_olustur({0, 0, 1, 100, 50, 1}), "");
  b.ogeler.insert_or_assign(oge.kimlik, oge);
  // A false result from belge_dosyasi_yaz is the success the rest of the test needs, since the job
  // reads this file.
  ASSERT_FALSE(belge_dosyasi_yaz(g.depo->klasor, kayit.kimlik, belge_json_yaz(b)));

  // The job is called directly on this thread with a fresh result slot, so is_sonucu_al can read
  // the result at once.
  auto yuva = sonuc_yuvasi_olustur<KucukResimSonucu>();
  // true asks for the dark theme, which gives the dark paper checked below.
  kucuk_resim_isi(kayit, g.depo, true, yuva);
  const auto sonuc = is_sonucu_al(*yuva);
  ASSERT_TRUE(sonuc && sonuc->rgba);
  // 400 by 300 pixels at four bytes each is 480000 bytes.
  ASSERT_EQ(sonuc->rgba->size(), 400u * 300 * 4);
  const uint8_t* kose = sonuc->rgba->data();  // top-left pixel: dark paper #1E1F22
  EXPECT_EQ(std::vector<uint8_t>(kose, kose + 4), (std::vector<uint8_t>{0x1E, 0x1F, 0x22, 0xFF}));
  size_t murekkep = 0;  // pixels of the rectangle's stroke, not of the paper
  for (size_t i = 0; i < sonuc->rgba->size(); i += 4) {
    // A pixel counts as ink when its red or green byte differs from the paper's; blue and alpha
    // are not compared.
    murekkep += (*sonuc->rgba)[i] != 0x1E || (*sonuc->rgba)[i + 1] != 0x1F ? 1 : 0;
  }
  EXPECT_GT(murekkep, 100u);
}

TEST(KucukResim, IsKendiIsParcacigindaCalisirSonucuYuvayaKoyupYenilemeIster) {
  // yenileme on this context counts the frame requests the job makes.
  SayacBaglami& ui = yayinlanmis_sahte_baglam();
  GeciciDepo g;
  KucukResimler k;  // the production job starter: a detached thread
  SahteKucukResimler sahte;
  // The texture hooks stand in for GL: doku_yap checks the size and always hands back texture 7,
  // and doku_birak does nothing.
  k.ortam.doku_yap = [&](std::span<const uint8_t> rgba) {
    EXPECT_EQ(rgba.size(), 400u * 300 * 4);
    return std::optional<Doku>(Doku{7, 400, 300});
  };
  k.ortam.doku_birak = [](Doku&) {};
  Belge b;
  const Oge oge = oge_olustur("0000000001oge0001", OgeTuru::Elips, 0xFF1971C2, 3,
                              nokta_listesi_olustur({0, 0, 1, 80, 60, 1}), "");
  b.ogeler.insert_or_assign(oge.kimlik, oge);
  const NotKaydi kayit = not_kaydi("0000000002abcdefg", 5);
  ASSERT_FALSE(belge_dosyasi_yaz(g.depo->klasor, kayit.kimlik, belge_json_yaz(b)));

  // The first call only starts the thread, so there is no texture yet.
  std::optional<Doku> doku = kucuk_resim_sec(k, kayit, g.depo, false);
  EXPECT_FALSE(doku);
  // Poll every 5 ms for up to 20 s until the thread's result turns into texture 7.
  const auto sinir = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!doku && std::chrono::steady_clock::now() < sinir) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    doku = kucuk_resim_sec(k, kayit, g.depo, false);
  }
  ASSERT_TRUE(doku);
  EXPECT_EQ(doku->gl_adi, 7u);
  // The job asks for the frame right after it filled the slot, so the request may come a moment
  // after the result was seen.
  while (ui.yenileme.load() < 1 && std::chrono::steady_clock::now() < sinir) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GE(ui.yenileme.load(), 1) << "the job asks for the frame that takes its result";
}

// A thumbnail draws its pictures through the process's picture cache: a picture that cannot be
// decoded is drawn as its grey box and remembered, so the thumbnail made again after the next
// save (or the editor, or the export) does not decode it again.
TEST(KucukResim, CozulemeyenResimHatirlanir) {
  GeciciDepo g;
  NotKaydi kayit = not_kaydi("0000000001abcdefh");
  const std::string bozuk = "Y296w7xsZW1leWVuIHJlc2lt";  // base64, but not a picture
  Belge b;
  Oge oge = oge_olustur("0000000001oge0002", OgeTuru::Resim, 0, 1,
                        nokta_listesi_olustur({0, 0, 1, 100, 75, 1}), "");
  oge.gorsel = gorsel_veri_olustur(bozuk);
  b.ogeler.insert_or_assign(oge.kimlik, oge);
  ASSERT_FALSE(belge_dosyasi_yaz(g.depo->klasor, kayit.kimlik, belge_json_yaz(b)));
  // Counts cache entries that hold exactly the bad data and are neither decoding nor holding a
  // picture, that is, remembered failures. The cache is shared, so it is read under its own lock.
  const auto hatirlanan = [&] {
    ResimOnbellegi& o = ortak_resim_onbellegi();
    std::lock_guard k(o.kilit);
    size_t n = 0;
    for (const auto& [anahtar, girdi] : o.girdiler)
      n += *girdi.metin == bozuk && !girdi.cozuluyor && !girdi.resim;
    return n;
  };
  // Nothing of this data is cached before the first draw.
  ASSERT_EQ(hatirlanan(), 0u);
  // On the second draw the remembered failure must be found, so the count stays at 1 instead of
  // growing.
  for (int kez = 0; kez < 2; ++kez) {
    const auto rgba = kucuk_resim_ciz(g.depo->klasor, kayit, false);
    ASSERT_TRUE(rgba);
    // Row 150, column 200 of the 400-wide image at four bytes per pixel is the image's centre.
    const uint8_t* orta = rgba->data() + (150 * 400 + 200) * 4;  // the box's grey #E6E9EE
    EXPECT_EQ(std::vector<uint8_t>(orta, orta + 4), (std::vector<uint8_t>{0xE6, 0xE9, 0xEE, 0xFF}));
    EXPECT_EQ(hatirlanan(), 1u);
  }
}
