#include "platform/pencere.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <string>

#include <SDL.h>
#include <SDL_opengl.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui_internal.h>

#include "platform/ekran_kaybi.h"
#include "platform/girdi_toplayici.h"
#include "platform/imgui_baglantisi.h"
#include "platform/kalem.h"
#include "platform/uyandirma.h"
#include "platform/yazi_dokusu.h"
#include "platform/yazi_tipi.h"

namespace {

// Main-thread state of the open window. Never destroyed (see uyandirma.cpp for why process-wide
// objects outlive main).
struct AnaPencere {
  SDL_Window* sdl = nullptr;
  SDL_GLContext gl = nullptr;
  KalemDurumu* kalem = nullptr;
  GirdiToplayici girdi;
  std::optional<EkranAlani> alan;  // usable area of the display the window opened on
  PencereYerlesimi yerlesim;       // size and minimum size it was given
  Uint64 onceki_kare = 0;  // SDL performance counter at the last frame
};

AnaPencere& ana_pencere() {
  static AnaPencere& p = *new AnaPencere;
  return p;
}

int hata_bildir(const char* adim) {
  std::fprintf(stderr, "%s: %s\n", adim, SDL_GetError());
  return 1;
}

void simge_koy(SDL_Window* w, const DuzResim& simge) {
  if (simge.rgba.empty()) return;
  SDL_Surface* yuzey = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(simge.rgba.data()), simge.genislik, simge.yukseklik, 32,
      simge.genislik * 4, SDL_PIXELFORMAT_RGBA32);
  if (!yuzey) return;
  SDL_SetWindowIcon(w, yuzey);
  SDL_FreeSurface(yuzey);
}

// The usable area of the display SDL opens a window on when no place is given (the first).
std::optional<EkranAlani> kullanilabilir_alan() {
  SDL_Rect r{};
  if (SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) return std::nullopt;
  return EkranAlani{r.x, r.y, r.w, r.h};
}

// Once the window is mapped its frame is known: a window that was already made smaller to fit,
// or whose frame turns out not to fit, is sized and placed again with the frame counted. A window
// that fits is left where the window manager put it.
void pencereyi_sigdir(AnaPencere& p, const PencereTanimi& t) {
  PencereCercevesi c;
  if (SDL_GetWindowBordersSize(p.sdl, &c.ust, &c.sol, &c.alt, &c.sag) != 0) c = {};
  const PencereYerlesimi y = pencere_yerlesimi_sec(t, p.alan, c);
  if (!y.tanimdaki_gibi) {
    SDL_SetWindowMinimumSize(p.sdl, y.en_az_genislik, y.en_az_yukseklik);
    SDL_SetWindowSize(p.sdl, y.genislik, y.yukseklik);
    SDL_SetWindowPosition(p.sdl, y.x, y.y);
  }
  p.yerlesim = y;
}

// SDL window with an OpenGL 3.0 core context (what ImGui's OpenGL3 backend with GLSL 130
// expects; Mesa's llvmpipe gives it without a GPU).
bool pencere_olustur(AnaPencere& p, const PencereTanimi& t) {
  SDL_SetHint(SDL_HINT_APP_NAME, t.uygulama_adi.c_str());
  // Only a real display: SDL would otherwise fall back to its offscreen driver and run with no
  // visible window at all. The SDL_VIDEODRIVER environment variable still overrides this.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  kapatma_sinyallerini_kur();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // SDL 2.26 writes WM_NAME in the C library's character set: under a UTF-8 locale with the
  // non-standard type "UTF-8", which whatever reads WM_NAME (xdotool, older window managers)
  // cannot decode. The window is made under the "C" character set, so WM_NAME is a plain STRING
  // as X expects; _NET_WM_NAME carries the UTF-8 title either way. No other thread runs yet.
  const std::string ctype = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "C");
  // The frame is not known before the window is mapped; pencereyi_sigdir corrects for it then.
  p.alan = kullanilabilir_alan();
  p.yerlesim = pencere_yerlesimi_sec(t, p.alan, {});
  const PencereYerlesimi& y = p.yerlesim;
  p.sdl = SDL_CreateWindow(t.baslik.c_str(), y.tanimdaki_gibi ? SDL_WINDOWPOS_UNDEFINED : y.x,
                           y.tanimdaki_gibi ? SDL_WINDOWPOS_UNDEFINED : y.y, y.genislik,
                           y.yukseklik,
                           SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  std::setlocale(LC_CTYPE, ctype.c_str());
  if (!p.sdl) return false;
  SDL_SetWindowMinimumSize(p.sdl, y.en_az_genislik, y.en_az_yukseklik);
  simge_koy(p.sdl, t.simge);
  p.gl = SDL_GL_CreateContext(p.sdl);
  if (!p.gl || SDL_GL_MakeCurrent(p.sdl, p.gl) != 0) return false;
  SDL_GL_SetSwapInterval(1);
  return true;
}

