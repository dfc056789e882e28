// The whole editor frame driven headless: the header, the canvas (without GL), the toolbar rows
// of the real widgets, the shortcuts, the dialogs and autosave, fed the way the platform layer
// feeds them (ImGui's io and the frame's ordered events together).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "arayuz/dugmeler.h"
#include "belge/belge_dosyasi.h"
#include "depo/ayarlar.h"
#include "editor/editor_acma.h"
#include "editor/editor_karesi.h"
#include "editor/kaydetme.h"
#include "depo/ozel_dosyalar.h"
#include "editor_test_ortak.h"
#include "imgui_surucu.h"
#include "tuval/doku_kaydi.h"
#include "tuval/tuval_goster.h"

namespace {

using std::chrono::milliseconds;

TEST(AracSatirlariYerlesimi, SatirlarAlttanYukariDizilir) {
  using S = AracSatiri;
  struct Ornek {
    Arac arac;
    size_t secim;
    std::vector<SatirYeri> satirlar;
  };
  const Ornek ornekler[] = {
      {Arac::ELIPS, 2, {{S::Arac, -10}, {S::Sekil, -60}, {S::Secim, -110}, {S::SecimBicim, -160}}},
      {Arac::SEC, 0, {{S::Arac, -10}, {S::Gezinme, -60}}},
      {Arac::SEC, 1, {{S::Arac, -10}, {S::Secim, -60}, {S::SecimBicim, -110}, {S::Gezinme, -160}}},
      {Arac::KALEM, 0, {{S::Arac, -10}, {S::Renk, -60}}},
      {Arac::CIZGI, 0, {{S::Arac, -10}, {S::Sekil, -60}, {S::Renk, -110}}},
      {Arac::SILGI, 0, {{S::Arac, -10}}},
      {Arac::YAZI, 3, {{S::Arac, -10}, {S::Secim, -60}, {S::SecimBicim, -110}}},
  };
  for (const Ornek& o : ornekler)
    EXPECT_EQ(arac_satirlari_yerlesimi(o.arac, o.secim), o.satirlar)
        << static_cast<int>(o.arac) << " " << o.secim;
}

struct EditorKaresi : testing::Test, AcikNot {
  SayacBaglami& ui = yayinlanmis_sahte_baglam();
  EditorImGui imgui;
  DokuKaydi doku;
  KatmanAraclari araclar{doku};
  std::vector<DugmeIzi> izler;
  KareGirdisi girdi;  // the next frame's ordered input
  Komutlar komutlar;
  Tema tema = Tema::SISTEM;
  bool uygulama_penceresi = false;

  EditorKaresi() {
    tuval_katman_araclarini_ayarla(&araclar);
    DUGME_IZLERI = &izler;
    imgui.ciz = [this] {
      izler.clear();
      editor_goster(*e, ui, girdi, g.depo, false, uygulama_penceresi, komutlar, tema);
      girdi = KareGirdisi{};
    };
    ogeler_ekle(*e, {kalem_ogesi("0000000010000001", 100, 100),
                     kalem_ogesi("0000000010000002", 200, 100)});
    kare();
    kare();
  }
  ~EditorKaresi() override {
    tuval_katman_araclarini_ayarla(nullptr);
    DUGME_IZLERI = nullptr;
  }

