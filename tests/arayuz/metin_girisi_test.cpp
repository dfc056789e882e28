#include "arayuz/metin_girisi.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <imgui_internal.h>

#include "arayuz/durum_mesaji.h"
#include "destek/farkli_karakterler.h"
#include "sahte_baglam.h"

namespace {

// U+E000 and U+E001 written out: private-use characters that a text may hold as themselves.
const std::string OZEL0 = "\xEE\x80\x80";
const std::string OZEL1 = "\xEE\x80\x81";

bool dort_baytli_var(const std::string& s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0xF0) return true;
  return false;
}

}  // namespace

// What the field holds has no character beyond U+FFFF, and reads back as the text exactly: also
// when the text holds private-use characters of its own, before or after the first stand-in is
// given, and when a later text (a paste) holds one that is a stand-in by then.
TEST(YerTutucuEslemesi, GeriyeTamDonerOzelKarakterleriKorur) {
  const std::string metinler[] = {
      "", "düz metin", "Plan 🎉 parti", "🎂🎈🎂🎈", OZEL0 + "🎉" + OZEL1 + "🎈",
      "🎉" + OZEL0 + OZEL1,
  };
  for (const std::string& m : metinler) {
    YerTutucuEslemesi e;
    const std::string gizli = e.gizle(m).metin;
    EXPECT_FALSE(dort_baytli_var(gizli)) << m;
    EXPECT_EQ(e.ac(gizli), m) << m;
  }
  YerTutucuEslemesi e;
  const std::string ilk = e.gizle("🎉 🎂").metin;
  EXPECT_EQ(ilk, OZEL0 + " " + OZEL1) << "each distinct character has a stand-in of its own";
  const std::string yapistirilan = e.gizle(OZEL1 + "🎉").metin;
  EXPECT_NE(yapistirilan.substr(0, 3), OZEL1) << "a literal U+E001 must not read as 🎂";
  EXPECT_EQ(e.ac(ilk + yapistirilan), "🎉 🎂" + OZEL1 + "🎉");
}

// Copying out of a field gives the characters themselves, not the stand-ins.
TEST(MetinGirisi, KopyalananMetinAsilKarakterleriTasir) {
  ImGuiSurucu imgui;
  static std::string pano;
  ImGuiIO& io = ImGui::GetIO();
  io.KeyMap[ImGuiKey_C] = 'c';
  io.SetClipboardTextFn = [](void*, const char* t) { pano = t; };
  std::string metin = "Not 🎉 " + OZEL0;
  bool odak = false;
  const auto ciz = [&] {
    ImGui::Begin("p");
    if (!odak) ImGui::SetKeyboardFocusHere();  // selects the whole text
    odak = true;
    MetinGirisi g;
    g.kimlik = "##alan";
    metin_girisi(g, metin);
    ImGui::End();
  };
  imgui.kare(ciz);
  imgui.kare(ciz);
  io.KeyCtrl = true;
  io.KeysDown['c'] = true;
  imgui.kare(ciz);
  EXPECT_EQ(pano, "Not 🎉 " + OZEL0);
  EXPECT_EQ(metin, "Not 🎉 " + OZEL0);
}

