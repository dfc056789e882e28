#include "arayuz/dugmeler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "cizici/oge_ciz.h"
#include "depo/ayarlar.h"
#include "depo/gecici_depo.h"
#include "sahte_baglam.h"

namespace {

const ImVec2 DUGME_YERI(10, 10);

// One window over the whole display; the widget under test is drawn at DUGME_YERI. Every frame
// records the buttons and keeps ImGui's draw data for the vertex checks.
struct Sahne {
  ImGuiSurucu surucu;
  std::vector<DugmeIzi> izler;

  Sahne() {
    DUGME_IZLERI = &izler;
    ImGui::StyleColorsDark();
    // The stock styles give the text and the active foreground one colour; a grey text keeps
    // the icon colours of the checks apart.
    ImGui::GetStyle().Colors[ImGuiCol_Text] = ImVec4(0.55f, 0.55f, 0.55f, 1);
    kare([] {});  // ImGui finds the hovered window from the previous frame's windows
  }
  ~Sahne() { DUGME_IZLERI = nullptr; }

  void kare(const std::function<void()>& ciz) {
    izler.clear();
    surucu.kare([&] {
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
      ImGui::Begin("sahne", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
      ImGui::SetCursorScreenPos(DUGME_YERI);
      ciz();
      ImGui::End();
    });
  }
  // Hover, press and release on `konum`, drawing `ciz` each frame; true when a frame reported a
  // click.
  bool tikla(ImVec2 konum, const std::function<DugmeYaniti()>& ciz) {
    bool tik = false;
    for (bool basili : {false, true, false}) {
      surucu.fare(konum, basili);
      kare([&] { tik |= ciz().tiklandi; });
    }
    return tik;
  }
};

// Vertices of the last frame that lie within [min, max].
std::vector<ImDrawVert> koseler(ImVec2 min, ImVec2 max) {
  std::vector<ImDrawVert> v;
  ImDrawData* veri = ImGui::GetDrawData();
  for (int i = 0; i < veri->CmdListsCount; ++i)
    for (const ImDrawVert& k : veri->CmdLists[i]->VtxBuffer)
      if (k.pos.x >= min.x && k.pos.x <= max.x && k.pos.y >= min.y && k.pos.y <= max.y)
        v.push_back(k);
  return v;
}

bool renk_var(const std::vector<ImDrawVert>& v, ImU32 renk) {
  return std::any_of(v.begin(), v.end(), [&](const ImDrawVert& k) { return k.col == renk; });
}

// Farthest vertex of colour `renk` from `merkez`.
float en_uzak(const std::vector<ImDrawVert>& v, ImU32 renk, ImVec2 merkez) {
  float r = 0;
  for (const ImDrawVert& k : v)
    if (k.col == renk) r = std::max(r, std::hypot(k.pos.x - merkez.x, k.pos.y - merkez.y));
  return r;
}

// Mean distance of the vertices of colour `renk` from `merkez`: a ring's radius.
float ortalama_uzaklik(const std::vector<ImDrawVert>& v, ImU32 renk, ImVec2 merkez) {
  float toplam = 0;
  int n = 0;
  for (const ImDrawVert& k : v)
    if (k.col == renk) {
      toplam += std::hypot(k.pos.x - merkez.x, k.pos.y - merkez.y);
      ++n;
    }
  return n ? toplam / n : 0;
}

const ImVec2 SIMGE_ORTASI(DUGME_YERI.x + 18, DUGME_YERI.y + 18);
const ImVec2 RENK_ORTASI(DUGME_YERI.x + 15, DUGME_YERI.y + 15);

}  // namespace

TEST(SimgeDugmesi, GorunumSecimUzerindeVeDevreDisi) {
  struct Durum {
    bool secili, etkin;
    ImU32 StilRolleri::*zemin;  // nullptr: no fill
    ImU32 StilRolleri::*simge;
  } durumlar[] = {
      {false, true, &StilRolleri::uzerinde_zemin, &StilRolleri::yazi},
      {true, true, &StilRolleri::secim_zemini, &StilRolleri::etkin_yazi},  // selection wins
      {false, false, nullptr, &StilRolleri::soluk_yazi},
      {true, false, &StilRolleri::secim_zemini, &StilRolleri::soluk_yazi},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(testing::Message() << "secili " << d.secili << " etkin " << d.etkin);
    Sahne s;
    s.surucu.fare(SIMGE_ORTASI, false);
    DugmeYaniti y;
    StilRolleri r;
    s.kare([&] {
      r = stil_rolleri();
      y = simge_dugmesi_goster(Simge::GeriAl, d.secili, "Geri al (Ctrl+Z)", std::nullopt, d.etkin);
    });
    EXPECT_TRUE(y.uzerinde) << "a disabled button still reports hovering";
    EXPECT_EQ(y.min.x, DUGME_YERI.x);
    EXPECT_EQ(y.max.x - y.min.x, 36);
    const auto v = koseler(y.min, y.max);
    EXPECT_EQ(renk_var(v, r.secim_zemini), d.zemin == &StilRolleri::secim_zemini);
    EXPECT_EQ(renk_var(v, r.uzerinde_zemin), d.zemin == &StilRolleri::uzerinde_zemin);
    EXPECT_TRUE(renk_var(v, r.*d.simge));
    EXPECT_EQ(s.tikla(SIMGE_ORTASI, [&] {
      return simge_dugmesi_goster(Simge::GeriAl, d.secili, "Geri al (Ctrl+Z)", std::nullopt,
                                  d.etkin);
    }), d.etkin);
    ASSERT_EQ(s.izler.size(), 1u);
    EXPECT_EQ(s.izler[0].etkin, d.etkin);
    EXPECT_EQ(s.izler[0].secili, d.secili);
  }
}

TEST(SimgeDugmesi, UzerindeDegilkenZeminYok) {
  Sahne s;
  s.surucu.fare(ImVec2(300, 300), false);
  StilRolleri r;
  DugmeYaniti y;
  s.kare([&] {
    r = stil_rolleri();
    y = simge_dugmesi_goster(Simge::Sil, false, "Sil (Delete)", std::nullopt, true);
  });
  EXPECT_FALSE(y.uzerinde);
  const auto v = koseler(y.min, y.max);
  EXPECT_FALSE(renk_var(v, r.uzerinde_zemin));
  EXPECT_TRUE(renk_var(v, r.yazi));
}

// Inside ImGui::BeginDisabled the program's own buttons look and act disabled as ImGui's do, in
// both themes: the icon and the width mark greyed out, the swatch faded, no hover fill, no click.
TEST(Dugmeler, DevreDisiKapsamdaSolukVeTiklanmaz) {
  struct Durum {
    const char* ad;
    std::function<DugmeYaniti()> ciz;
    std::function<ImU32(const StilRolleri&)> etkin_renk, soluk_renk;  // soluk: none when null
  } durumlar[] = {
      {"simge", [] { return simge_dugmesi_goster(Simge::GeriAl, false, "Geri al", {}, true); },
       [](const StilRolleri& r) { return r.yazi; }, [](const StilRolleri& r) { return r.soluk_yazi; }},
      {"kalınlık", [] { return kalinlik_dugmesi_goster(2, false, Arac::KALEM); },
       [](const StilRolleri& r) { return r.yazi; }, [](const StilRolleri& r) { return r.soluk_yazi; }},
      {"renk", [] { return renk_dugmesi_goster(0xff1971c2, false, false); },
       [](const StilRolleri&) { return IM_COL32(0x19, 0x71, 0xc2, 0xff); }, nullptr},
  };
  for (bool koyu : {true, false}) {
    for (const Durum& d : durumlar) {
      SCOPED_TRACE(testing::Message() << d.ad << (koyu ? " dark" : " light"));
      Sahne s;
      gorunum_renklerini_kur(koyu);
      const ImVec2 orta(DUGME_YERI.x + 15, DUGME_YERI.y + 15);
      s.surucu.fare(orta, false);
      auto kapali = [&] {
        ImGui::BeginDisabled();
        const DugmeYaniti y = d.ciz();
        ImGui::EndDisabled();
        return y;
      };
      StilRolleri r;
      DugmeYaniti y;
      s.kare([&] {
        r = stil_rolleri();
        y = d.ciz();
      });
      ASSERT_TRUE(renk_var(koseler(y.min, y.max), d.etkin_renk(r)));
      s.kare([&] { y = kapali(); });
      const auto v = koseler(y.min, y.max);
      EXPECT_FALSE(renk_var(v, d.etkin_renk(r)));
      if (d.soluk_renk) {
        EXPECT_TRUE(renk_var(v, d.soluk_renk(r)));
      }
      EXPECT_FALSE(renk_var(v, r.uzerinde_zemin));
      ASSERT_EQ(s.izler.size(), 1u);
      EXPECT_FALSE(s.izler[0].etkin);
      EXPECT_FALSE(s.tikla(orta, kapali));
    }
  }
}

TEST(AracDugmesi, SimgeIpucuVeKalemRengiSeritte) {
  Sahne s;
  for (int i = 0; i <= static_cast<int>(Arac::YAZI); ++i) {
    const auto arac = static_cast<Arac>(i);
    s.kare([&] { arac_dugmesi_goster(arac, false, 0xffe03131, 0xff69db7c); });
    ASSERT_EQ(s.izler.size(), 1u);
    EXPECT_EQ(s.izler[0].simge, static_cast<Simge>(10 + i));
    EXPECT_EQ(s.izler[0].ad, arac_ipucu(arac));
    const auto v = koseler(s.izler[0].min, s.izler[0].max);
    EXPECT_EQ(renk_var(v, IM_COL32(0xe0, 0x31, 0x31, 0xff)), arac == Arac::KALEM) << i;
    EXPECT_EQ(renk_var(v, IM_COL32(0x69, 0xdb, 0x7c, 0xff)), arac == Arac::FOSFOR) << i;
  }
  EXPECT_EQ(arac_ipucu(Arac::FOSFOR), "Fosforlu kalem (H)");
  EXPECT_EQ(arac_ipucu(Arac::DIKDORTGEN), "Dikdörtgen (R)");
}

TEST(RenkDugmesi, DiskHalkaVeKoyuMurekkep) {
  Sahne s;
  StilRolleri r;
  // Alpha 0: no disc, only the thin rim of radius 10.
  s.kare([&] { renk_dugmesi_goster(0x00ff0000, false, false); });
  auto v = koseler(ImVec2(10, 10), ImVec2(40, 40));
  for (const ImDrawVert& k : v) EXPECT_NE(k.col & 0x00FFFFFF, 0x0000FFu) << "no red disc";
  EXPECT_TRUE(renk_var(v, IM_COL32(0, 0, 0, 0x33)));

  s.kare([&] {
    r = stil_rolleri();
    renk_dugmesi_goster(0xff1971c2, true, false);
  });
  v = koseler(ImVec2(10, 10), ImVec2(40, 40));
  EXPECT_NEAR(en_uzak(v, IM_COL32(0x19, 0x71, 0xc2, 0xff), RENK_ORTASI), 12, 0.6);
  EXPECT_NEAR(ortalama_uzaklik(v, r.secim_cizgisi, RENK_ORTASI), 13.5, 0.1);
  EXPECT_FALSE(renk_var(v, IM_COL32(0, 0, 0, 0x33)));

  s.kare([&] { renk_dugmesi_goster(0xff1e1e1e, false, true); });
  v = koseler(ImVec2(10, 10), ImVec2(40, 40));
  const ImU32 murekkep = renk_imgui(koyu_tema_rengi_bul(0xff1e1e1e));
  ASSERT_NE(murekkep, renk_imgui(0xff1e1e1e));
  EXPECT_NEAR(en_uzak(v, murekkep, RENK_ORTASI), 10, 0.6);
  EXPECT_FALSE(renk_var(v, renk_imgui(0xff1e1e1e)));
}

TEST(KalinlikDugmesi, NoktaYaricapiVeHarfBoyu) {
  Sahne s;
  StilRolleri r;
  for (auto [adim, yaricap] : {std::pair{0u, 2.f}, {1u, 3.5f}, {2u, 5.f}, {3u, 6.5f}, {9u, 6.5f}}) {
    s.kare([&] {
      r = stil_rolleri();
      kalinlik_dugmesi_goster(adim, false, Arac::KALEM);
    });
    EXPECT_NEAR(en_uzak(koseler(ImVec2(10, 10), ImVec2(40, 40)), r.yazi, RENK_ORTASI), yaricap, 0.6)
        << adim;
  }
  // YAZI: an "A" of size 10 at step 0 and 22 at step 3, centred.
  auto harf = [&](uint32_t adim) {
    s.kare([&] { kalinlik_dugmesi_goster(adim, false, Arac::YAZI); });
    ImVec2 en_az(1e9, 1e9), en_cok(-1e9, -1e9);
    for (const ImDrawVert& k : koseler(ImVec2(10, 10), ImVec2(40, 40))) {
      en_az = ImVec2(std::min(en_az.x, k.pos.x), std::min(en_az.y, k.pos.y));
      en_cok = ImVec2(std::max(en_cok.x, k.pos.x), std::max(en_cok.y, k.pos.y));
    }
    EXPECT_NEAR((en_az.x + en_cok.x) / 2, RENK_ORTASI.x, 1.5);
    return en_cok.y - en_az.y;
  };
  const float kucuk = harf(0), buyuk = harf(3);
  EXPECT_NEAR(buyuk / kucuk, 22.0 / 10, 0.15);
}

TEST(KalinlikDugmesi, SeciliVeUzerindeZemini) {
  Sahne s;
  StilRolleri r;
  s.surucu.fare(RENK_ORTASI, false);
  s.kare([&] {
    r = stil_rolleri();
    kalinlik_dugmesi_goster(1, false, Arac::KALEM);
  });
  auto v = koseler(ImVec2(10, 10), ImVec2(40, 40));
  EXPECT_TRUE(renk_var(v, r.uzerinde_zemin));
  s.kare([&] { kalinlik_dugmesi_goster(1, true, Arac::KALEM); });
  v = koseler(ImVec2(10, 10), ImVec2(40, 40));
  EXPECT_TRUE(renk_var(v, r.secim_zemini));
  EXPECT_FALSE(renk_var(v, r.uzerinde_zemin));
}

TEST(TemaDugmesi, TiklamaAyariYazarVeSonrakiKareyiDigerTemadaCizer) {
  struct Durum {
    bool koyu_baslar;
    const char* ipucu;
    Simge simge;
    const char* yazilan;
    Tema tema;
    const char* sonraki_ipucu;
  } durumlar[] = {
      {true, "Açık tema", Simge::AcikTema, "ACIK", Tema::ACIK, "Koyu tema"},
      {false, "Koyu tema", Simge::KoyuTema, "KOYU", Tema::KOYU, "Açık tema"},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ipucu);
    GeciciDepo gd;
    SayacBaglami ui;
    Sahne s;
    if (!d.koyu_baslar) ImGui::StyleColorsLight();
    tema_tercihi_ayarla(Tema::SISTEM);
    Tema tema = Tema::SISTEM;
    auto ciz = [&] {
      tema_dugmesi_goster(ui, *gd.depo, tema);
      return DugmeYaniti{};
    };
    s.kare(ciz);
    ASSERT_EQ(s.izler.size(), 1u);
    EXPECT_EQ(s.izler[0].ad, d.ipucu);
    EXPECT_EQ(s.izler[0].simge, d.simge);
    EXPECT_FALSE(ayar_metni_oku(*gd.depo, "tema"));

    s.tikla(SIMGE_ORTASI, ciz);
    EXPECT_EQ(ayar_metni_oku(*gd.depo, "tema"), d.yazilan);
    EXPECT_EQ(tema, d.tema);
    EXPECT_EQ(tema_tercihi(), d.tema);
    EXPECT_EQ(ui.yenileme, 1);
    EXPECT_EQ(gorunum_koyu_mu(), d.koyu_baslar) << "the current frame keeps its theme";

    // The frame loop applies the preference before the next frame; the system's own choice
    // (the opposite one here) no longer counts.
    tema_tercihini_uygula(d.koyu_baslar);
    EXPECT_EQ(gorunum_koyu_mu(), !d.koyu_baslar);
    s.surucu.fare(ImVec2(300, 300), false);
    s.kare(ciz);
    EXPECT_EQ(s.izler[0].ad, d.sonraki_ipucu);
  }
  tema_tercihi_ayarla(Tema::SISTEM);
}