  void kare() { imgui.kare(); }
  void tus(int32_t t, bool ctrl = false) {
    girdi.ctrl = ctrl;
    girdi.olaylar.push_back(TusOlayi{t, true, false, ctrl});
    kare();
  }
  // The canvas and ImGui see the same pointer, as the platform layer feeds them.
  void fare(ImVec2 p, std::optional<bool> dugme) {
    imgui.fare(p, dugme.value_or(ImGui::GetIO().MouseDown[0]));
    girdi.imlec = p;
    girdi.olaylar.push_back(ImlecHareketi{p});
    if (dugme) girdi.olaylar.push_back(DugmeOlayi{p, FareDugmesi::BIRINCIL, *dugme});
    kare();
  }
  void tikla(ImVec2 p) {
    fare(p, std::nullopt);
    fare(p, true);
    fare(p, false);
  }
  std::optional<DugmeIzi> iz(const std::string& ad) {
    for (const DugmeIzi& i : izler)
      if (i.ad == ad) return i;
    return std::nullopt;
  }
  bool tikla(const std::string& ad) {
    auto i = iz(ad);
    if (!i) return false;
    tikla(ImVec2((i->min.x + i->max.x) / 2, (i->min.y + i->max.y) / 2));
    return true;
  }
  void sec(std::vector<std::string> kimlikler) {
    e->tuval.secim = kimlikler;
    e->secim_sayisi = kimlikler.size();
    kareler();
  }
  // New rows size themselves over their first frames (ImGui's auto-resize).
  void kareler() {
    for (int i = 0; i < 3; ++i) kare();
  }
  float satir_alti(const char* ad) {
    ImGuiWindow* w = ImGui::FindWindowByName(ad);
    return w ? w->Pos.y + w->Size.y : -1;
  }
};

TEST_F(EditorKaresi, SatirlarPencereninAltOrtasinaYerlesir) {
  e->tuval.arac = Arac::ELIPS;
  sec({"0000000010000001", "0000000010000002"});
  kare();
  EXPECT_FLOAT_EQ(satir_alti("##satir_arac"), 820 - 10);
  EXPECT_FLOAT_EQ(satir_alti("##satir_sekil"), 820 - 60);
  EXPECT_FLOAT_EQ(satir_alti("##satir_secim"), 820 - 110);
  EXPECT_FLOAT_EQ(satir_alti("##satir_bicim"), 820 - 160);
  ImGuiWindow* arac = ImGui::FindWindowByName("##satir_arac");
  EXPECT_NEAR(arac->Pos.x + arac->Size.x / 2, 600, 0.5);
}

TEST_F(EditorKaresi, SecimSatirindakiRenkTekGeriAlinabilirEylem) {
  e->tuval.arac = Arac::SEC;
  sec({"0000000010000001", "0000000010000002"});
  const size_t geri = belge().geri.size();
  ASSERT_TRUE(tikla("renk ff1971c2"));
  EXPECT_EQ(belge().geri.size(), geri + 1);
  for (const Oge& o : silinmemis_ogeler_al(belge())) EXPECT_EQ(o.renk, 0xff1971c2u);
  EXPECT_EQ(e->tuval.secim.size(), 2u);  // the selection stays, nothing under the row was drawn
  tus('z', true);
  for (const Oge& o : silinmemis_ogeler_al(belge())) EXPECT_EQ(o.renk, 0xff1e1e1eu);
}

TEST_F(EditorKaresi, AracDugmesiAyariYazarVeHemenYenilemeIster) {
  ui.sifirla();
  ASSERT_TRUE(tikla("Dikdörtgen (R)"));
  EXPECT_EQ(e->tuval.arac, Arac::DIKDORTGEN);
  EXPECT_GT(ui.yenileme.load(), 0);  // the rows catch up in the next frame
  kareler();
  ASSERT_TRUE(tikla("Elips (O)"));
  EXPECT_EQ(e->tuval.arac, Arac::ELIPS);
  EXPECT_EQ(ayar_metni_oku(depo(), "arac"), "ELIPS|-14803426|-11205|1");
}

TEST_F(EditorKaresi, DiyalogAcikkenVeUygulamaPenceresiAcikkenTuslarOlu) {
  e->yazi_penceresi = yazi_penceresi();
  tus('e');
  EXPECT_EQ(e->tuval.arac, Arac::KALEM);
  e->yazi_penceresi.reset();
  uygulama_penceresi = true;
  tus('e');
  tus(TUS_ESC);
  EXPECT_EQ(e->tuval.arac, Arac::KALEM);
  EXPECT_TRUE(komutlar.empty());
  uygulama_penceresi = false;
  tus('e');
  EXPECT_EQ(e->tuval.arac, Arac::SILGI);
}

TEST_F(EditorKaresi, EscapeAcilirMenuyuKapatirNotuBirakmaz) {
  ASSERT_TRUE(tikla("Resim ekle"));
  ASSERT_TRUE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId));
  imgui.tus(TUS_ESC, true);
  tus(TUS_ESC);
  imgui.tus(TUS_ESC, false);
  kare();
  EXPECT_FALSE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId));
  EXPECT_TRUE(komutlar.empty());
  tus(TUS_ESC);
  ASSERT_EQ(komutlar.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<komut::ListeyeDon>(komutlar[0]));
}

