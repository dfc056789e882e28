#include "platform/girdi_toplayici.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct ImGuiBaglami {
  ImGuiBaglami() {
    ImGui::CreateContext();
    ImGui::GetIO().DisplaySize = ImVec2(1000, 800);
  }
  ~ImGuiBaglami() { ImGui::DestroyContext(); }
};

SDL_Event fare(Uint32 tur, int x, int y, Uint8 dugme = SDL_BUTTON_LEFT) {
  SDL_Event o{};
  o.type = tur;
  if (tur == SDL_MOUSEMOTION) {
    o.motion.x = x;
    o.motion.y = y;
  } else {
    o.button.x = x;
    o.button.y = y;
    o.button.button = dugme;
  }
  return o;
}

SDL_Event tus(Uint32 tur, SDL_Keycode kod, SDL_Scancode konum, bool tekrar = false,
              Uint16 mod = KMOD_NONE) {
  SDL_Event o{};
  o.type = tur;
  o.key.keysym.sym = kod;
  o.key.keysym.scancode = konum;
  o.key.keysym.mod = mod;
  o.key.repeat = tekrar ? 1 : 0;
  return o;
}

// A key event as SDL reports it: `mod` is the modifier state after the event.
SDL_Event tus_mod(Uint32 tur, SDL_Keycode kod, SDL_Scancode konum, int mod) {
  return tus(tur, kod, konum, false, static_cast<Uint16>(mod));
}

SDL_Event parmak(Uint32 tur, SDL_FingerID kimlik, float x, float y) {
  SDL_Event o{};
  o.type = tur;
  o.tfinger.fingerId = kimlik;
  o.tfinger.x = x;
  o.tfinger.y = y;
  o.tfinger.pressure = 1;
  return o;
}

struct Toplayici {
  ImGuiBaglami imgui;
  GirdiToplayici t;
  Toplayici() {
    girdi_toplayici_kur(t);
    t.kaydirmali_karakter = nullptr;  // no X server here
  }
  KareGirdisi kare(std::initializer_list<SDL_Event> olaylar = {}) {
    for (const auto& o : olaylar) t.bekleyen.push_back(o);
    return kare_girdisi_topla(t, nullptr);
  }
};

}  // namespace

TEST(GirdiToplayici, HerImlecOrnegiSirasiylaKalir) {
  Toplayici g;
  const auto k = g.kare({fare(SDL_MOUSEMOTION, 1, 2), fare(SDL_MOUSEMOTION, 3, 4),
                         fare(SDL_MOUSEBUTTONDOWN, 5, 6), fare(SDL_MOUSEMOTION, 7, 8)});
  ASSERT_EQ(k.olaylar.size(), 4u);
  EXPECT_EQ(std::get<ImlecHareketi>(k.olaylar[1]).konum.x, 3);
  const auto& basma = std::get<DugmeOlayi>(k.olaylar[2]);
  EXPECT_TRUE(basma.basildi);
  EXPECT_EQ(basma.konum.y, 6);
  EXPECT_EQ(std::get<ImlecHareketi>(k.olaylar[3]).konum.x, 7);
  EXPECT_EQ(ImGui::GetIO().MousePos.x, 7);
  ASSERT_TRUE(k.imlec);
  EXPECT_EQ(k.imlec->y, 8);
}

// ImGui 1.86 sees one button state per frame: a press and release in one batch must reach it
// over two frames, or the click is lost.
TEST(GirdiToplayici, AyniKaredekiBasVeBirakIkiKareyeBolunur) {
  Toplayici g;
  g.t.bekleyen = {fare(SDL_MOUSEBUTTONDOWN, 10, 10), fare(SDL_MOUSEMOTION, 11, 11),
                  fare(SDL_MOUSEBUTTONUP, 12, 12), fare(SDL_MOUSEBUTTONDOWN, 13, 13,
                                                        SDL_BUTTON_RIGHT)};
  auto k1 = g.kare();
  ASSERT_EQ(k1.olaylar.size(), 2u);
  EXPECT_TRUE(ImGui::GetIO().MouseDown[0]);
  EXPECT_EQ(g.t.bekleyen.size(), 2u);
  auto k2 = g.kare();
  ASSERT_EQ(k2.olaylar.size(), 2u);
  EXPECT_FALSE(std::get<DugmeOlayi>(k2.olaylar[0]).basildi);
  EXPECT_EQ(std::get<DugmeOlayi>(k2.olaylar[1]).dugme, FareDugmesi::IKINCIL);
  EXPECT_FALSE(ImGui::GetIO().MouseDown[0]);
  EXPECT_TRUE(ImGui::GetIO().MouseDown[1]);
}