// ImGui keeps a field's undo steps when the same field is activated again; a character deleted
// before is restored as itself, not as whatever a stand-in made afresh would mean by then.
TEST(MetinGirisi, YenidenEtkinlesenAlandaGeriAlmaAsilKarakteriGetirir) {
  ImGuiSurucu imgui;
  ImGuiIO& io = ImGui::GetIO();
  io.KeyMap[ImGuiKey_Home] = 1;
  io.KeyMap[ImGuiKey_Delete] = 2;
  io.KeyMap[ImGuiKey_Z] = 'z';
  std::string metin = "🎂🎉";
  bool odak_iste = true;
  const auto ciz = [&] {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::Begin("p", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    if (odak_iste) ImGui::SetKeyboardFocusHere();
    odak_iste = false;
    MetinGirisi g;
    g.kimlik = "##alan";
    metin_girisi(g, metin);
    ImGui::End();
  };
  const auto tus = [&](int tus_kodu, bool ctrl = false) {
    io.KeyCtrl = ctrl;
    io.KeysDown[tus_kodu] = true;
    imgui.kare(ciz);
    io.KeysDown[tus_kodu] = false;
    io.KeyCtrl = false;
    imgui.kare(ciz);
  };
  imgui.kare(ciz);
  imgui.kare(ciz);
  tus(1);  // Home
  tus(2);  // Delete: the cake goes
  ASSERT_EQ(metin, "🎉");
  imgui.fare(ImVec2(1100, 700), true);  // a click elsewhere lets go of the field
  imgui.kare(ciz);
  imgui.fare(ImVec2(1100, 700), false);
  imgui.kare(ciz);
  ASSERT_EQ(ImGui::GetActiveID(), 0u);
  odak_iste = true;
  imgui.kare(ciz);
  imgui.kare(ciz);
  tus('z', true);
  EXPECT_EQ(metin, "🎂🎉");
}

namespace {

// One field in a fixed window, focused in the first frame, with scripted keys and a clipboard.
struct AlanSurucusu {
  ImGuiSurucu imgui;
  std::string metin;
  ImGuiInputTextFlags bayrak = 0;
  bool odak_iste = true;
  inline static std::string pano;

  explicit AlanSurucusu(std::string m, ImGuiInputTextFlags b = 0) : metin(std::move(m)), bayrak(b) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeyMap[ImGuiKey_Tab] = 9;
    io.KeyMap[ImGuiKey_A] = 'a';
    io.KeyMap[ImGuiKey_C] = 'c';
    io.KeyMap[ImGuiKey_V] = 'v';
    io.KeyMap[ImGuiKey_Z] = 'z';
    io.GetClipboardTextFn = [](void*) { return pano.c_str(); };
    io.SetClipboardTextFn = [](void*, const char* t) { pano = t; };
    {
      std::lock_guard k(durum_mesaji().kilit);
      durum_mesaji().deger.reset();
    }
    kare();
    kare();
  }
  void kare() {
    imgui.kare([this] {
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::Begin("p", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
      if (odak_iste) ImGui::SetKeyboardFocusHere();
      odak_iste = false;
      MetinGirisi g;
      g.kimlik = "##alan";
      g.boyut = bayrak & ImGuiInputTextFlags_Multiline ? ImVec2(300, 80) : ImVec2(0, 0);
      g.bayrak = bayrak;
      metin_girisi(g, metin);
      ImGui::End();
    });
  }
  void tus(int kod, bool ctrl = false) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeyCtrl = ctrl;
    io.KeysDown[kod] = true;
    kare();
    io.KeysDown[kod] = false;
    io.KeyCtrl = false;
    kare();
  }
  void yapistir(const std::string& metin_) {
    pano = metin_;
    tus('v', true);
  }
  // The user's selection, characters [bas, son) of the active field.
  void sec(int bas, int son) {
    ImGuiInputTextState& d = GImGui->InputTextState;
    d.Stb.select_start = bas;
    d.Stb.select_end = son;
    d.Stb.cursor = son;
  }
  std::string durum() {
    std::lock_guard k(durum_mesaji().kilit);
    return durum_mesaji().deger ? durum_mesaji().deger->metin : "";
  }
};

// Equality of long texts, reported in a line: where they first differ.
testing::AssertionResult ayni(const std::string& a, const std::string& b) {
  if (a == b) return testing::AssertionSuccess();
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return testing::AssertionFailure() << "byte " << i << " of " << a.size() << " and " << b.size()
                                     << " differs";
}

}  // namespace

// A pasted tab stays a tab in a multi-line field and becomes a space in a one-line field, as a
// line break does there; the Tab key still inserts nothing, and a copy carries the tabs out.
TEST(MetinGirisi, YapistirilanSekmeKalir) {
  const std::string tablo = "ad\tsoyad\tşehir\nAyşe\tYılmaz\tİzmir";
  {
    AlanSurucusu a("", ImGuiInputTextFlags_Multiline);
    a.yapistir(tablo);
    EXPECT_EQ(a.metin, tablo);
    a.tus(9);
    EXPECT_EQ(a.metin, tablo) << "the Tab key types no tab";
    a.tus('a', true);
    a.tus('c', true);
    EXPECT_EQ(AlanSurucusu::pano, tablo);
  }
  AlanSurucusu a("");
  a.yapistir(tablo);
  EXPECT_EQ(a.metin, "ad soyad şehir Ayşe Yılmaz İzmir");
}