TEST_F(EditorKaresi, YaziAraciTiklamasiYaziPenceresiniAcar) {
  e->tuval.arac = Arac::YAZI;
  kare();
  const Konum dunya = dunyaya_cevir(e->tuval, Konum{400, 300});
  tikla(ImVec2(400, 300));
  ASSERT_TRUE(e->yazi_penceresi);
  EXPECT_FALSE(e->yazi_penceresi->oge);
  EXPECT_NEAR(e->yazi_penceresi->konum.x, dunya.x, 0.01);
  EXPECT_NEAR(e->yazi_penceresi->konum.y, dunya.y, 0.01);
}

TEST_F(EditorKaresi, SekmeKonumuBaskaSecimleSilinirSekmeyleKalir) {
  e->tuval.arac = Arac::SEC;
  kare();
  tus(TUS_SEKME);
  ASSERT_TRUE(e->sekme_konumu);
  EXPECT_EQ(e->secim_sayisi, 1u);
  kare();
  EXPECT_TRUE(e->sekme_konumu);  // no selection change: it stays
  tus(TUS_SEKME);
  EXPECT_EQ(e->sekme_konumu, (SiraKonumu{2, 2}));
  tus('a', true);  // select all: the position goes
  EXPECT_FALSE(e->sekme_konumu);
  EXPECT_EQ(e->secim_sayisi, 2u);
}

// With one item every Tab gives 1 / 1 again: the position is set anew at every press, and a
// click elsewhere (a marquee that selects nothing) still takes it away.
TEST_F(EditorKaresi, TekOgedeHerSekmeKonumuGosterir) {
  for (const Oge& o : silinmemis_ogeler_al(belge())) {
    if (o.kimlik != "0000000010000001") belge().ogeler.yazilacak(o.kimlik).silindi = true;
  }
  e->tuval.arac = Arac::SEC;
  kare();
  for (int i = 0; i < 4; ++i) {
    tus(TUS_SEKME);
    EXPECT_EQ(e->sekme_konumu, (SiraKonumu{1, 1})) << i;
    kare();
    EXPECT_EQ(e->sekme_konumu, (SiraKonumu{1, 1})) << i;
  }
  tikla(ImVec2(700, 400));
  EXPECT_FALSE(e->sekme_konumu);
}

// The reminder alert opens by itself while the pen is down: the stroke ends as drawn so far,
// autosave writes it, and the tool change and Escape work again once the alert is gone; the
// button's late release and a new click do not touch the kept stroke.
TEST_F(EditorKaresi, UygulamaPenceresiCizgiyiOlduguYerdeBitirir) {
  fare(ImVec2(400, 300), std::nullopt);
  fare(ImVec2(400, 300), true);
  fare(ImVec2(450, 320), std::nullopt);
  ASSERT_EQ(e->tuval.durum, IsaretciDurumu::Hareket);
  uygulama_penceresi = true;
  fare(ImVec2(600, 500), std::nullopt);  // the pointer wanders while the alert shows
  EXPECT_EQ(e->tuval.durum, IsaretciDurumu::Bosta);
  ASSERT_EQ(belge().ogeler.size(), 3u);
  const Oge cizgi = belge().ogeler.rbegin()->second;
  const std::vector<float> beklenen = {400, 300, 1, 450, 320, 1};
  std::vector<float> dunyada;
  for (size_t i = 0; i < cizgi.noktalar->size(); i += 3) {
    const Konum ekran = ekrana_cevir(e->tuval, {(*cizgi.noktalar)[i], (*cizgi.noktalar)[i + 1]});
    dunyada.insert(dunyada.end(), {ekran.x, ekran.y, (*cizgi.noktalar)[i + 2]});
  }
  ASSERT_EQ(dunyada.size(), beklenen.size());
  for (size_t i = 0; i < beklenen.size(); ++i) EXPECT_NEAR(dunyada[i], beklenen[i], 1e-3) << i;

  servis.ilerle(milliseconds(2600));
  kare();
  servis.isleri_calistir();
  EXPECT_TRUE(std::filesystem::exists(not_dosyasi()));  // nothing waits on the gesture

  uygulama_penceresi = false;
  fare(ImVec2(600, 500), false);  // the late release
  tus('e');
  EXPECT_EQ(e->tuval.arac, Arac::SILGI);
  tus('p');
  tikla(ImVec2(700, 200));
  ASSERT_EQ(belge().ogeler.size(), 4u);
  EXPECT_EQ(belge().ogeler.at(cizgi.kimlik).surum, cizgi.surum);
}