TEST(GirdiToplayici, KisayolHarfiKlavyeDuzenindekiKarakterdir) {
  Toplayici g;
  // the key at the US "B" position types "n" on this layout
  auto k = g.kare({tus(SDL_KEYDOWN, SDLK_n, SDL_SCANCODE_B),
                   tus(SDL_KEYDOWN, SDLK_n, SDL_SCANCODE_B, true)});
  ASSERT_EQ(k.olaylar.size(), 2u) << "a repeat is no second state change";
  EXPECT_EQ(std::get<TusOlayi>(k.olaylar[0]).tus, 'n');
  EXPECT_TRUE(std::get<TusOlayi>(k.olaylar[1]).tekrar);
  EXPECT_TRUE(ImGui::GetIO().KeysDown[imgui_tus_indeksi('n')]);
  EXPECT_FALSE(ImGui::GetIO().KeysDown[imgui_tus_indeksi('b')]);
  // the layout changed while the key was held: the release still clears what the press set
  g.kare({tus(SDL_KEYUP, SDLK_b, SDL_SCANCODE_B)});
  EXPECT_FALSE(ImGui::GetIO().KeysDown[imgui_tus_indeksi('n')]);
}

TEST(GirdiToplayici, CtrlTekerlekYakinlastirirDigeriKaydirir) {
  Toplayici g;
  SDL_Event tekerlek{};
  tekerlek.type = SDL_MOUSEWHEEL;
  tekerlek.wheel.preciseY = 1;
  tekerlek.wheel.y = 1;
  auto k = g.kare({tekerlek});
  EXPECT_FLOAT_EQ(k.kaydirma.y, CENTIK_BASINA_NOKTA);
  EXPECT_FLOAT_EQ(k.yakinlastirma, 1);
  // Ctrl counts as the key events left it at the wheel's place in the frame
  k = g.kare({tus_mod(SDL_KEYDOWN, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL), tekerlek});
  EXPECT_FLOAT_EQ(k.kaydirma.y, 0);
  EXPECT_FLOAT_EQ(k.yakinlastirma, std::exp(CENTIK_BASINA_NOKTA / YAKINLASTIRMA_OLCEGI));
}

TEST(GirdiToplayici, IkiParmakMerkezOranVeKaymaVerir) {
  Toplayici g;
  auto k = g.kare({parmak(SDL_FINGERDOWN, 1, 0.4f, 0.5f), parmak(SDL_FINGERDOWN, 2, 0.6f, 0.5f)});
  EXPECT_FALSE(k.iki_parmak) << "no movement yet";
  ASSERT_EQ(k.olaylar.size(), 2u);
  EXPECT_EQ(std::get<DokunmaOlayi>(k.olaylar[0]).evre, DokunmaEvresi::BASLADI);
  EXPECT_FLOAT_EQ(std::get<DokunmaOlayi>(k.olaylar[0]).konum.x, 400);
  // both fingers move apart and 100 points down
  k = g.kare({parmak(SDL_FINGERMOTION, 1, 0.3f, 0.625f), parmak(SDL_FINGERMOTION, 2, 0.7f, 0.625f)});
  ASSERT_TRUE(k.iki_parmak);
  EXPECT_NEAR(k.iki_parmak->yakinlastirma, 2.0, 1e-4);
  EXPECT_NEAR(k.iki_parmak->merkez.x, 500, 1e-3);
  EXPECT_NEAR(k.iki_parmak->kayma.y, 100, 1e-3);
  k = g.kare({parmak(SDL_FINGERUP, 1, 0.3f, 0.625f)});
  EXPECT_FALSE(k.iki_parmak);
}

