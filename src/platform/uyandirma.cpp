#include "platform/uyandirma.h"

#include <algorithm>
#include <mutex>
#include <thread>

#include <SDL.h>

namespace {

// Process-wide and never destroyed: detached worker threads may still request repaints while
// the process is ending, after main has returned.
struct Uyandirma {
  std::mutex kilit;                      // guards every field below and the push itself
  bool canli = false;                    // between uyandirma_baslat and uyandirma_bitir
  Uint32 olay_turu = 0;                  // the registered SDL user event type
  std::thread::id ana_is_parcacigi;
  std::optional<MonotonAn> son_an;       // earliest pending delayed repaint
  bool yenile_bekliyor = false;          // a YENILE event is queued and not yet seen
};

Uyandirma& uyandirma() {
  static Uyandirma& u = *new Uyandirma;
  return u;
}

// Caller holds the lock.
void olay_gonder(Uyandirma& u, UyandirmaTuru tur) {
  SDL_Event olay{};
  olay.type = u.olay_turu;
  olay.user.code = static_cast<Sint32>(tur);
  SDL_PushEvent(&olay);
}

}  // namespace

bool uyandirma_baslat() {
  auto& u = uyandirma();
  const Uint32 tur = SDL_RegisterEvents(1);
  if (tur == static_cast<Uint32>(-1)) return false;
  std::lock_guard kilit(u.kilit);
  u.olay_turu = tur;
  u.ana_is_parcacigi = std::this_thread::get_id();
  u.son_an.reset();
  u.yenile_bekliyor = false;
  u.canli = true;
  return true;
}

void uyandirma_bitir() {
  auto& u = uyandirma();
  std::lock_guard kilit(u.kilit);
  u.canli = false;
}

void yenileme_iste() {
  auto& u = uyandirma();
  std::lock_guard kilit(u.kilit);
  if (!u.canli || u.yenile_bekliyor) return;
  u.yenile_bekliyor = true;
  olay_gonder(u, UyandirmaTuru::YENILE);
}

void yenileme_iste_sonra(std::chrono::milliseconds sure) {
  auto& u = uyandirma();
  const MonotonAn an =
      std::chrono::steady_clock::now() + std::max(sure, std::chrono::milliseconds{0});
  std::lock_guard kilit(u.kilit);
  if (!u.canli) return;
  if (u.son_an && *u.son_an <= an) return;
  u.son_an = an;
  // The main thread computes its wait after the frame; any other thread must cut the wait short.
  if (std::this_thread::get_id() != u.ana_is_parcacigi) olay_gonder(u, UyandirmaTuru::ZAMANLAMA);
}

UyandirmaTuru uyandirma_olayi_mi(unsigned tur, int kod) {
  auto& u = uyandirma();
  std::lock_guard kilit(u.kilit);
  if (!u.canli || tur != u.olay_turu) return UyandirmaTuru::YOK;
  if (kod == static_cast<int>(UyandirmaTuru::YENILE)) {
    u.yenile_bekliyor = false;
    return UyandirmaTuru::YENILE;
  }
  return UyandirmaTuru::ZAMANLAMA;
}

std::optional<MonotonAn> yenileme_zamani() {
  auto& u = uyandirma();
  std::lock_guard kilit(u.kilit);
  return u.son_an;
}

bool yenileme_zamani_gecti_mi(MonotonAn simdi) {
  auto& u = uyandirma();
  std::lock_guard kilit(u.kilit);
  if (!u.son_an || *u.son_an > simdi) return false;
  u.son_an.reset();
  return true;
}