TEST_F(EditorKaresi, KayitSessizlikSonrasiKareIcindeIstenirIscideYazilir) {
  ogeler_ekle(*e, {kalem_ogesi("0000000010000003", 300, 300)});
  kare();
  servis.ilerle(milliseconds(2400));
  kare();
  EXPECT_TRUE(servis.isler.empty());
  servis.ilerle(milliseconds(100));
  kare();
  ASSERT_EQ(servis.isler.size(), 1u);  // the frame hands the save to the writer
  EXPECT_FALSE(std::filesystem::exists(not_dosyasi()));
  servis.isleri_calistir();
  EXPECT_TRUE(std::filesystem::exists(not_dosyasi()));
  kare();
  EXPECT_EQ(e->kayitli_sayac, belge().degisiklik_sayaci);
}

TEST_F(EditorKaresi, ResimIsiKareIcindeAlinir) {
  servis.pano = PanoResmi{PanoBicimi::PNG, {}};  // nothing decodable
  tus('v', true);
  ASSERT_TRUE(e->resim_isi);
  servis.isleri_calistir();
  kare();
  EXPECT_FALSE(e->resim_isi);
  EXPECT_EQ(belge().ogeler.size(), 2u);
}

// A second note whose file is too large to load at once: strokes of 100 points, a dirty set
// and a room sequence number.
NotKaydi buyuk_not_yaz(Depo& depo) {
  const NotKaydi kayit = not_olustur(depo, "Büyük not");
  Belge b;
  for (int i = 0; i < 250; ++i) {
    std::vector<float> p;
    for (int k = 0; k < 100; ++k)
      p.insert(p.end(), {10.25f + 3.5f * float(k), 20.75f + 40 * float(i), 0.5f});
    char kimlik[17];
    std::snprintf(kimlik, sizeof kimlik, "b%015d", i);
    b.ogeler.insert_or_assign(kimlik, oge_olustur(kimlik, OgeTuru::Kalem, 0xff1971c2, 2.5f,
                                                  nokta_listesi_olustur(std::move(p)), ""));
    if (i % 3 == 0) b.kirli.insert(kimlik);
  }
  b.seq = 41;
  EXPECT_FALSE(belge_dosyasi_yaz(depo.klasor, kayit.kimlik, belge_json_yaz(b)));
  return kayit;
}

struct BuyukNotAcilisi : EditorKaresi {
  NotKaydi buyuk = buyuk_not_yaz(depo());
  std::filesystem::path yol = depo().klasor / (buyuk.kimlik + ".json");
  std::string metin = dosya_metni(yol);
  std::filesystem::file_time_type zaman = std::filesystem::last_write_time(yol);

  BuyukNotAcilisi() {
    EXPECT_GT(metin.size(), ANINDA_YUKLEME_SINIRI);
    servis.isler.clear();
    e = editor_ac(depo(), buyuk.kimlik);
  }
  // Vertices drawn into the canvas panel by the last frame.
  int tuval_koseleri() { return ImGui::FindWindowByName("##editor_tuvali")->DrawList->VtxBuffer.Size; }
  void dosya_degismedi() {
    EXPECT_EQ(dosya_metni(yol), metin);
    EXPECT_EQ(std::filesystem::last_write_time(yol), zaman);
    EXPECT_FALSE(std::filesystem::exists(yol.string() + ".yeni"));
  }
};