TEST(GirdiToplayici, MetinVeImlecinGidisi) {
  Toplayici g;
  SDL_Event metin{};
  metin.type = SDL_TEXTINPUT;
  std::snprintf(metin.text.text, sizeof metin.text.text, "%s", "ğ");
  SDL_Event cikis{};
  cikis.type = SDL_WINDOWEVENT;
  cikis.window.event = SDL_WINDOWEVENT_LEAVE;
  ASSERT_TRUE(girdi_olayi_mi(cikis));
  auto k = g.kare({fare(SDL_MOUSEMOTION, 5, 5), metin, cikis});
  ASSERT_EQ(k.olaylar.size(), 3u);
  EXPECT_EQ(std::get<MetinOlayi>(k.olaylar[1]).metin, "ğ");
  EXPECT_TRUE(std::holds_alternative<ImlecGitti>(k.olaylar[2]));
  EXPECT_FALSE(k.imlec);
  EXPECT_EQ(ImGui::GetIO().InputQueueCharacters.Size, 1);
}

// Ctrl+V as an input tool types it, all four events in one frame's batch: the first frame must
// see V with Ctrl held, in the key event and in ImGui's io, and Ctrl's release must wait for the
// next frame.
TEST(GirdiToplayici, CtrlBirakilmasiTusunKaresindenSonrayaKalir) {
  Toplayici g;
  g.t.bekleyen = {tus_mod(SDL_KEYDOWN, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL),
                  tus_mod(SDL_KEYDOWN, SDLK_v, SDL_SCANCODE_V, KMOD_LCTRL),
                  tus_mod(SDL_KEYUP, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_NONE),
                  tus_mod(SDL_KEYUP, SDLK_v, SDL_SCANCODE_V, KMOD_NONE)};
  const auto k1 = g.kare();
  ASSERT_EQ(k1.olaylar.size(), 2u);
  const auto& v = std::get<TusOlayi>(k1.olaylar[1]);
  EXPECT_EQ(v.tus, 'v');
  EXPECT_TRUE(v.basildi && v.ctrl);
  EXPECT_TRUE(k1.ctrl);
  EXPECT_TRUE(ImGui::GetIO().KeyCtrl);
  EXPECT_TRUE(ImGui::GetIO().KeysDown[imgui_tus_indeksi('v')]);
  const auto k2 = g.kare();
  EXPECT_EQ(k2.olaylar.size(), 2u);
  EXPECT_TRUE(g.t.bekleyen.empty());
  EXPECT_FALSE(k2.ctrl);
  EXPECT_FALSE(ImGui::GetIO().KeysDown[imgui_tus_indeksi('v')]);
  // a plain key followed by Ctrl's press: the key stays plain
  g.t.bekleyen = {tus_mod(SDL_KEYDOWN, SDLK_h, SDL_SCANCODE_H, KMOD_NONE),
                  tus_mod(SDL_KEYDOWN, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL)};
  const auto k3 = g.kare();
  ASSERT_EQ(k3.olaylar.size(), 1u);
  EXPECT_FALSE(k3.ctrl);
}

// With Ctrl+Shift the code is what the layout types with Shift (Turkish Q: Shift+4 is "+"), for
// the press and its release; letters stay lower case.
TEST(GirdiToplayici, CtrlShiftTusuDuzenindekiKaydirmaliKarakterdir) {
  Toplayici g;
  g.t.kaydirmali_karakter = [](int32_t c) { return c == '4' ? int32_t{'+'} : c; };
  const int cs = KMOD_LCTRL | KMOD_LSHIFT;
  const auto k1 = g.kare({tus_mod(SDL_KEYDOWN, SDLK_4, SDL_SCANCODE_4, cs),
                          tus_mod(SDL_KEYDOWN, SDLK_z, SDL_SCANCODE_Z, cs)});
  ASSERT_EQ(k1.olaylar.size(), 2u);
  EXPECT_EQ(std::get<TusOlayi>(k1.olaylar[0]).tus, '+');
  EXPECT_EQ(std::get<TusOlayi>(k1.olaylar[1]).tus, 'z');
  const auto k2 = g.kare({tus_mod(SDL_KEYUP, SDLK_4, SDL_SCANCODE_4, KMOD_LCTRL)});
  EXPECT_EQ(std::get<TusOlayi>(k2.olaylar[0]).tus, '+');
  const auto k3 = g.kare({tus_mod(SDL_KEYDOWN, SDLK_4, SDL_SCANCODE_4, KMOD_LSHIFT)});
  EXPECT_EQ(std::get<TusOlayi>(k3.olaylar[0]).tus, '4') << "Shift alone types text, no chord";
}
