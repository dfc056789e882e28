// The canvas widget driven headless through Dear ImGui 1.86 (no window, no GL): the input
// adapter, the interactive area and its hover, the layers' uploads and images in the draw list,
// the remote cursor's label as plain text, and the repaint request while the view settles.
#include "tuval/tuval_goster.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>

#include <imgui.h>
#include <imgui_internal.h>

#include "arayuz/arayuz_baglami.h"
#include "doku_kaydi.h"
#include "tuval/girdi_cevirisi.h"

namespace {

struct YenilemeKaydi final : ArayuzBaglami {
  std::vector<std::chrono::milliseconds> gecikmeler;
  int hemen = 0;  // repaints asked for at once
  void yenile() override { ++hemen; }
  void yenile_sonra(std::chrono::milliseconds sure) override { gecikmeler.push_back(sure); }
  void dikkat_iste() override {}
};

YenilemeKaydi& yenileme_kaydi() {
  static YenilemeKaydi& k = *new YenilemeKaydi;
  arayuz_baglamini_yayinla(&k);
  k.gecikmeler.clear();
  k.hemen = 0;
  return k;
}

constexpr float ORAN = 2;

// One ImGui context with the canvas in an undecorated window "editor" covering the display,
// fed the way the platform layer feeds it: ImGui's io and the frame's ordered events together.
struct Surucu {
  Tuval t = tuval_olustur(Zemin::CIZGILI, Arac::KALEM);
  Belge b;
  TuvalCiktisi cikti;
  DokuKaydi doku;
  SayanCizici sayan;
  KatmanAraclari araclar{doku, sayan.cizici()};
  Kutu alan;
  bool girdi_acik = true;
  std::function<void()> ustte;  // drawn after the editor window, on top of it

  explicit Surucu(Kutu a = {20, 30, 380, 280}) : alan(a) {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(400, 300);
    io.DeltaTime = 1.0f / 60;
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;  // as the OpenGL3 backend
    unsigned char* pikseller = nullptr;
    int g = 0, y = 0;
    io.Fonts->GetTexDataAsRGBA32(&pikseller, &g, &y);
    tuval_katman_araclarini_ayarla(&araclar);
    kare({});  // ImGui knows its windows from the second frame on
  }
  ~Surucu() {
    tuval_katman_araclarini_ayarla(nullptr);
    ImGui::DestroyContext();
  }
  Surucu(const Surucu&) = delete;
  Surucu& operator=(const Surucu&) = delete;

  void kare(KareGirdisi g) {
    ImGuiIO& io = ImGui::GetIO();
    g.nokta_basina_piksel = ORAN;
    io.MousePos = g.imlec ? *g.imlec : ImVec2(-FLT_MAX, -FLT_MAX);
    for (const GirdiOlayi& o : g.olaylar) {
      if (auto* d = std::get_if<DugmeOlayi>(&o)) {
        io.MouseDown[static_cast<int>(d->dugme) - 1] = d->basildi;
      }
    }
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::Begin("editor", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBringToFrontOnFocus);
    cikti = TuvalCiktisi{};
    tuval_goster(t, g, b, alan, cikti, girdi_acik);
    ImGui::End();
    ImGui::PopStyleVar(2);
    if (ustte) ustte();
    ImGui::Render();
  }
  void git(ImVec2 p) { kare(olay(p, ImlecHareketi{p})); }
  void bas(ImVec2 p) { kare(olay(p, DugmeOlayi{p, FareDugmesi::BIRINCIL, true})); }
  void birak(ImVec2 p) { kare(olay(p, DugmeOlayi{p, FareDugmesi::BIRINCIL, false})); }
  static KareGirdisi olay(ImVec2 p, GirdiOlayi o) {
    KareGirdisi g;
    g.imlec = p;
    g.olaylar = {std::move(o)};
    return g;
  }
  void ciz(const std::vector<ImVec2>& yol) {
    git(yol.front());
    bas(yol.front());
    for (size_t i = 1; i < yol.size(); ++i) git(yol[i]);
    birak(yol.back());
  }
};

std::vector<float> sayilar(const ImRect& r) { return {r.Min.x, r.Min.y, r.Max.x, r.Max.y}; }

const ImDrawList& editor_cizimi() { return *ImGui::FindWindowByName("editor")->DrawList; }

// The screen rectangle of the image drawn with the texture of this handle, if any.
std::optional<ImRect> resim_dikdortgeni(uint64_t tutamac) {
  const ImDrawList& l = editor_cizimi();
  for (const ImDrawCmd& c : l.CmdBuffer) {
    if (c.UserCallback || c.TextureId != reinterpret_cast<ImTextureID>(tutamac)) continue;
    ImRect r(ImVec2(FLT_MAX, FLT_MAX), ImVec2(-FLT_MAX, -FLT_MAX));
    for (unsigned i = 0; i < c.ElemCount; ++i) {
      r.Add(l.VtxBuffer[c.VtxOffset + l.IdxBuffer[c.IdxOffset + i]].pos);
    }
    return r;
  }
  return std::nullopt;
}

}  // namespace

