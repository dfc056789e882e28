/*
 * Tests the note editor's menu and its picture export. png_dosya_adi_oner turns a title into a
 * suggested file name. png_olarak_kaydet asks the file dialog for a path, then renders and writes
 * in a queued job and reports through the status text. editor_menusu_goster is driven through a
 * headless ImGui frame whose clicks change the note's paper, open the rename dialog, emit commands
 * or start an export. The fake services record dialog requests and hold jobs until isleri_calistir
 * runs them, so each test can check state both before and after the work.
 */
#include <gtest/gtest.h>

#include <limits>

#include "cizici/resim_coz.h"
#include "depo/ayarlar.h"
#include "editor/editor_menusu.h"
#include "editor_test_ortak.h"
#include "imgui_surucu.h"

namespace {

// Each pair is a title and the name expected for it. Punctuation and ill-formed bytes are dropped,
// the ends are trimmed while inner runs of spaces stay, and the stem is cut to 40 characters
// before .png is added. A title left with nothing becomes not.png.
TEST(PngDosyaAdi, BasliktanSuzulur) {
  const std::pair<std::string, std::string> ornekler[] = {
      {"a / b", "a  b.png"},
      {"Alışveriş: listesi!", "Alışveriş listesi.png"},
      {"ğüşıöç ĞÜŞİÖÇ 2024_v-1", "ğüşıöç ĞÜŞİÖÇ 2024_v-1.png"},
      {"Ωμέγα Яблоко 東京", "Ωμέγα Яблоко 東京.png"},
      {"!!!", "not.png"},
      {"   ", "not.png"},
      {"", "not.png"},
      {"  baş ve son  ", "baş ve son.png"},
      {std::string(60, 'x'), std::string(40, 'x') + ".png"},
      {std::string(30, 'a') + "ş" + std::string(29, 'b'),
       std::string(30, 'a') + "ş" + std::string(9, 'b') + ".png"},  // characters, not bytes
      {"a\xff\xfe b", "a b.png"},  // ill-formed bytes are dropped
  };
  for (const auto& [baslik, ad] : ornekler) EXPECT_EQ(png_dosya_adi_oner(baslik), ad) << baslik;
}

// The suggested name "Çizim 12.png" checked below is this title with its colon and slash dropped.
struct Disari : AcikNot {
  Disari() : AcikNot("Çizim: 1/2") {}
};

// A note with no items and a note whose only item is deleted both count as empty: the status says
// so and no save dialog is requested.
TEST(PngOlarakKaydet, BosNotDiyalogAcmadanBildirilir) {
  Disari n;
  png_olarak_kaydet(*n.e);
  EXPECT_EQ(durum_metni(), "Not boş");
  EXPECT_TRUE(n.servis.istekler.empty());

  ogeler_ekle(*n.e, {kalem_ogesi("0000000010000001")});
  {
    // Deleting through eylem_uygula leaves the item in ogeler with silindi set, so emptiness has
    // to be judged on live items only.
    std::lock_guard k(n.e->belge->kilit);
    Oge s = n.belge().ogeler.at("0000000010000001");
    s.silindi = true;
    eylem_uygula(n.belge(), {OgeDegisimi{std::nullopt, s}});
  }
  // Clears the first report so the second check sees a fresh status.
  SahteServisler::durum_temizle();
  png_olarak_kaydet(*n.e);
  EXPECT_EQ(durum_metni(), "Not boş");
  EXPECT_TRUE(n.servis.istekler.empty());
}

TEST(PngOlarakKaydet, AcikKagitta2400PikselPngYazilir) {
  Disari n;
  n.e->tuval.koyu = true;  // the picture is on the light paper whatever the theme
  ogeler_ekle(*n.e, {oge_olustur("0000000010000001", OgeTuru::Dikdortgen, 0xff1e1e1e, 2,
                                 nokta_listesi_olustur({0, 0, 1, 1000, 500, 1}), "")});
  n.servis.secilen_yol = n.g.taban / "cikti.png";
  // Writing old content first shows that the export replaces an existing file.
  dosyaya_yaz(*n.servis.secilen_yol, "eski içerik");  // replaced
  png_olarak_kaydet(*n.e);
  // The file and the status appear only after the queued job has run.
  n.servis.isleri_calistir();
  ASSERT_EQ(n.servis.istekler.size(), 1u);
  const DosyaSecimIstegi& istek = n.servis.istekler[0];
  EXPECT_TRUE(istek.kaydet);
  EXPECT_EQ(istek.tur_adi, "PNG resmi");
  EXPECT_EQ(istek.uzantilar, std::vector<std::string>{"png"});
  EXPECT_EQ(istek.onerilen_ad, "Çizim 12.png");
  EXPECT_EQ(durum_metni(), "Kaydedildi: " + n.servis.secilen_yol->string());

  const std::string png = dosya_metni(*n.servis.secilen_yol);
  // The bytes are first recognised as PNG by their signature, then decoded to read the width and
  // the corner pixel.
  ASSERT_EQ(resim_bicimi_bul(std::span(reinterpret_cast<const uint8_t*>(png.data()), png.size())),
            ResimBicimi::Png);
  auto resim = resim_coz(png);
  ASSERT_TRUE(resim);
  EXPECT_EQ(resim->genislik, 2400u);
  // These are the four channel bytes of the top-left pixel; koyu being set does not change them.
  const std::vector<uint8_t> kose(resim->pikseller.begin(), resim->pikseller.begin() + 4);
  EXPECT_EQ(kose, (std::vector<uint8_t>{0xff, 0xfd, 0xf7, 0xff}));
}

// Cancelling the dialog leaves no status at all. A path inside a missing folder fails in the job
// and reports the system text for ENOENT.
TEST(PngOlarakKaydet, VazgecmeSessizYazmaHatasiBildirilir) {
  Disari n;
  ogeler_ekle(*n.e, {kalem_ogesi("0000000010000001")});
  png_olarak_kaydet(*n.e);  // the fake dialog answers "cancelled"
  EXPECT_EQ(n.servis.istekler.size(), 1u);
  EXPECT_FALSE(durum_metni());

  n.servis.secilen_yol = n.g.taban / "yok" / "cikti.png";
  png_olarak_kaydet(*n.e);
  n.servis.isleri_calistir();
  ASSERT_TRUE(durum_metni());
  EXPECT_EQ(*durum_metni(), std::string("Kaydedilemedi: ") + std::strerror(ENOENT));
}

// The window is not held while the picture is rendered and written: the export returns once the
// path is chosen, one export runs at a time, and one whose editor was closed meanwhile still
// writes its file and says so.
TEST(PngOlarakKaydet, CizimVeYazmaPencereyiTutmaz) {
  Disari n;
  ogeler_ekle(*n.e, {kalem_ogesi("0000000010000001")});
  n.servis.secilen_yol = n.g.taban / "cikti.png";
  png_olarak_kaydet(*n.e);
  // One job is queued and no file exists yet, so png_olarak_kaydet returned before rendering.
  ASSERT_EQ(n.servis.isler.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(*n.servis.secilen_yol));
  EXPECT_FALSE(durum_metni());
  png_olarak_kaydet(*n.e);  // another export waits for this one
  // While the first export is pending there is no second dialog request and no second job.
  EXPECT_EQ(n.servis.istekler.size(), 1u);
  EXPECT_EQ(n.servis.isler.size(), 1u);

  ogeler_ekle(*n.e, {kalem_ogesi("0000000010000002", 500, 500)});  // after the export began
  // The editor is gone before the job runs, yet the job still writes the file and reports it.
  n.e.reset();
  n.servis.isleri_calistir();
  EXPECT_EQ(durum_metni(), "Kaydedildi: " + n.servis.secilen_yol->string());
  auto resim = resim_coz(dosya_metni(*n.servis.secilen_yol));
  ASSERT_TRUE(resim);
  EXPECT_LT(resim->genislik, 200u);  // the one stroke of the time the export was asked for
}

// Each frame draws only the editor menu inside a window named menu, so bul_ve_tikla can find items
// by label. The constructor runs one frame so the items exist before any test looks for them.
struct MenuTesti : testing::Test, AcikNot {
  SayacBaglami& ui = yayinlanmis_sahte_baglam();
  EditorImGui imgui;
  Komutlar komutlar;
  MenuTesti() {
    imgui.ciz = [this] {
      ImGui::Begin("menu");
      editor_menusu_goster(ui, 100, *e, depo(), komutlar);
      ImGui::End();
    };
    imgui.kare();
  }
};

// Choosing the paper the note already has still rewrites the list file and forces a save, but it
// keeps the metadata time. Choosing another paper changes the record on disk and in the editor and
// moves the time forward.
TEST_F(MenuTesti, KagitSecimiKaydiDegistirirVeKaydiZorlar) {
  const int64_t m = kayit.ust_veri_zamani;
  const std::string liste = dosya_metni(g.liste_dosyasi());
  // The extra newline makes the file differ from any rewrite, so equality afterwards proves the
  // list was written again.
  dosyaya_yaz(g.liste_dosyasi(), liste + "\n");  // the same list, written differently
  ASSERT_TRUE(imgui.bul_ve_tikla("menu", "Kâğıt: Çizgili"));  // the paper it has
  EXPECT_EQ(dosya_metni(g.liste_dosyasi()), liste);          // rewritten all the same
  EXPECT_EQ(diskteki_kayit().ust_veri_zamani, m);
  // The uint64_t maximum in kayitli_sayac is the forced-save marker; the other test file calls it
  // ZORLA.
  EXPECT_EQ(e->kayitli_sayac, std::numeric_limits<uint64_t>::max());

  ASSERT_TRUE(imgui.bul_ve_tikla("menu", "Kâğıt: Kareli"));
  EXPECT_EQ(diskteki_kayit().zemin, Zemin::KARELI);
  EXPECT_EQ(e->not_kaydi.zemin, Zemin::KARELI);
  EXPECT_GT(diskteki_kayit().ust_veri_zamani, m);
}

// Rename opens a dialog seeded with the current title, and sign-in emits one OturumAc command.
// Once an account address is stored the sign-in item is gone, while the export item stays.
TEST_F(MenuTesti, YenidenAdlandirVeOturumAc) {
  ASSERT_TRUE(imgui.bul_ve_tikla("menu", "Yeniden adlandır"));
  ASSERT_TRUE(e->adlandirma_penceresi);
  EXPECT_EQ(e->adlandirma_penceresi->eski_ad, "Deneme");
  ASSERT_TRUE(imgui.bul_ve_tikla("menu", "Google ile oturum aç"));
  ASSERT_EQ(komutlar.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<komut::OturumAc>(komutlar[0]));

  ayar_yaz(depo(), "hesap_eposta", "a@b.c");
  EXPECT_FALSE(imgui.bul("menu", "Google ile oturum aç"));
  EXPECT_TRUE(imgui.bul("menu", "Resim olarak kaydet…"));
}

// While an export job is pending the item is disabled, so the second click adds no dialog request.
// After the job runs, the item opens the dialog again.
TEST_F(MenuTesti, ResimOlarakKaydetBiterkenBeklenir) {
  ogeler_ekle(*e, {kalem_ogesi("0000000010000001")});
  servis.secilen_yol = g.taban / "cikti.png";
  ASSERT_TRUE(imgui.bul_ve_tikla("menu", "Resim olarak kaydet…"));
  ASSERT_EQ(servis.isler.size(), 1u);
  imgui.bul_ve_tikla("menu", "Resim olarak kaydet…");  // disabled while the export runs
  EXPECT_EQ(servis.istekler.size(), 1u);
  servis.isleri_calistir();
  ASSERT_TRUE(imgui.bul_ve_tikla("menu", "Resim olarak kaydet…"));
  EXPECT_EQ(servis.istekler.size(), 2u);
}

// Started from the menu, an empty note gives the same status as a direct call and opens no dialog.
TEST_F(MenuTesti, ResimOlarakKaydetBosNottaDiyalogAcmaz) {
  ASSERT_TRUE(imgui.bul_ve_tikla("menu", "Resim olarak kaydet…"));
  EXPECT_EQ(durum_metni(), "Not boş");
  EXPECT_TRUE(servis.istekler.empty());
}

}  // namespace
