#include "arayuz/metin_girisi.h"

#include <gtest/gtest.h>

#include <imgui_internal.h>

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
    const std::string gizli = e.gizle(m);
    EXPECT_FALSE(dort_baytli_var(gizli)) << m;
    EXPECT_EQ(e.ac(gizli), m) << m;
  }
  YerTutucuEslemesi e;
  const std::string ilk = e.gizle("🎉 🎂");
  EXPECT_EQ(ilk, OZEL0 + " " + OZEL1) << "each distinct character has a stand-in of its own";
  const std::string yapistirilan = e.gizle(OZEL1 + "🎉");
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