TEST(TuvalGoster, GirdiCevirisi) {
  KareGirdisi g;
  g.olaylar = {ImlecHareketi{{1, 2}},
               TusOlayi{'n', true},
               DugmeOlayi{{3, 4}, FareDugmesi::ORTA, true},
               MetinOlayi{"a"},
               DokunmaOlayi{7, DokunmaEvresi::BASLADI, {5, 6}, 0.5f},
               DugmeOlayi{{3, 4}, static_cast<FareDugmesi>(9), false},
               ImlecGitti{}};
  g.imlec = ImVec2(8, 9);
  g.kaydirma = ImVec2(0, -50);
  g.yakinlastirma = INFINITY;
  g.iki_parmak = IkiParmakHareketi{{1, 1}, NAN, {2, 3}};
  g.ctrl = true;
  g.nokta_basina_piksel = 1.5f;
  const TuvalGirdisi t = tuval_girdisi_cevir(g, {0, 0, 10, 10}, true, false);
  ASSERT_EQ(t.olaylar.size(), 5u);
  EXPECT_EQ(std::get<IsaretciHareketi>(t.olaylar[0]).konum, (Konum{1, 2}));
  const auto& orta = std::get<DugmeDegisimi>(t.olaylar[1]);
  EXPECT_EQ(orta.dugme, IsaretciDugmesi::ORTA);
  EXPECT_TRUE(orta.basildi);
  const auto& dokunma = std::get<DokunmaOlcumu>(t.olaylar[2]);
  EXPECT_EQ(dokunma.asama, DokunmaAsamasi::BASLANGIC);
  EXPECT_EQ(dokunma.kuvvet, 0.5f);
  EXPECT_EQ(std::get<DugmeDegisimi>(t.olaylar[3]).dugme, IsaretciDugmesi::DIGER);
  EXPECT_TRUE(std::holds_alternative<IsaretciAyrildi>(t.olaylar[4]));
  EXPECT_EQ(t.isaretci, (Konum{8, 9}));
  EXPECT_EQ(t.kaydirma_farki, (Konum{0, -50}));
  EXPECT_EQ(t.yakinlastirma, 1);  // not finite: no zoom
  ASSERT_TRUE(t.iki_parmak);
  EXPECT_EQ(t.iki_parmak->yakinlastirma, 1);
  EXPECT_EQ(t.iki_parmak->kayma, (Konum{2, 3}));
  EXPECT_TRUE(t.ctrl && t.alan_uzerinde);
  EXPECT_FALSE(t.girdi_acik);
  EXPECT_EQ(t.piksel_orani, 1.5f);
}

