// One frame's input to the canvas, as plain data. The GUI adapter fills it from the platform
// layer's ordered events and the toolkit's hover test; tests write it by hand.
// Positions are screen points in the same space as the canvas rectangle.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "tuval/konum.h"

struct IsaretciHareketi {
  Konum konum;
};

enum class IsaretciDugmesi : uint8_t { BIRINCIL, IKINCIL, ORTA, DIGER };

struct DugmeDegisimi {
  Konum konum;
  IsaretciDugmesi dugme = IsaretciDugmesi::BIRINCIL;
  bool basildi = false;  // false: released
};

struct IsaretciAyrildi {};  // the pointer left the window

enum class DokunmaAsamasi : uint8_t { BASLANGIC, HAREKET, BITIS, IPTAL };

// A touch or pen sample; a pen's pressure comes as a force placed before the press it belongs to.
struct DokunmaOlcumu {
  DokunmaAsamasi asama = DokunmaAsamasi::HAREKET;
  std::optional<float> kuvvet;  // 0 ... 1 when the device measures it
};

using TuvalOlayi = std::variant<IsaretciHareketi, DugmeDegisimi, IsaretciAyrildi, DokunmaOlcumu>;

// Two fingers moving together this frame.
struct IkiParmakJesti {
  Konum merkez;
  float yakinlastirma = 1;  // zoom factor of this frame
  Konum kayma;              // movement of the centre this frame
};

struct BasiliDugmeler {
  bool birincil = false;
  bool ikincil = false;
  bool orta = false;
};

struct TuvalGirdisi {
  Kutu alan;                      // canvas rectangle, screen points (not clipped: the view
                                  // is placed from its top-left corner)
  float piksel_orani = 1;         // physical pixels per screen point
  bool alan_uzerinde = false;     // the canvas area, clipped to its panel, is hovered and
                                  // nothing covers it
  bool girdi_acik = true;         // false while a dialog is open: paint only, read no input
  std::optional<Konum> isaretci;  // pointer position, when the toolkit knows one
  std::vector<TuvalOlayi> olaylar;  // in the order they happened
  Konum kaydirma_farki;           // scroll delta of the frame, points
  float yakinlastirma = 1;        // zoom factor of the frame (Ctrl + wheel, touchpad pinch)
  std::optional<IkiParmakJesti> iki_parmak;
  bool ctrl = false;              // the command modifier is held
  // Buttons held once the frame's events are over, when the toolkit knows them. A gesture whose
  // button is not held although no release came has lost its release: the platform lets go of
  // every button when the window loses the keyboard focus, without a release event.
  std::optional<BasiliDugmeler> basili;
};

// Milliseconds of a monotonic clock, for the canvas's view and live-write stamps.
int64_t tuval_saati_ms();