TEST(TemaTercihi, SistemTercihiSistemiIzler) {
  ImGuiSurucu surucu;
  ImGui::StyleColorsLight();
  tema_tercihi_ayarla(Tema::SISTEM);
  tema_tercihini_uygula(true);
  EXPECT_TRUE(gorunum_koyu_mu());
  tema_tercihini_uygula(false);
  EXPECT_FALSE(gorunum_koyu_mu());
  tema_tercihi_ayarla(Tema::KOYU);
  tema_tercihini_uygula(false);
  EXPECT_TRUE(gorunum_koyu_mu());
  tema_tercihi_ayarla(Tema::SISTEM);
}

namespace {

float kanal(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
// WCAG 2 contrast ratio of two opaque colours.
float kontrast(ImVec4 a, ImVec4 b) {
  auto l = [](ImVec4 c) {
    return 0.2126f * kanal(c.x) + 0.7152f * kanal(c.y) + 0.0722f * kanal(c.z);
  };
  const float la = l(a), lb = l(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace

// Dialogs, menus and tooltips hide what lies under them, and a text field shows its frame on the
// window and dialog backgrounds of both themes (non-text contrast of at least 3:1).
TEST(GorunumRenkleri, ArkaPlanlarOpakAlanlarCerceveli) {
  ImGuiSurucu surucu;
  for (bool koyu : {true, false}) {
    SCOPED_TRACE(koyu ? "dark" : "light");
    gorunum_renklerini_kur(koyu);
    EXPECT_EQ(gorunum_koyu_mu(), koyu);
    const ImGuiStyle& s = ImGui::GetStyle();
    EXPECT_EQ(s.Colors[ImGuiCol_WindowBg].w, 1.0f);
    EXPECT_EQ(s.Colors[ImGuiCol_PopupBg].w, 1.0f);
    // ImGui paints the backdrop with the style's colour at the end of the frame; the dark style's
    // own is a light grey that brightened the dark window behind a dialog.
    const ImVec4 karartma = s.Colors[ImGuiCol_ModalWindowDimBg];
    EXPECT_EQ(karartma.x + karartma.y + karartma.z, 0.0f);
    EXPECT_FLOAT_EQ(karartma.w, 100.0f / 255);
    EXPECT_GE(s.FrameBorderSize, 1.0f);
    const ImVec4 cerceve = s.Colors[ImGuiCol_Border];
    ASSERT_EQ(cerceve.w, 1.0f);
    EXPECT_GE(kontrast(cerceve, s.Colors[ImGuiCol_WindowBg]), 3.0f);
    EXPECT_GE(kontrast(cerceve, s.Colors[ImGuiCol_PopupBg]), 3.0f);
  }
  // The preference applies the same colours, also when the visuals already match (ImGui's
  // context starts with its own, see-through dark style).
  ImGui::StyleColorsDark();
  tema_tercihi_ayarla(Tema::SISTEM);
  tema_tercihini_uygula(true);
  EXPECT_EQ(ImGui::GetStyle().Colors[ImGuiCol_PopupBg].w, 1.0f);
}

// Links ("Şifremi unuttum", a note's share link) read as text on the window and dialog
// backgrounds of both themes: at least 4.5:1.
TEST(GorunumRenkleri, BaglantiYazisiOkunur) {
  ImGuiSurucu surucu;
  for (bool koyu : {true, false}) {
    SCOPED_TRACE(koyu ? "dark" : "light");
    gorunum_renklerini_kur(koyu);
    const ImGuiStyle& s = ImGui::GetStyle();
    const ImVec4 baglanti = baglanti_rengi();
    EXPECT_EQ(baglanti.w, 1.0f);
    EXPECT_GE(kontrast(baglanti, s.Colors[ImGuiCol_WindowBg]), 4.5f);
    EXPECT_GE(kontrast(baglanti, s.Colors[ImGuiCol_PopupBg]), 4.5f);
    EXPECT_GT(baglanti.z, baglanti.x) << "a link stays blue";
  }
}

TEST(RenkImgui, ArgbdenImguiRengine) {
  EXPECT_EQ(renk_imgui(0xff1971c2), IM_COL32(0x19, 0x71, 0xc2, 0xff));
  EXPECT_EQ(renk_imgui(0x80102030), IM_COL32(0x10, 0x20, 0x30, 0x80));
  EXPECT_EQ(renk_imgui(0x00ffffff), 0u);
}

namespace {

// A button at `yer` with the popup "menu" holding one 250-wide entry; Escape is pressed while
// `esc` is set.
struct MenuSahnesi {
  Sahne s;
  ImVec2 yer;
  bool acik = false;
  DugmeYaniti dugme;

  void kare(ImVec2 fare, bool basili, bool esc = false) {
    s.surucu.fare(fare, basili);
    s.surucu.esc(esc);
    s.kare([&] {
      ImGui::SetCursorScreenPos(yer);
      dugme = simge_dugmesi_goster(Simge::Resim, false, "Resim ekle", std::nullopt, true);
      acik = dugme_menusu_basla("menu", dugme);
      if (acik) {
        ImGui::Dummy(ImVec2(250, 60));
        ImGui::EndPopup();
      }
    });
  }
  void tikla(ImVec2 konum) {
    kare(konum, false);
    kare(konum, true);
    kare(konum, false);
  }
  ImVec2 orta() const { return ImVec2(yer.x + 18, yer.y + 18); }
  ImGuiWindow* pencere() const {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    return g.OpenPopupStack.Size ? g.OpenPopupStack[0].Window : nullptr;
  }
};

}  // namespace

TEST(DugmeMenusu, AltindaAcilirYerYoksaUstteKapanmaKurallari) {
  for (float y : {20.f, 760.f}) {
    SCOPED_TRACE(y);
    MenuSahnesi m;
    m.yer = ImVec2(500, y);
    m.tikla(m.orta());
    m.kare(ImVec2(900, 400), false);
    m.kare(ImVec2(900, 400), false);
    ASSERT_TRUE(m.acik);
    ImGuiWindow* w = m.pencere();
    ASSERT_NE(w, nullptr);
    if (y < 100) EXPECT_GE(w->Pos.y, m.dugme.max.y - 0.5f) << "below the button";
    else EXPECT_LE(w->Pos.y + w->Size.y, m.dugme.min.y + 0.5f) << "above: no room below";
    EXPECT_GE(w->Size.x, 36);

    m.kare(ImVec2(900, 400), false, true);  // Escape
    m.kare(ImVec2(900, 400), false, false);
    EXPECT_FALSE(m.acik);

    m.tikla(m.orta());
    ASSERT_TRUE(m.acik);
    m.tikla(m.orta());  // the opener again: closes, and does not reopen
    m.kare(ImVec2(900, 400), false);
    EXPECT_FALSE(m.acik);

    m.tikla(m.orta());
    ASSERT_TRUE(m.acik);
    m.tikla(ImVec2(1100, 100));  // outside
    EXPECT_FALSE(m.acik);
  }
}

TEST(DugmeMenusu, EnAzDugmeGenisligindedir) {
  MenuSahnesi m;
  m.yer = ImVec2(100, 100);
  m.s.surucu.fare(m.orta(), false);
  m.kare(m.orta(), false);
  // An empty popup is still as wide as its button.
  m.s.izler.clear();
  bool acik = false;
  for (bool basili : {true, false, false, false}) {
    m.s.surucu.fare(m.orta(), basili);
    m.s.kare([&] {
      ImGui::SetCursorScreenPos(m.yer);
      const DugmeYaniti d = simge_dugmesi_goster(Simge::Menu, false, "", std::nullopt, true);
      acik = dugme_menusu_basla("bos", d);
      if (acik) ImGui::EndPopup();
    });
  }
  ASSERT_TRUE(acik);
  ImGuiWindow* w = m.pencere();
  ASSERT_NE(w, nullptr);
  EXPECT_GE(w->Size.x, 36);
}

TEST(SimgeDugmesi, BasiliykenDevreDisiKalanDugmeImleciBirakir) {
  Sahne s;
  bool etkin = true;
  auto ciz = [&] {
    simge_dugmesi_goster(Simge::Resim, false, "Resim ekle", std::nullopt, etkin);
  };
  s.surucu.fare(SIMGE_ORTASI, false);
  s.kare(ciz);
  s.surucu.fare(SIMGE_ORTASI, true);
  s.kare(ciz);
  ASSERT_NE(ImGui::GetActiveID(), 0u) << "held";
  etkin = false;  // e.g. a picture job started by a shortcut meanwhile
  s.kare(ciz);
  EXPECT_EQ(ImGui::GetActiveID(), 0u);
}
