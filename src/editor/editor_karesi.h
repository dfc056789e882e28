// The editor screen, drawn once per frame on the UI thread while a note is open: a header band
// at the top, the canvas filling the rest, and floating toolbar rows over the bottom of the
// canvas; then the shortcuts, the dialogs, autosave and the repaint requests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "arayuz/arayuz_baglami.h"
#include "arayuz/komut.h"
#include "depo/depo.h"
#include "editor/editor_durumu.h"
#include "platform/girdi.h"

inline constexpr float BASLIK_YUKSEKLIGI = 54;       // header band, points
inline constexpr float ARAC_CUBUGU_BOSLUGU = 150;    // canvas band the toolbar rows cover
inline constexpr uint32_t ACIK_KAGIT_RENGI = 0xfffffdf7;
inline constexpr uint32_t KOYU_KAGIT_RENGI = 0xff1e1f22;
// Shown in the middle of the paper while a note takes more than a moment to load.
inline constexpr const char* YUKLENIYOR_YAZISI = "Not açılıyor…";
// Shown there, followed by the reason, when the note's file is there but cannot be read.
inline constexpr const char* OKUNAMIYOR_YAZISI =
    "Bu not okunamıyor; dosyası olduğu gibi bırakıldı, üzerine yazılmaz. Neden: ";

// One editor frame. While the note is still loading (editor_acma.h) the frame takes the
// document when it is there and otherwise shows only the loading screen: the back button, the
// title, and the loading text on the empty paper (for a file that cannot be read, why, for good).
// While leaving waits for the last save (kaydetme.h) the note takes no input. `girdi` is the frame's ordered input; `depo` is shared with the live
// collaboration thread; `koyu`: the GUI is dark this frame; `uygulama_penceresi_acik`: the
// reminder alert or an application dialog is open (the canvas then only paints and the keys are
// dead); `komutlar` receives the commands of the editor's widgets; `tema` is the application's
// theme choice, which the header's theme switch may change for the next frame.
void editor_goster(EditorDurumu& e, ArayuzBaglami& ui, const KareGirdisi& girdi,
                   const std::shared_ptr<Depo>& depo, bool koyu, bool uygulama_penceresi_acik,
                   Komutlar& komutlar, Tema& tema);

// The toolbar rows and their vertical offsets from the bottom of the window, bottom row first.
enum class AracSatiri { Arac, Sekil, Secim, SecimBicim, Renk, Gezinme };
struct SatirYeri {
  AracSatiri satir;
  float y;  // points, negative: upward from the bottom edge
  bool operator==(const SatirYeri&) const = default;
};
std::vector<SatirYeri> arac_satirlari_yerlesimi(Arac arac, size_t secim_sayisi);

// The picture item for a fitted picture of w x h pixels: centred in the uncovered part of the
// canvas, at most 70 % of its visible width and height, never enlarged beyond one world unit per
// pixel, each side at least 8 world units.
Oge resim_ogesi_olustur(const Tuval& t, const SigdirilmisResim& resim, std::string kimlik);

// Takes a finished picture job. An error text becomes the toast; a picture becomes a selected
// picture item in one undoable action (the tool becomes SEC unless a gesture runs). While the
// select tool moves, scales, rotates or drags a marquee, the job is left for a later frame and
// false is returned.
bool resim_isini_al(EditorDurumu& e, Depo& depo, TuvalCiktisi& cikti);
