#include "platform/girdi_toplayici.h"

#include <cfloat>
#include <cmath>

#include "platform/kalem.h"
#include "platform/klavye_duzeni.h"

static_assert(TUS_GERI_SIL == SDLK_BACKSPACE && TUS_SEKME == SDLK_TAB && TUS_GIRIS == SDLK_RETURN);
static_assert(TUS_ESC == SDLK_ESCAPE && TUS_SIL == SDLK_DELETE);
static_assert(TUS_SAG == SDLK_RIGHT && TUS_SOL == SDLK_LEFT && TUS_ASAGI == SDLK_DOWN &&
              TUS_YUKARI == SDLK_UP);
static_assert(TUS_SAYFA_YUKARI == SDLK_PAGEUP && TUS_SAYFA_ASAGI == SDLK_PAGEDOWN &&
              TUS_BASA == SDLK_HOME && TUS_SONA == SDLK_END && TUS_ARA_EKLE == SDLK_INSERT);

namespace {

constexpr uint64_t KALEM_DOKUNMA_KIMLIGI = ~uint64_t{0};  // no SDL finger id takes this value

// [BOLUM] keeping one state change per button and key per frame

struct KareDegisimleri {
  uint8_t dugmeler = 0;                   // bit i: button i + 1 changed this frame
  std::array<bool, SDL_NUM_SCANCODES> tuslar{};
  bool duz_tus_degisti = false;           // a key other than a modifier changed this frame
};

bool degistirici_tus_mu(SDL_Keycode k) {
  switch (k) {
    case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LSHIFT: case SDLK_RSHIFT:
    case SDLK_LALT: case SDLK_RALT: case SDLK_LGUI: case SDLK_RGUI: case SDLK_MODE:
      return true;
    default: return false;
  }
}

int dugme_biti(Uint8 b) { return b >= 1 && b <= 3 ? 1 << (b - 1) : 0; }

// True when the event changes a button or key that already changed in this frame.
bool ikinci_degisim_mi(const SDL_Event& o, KareDegisimleri& d) {
  if (o.type == SDL_MOUSEBUTTONDOWN || o.type == SDL_MOUSEBUTTONUP) {
    const int bit = dugme_biti(o.button.button);
    if (d.dugmeler & bit) return true;
    d.dugmeler |= bit;
  } else if ((o.type == SDL_KEYDOWN && !o.key.repeat) || o.type == SDL_KEYUP) {
    const bool degistirici = degistirici_tus_mu(o.key.keysym.sym);
    if (degistirici && d.duz_tus_degisti) return true;
    const auto kod = static_cast<size_t>(o.key.keysym.scancode);
    if (kod >= d.tuslar.size()) return false;
    if (d.tuslar[kod]) return true;
    d.tuslar[kod] = true;
    if (!degistirici) d.duz_tus_degisti = true;
  }
  return false;
}

// [BOLUM] one event: ImGui's io and the ordered list

FareDugmesi dugme_cevir(Uint8 b) {
  if (b == SDL_BUTTON_RIGHT) return FareDugmesi::IKINCIL;
  if (b == SDL_BUTTON_MIDDLE) return FareDugmesi::ORTA;
  return FareDugmesi::BIRINCIL;
}

// ImGui's MouseDown index: 0 left, 1 right, 2 middle.
int imgui_dugmesi(Uint8 b) {
  if (b == SDL_BUTTON_LEFT) return 0;
  if (b == SDL_BUTTON_RIGHT) return 1;
  if (b == SDL_BUTTON_MIDDLE) return 2;
  return -1;
}

void kalem_dokunmasi_ekle(KareGirdisi& k, GirdiToplayici& t, DokunmaEvresi evre, ImVec2 konum,
                          std::optional<float> kuvvet) {
  k.olaylar.emplace_back(std::in_place_type<DokunmaOlayi>,
                         DokunmaOlayi{KALEM_DOKUNMA_KIMLIGI, evre, konum, kuvvet});
  t.kalem_temasta = evre == DokunmaEvresi::BASLADI || evre == DokunmaEvresi::HAREKET;
}

void imlec_hareketi_isle(const SDL_MouseMotionEvent& m, GirdiToplayici& t, KareGirdisi& k,
                         KalemDurumu* kalem) {
  const ImVec2 konum(static_cast<float>(m.x), static_cast<float>(m.y));
  ImGui::GetIO().MousePos = konum;
  t.imlec = konum;
  if (t.kalem_temasta && kalem) {
    const auto p = kalem_basinci(*kalem);
    if (p) kalem_dokunmasi_ekle(k, t, DokunmaEvresi::HAREKET, konum, p);
  }
  k.olaylar.emplace_back(std::in_place_type<ImlecHareketi>, ImlecHareketi{konum});
}

void dugme_isle(const SDL_MouseButtonEvent& b, GirdiToplayici& t, KareGirdisi& k,
                KalemDurumu* kalem) {
  const ImVec2 konum(static_cast<float>(b.x), static_cast<float>(b.y));
  const bool basildi = b.type == SDL_MOUSEBUTTONDOWN;
  auto& io = ImGui::GetIO();
  io.MousePos = konum;
  t.imlec = konum;
  if (const int i = imgui_dugmesi(b.button); i >= 0) io.MouseDown[i] = basildi;
  const int bit = dugme_biti(b.button);
  t.basili_dugmeler = basildi ? (t.basili_dugmeler | bit) : (t.basili_dugmeler & ~bit);
  const bool birincil = b.button == SDL_BUTTON_LEFT;
  if (birincil && basildi && kalem) {
    const auto p = kalem_basinci(*kalem);
    if (p) kalem_dokunmasi_ekle(k, t, DokunmaEvresi::BASLADI, konum, p);
  }
  k.olaylar.emplace_back(std::in_place_type<DugmeOlayi>,
                         DugmeOlayi{konum, dugme_cevir(b.button), basildi});
  if (birincil && !basildi && t.kalem_temasta) {
    kalem_dokunmasi_ekle(k, t, DokunmaEvresi::BITTI, konum, std::nullopt);
  }
}

void tekerlek_isle(const SDL_MouseWheelEvent& w, KareGirdisi& k) {
  const float yon = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
  const float x = w.preciseX * yon, y = w.preciseY * yon;
  auto& io = ImGui::GetIO();
  io.MouseWheelH += x;
  io.MouseWheel += y;
  // Ctrl as the key events so far in this frame left it, not as SDL holds it now.
  if (io.KeyCtrl) {
    k.yakinlastirma *= std::exp(y * CENTIK_BASINA_NOKTA / YAKINLASTIRMA_OLCEGI);
  } else {
    k.kaydirma.x += x * CENTIK_BASINA_NOKTA;
    k.kaydirma.y += y * CENTIK_BASINA_NOKTA;
  }
}

// The code a key event reports: the character the layout types, with Shift for a Ctrl+Shift
// chord on a key that types no letter (Ctrl+Shift+4 is Ctrl++ on the Turkish Q layout; letters
// stay lower case so Ctrl+Shift+Z remains 'z').
int32_t tus_kodu_bul(const SDL_Keysym& s, const GirdiToplayici& t) {
  const bool ctrl_shift = (s.mod & KMOD_CTRL) && (s.mod & KMOD_SHIFT);
  const bool harf = s.sym >= 'a' && s.sym <= 'z';
  if (!ctrl_shift || harf || s.sym < 0x20 || s.sym >= 0x7F || !t.kaydirmali_karakter) return s.sym;
  return t.kaydirmali_karakter(s.sym);
}

void tus_isle(const SDL_KeyboardEvent& e, GirdiToplayici& t, KareGirdisi& k) {
  auto& io = ImGui::GetIO();
  const bool basildi = e.type == SDL_KEYDOWN;
  int32_t tus = e.keysym.sym;
  const auto kod = static_cast<size_t>(e.keysym.scancode);
  if (kod < t.tus_indeksi.size()) {
    // Release the index and code the press set, even if the layout or the modifiers changed
    // while the key was held.
    if (basildi && t.tus_indeksi[kod] < 0) {
      t.tus_indeksi[kod] = static_cast<int16_t>(imgui_tus_indeksi(e.keysym.sym));
      t.tus_kodu[kod] = tus_kodu_bul(e.keysym, t);
    }
    if (t.tus_indeksi[kod] >= 0) {
      io.KeysDown[t.tus_indeksi[kod]] = basildi;
      tus = t.tus_kodu[kod];
    }
    if (!basildi) t.tus_indeksi[kod] = -1;
  }
  const Uint16 mod = e.keysym.mod;
  io.KeyCtrl = mod & KMOD_CTRL;
  io.KeyShift = mod & KMOD_SHIFT;
  io.KeyAlt = mod & KMOD_ALT;
  io.KeySuper = mod & KMOD_GUI;
  const TusOlayi olay{tus, basildi, e.repeat != 0, io.KeyCtrl, io.KeyShift, io.KeyAlt};
  k.olaylar.emplace_back(std::in_place_type<TusOlayi>, olay);
}

// SDL gives finger positions as fractions of the window; the frame's display size is in points.
void parmak_isle(const SDL_TouchFingerEvent& f, GirdiToplayici& t, KareGirdisi& k) {
  const ImVec2 ekran = ImGui::GetIO().DisplaySize;
  const ImVec2 konum(f.x * ekran.x, f.y * ekran.y);
  DokunmaEvresi evre = DokunmaEvresi::HAREKET;
  if (f.type == SDL_FINGERDOWN) evre = DokunmaEvresi::BASLADI;
  if (f.type == SDL_FINGERUP) evre = DokunmaEvresi::BITTI;
  if (evre == DokunmaEvresi::BITTI) {
    t.parmaklar.erase(f.fingerId);
  } else {
    t.parmaklar[f.fingerId] = konum;
  }
  k.olaylar.emplace_back(std::in_place_type<DokunmaOlayi>,
                         DokunmaOlayi{static_cast<uint64_t>(f.fingerId), evre, konum, f.pressure});
}

void olay_isle(const SDL_Event& o, GirdiToplayici& t, KareGirdisi& k, KalemDurumu* kalem) {
  switch (o.type) {
    case SDL_MOUSEMOTION: imlec_hareketi_isle(o.motion, t, k, kalem); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: dugme_isle(o.button, t, k, kalem); break;
    case SDL_MOUSEWHEEL: tekerlek_isle(o.wheel, k); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: tus_isle(o.key, t, k); break;
    case SDL_TEXTINPUT:
      ImGui::GetIO().AddInputCharactersUTF8(o.text.text);
      k.olaylar.emplace_back(std::in_place_type<MetinOlayi>, MetinOlayi{o.text.text});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: parmak_isle(o.tfinger, t, k); break;
    case SDL_WINDOWEVENT:  // only LEAVE reaches here, see girdi_olayi_mi
      ImGui::GetIO().MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
      t.imlec.reset();
      k.olaylar.emplace_back(std::in_place_type<ImlecGitti>, ImlecGitti{});
      break;
    default: break;
  }
}

// [BOLUM] two-finger movement

void iki_parmak_hesapla(GirdiToplayici& t, KareGirdisi& k) {
  if (t.parmaklar.size() < 2) {
    t.onceki_merkez.reset();
    return;
  }
  ImVec2 merkez(0, 0);
  for (const auto& [_, p] : t.parmaklar) merkez = ImVec2(merkez.x + p.x, merkez.y + p.y);
  const float n = static_cast<float>(t.parmaklar.size());
  merkez = ImVec2(merkez.x / n, merkez.y / n);
  float yayilma = 0;
  for (const auto& [_, p] : t.parmaklar) yayilma += std::hypot(p.x - merkez.x, p.y - merkez.y);
  yayilma /= n;
  if (t.onceki_merkez && t.onceki_yayilma > 0 && yayilma > 0) {
    k.iki_parmak = IkiParmakHareketi{
        merkez, yayilma / t.onceki_yayilma,
        ImVec2(merkez.x - t.onceki_merkez->x, merkez.y - t.onceki_merkez->y)};
  }
  t.onceki_merkez = merkez;
  t.onceki_yayilma = yayilma;
}

}  // namespace