// [BOLUM] waiting

// Milliseconds until the next delayed repaint, rounded up; -1 when none is pending.
int bekleme_suresi() {
  const auto an = yenileme_zamani();
  if (!an) return -1;
  const auto kalan =
      std::chrono::ceil<std::chrono::milliseconds>(*an - std::chrono::steady_clock::now());
  return static_cast<int>(std::clamp<long long>(kalan.count(), 0, INT_MAX));
}

struct Uyanis {
  bool ciz = false;      // something happened that needs a frame
  bool kapat = false;    // the window is being closed
};

void olay_ayikla(AnaPencere& p, const SDL_Event& o, Uyanis& u) {
  if (o.type == SDL_QUIT) {
    u.kapat = true;
  } else if (girdi_olayi_mi(o)) {
    p.girdi.bekleyen.push_back(o);
    u.ciz = true;
  } else if (o.type == SDL_WINDOWEVENT) {
    if (o.window.event == SDL_WINDOWEVENT_CLOSE) u.kapat = true;
    if (o.window.event == SDL_WINDOWEVENT_FOCUS_LOST) girdi_birak(p.girdi);
    u.ciz = true;
  } else if (o.type >= SDL_USEREVENT &&
             uyandirma_olayi_mi(o.type, o.user.code) == UyandirmaTuru::YENILE) {
    u.ciz = true;
  }
}

// Sleeps until an event arrives or the next delayed repaint is due; `hemen` polls instead.
Uyanis olaylari_bekle(AnaPencere& p, bool hemen) {
  Uyanis u;
  SDL_Event o;
  const int sure = hemen ? 0 : bekleme_suresi();
  int var = 0;
  if (sure < 0) var = SDL_WaitEvent(&o);
  else if (sure == 0) var = SDL_PollEvent(&o);
  else var = SDL_WaitEventTimeout(&o, sure);
  while (var) {
    olay_ayikla(p, o, u);
    var = SDL_PollEvent(&o);
  }
  return u;
}

// [BOLUM] settling

// A window still being laid out: hidden while it measures itself, fitting its size, or scrolling
// to a requested place in the next frame.
bool pencere_yerlesiyor_mu(const ImGuiWindow& w) {
  return w.HiddenFramesCannotSkipItems > 0 || w.AutoFitFramesX > 0 || w.AutoFitFramesY > 0 ||
         w.ScrollTarget.x != FLT_MAX || w.ScrollTarget.y != FLT_MAX;
}

// Keyboard focus and navigation requests are carried out at the start of a later frame.
bool odak_bekliyor_mu(const ImGuiContext& g) {
  return g.NavMoveSubmitted || g.NavMoveScoringItems || g.NavMoveForwardToNextFrame ||
         g.NavInitRequest || g.NavNextActivateId != 0 || g.NavActivateId != 0 ||
         g.ActiveIdIsJustActivated;
}

bool karartma_suruyor_mu(const ImGuiContext& g) {
  return ImGui::GetTopMostPopupModal() != nullptr && g.DimBgRatio < 1.0f;
}

