#include <gtest/gtest.h>

#include "destek/farkli_karakterler.h"
#include "editor/editor_pencereleri.h"
#include "editor/yazi_penceresi.h"
#include "editor_test_ortak.h"
#include "imgui_surucu.h"

namespace {

struct YaziPenceresiTesti : testing::Test, AcikNot {
  SayacBaglami& ui = yayinlanmis_sahte_baglam();
  EditorImGui imgui;
  Komutlar komutlar;
  YaziPenceresiTesti() {
    imgui.ciz = [this] { editor_pencerelerini_goster(*e, ui, depo_tutamagi(), komutlar); };
  }
  void ac(std::optional<Oge> oge = std::nullopt) {
    e->yazi_penceresi = yazi_penceresi(oge ? oge->yazi : "", oge, {100, 200});
    // The first frame measures the dialog (its field is clipped), the second asks for the
    // focus, the third gives it.
    for (int i = 0; i < 3; ++i) imgui.kare();
  }
  void yaz(const std::string& metin) {
    ImGui::GetIO().AddInputCharactersUTF8(metin.c_str());
    imgui.kare();
  }
  size_t yazilar() { return silinmemis_ogeler_al(belge()).size(); }
};

std::string tekrarla(const std::string& s, size_t n) {
  std::string t;
  for (size_t i = 0; i < n; ++i) t += s;
  return t;
}

TEST_F(YaziPenceresiTesti, AcilinceOdakAlanaGelirVe5000KarakterdeKesilir) {
  ac();
  yaz("a");
  ASSERT_TRUE(e->yazi_penceresi);
  EXPECT_EQ(e->yazi_penceresi->metin, "a");  // typed without a click
  yaz(tekrarla("b", 5999));
  EXPECT_EQ(e->yazi_penceresi->metin, "a" + tekrarla("b", 4999));
  imgui.kare();
  EXPECT_EQ(e->yazi_penceresi->metin.size(), 5000u);  // ImGui's own buffer was cut too
}

// Typing starts while the window is still settling: one character in each of its first frames,
// before the field has the focus and in the frame the focus request activates it. None is lost,
// and they keep their order ahead of what follows.
TEST_F(YaziPenceresiTesti, OdakGelmedenYazilanKaybolmaz) {
  e->yazi_penceresi = yazi_penceresi("", {}, {100, 200});
  for (const char* c : {"x", "y", "ş", "z"}) yaz(c);
  yaz("w");
  imgui.kare();
  ASSERT_TRUE(e->yazi_penceresi);
  EXPECT_EQ(e->yazi_penceresi->metin, "xyşzw");
  EXPECT_TRUE(e->yazi_penceresi->odak_alindi);
  EXPECT_TRUE(e->yazi_penceresi->erken_yazilan.empty());
}

TEST_F(YaziPenceresiTesti, TurkceKarakterlerBaytlaDegilKarakterleSayilir) {
  ac();
  yaz(tekrarla("ş", 2000));
  EXPECT_EQ(e->yazi_penceresi->metin, tekrarla("ş", 2000));
}

TEST_F(YaziPenceresiTesti, CtrlEnterOnaylarEnterSatirAtlar) {
  ac();
  yaz("bir");
  imgui.tus(TUS_GIRIS, true);
  imgui.kare();
  imgui.tus(TUS_GIRIS, false);
  imgui.kare();
  ASSERT_TRUE(e->yazi_penceresi);
  EXPECT_EQ(e->yazi_penceresi->metin, "bir\n");
  ImGui::GetIO().KeyCtrl = true;
  imgui.tus(TUS_GIRIS, true);
  imgui.kare();
  ImGui::GetIO().KeyCtrl = false;
  imgui.tus(TUS_GIRIS, false);
  EXPECT_FALSE(e->yazi_penceresi);
  ASSERT_EQ(yazilar(), 1u);
  EXPECT_EQ(silinmemis_ogeler_al(belge())[0].yazi, "bir");
}

TEST_F(YaziPenceresiTesti, SilYalnizcaVarOlanOgedeGorunur) {
  ac();
  EXPECT_TRUE(imgui.bul("yazi", "Tamam"));
  EXPECT_TRUE(imgui.bul("yazi", "Vazgeç"));
  EXPECT_FALSE(imgui.bul("yazi", "Sil"));
  e->yazi_penceresi.reset();

  const Oge oge = yazi_ogesi("0000000010000001", "eski");
  ogeler_ekle(*e, {oge});
  ac(oge);
  ASSERT_TRUE(imgui.bul_ve_tikla("yazi", "Sil"));
  EXPECT_FALSE(e->yazi_penceresi);
  EXPECT_EQ(yazilar(), 0u);
  EXPECT_EQ(belge().geri.size(), 2u);
}

TEST_F(YaziPenceresiTesti, TamamBosYaziEklemezVazgecHicbirSeyYapmaz) {
  ac();
  yaz("  ");
  ASSERT_TRUE(imgui.bul_ve_tikla("yazi", "Tamam"));
  EXPECT_FALSE(e->yazi_penceresi);
  EXPECT_EQ(belge().degisiklik_sayaci, 0u);

  ac();
  yaz("metin");
  ASSERT_TRUE(imgui.bul_ve_tikla("yazi", "Vazgeç"));
  EXPECT_FALSE(e->yazi_penceresi);
  EXPECT_EQ(belge().degisiklik_sayaci, 0u);
}

TEST_F(YaziPenceresiTesti, EscapeVeDisariTiklamaKapatir) {
  ac();
  yaz("metin");
  imgui.tus(TUS_ESC, true);
  imgui.kare();
  imgui.tus(TUS_ESC, false);
  EXPECT_FALSE(e->yazi_penceresi);

  ac();
  imgui.tikla(ImVec2(5, 5));
  EXPECT_FALSE(e->yazi_penceresi);
  EXPECT_EQ(belge().degisiklik_sayaci, 0u);
}

TEST(YaziPenceresiDugmeleri, AyniKaredeSonrakiKararOncekiniEzer) {
  EditorImGui imgui;
  YaziKarari karar;
  imgui.ciz = [&] {
    karar = YaziKarari{};
    ImGui::Begin("dugmeler");
    yazi_penceresi_dugmeleri_goster(true, karar, "metin", false);  // Ctrl+Enter in every frame
    ImGui::End();
  };
  imgui.kare();
  EXPECT_EQ(karar.sonuc, PencereSonucu::KARAR);
  EXPECT_EQ(karar.metin, "metin");
  ASSERT_TRUE(imgui.bul_ve_tikla("dugmeler", "Vazgeç"));  // released in the last frame
  EXPECT_EQ(karar.sonuc, PencereSonucu::IPTAL);
}

}  // namespace