// A stroke drawn with the mouse: the live layer shows it while drawn, the document gets the pen
// item with the drawn points in world units, and the cached layer takes it incrementally.
TEST(TuvalGoster, CizgiCizilir) {
  Surucu s;
  ASSERT_EQ(s.doku.yuklemeler.size(), 1u);  // the empty cache of the first frame
  EXPECT_EQ(s.doku.yuklemeler[0].ad, "tuval-onbellek");
  EXPECT_EQ(s.doku.yuklemeler[0].resim.genislik, 720u);  // 360 points at 2 pixels per point
  const uint64_t onbellek = s.t.onbellek->doku->tutamac;
  EXPECT_TRUE(resim_dikdortgeni(onbellek));
  // An empty note opens at zoom 1 with the world origin at (64, 16) inside alan.
  const Konum koken = {20 + 64, 30 + 16};
  s.t.arac_kalinligi = 6;
  s.git({100, 100});
  s.bas({100, 100});
  s.git({140, 110});
  ASSERT_TRUE(s.t.canli_doku);
  const std::optional<ImRect> canli = resim_dikdortgeni(s.t.canli_doku->tutamac);
  ASSERT_TRUE(canli);
  EXPECT_EQ(sayilar(*canli), (std::vector<float>{20, 30, 380, 280}));
  EXPECT_EQ(s.doku.yuklemeler.back().ad, "tuval-canli");
  s.git({180, 100});
  s.birak({180, 100});
  ASSERT_EQ(s.b.ogeler.size(), 1u);
  const Oge& o = s.b.ogeler.begin()->second;
  EXPECT_EQ(o.tur, OgeTuru::Kalem);
  const std::vector<float> beklenen = {100 - koken.x, 100 - koken.y, 1, 140 - koken.x,
                                       110 - koken.y, 1, 180 - koken.x, 100 - koken.y, 1};
  EXPECT_EQ(*o.noktalar, beklenen);
  EXPECT_EQ(*s.sayan.cizilenler, std::vector<std::string>(4, o.kimlik))
      << "three frames on the live layer, once into the cache";
  const DokuYuklemesi& son = s.doku.yuklemeler.back();
  EXPECT_EQ(son.ad, "tuval-onbellek");
  EXPECT_FALSE(son.yeni);
  // The smoothed trace passes (140, 107.5) between its midpoints.
  EXPECT_GT(alfa(son.resim, (140 - 20) * 2, uint32_t((107.5 - 30) * 2)), 200u);
  EXPECT_FALSE(resim_dikdortgeni(s.t.canli_doku->tutamac));  // nothing live to show
  EXPECT_TRUE(resim_dikdortgeni(onbellek));
}

// The canvas takes only presses on the part nobody covers; with input closed it only paints.
TEST(TuvalGoster, UzerindeOlmayanBasmaAlinmaz) {
  Surucu s;
  s.ustte = [] {
    ImGui::SetNextWindowPos(ImVec2(200, 0));
    ImGui::SetNextWindowSize(ImVec2(200, 300));
    ImGui::Begin("ust", nullptr, ImGuiWindowFlags_NoDecoration);
    ImGui::End();
  };
  s.kare({});
  s.ciz({{250, 100}, {300, 150}});
  EXPECT_TRUE(s.b.ogeler.empty());
  EXPECT_EQ(s.t.durum, IsaretciDurumu::Bosta);

  s.girdi_acik = false;
  s.ciz({{100, 100}, {150, 150}});
  EXPECT_TRUE(s.b.ogeler.empty());
  EXPECT_FALSE(s.cikti.isaretci);
  EXPECT_TRUE(resim_dikdortgeni(s.t.onbellek->doku->tutamac)) << "still paints";

  s.girdi_acik = true;
  s.ciz({{100, 100}, {150, 150}});
  EXPECT_EQ(s.b.ogeler.size(), 1u);
}

// While the view moves the cache is not rendered again but shown stretched, and a repaint is
// asked for 160 ms later so that it settles without further input.
TEST(TuvalGoster, YakinlastirmaGerilerekGosterilir) {
  YenilemeKaydi& yenileme = yenileme_kaydi();
  Surucu s;
  s.doku.yuklemeler.clear();
  KareGirdisi g;
  g.imlec = ImVec2(20 + 64, 30 + 16);  // the world origin stays in place
  g.yakinlastirma = 2;
  g.ctrl = true;
  s.kare(g);
  EXPECT_EQ(s.t.yakinlik, 2);
  EXPECT_TRUE(s.doku.yuklemeler.empty());
  const std::optional<ImRect> r = resim_dikdortgeni(s.t.onbellek->doku->tutamac);
  ASSERT_TRUE(r);
  EXPECT_EQ(sayilar(*r), (std::vector<float>{20 - 64, 30 - 16, 20 - 64 + 720, 30 - 16 + 500}));
  EXPECT_EQ(yenileme.gecikmeler, std::vector<std::chrono::milliseconds>{
                                     std::chrono::milliseconds(160)});
}

