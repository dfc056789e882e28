// The account layer's calls out of itself: up to the interface (repaint, status toast) and
// across to the sync layer (a full sync, the room closer), which sit above this layer and give
// their functions here once at start-up. A hook that was never set does nothing, so the layer runs
// headless in tests; tests set their own.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "depo/depo.h"

struct HesapKancalari {
  // Any thread: draw a frame soon (ARAYUZ_BAGLAMI's repaint request).
  std::function<void()> ekrani_yenile;
  // Any thread: replace the status toast with this text.
  std::function<void(std::string)> durum_goster;
  // One full sync run to its end (the keyring job runs one after a successful unlock).
  std::function<void(Depo&)> esitleme_calistir;
  // The room-closing worker, started by the start-up job after the keyring check.
  std::function<void(std::shared_ptr<Depo>)> oda_kapat_isi;
};

// Replaces all hooks at once. Call it before starting any worker of this layer.
void hesap_kancalarini_kur(HesapKancalari kancalar);

// Each calls its hook when one is set. The hook runs with no lock of this layer held.
void kanca_ekrani_yenile();
void kanca_durum_goster(std::string metin);
void kanca_esitleme_calistir(Depo& depo);
void kanca_oda_kapat_isi(std::shared_ptr<Depo> depo);
