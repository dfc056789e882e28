// Result slots: a worker fills one once, and the UI code that started the job takes the value on
// a later frame. Both sides hold a std::shared_ptr to the slot; it ends when both have let go.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "arayuz/arayuz_baglami.h"

template <class T>
struct SonucYuvasi {
  std::mutex kilit;  // held only for the swap of `deger`
  std::optional<T> deger;
};

template <class T>
using YuvaTutamagi = std::shared_ptr<SonucYuvasi<T>>;

template <class T>
YuvaTutamagi<T> sonuc_yuvasi_olustur() {
  return std::make_shared<SonucYuvasi<T>>();
}

// The worker side, the last thing a job does: stores the value (dropping one still there), asks
// for a repaint with the lock released, then lets go of the worker's handle. Storing into a slot
// whose owner has already let go is harmless: the value goes with the slot.
template <class T>
void sonucu_koy(YuvaTutamagi<T> yuva, T deger) {
  {
    std::lock_guard kilit(yuva->kilit);
    yuva->deger = std::move(deger);
  }
  ekrani_yenile();
  yuva.reset();
}

// The UI side: moves the value out, leaving the slot empty; none while the worker has not stored.
template <class T>
std::optional<T> is_sonucu_al(SonucYuvasi<T>& yuva) {
  std::lock_guard kilit(yuva.kilit);
  return std::exchange(yuva.deger, std::nullopt);
}