// A text box written elsewhere with characters beyond U+FFFF keeps them through an edit, byte for
// byte and with no NUL byte (the 16-bit buffer of ImGui 1.86 turned each into U+FFFD plus a NUL).
TEST_F(YaziPenceresiTesti, TemelAralikDisiKarakterlerDuzenlemedeKalir) {
  const std::string metin = "Doğum günü 🎂🎈 cuma\nyarın 🎂";
  Oge oge;
  oge.tur = OgeTuru::Yazi;
  oge.yazi = metin;
  ac(oge);
  ImGui::GetIO().KeyMap[ImGuiKey_End] = imgui_tus_indeksi(TUS_SONA);
  ImGui::GetIO().KeyCtrl = true;  // Ctrl+End: the end of the whole text
  imgui.tus(TUS_SONA, true);
  imgui.kare();
  ImGui::GetIO().KeyCtrl = false;
  imgui.tus(TUS_SONA, false);
  yaz("!");
  ASSERT_TRUE(e->yazi_penceresi);
  EXPECT_EQ(e->yazi_penceresi->metin, metin + "!");
}

namespace {

std::string pano_metni;

// Ctrl with `tus` (an ImGui key mapped to its lower-case letter) over two frames.
void ctrl_ile(EditorImGui& imgui, ImGuiKey_ tus, char harf) {
  ImGuiIO& io = ImGui::GetIO();
  io.KeyMap[tus] = harf;
  io.GetClipboardTextFn = [](void*) { return pano_metni.c_str(); };
  io.KeyCtrl = true;
  io.KeysDown[static_cast<unsigned char>(harf)] = true;
  imgui.kare();
  io.KeysDown[static_cast<unsigned char>(harf)] = false;
  io.KeyCtrl = false;
  imgui.kare();
}

void ctrl_enter(EditorImGui& imgui) {
  ImGui::GetIO().KeyCtrl = true;
  imgui.tus(TUS_GIRIS, true);
  imgui.kare();
  ImGui::GetIO().KeyCtrl = false;
  imgui.tus(TUS_GIRIS, false);
}

}  // namespace

// A table pasted into a new text box keeps its tabs into the stored item; the Tab key in the
// field still types nothing.
TEST_F(YaziPenceresiTesti, YapistirilanSekmelerSaklanir) {
  const std::string tablo = "ad\tsoyad\tşehir\nAyşe\tYılmaz\tİzmir";
  ac();
  pano_metni = tablo;
  ctrl_ile(imgui, ImGuiKey_V, 'v');
  imgui.tus(TUS_SEKME, true);
  imgui.kare();
  imgui.tus(TUS_SEKME, false);
  imgui.kare();
  ctrl_enter(imgui);
  ASSERT_EQ(yazilar(), 1u);
  EXPECT_EQ(silinmemis_ogeler_al(belge())[0].yazi, tablo);
}

// A text box of 3300 distinct characters beyond U+FFFF, all replaced by a paste of 3300 others:
// the field gives the stand-ins of the old ones again, and every character is stored.
TEST_F(YaziPenceresiTesti, TumuYerineYapistirilanKarakterlerKaybolmaz) {
  const Oge oge = yazi_ogesi("0000000010000001", farkli_karakterler(0x1F000, 3300));
  ogeler_ekle(*e, {oge});
  ac(oge);
  ctrl_ile(imgui, ImGuiKey_A, 'a');
  pano_metni = farkli_karakterler(0x20000, 3300);
  ctrl_ile(imgui, ImGuiKey_V, 'v');
  yaz("!");
  ctrl_enter(imgui);
  ASSERT_EQ(yazilar(), 1u);
  EXPECT_TRUE(silinmemis_ogeler_al(belge())[0].yazi == pano_metni + "!");
}
