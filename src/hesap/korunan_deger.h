// A process-wide value that any thread may read (as a copy) or replace: the request timeouts
// tests shorten, the hooks the interface sets at start-up. Never destroyed (see korunan_deger).
#pragma once

#include <mutex>
#include <utility>

template <class T>
class KorunanDeger {
 public:
  T oku() const {
    std::lock_guard kilit(kilit_);
    return deger_;
  }
  void yaz(T yeni) {
    std::lock_guard kilit(kilit_);
    deger_ = std::move(yeni);
  }

 private:
  mutable std::mutex kilit_;
  T deger_{};
};

// The one instance for T and Etiket, created on first use and never destroyed, so detached
// workers may still use it while the process ends.
template <class T, class Etiket = T>
KorunanDeger<T>& korunan_deger() {
  static KorunanDeger<T>& d = *new KorunanDeger<T>;
  return d;
}