// Stand-ins of characters that left the text are given again, so a field holds any text of up to
// 6400 distinct characters beyond U+FFFF whatever it held before; a paste that would need more is
// refused with a word and changes nothing. Undo never brings back a stand-in given anew.
TEST(MetinGirisi, YerTutucularYenidenKullanilirFazlasiReddedilir) {
  const std::string eski = farkli_karakterler(0x1F000, 3300);
  const std::string yeni = farkli_karakterler(0x20000, 3300);
  struct Durum {
    int secim_sonu;  // the first characters selected before the paste; ImGui's undo keeps up to 999
    bool yapistirilir;
  };
  for (const Durum d : {Durum{0, false}, Durum{500, true}, Durum{1000, true}, Durum{3300, true}}) {
    AlanSurucusu a(eski, ImGuiInputTextFlags_Multiline);
    a.sec(0, d.secim_sonu);
    a.yapistir(yeni);
    const std::string beklenen =
        d.yapistirilir ? yeni + eski.substr(4 * static_cast<size_t>(d.secim_sonu)) : eski;
    ASSERT_TRUE(ayni(a.metin, beklenen)) << d.secim_sonu;
    EXPECT_EQ(a.durum().empty(), d.yapistirilir) << d.secim_sonu;
    // Undo takes back the paste, and the characters it replaced when ImGui kept them.
    const std::string geri_alinmis[] = {
        beklenen, eski, d.yapistirilir ? beklenen.substr(yeni.size()) : eski};
    a.tus('z', true);
    EXPECT_NE(std::find(std::begin(geri_alinmis), std::end(geri_alinmis), a.metin),
              std::end(geri_alinmis))
        << d.secim_sonu;
  }
  {  // A deleted character kept by undo keeps its stand-in while others come and go.
    AlanSurucusu a("🎂🎉", ImGuiInputTextFlags_Multiline);
    a.sec(0, 1);
    a.yapistir("🎈");
    ASSERT_EQ(a.metin, "🎈🎉");
    a.sec(0, 1);
    a.yapistir("🎁");
    ASSERT_EQ(a.metin, "🎁🎉");
    for (int i = 0; i < 4; ++i) a.tus('z', true);
    EXPECT_EQ(a.metin, "🎂🎉");
  }
  {  // Escape brings back the text as it was, though its stand-in went to another character.
    const std::string uzun = "🎂" + std::string(1000, 'a');
    AlanSurucusu a(uzun, ImGuiInputTextFlags_Multiline);
    a.sec(0, 1001);
    a.yapistir("🎉");
    ASSERT_EQ(a.metin, "🎉");
    a.tus(imgui_tus_indeksi(TUS_ESC));
    EXPECT_TRUE(ayni(a.metin, uzun));
  }
  // A private-use character of the text's own is read as itself, also where it is the stand-in
  // of a replaced character that undo may still bring back.
  AlanSurucusu o(OZEL0 + "🎂", ImGuiInputTextFlags_Multiline);
  o.sec(1, 2);
  o.yapistir(OZEL1 + "🎉" + OZEL0);
  ASSERT_EQ(o.metin, OZEL0 + OZEL1 + "🎉" + OZEL0);
  for (int i = 0; i < 2; ++i) o.tus('z', true);
  EXPECT_EQ(o.metin, OZEL0 + "🎂");
}

// A text that needs more stand-ins than there are is shown but not edited, and not copied with
// replacement characters: both are refused with a word.
TEST(MetinGirisi, SigmayanMetinDuzenlenmez) {
  const std::string metin = farkli_karakterler(0x1F000, 6500);
  AlanSurucusu a(metin, ImGuiInputTextFlags_Multiline);
  EXPECT_FALSE(a.durum().empty());
  ImGui::GetIO().AddInputCharactersUTF8("x");
  a.kare();
  a.yapistir("y");
  EXPECT_TRUE(ayni(a.metin, metin));
  a.tus('a', true);
  a.tus('c', true);
  EXPECT_TRUE(ayni(AlanSurucusu::pano, "y"));
}
