// Pictures of a canvas decoded off the window's thread. A renderer context that holds a
// ResimCozucu (CiziciBaglami::cozucu) hands each picture it has not decoded to it, draws the
// picture's box meanwhile, and takes the decoded pictures on a later frame
// (resim_cozumlerini_al). Decoding a large picture takes seconds; the frame never waits for it.
//
// One worker thread at a time decodes the waiting pictures in order, so at most one full-size
// picture is held in memory at once. It is detached and ends when nothing waits, when the
// decoded pictures not yet taken reach `butce` bytes (it is started again when they are taken),
// or when the owner is gone: a ResimCozucu dropped mid-decode empties the queue and gives up the
// decoding under way, which stops at its next check (see VazgecmeIsareti). Pictures are decoded
// through the process-wide cache (resim_onbellegi.h), so a note opened again does not decode
// them again.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cizici/resim.h"
#include "cizici/resim_onbellegi.h"
#include "model/oge.h"

// Decodes one picture text; `vazgecildi` is set once the owner is gone.
using GorselCozumu =
    std::function<OrtakResim(const GorselVeri& gorsel, const VazgecmeIsareti& vazgecildi)>;

struct ResimIsi {
  std::string kimlik;  // the item's id
  GorselVeri gorsel;   // the picture text to decode
  OrtakResim resim;    // the result, null when it cannot be decoded
};

// What the owner and its worker share. `coz`, `haber` and `butce` are set at creation and only
// read after; `vazgecildi` is set by the owner's destructor; the rest is guarded by `kilit`.
struct ResimCozucuOrtagi {
  GorselCozumu coz;
  VazgecmeIsareti vazgecildi{false};
  std::function<void()> haber;  // called on the worker after each picture is done (a repaint)
  size_t butce = 0;             // bytes of pixels done and not taken before the worker pauses
  std::mutex kilit;
  std::deque<ResimIsi> sira;       // waiting, oldest first
  std::vector<ResimIsi> bitenler;  // done, not yet taken
  size_t biten_bayti = 0;          // pixel bytes in bitenler
  bool calisiyor = false;          // a worker thread runs
  bool kapandi = false;            // the owner is gone: nothing more is decoded or kept
};

struct ResimCozucu {
  std::shared_ptr<ResimCozucuOrtagi> ortak;
  ResimCozucu() = default;
  ResimCozucu(const ResimCozucu&) = delete;
  ResimCozucu& operator=(const ResimCozucu&) = delete;
  ~ResimCozucu();  // closes the shared part and gives up the picture the worker decodes
};

// A decoder that runs `coz` (by default gorsel_coz, through the process-wide cache) and calls
// `haber` (from the worker thread; it must be safe there) each time a picture is done. `butce`
// bounds the pixels done and not yet taken.
std::shared_ptr<ResimCozucu> resim_cozucusu_olustur(std::function<void()> haber,
                                                   GorselCozumu coz = {},
                                                   size_t butce = size_t{64} << 20);
// The same with a decoder that cannot be given up (a test's gate in front of resim_ogesi_coz).
std::shared_ptr<ResimCozucu> resim_cozucusu_olustur(
    std::function<void()> haber, std::function<OrtakResim(const std::string& metin)> coz,
    size_t butce = size_t{64} << 20);

// Queues the picture of item `kimlik` (a picture of that id waiting still is dropped: only the
// latest text counts) and starts the worker when none runs. False when no thread could be
// started: then nothing stays queued and the caller decodes the picture itself.
bool resim_cozumu_iste(ResimCozucu& c, const std::string& kimlik, const GorselVeri& gorsel);

// The pictures done since the last call, in the order they were done. Starts the worker again
// when pictures still wait and it paused for the budget.
std::vector<ResimIsi> biten_resimleri_al(ResimCozucu& c);
