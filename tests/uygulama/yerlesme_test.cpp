// The frame loop's settle check (arayuz_yerlesiyor_mu) on a real ImGui 1.86 context with the
// program's own dialog and the kind of windows the screens draw: the loop keeps drawing exactly
// until one more frame would change nothing on screen, then lets the window sleep.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include <imgui.h>
#include <imgui_internal.h>

#include "arayuz/pencere_yardimcisi.h"
#include "arayuz/sahte_baglam.h"
#include "editor/yazi_penceresi.h"
#include "platform/pencere.h"

namespace {

using namespace std::chrono_literals;

// Every vertex and index of the frame's draw data, and which textures the commands use: two
// frames that give the same bytes show the same picture.
std::vector<unsigned char> cizim_baytlari() {
  std::vector<unsigned char> b;
  const ImDrawData* d = ImGui::GetDrawData();
  auto ekle = [&b](const void* p, size_t n) {
    const auto* c = static_cast<const unsigned char*>(p);
    b.insert(b.end(), c, c + n);
  };
  for (int i = 0; i < d->CmdListsCount; ++i) {
    const ImDrawList* l = d->CmdLists[i];
    ekle(l->VtxBuffer.Data, sizeof(ImDrawVert) * static_cast<size_t>(l->VtxBuffer.Size));
    ekle(l->IdxBuffer.Data, sizeof(ImDrawIdx) * static_cast<size_t>(l->IdxBuffer.Size));
    for (const ImDrawCmd& c : l->CmdBuffer) ekle(&c.ElemCount, sizeof(c.ElemCount));
  }
  return b;
}

// A frame loop without a window: frames 16 ms apart on a test clock, each checked as the real
// loop checks it.
struct Dongu {
  ImGuiSurucu imgui;
  YerlesmeIzi iz;
  MonotonAn saat{};
  std::chrono::milliseconds adim{16};  // time between frames
  std::function<void()> ciz = [] {};

  Dongu() { ImGui::GetIO().ConfigInputTextCursorBlink = false; }  // as the program sets it

  bool kare() {
    saat += adim;
    imgui.kare(ciz);
    return arayuz_yerlesiyor_mu(iz, saat);
  }
  // Frames until the check lets the loop sleep; the number of frames drawn.
  int yerlesene_kadar() {
    for (int n = 1; n <= 500; ++n)
      if (!kare()) return n;
    ADD_FAILURE() << "did not settle";
    return -1;
  }
  // After the loop stops, more frames with no new input show exactly the same picture and ask
  // for nothing more.
  void sabit_kalir() {
    const std::vector<unsigned char> son = cizim_baytlari();
    for (int i = 0; i < 5; ++i) {
      EXPECT_FALSE(kare()) << i;
      EXPECT_EQ(cizim_baytlari(), son) << i;
    }
  }
};

// A toolbar row: an auto-sized window anchored at the bottom centre by its lower edge, which
// ImGui hides in its first frame and places from its measured size afterwards.
void satir_ciz() {
  const ImVec2 ekran = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(ekran.x / 2, ekran.y - 10), ImGuiCond_Always, ImVec2(0.5f, 1));
  ImGui::Begin("##satir", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                   ImGuiWindowFlags_NoSavedSettings);
  for (const char* ad : {"Kalem", "Fosfor", "Çizgi", "Ok", "Dikdörtgen", "Elips", "Silgi"}) {
    ImGui::Button(ad);
    ImGui::SameLine();
  }
  ImGui::Button("Seç");
  ImGui::End();
}

TEST(Yerlesme, YeniSatirYerineOturanaKadarCizilir) {
  Dongu d;
  d.ciz = satir_ciz;
  EXPECT_TRUE(d.kare());  // the first frame only measures: the row is hidden
  EXPECT_TRUE(ImGui::FindWindowByName("##satir")->Hidden);
  const int n = d.yerlesene_kadar();
  EXPECT_GE(n, 1);
  const ImGuiWindow* w = ImGui::FindWindowByName("##satir");
  EXPECT_FALSE(w->Hidden);
  EXPECT_GT(w->Size.x, 100);
  EXPECT_FLOAT_EQ(w->Pos.y + w->Size.y, 820 - 10);
  EXPECT_NEAR(w->Pos.x + w->Size.x / 2, 600, 0.5);
  d.sabit_kalir();
}