void girdi_toplayici_kur(GirdiToplayici& t) {
  t.tus_indeksi.fill(-1);
  t.tus_kodu.fill(0);
  t.kaydirmali_karakter = [](int32_t c) { return kaydirmali_karakter(c); };
}

bool girdi_olayi_mi(const SDL_Event& o) {
  switch (o.type) {
    case SDL_MOUSEMOTION: case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: case SDL_MOUSEWHEEL:
    case SDL_KEYDOWN: case SDL_KEYUP: case SDL_TEXTINPUT:
    case SDL_FINGERDOWN: case SDL_FINGERMOTION: case SDL_FINGERUP:
      return true;
    case SDL_WINDOWEVENT: return o.window.event == SDL_WINDOWEVENT_LEAVE;
    default: return false;
  }
}

KareGirdisi kare_girdisi_topla(GirdiToplayici& t, KalemDurumu* kalem) {
  KareGirdisi k;
  if (kalem && !t.bekleyen.empty()) kalem_oku(*kalem);
  KareDegisimleri degisimler;
  while (!t.bekleyen.empty()) {
    const SDL_Event& o = t.bekleyen.front();
    if (ikinci_degisim_mi(o, degisimler)) break;
    olay_isle(o, t, k, kalem);
    t.bekleyen.pop_front();
  }
  iki_parmak_hesapla(t, k);
  const auto& io = ImGui::GetIO();
  k.imlec = t.imlec;
  k.ctrl = io.KeyCtrl;
  k.shift = io.KeyShift;
  k.nokta_basina_piksel = io.DisplayFramebufferScale.x;
  return k;
}

void girdi_birak(GirdiToplayici& t) {
  auto& io = ImGui::GetIO();
  for (auto& i : t.tus_indeksi) {
    if (i >= 0) io.KeysDown[i] = false;
    i = -1;
  }
  for (bool& d : io.MouseDown) d = false;
  io.KeyCtrl = io.KeyShift = io.KeyAlt = io.KeySuper = false;
  t.basili_dugmeler = 0;
}