// [BOLUM] one frame

void kare_ciz(AnaPencere& p, const PencereKancalari& k) {
  auto& io = ImGui::GetIO();
  int g = 0, y = 0, pg = 0, py = 0;
  SDL_GetWindowSize(p.sdl, &g, &y);
  SDL_GL_GetDrawableSize(p.sdl, &pg, &py);
  io.DisplaySize = ImVec2(static_cast<float>(g), static_cast<float>(y));
  if (g > 0 && y > 0) {
    io.DisplayFramebufferScale = ImVec2(static_cast<float>(pg) / g, static_cast<float>(py) / y);
  }
  const Uint64 simdi = SDL_GetPerformanceCounter();
  const double gecen = static_cast<double>(simdi - p.onceki_kare) / SDL_GetPerformanceFrequency();
  io.DeltaTime = p.onceki_kare ? std::max(static_cast<float>(gecen), 1e-4f) : 1.0f / 60;
  p.onceki_kare = simdi;

  const KareGirdisi girdi = kare_girdisi_topla(p.girdi, p.kalem);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  if (k.guncelle) k.guncelle(girdi);
  ImGui::Render();
  const ImVec4 zemin = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
  glViewport(0, 0, pg, py);
  glClearColor(zemin.x, zemin.y, zemin.z, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  imlec_sekli_uygula();
  SDL_GL_SwapWindow(p.sdl);
}

void pencere_kapat(AnaPencere& p) {
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext();
  uyandirma_bitir();
  if (p.kalem) kalem_bitir(p.kalem);
  p.kalem = nullptr;
  if (p.gl) SDL_GL_DeleteContext(p.gl);
  if (p.sdl) SDL_DestroyWindow(p.sdl);
  p.gl = nullptr;
  p.sdl = nullptr;
  SDL_Quit();
}

// Frames until the window is closed (a close request the `kapat` hook accepts). After every
// wake-up two more frames are drawn, and more for as long as the interface is still settling
// (arayuz_yerlesiyor_mu): ImGui 1.86 settles hover, popups, auto-sized windows, a modal's
// backdrop and keyboard focus over the frames after the change, and an event-driven loop would
// otherwise show that only at the next unrelated event.
void dongu_calistir(AnaPencere& p, const PencereKancalari& k, const PencereTanimi& t) {
  int ek_kare = 2;
  bool ilk_olaylar_islendi = false;
  YerlesmeIzi yerlesme;
  for (;;) {
    const Uyanis u = olaylari_bekle(p, ek_kare > 0 || !p.girdi.bekleyen.empty());
    bool ciz = u.ciz;
    if (u.kapat) {
      if (!k.kapat || k.kapat()) return;
      ciz = true;  // the program keeps the window: it has something to say in it
    }
    const bool zamani_geldi = yenileme_zamani_gecti_mi(std::chrono::steady_clock::now());
    if (!ciz && !zamani_geldi && ek_kare == 0 && p.girdi.bekleyen.empty()) continue;
    kare_ciz(p, k);
    ek_kare = ciz ? 2 : std::max(0, ek_kare - 1);
    if (arayuz_yerlesiyor_mu(yerlesme, std::chrono::steady_clock::now())) {
      ek_kare = std::max(ek_kare, 1);
    }
    if (!ilk_olaylar_islendi) {
      // SDL 2.26 on X11 drops a minimum size set before the window was mapped.
      SDL_SetWindowMinimumSize(p.sdl, p.yerlesim.en_az_genislik, p.yerlesim.en_az_yukseklik);
      pencereyi_sigdir(p, t);
      ilk_olaylar_islendi = true;
    }
  }
}

}  // namespace

void yerel_ayari_kur() {
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
}

