// The status toast: one short text at the bottom of the window for 3.5 s, settable from any
// thread. A new text replaces the old one and starts the 3.5 s again.
#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

struct ArayuzBaglami;

using MonotonAn = std::chrono::steady_clock::time_point;

inline constexpr std::chrono::milliseconds DURUM_SURESI{3500};

struct DurumKaydi {
  std::string metin;
  MonotonAn an;  // when the text was set
};

struct DurumMesaji {
  std::mutex kilit;  // the innermost lock of the program: taken only for the swap of `deger`
  std::optional<DurumKaydi> deger;
  // UI thread only, no lock: the highest top edge (screen points) of the floating controls
  // reported in this frame; the toast's next drawing uses and forgets it.
  std::optional<float> engel_ustu;
  // UI thread only, no lock: the top and bottom edges (screen points) of the dialog open in this
  // frame; the toast's next drawing keeps clear of them and forgets them.
  std::optional<std::pair<float, float>> pencere_dikey;
};

// The process-wide toast (never destroyed).
DurumMesaji& durum_mesaji();

// Any thread: sets the toast to `metin` as of now, then asks for a repaint (with no lock held).
// Before ARAYUZ_BAGLAMI is set the toast is stored all the same, only without the repaint.
void durum_goster(std::string metin);
// The same for a text the caller keeps; it is copied first.
void durum_metni_goster(std::string_view metin);
// A write that failed: "Kaydedilemedi: " and the system's reason. Nothing for no error.
void kaydedilemedi_goster(const std::error_code& hata);

// The toast as a frame shows it.
struct GosterilenDurum {
  std::string metin;
  MonotonAn an;  // its time stamp
};

// Reads the toast at `simdi`: its text while younger than DURUM_SURESI (an `simdi` earlier than
// its time stamp counts as no time passed). An expired toast is cleared, but only while it still
// carries the time stamp read: a text another thread stored in between survives.
std::optional<GosterilenDurum> durum_mesaji_oku(DurumMesaji& m, MonotonAn simdi);

// UI thread, each frame before the toast is drawn: a floating control near the bottom of the
// window (an editor toolbar row) has its top edge at `ust_kenar`, screen points. The toast of
// this frame keeps 8 points above the highest control reported.
void durum_mesaji_engeli_ekle(DurumMesaji& m, float ust_kenar);

// UI thread, each frame before the toast is drawn: an open dialog spans `ust` to `alt`, screen
// points. The toast of this frame is not drawn over it.
void durum_mesaji_penceresi_ekle(DurumMesaji& m, float ust, float alt);

// Draws the toast of `m` when it is still shown: bottom centre of the window, 150 points up or
// higher when the controls reported with durum_mesaji_engeli_ekle reach above that; when that
// place would cover a dialog reported with durum_mesaji_penceresi_ekle, 8 points below the
// dialog, or 8 points above it when there is no room below (over it only when neither fits), in
// ImGui's tooltip layer in front of windows and modals, in a popup-style frame with a 12-point
// margin, wrapped at 460 points. Then asks `ui` for a repaint when its time runs out, measured
// again with `saat` after drawing.
void durum_mesaji_ciz(ArayuzBaglami& ui, DurumMesaji& m, MonotonAn simdi,
                      MonotonAn (*saat)() = &std::chrono::steady_clock::now);

// The toast's text as one label at most 460 points wide.
void durum_etiketi_ciz(std::string_view metin);