// A first picture drawn over several frames: each of them asks for the next at once and says that
// nothing of the note shows yet; the frame that completes it shows it and asks for nothing.
TEST(TuvalGoster, IlkResimKareKareHazirlanir) {
  YenilemeKaydi& yenileme = yenileme_kaydi();
  Surucu s;
  s.t.onbellek.reset();
  for (int i = 0; i < 3; ++i) {
    const float y = 20 + 10 * float(i);
    Oge o = oge_olustur("0000000" + std::to_string(i), OgeTuru::Kalem, 0xFF1E1E1E, 2,
                        nokta_listesi_olustur({10, y, 1, 90, y, 1}), "");
    s.b.ogeler.emplace(o.kimlik, std::move(o));
  }
  s.araclar.kare_butcesi_us = 0;  // one item a frame
  for (int i = 1; i <= 2; ++i) {
    s.kare({});
    EXPECT_TRUE(s.cikti.katman_hazirlaniyor) << i;
    EXPECT_EQ(yenileme.hemen, i);
    EXPECT_FALSE(s.t.onbellek);
  }
  s.kare({});
  EXPECT_FALSE(s.cikti.katman_hazirlaniyor);
  EXPECT_EQ(yenileme.hemen, 2);
  ASSERT_TRUE(s.t.onbellek);
  EXPECT_TRUE(resim_dikdortgeni(s.t.onbellek->doku->tutamac));
}

// Painting stays inside the canvas rectangle clipped to its window.
TEST(TuvalGoster, KirpmaPencereyle) {
  Surucu s({-50, 100, 300, 500});
  std::vector<std::vector<float>> kirpmalar;
  for (const ImDrawCmd& c : editor_cizimi().CmdBuffer) {
    const ImVec4& k = c.ClipRect;
    if (c.ElemCount > 0) kirpmalar.push_back({k.x, k.y, k.z, k.w});
  }
  ASSERT_GE(kirpmalar.size(), 2u);  // the window's background, then the canvas
  for (size_t i = 1; i < kirpmalar.size(); ++i) {
    EXPECT_EQ(kirpmalar[i], (std::vector<float>{0, 100, 300, 300}));
  }
}

// A canvas with no visible area (the first layout pass) paints nothing and makes no texture.
TEST(TuvalGoster, GorunmeyenTuvalBoyanmaz) {
  Surucu s({20, 30, 20, 280});
  s.kare({});
  EXPECT_TRUE(s.doku.yuklemeler.empty());
  EXPECT_FALSE(s.t.onbellek);
}

// A peer's name is laid out as plain text: format directives are drawn as the characters they
// are, one glyph quad each, inside a label box of the text width + 10.
TEST(TuvalGoster, UzakImlecAdiDuzYazi) {
  Surucu s;
  ImGui::GetStyle().AntiAliasedFill = false;  // shapes end exactly at their edges
  const std::string ad = "%s%n%x%%";
  const int64_t simdi = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
  s.b.imlecler["kisi"] = UzakImlec{ad, simdi, int32_t(0x00E03131), 0, 0, false};
  s.kare({});
  // The cursor's tip is at the world origin, screen (84, 46); its label box starts 9.8, 12.6 on.
  const ImVec2 kutu(84 + 9.8f, 46 + 12.6f);
  const float genislik = ImGui::GetFont()->CalcTextSizeA(12, FLT_MAX, 0, ad.c_str()).x;
  int beyaz_kose = 0;
  ImVec2 en_buyuk(-FLT_MAX, -FLT_MAX);  // of the cursor's colour: arrow and label box
  const ImDrawList& l = editor_cizimi();
  const ImVec2 beyaz_uv = ImGui::GetIO().Fonts->TexUvWhitePixel;
  for (const ImDrawVert& v : l.VtxBuffer) {
    const bool icinde = v.pos.x >= kutu.x && v.pos.x <= kutu.x + genislik + 10 &&
                        v.pos.y >= kutu.y && v.pos.y <= kutu.y + 18;
    if (icinde && v.col == IM_COL32_WHITE && !(v.uv.x == beyaz_uv.x && v.uv.y == beyaz_uv.y)) {
      ++beyaz_kose;
    }
    if (v.col == IM_COL32(0xE0, 0x31, 0x31, 0xFF)) en_buyuk = ImMax(en_buyuk, v.pos);
  }
  EXPECT_EQ(beyaz_kose, 4 * int(ad.size()));
  EXPECT_FLOAT_EQ(en_buyuk.x, kutu.x + genislik + 10) << "opaque, the text width + 10";
  EXPECT_FLOAT_EQ(en_buyuk.y, kutu.y + 18);
}