// The user clicks, draws, types tool, width, undo, save, select-all and delete keys while the
// note loads on a worker thread: the note opens with exactly the document a plain load gives, the
// tool settings as they were, and nothing written.
TEST_F(BuyukNotAcilisi, YuklenirkenGirdiBelgeyeVeAyarlaraDokunmaz) {
  ASSERT_TRUE(e && e->yukleme);
  ASSERT_EQ(servis.isler.size(), 1u);
  EXPECT_TRUE(belge().ogeler.empty());
  ui.sifirla();
  kare();
  const int bos_kagit = tuval_koseleri();
  {
    std::lock_guard k(ui.kilit);
    EXPECT_NE(std::find(ui.gecikmeler.begin(), ui.gecikmeler.end(), YUKLEME_YAZISI_GECIKMESI),
              ui.gecikmeler.end());  // the loading text comes without further input
  }
  tus('e');
  tus('4');
  tus('z', true);
  tus('s', true);
  tus('a', true);
  tus(TUS_SIL);
  tikla(ImVec2(600, 400));
  fare(ImVec2(300, 300), true);
  fare(ImVec2(500, 350), std::nullopt);
  fare(ImVec2(500, 350), false);
  servis.ilerle(YUKLEME_YAZISI_GECIKMESI);
  kare();
  EXPECT_GT(tuval_koseleri(), bos_kagit + 4 * 10);  // "Not açılıyor…" on the paper
  EXPECT_TRUE(komutlar.empty());
  EXPECT_TRUE(e->yukleme);

  std::thread isci(std::move(servis.isler[0]));
  servis.isler.clear();
  for (int i = 0; i < 2000 && e->yukleme; ++i) {
    kare();
    std::this_thread::sleep_for(milliseconds(2));
  }
  isci.join();
  kare();
  ASSERT_FALSE(e->yukleme);
  EXPECT_EQ(belge_json_yaz(belge()), belge_json_yaz(belge_yukle(depo().klasor, buyuk.kimlik)));
  EXPECT_EQ(belge().ogeler.size(), 250u);
  EXPECT_TRUE(belge().geri.empty());
  EXPECT_EQ(e->tuval.arac, Arac::KALEM);
  EXPECT_EQ(e->kalinlik_adimi, 1u);
  EXPECT_TRUE(e->tuval.secim.empty());
  EXPECT_EQ(e->kayitli_sayac, belge().degisiklik_sayaci);

  servis.ilerle(milliseconds(3000));
  kare();
  EXPECT_TRUE(servis.isler.empty());  // no save: nothing changed
  dosya_degismedi();
  tikla(ImVec2(700, 500));  // the pen draws once the note is there
  EXPECT_EQ(belge().ogeler.size(), 251u);
}

TEST_F(BuyukNotAcilisi, YuklenirkenGeriDonmekYuklemeyiBirakirDosyayaYazmaz) {
  ASSERT_TRUE(e && e->yukleme);
  kare();
  tus(TUS_ESC);
  ASSERT_EQ(komutlar.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<komut::ListeyeDon>(komutlar[0]));
  editor_kapat(*e, depo());  // as going back to the list does
  EXPECT_FALSE(e->yukleme);
  e.reset();
  servis.isleri_calistir();  // the worker ends after the editor has gone
  dosya_degismedi();
}

// [BOLUM] leaving a note whose save fails

// Leaving with the notes folder gone: the note stays open and asks what to do instead of
// dropping what was drawn; a click draws nothing meanwhile; once the folder is back the save is
// retried one quiet time later and the note leaves on its own, every stroke written.
TEST_F(EditorKaresi, AyrilirkenKayitBasarisizsaNotAcikKalirSonraKaydedipAyrilir) {
  const std::filesystem::path klasor = depo().klasor;
  depo().klasor = klasor / "yok";
  tus(TUS_ESC);
  ASSERT_EQ(komutlar.size(), 1u);
  komutlar.clear();
  EXPECT_FALSE(cikisa_hazirla(*e, depo()));  // as going back to the list asks
  servis.isleri_calistir();                  // the writer fails
  kareler();
  kareler();  // the question settles in the middle
  ASSERT_TRUE(e->cikis && e->cikis->hata);
  EXPECT_TRUE(iz("Kaydetmeden çık"));
  EXPECT_TRUE(iz("Yeniden dene"));
  EXPECT_TRUE(komutlar.empty());
  EXPECT_FALSE(durum_metni());  // the question says it, not a toast over it
  EXPECT_EQ(belge().ogeler.size(), 2u);

  ASSERT_TRUE(tikla("Yeniden dene"));  // still failing: asked again
  servis.isleri_calistir();
  kareler();
  kareler();
  ASSERT_TRUE(e->cikis && e->cikis->hata);
  EXPECT_TRUE(komutlar.empty());

  depo().klasor = klasor;
  servis.ilerle(milliseconds(2600));
  kare();
  servis.isleri_calistir();
  kare();
  ASSERT_EQ(komutlar.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<komut::ListeyeDon>(komutlar[0]));
  EXPECT_TRUE(cikisa_hazirla(*e, depo()));
  EXPECT_EQ(belge_yukle(klasor, kayit.kimlik).ogeler.size(), 2u);
}