// The program's text window opened as a modal: the loop runs until the backdrop is fully dim
// and the text field has the keyboard focus, so typing goes into it and nothing else is left to
// happen on screen.
TEST(Yerlesme, YaziPenceresiKarartmaVeOdakBitenceCizilir) {
  Dongu d;
  SayacBaglami& ui = yayinlanmis_sahte_baglam();
  YaziPenceresi p;
  YaziKarari karar;
  d.ciz = [&] {
    modal_pencere_goster(ui, "yazi", "Yazı ekle", 420,
                         [&] { yazi_penceresi_icerigi_goster(ui, p, karar); });
  };
  const int n = d.yerlesene_kadar();
  EXPECT_GT(n, 5);  // the backdrop alone fades in over about 10 frames of 16 ms
  const ImGuiContext& g = *ImGui::GetCurrentContext();
  EXPECT_FLOAT_EQ(g.DimBgRatio, 1.0f);
  ASSERT_TRUE(p.odak_istendi);
  EXPECT_TRUE(p.odak_alindi || g.ActiveId != 0);
  EXPECT_TRUE(ImGui::GetIO().WantTextInput);
  d.sabit_kalir();

  ImGui::GetIO().AddInputCharactersUTF8("xyz");
  d.kare();
  EXPECT_EQ(p.metin, "xyz");
}

// Nothing changes: the loop sleeps after one frame that confirms it, at once on every later one.
TEST(Yerlesme, DegismeyenEkranUyur) {
  Dongu d;
  d.ciz = [] {
    ImGui::SetNextWindowPos(ImVec2(10, 10));
    ImGui::SetNextWindowSize(ImVec2(200, 100));
    ImGui::Begin("sabit", nullptr, ImGuiWindowFlags_NoDecoration);
    ImGui::TextUnformatted("Velmor");
    ImGui::End();
  };
  EXPECT_LE(d.yerlesene_kadar(), 3);
  d.sabit_kalir();
}

// A layout that changes in every frame keeps the loop awake only for a while: for a second of
// quick frames, and for 30 frames when each one is slow.
TEST(Yerlesme, HicYerlesmeyenDuzenSinirli) {
  struct Satir {
    std::chrono::milliseconds adim;
    int en_az, en_cok;
  };
  for (const Satir& r : {Satir{16ms, 1000 / 16 - 1, 1000 / 16 + 2},
                         Satir{200ms, YERLESME_EN_AZ_KARE, YERLESME_EN_AZ_KARE + 2}}) {
    Dongu d;
    d.adim = r.adim;
    float genislik = 10;
    d.ciz = [&] {
      ImGui::Begin("buyuyen", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
      ImGui::Dummy(ImVec2(genislik += 1, 10));
      ImGui::End();
    };
    const int n = d.yerlesene_kadar();
    EXPECT_GE(n, r.en_az) << r.adim.count();
    EXPECT_LE(n, r.en_cok) << r.adim.count();
  }
}

// Settling that spans many slow frames (a software renderer on a busy machine) is not cut short
// by the time limit alone: here the backdrop needs about ten frames that are 250 ms apart.
TEST(Yerlesme, YavasKarelerdeKarartmaTamamlanir) {
  Dongu d;
  d.adim = 250ms;
  SayacBaglami& ui = yayinlanmis_sahte_baglam();
  d.ciz = [&] { modal_pencere_goster(ui, "sil", "Not silinsin mi?", 400, [] {}); };
  d.yerlesene_kadar();
  EXPECT_FLOAT_EQ(ImGui::GetCurrentContext()->DimBgRatio, 1.0f);
  d.sabit_kalir();
}

}  // namespace