PencereYerlesimi pencere_yerlesimi_sec(const PencereTanimi& t,
                                       const std::optional<EkranAlani>& alan,
                                       const PencereCercevesi& c) {
  PencereYerlesimi y{t.genislik, t.yukseklik, t.en_az_genislik, t.en_az_yukseklik, true, 0, 0};
  if (!alan) return y;
  const int bos_g = std::max(1, alan->genislik - c.sol - c.sag);
  const int bos_y = std::max(1, alan->yukseklik - c.ust - c.alt);
  if (t.genislik <= bos_g && t.yukseklik <= bos_y) return y;
  y.tanimdaki_gibi = false;
  y.genislik = std::min(t.genislik, bos_g);
  y.yukseklik = std::min(t.yukseklik, bos_y);
  y.en_az_genislik = std::min(t.en_az_genislik, y.genislik);
  y.en_az_yukseklik = std::min(t.en_az_yukseklik, y.yukseklik);
  y.x = alan->x + c.sol + (bos_g - y.genislik) / 2;
  y.y = alan->y + c.ust + (bos_y - y.yukseklik) / 2;
  return y;
}

bool arayuz_yerlesiyor_mu(YerlesmeIzi& iz, MonotonAn simdi) {
  const ImGuiContext& g = *ImGui::GetCurrentContext();
  bool yerlesiyor = odak_bekliyor_mu(g) || karartma_suruyor_mu(g);
  std::vector<YerlesmeIzi::Pencere> pencereler;
  for (const ImGuiWindow* w : g.Windows) {
    if (!w->Active) continue;
    yerlesiyor = yerlesiyor || pencere_yerlesiyor_mu(*w);
    const ImVec2 bas = w->DC.CursorStartPos;
    pencereler.push_back({w->ID,
                          {w->Pos.x, w->Pos.y, w->Size.x, w->Size.y, w->DC.CursorMaxPos.x - bas.x,
                           w->DC.CursorMaxPos.y - bas.y, w->DC.IdealMaxPos.x - bas.x,
                           w->DC.IdealMaxPos.y - bas.y}});
  }
  yerlesiyor = yerlesiyor || pencereler != iz.pencereler;
  iz.pencereler = std::move(pencereler);
  if (!yerlesiyor) {
    iz.baslangic.reset();
    iz.kare = 0;
    return false;
  }
  if (!iz.baslangic) iz.baslangic = simdi;
  ++iz.kare;
  return iz.kare <= YERLESME_EN_AZ_KARE || simdi - *iz.baslangic <= YERLESME_EN_AZ_SURE;
}

int pencere_calistir(const PencereTanimi& t, const PencereKancalari& k) {
  auto& p = ana_pencere();
  if (!pencere_olustur(p, t)) {
    const int sonuc = hata_bildir("pencere");
    SDL_Quit();
    return sonuc;
  }
  // Installed once the window's connection exists (SDL's video start-up may set its own), and
  // before the pen's and the clipboard's connections are made.
  ekran_kaybi_isleyicisini_kur([&k] {
    if (k.ekran_kaybi) k.ekran_kaybi();
  });
  imgui_baglantisi_kur();
  yazi_tipleri_kur();
  if (!ImGui_ImplOpenGL3_Init("#version 130") || !uyandirma_baslat()) {
    const int sonuc = hata_bildir("opengl");
    pencere_kapat(p);
    return sonuc;
  }
  yazi_dokusunu_kur();
  girdi_toplayici_kur(p.girdi);
  p.kalem = kalem_baslat();
  if (k.kur) k.kur();
  dongu_calistir(p, k, t);
  pencere_kapat(p);
  return 0;
}

void pencere_kapatma_iste() {
  SDL_Event olay{};
  olay.type = SDL_QUIT;
  SDL_PushEvent(&olay);
}

void pencere_dikkat_iste() {
  if (auto* w = ana_pencere().sdl) SDL_FlashWindow(w, SDL_FLASH_UNTIL_FOCUSED);
}

float pencere_nokta_basina_piksel() {
  if (!ImGui::GetCurrentContext()) return 1;
  return ImGui::GetIO().DisplayFramebufferScale.x;
}