TEST_F(EditorKaresi, KayitHatasindaNottaKalVeyaKaydetmedenCik) {
  const std::filesystem::path klasor = depo().klasor;
  depo().klasor = klasor / "yok";
  auto basarisiz_ayril = [&] {
    EXPECT_FALSE(cikisa_hazirla(*e, depo()));
    servis.isleri_calistir();
    kareler();
    kareler();  // the question settles in the middle
    ASSERT_TRUE(e->cikis && e->cikis->hata);
  };
  basarisiz_ayril();
  ASSERT_TRUE(tikla("Notta kal"));
  EXPECT_FALSE(e->cikis);
  kareler();
  tikla(ImVec2(600, 400));  // the pen draws again
  EXPECT_EQ(belge().ogeler.size(), 3u);

  basarisiz_ayril();
  ASSERT_TRUE(tikla("Kaydetmeden çık"));
  ASSERT_EQ(komutlar.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<komut::ListeyeDon>(komutlar[0]));
  depo().klasor = klasor;
  EXPECT_TRUE(cikisa_hazirla(*e, depo()));
  editor_kapat(*e, depo());
  servis.isleri_calistir();
  EXPECT_FALSE(std::filesystem::exists(not_dosyasi()));
}

// Closing the window with the pen down: the stroke ends where it is and is written with the rest
// before the window may close; with the folder gone the close is refused and the note says why.
TEST_F(EditorKaresi, PencereKapanirkenSurenCizgiBitipKaydedilir) {
  fare(ImVec2(400, 300), std::nullopt);
  fare(ImVec2(400, 300), true);
  fare(ImVec2(450, 320), std::nullopt);
  ASSERT_EQ(e->tuval.durum, IsaretciDurumu::Hareket);
  const std::filesystem::path klasor = depo().klasor;
  depo().klasor = klasor / "yok";
  EXPECT_FALSE(kapanista_kaydet(*e, depo()));
  EXPECT_EQ(e->tuval.durum, IsaretciDurumu::Bosta);
  ASSERT_TRUE(e->cikis && e->cikis->hata);
  kareler();
  EXPECT_TRUE(iz("Kaydetmeden çık"));
  depo().klasor = klasor;
  EXPECT_TRUE(kapanista_kaydet(*e, depo()));
  EXPECT_EQ(belge_yukle(klasor, kayit.kimlik).ogeler.size(), 3u);
}

// [BOLUM] a note whose file cannot be read

// The note's file is a folder, a FIFO, empty or a link loop: the editor says it cannot be read
// and nothing the user does writes over it, not even leaving.
TEST_F(EditorKaresi, OkunamayanNotDosyasiAcilirAmaUzerineYazilmaz) {
  enum class Tur { KLASOR, FIFO, BOS, DONGU };
  for (const Tur tur : {Tur::KLASOR, Tur::FIFO, Tur::BOS, Tur::DONGU}) {
    SCOPED_TRACE(static_cast<int>(tur));
    const NotKaydi k = not_olustur(depo(), "Okunamayan");
    const std::filesystem::path yol = depo().klasor / (k.kimlik + ".json");
    switch (tur) {
      case Tur::KLASOR: std::filesystem::create_directory(yol); break;
      case Tur::FIFO: ozel_dosya_olustur(yol, OzelDosya::FIFO); break;
      case Tur::BOS: dosyaya_yaz(yol, ""); break;
      case Tur::DONGU: std::filesystem::create_symlink(yol.filename(), yol); break;
    }
    const auto tip = std::filesystem::symlink_status(yol).type();
    e = editor_ac(depo(), k.kimlik);
    ASSERT_TRUE(e);
    ASSERT_TRUE(e->okuma_hatasi);
    kare();
    tikla(ImVec2(600, 400));
    tus('s', true);
    tus('a', true);
    servis.ilerle(milliseconds(3000));
    kare();
    EXPECT_TRUE(belge().ogeler.empty());
    tus(TUS_ESC);
    ASSERT_EQ(komutlar.size(), 1u);
    komutlar.clear();
    EXPECT_TRUE(cikisa_hazirla(*e, depo()));
    editor_kapat(*e, depo());
    servis.isleri_calistir();
    EXPECT_EQ(std::filesystem::symlink_status(yol).type(), tip);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(yol.string() + ".yeni")));
    if (tur == Tur::BOS) {
      EXPECT_EQ(std::filesystem::file_size(yol), 0u);
    }
  }
}

}  // namespace
