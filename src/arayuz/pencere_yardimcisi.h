// The window helper: every dialog is a modal with a dimmed backdrop, whose body has a fixed
// width, a heading and a scroll area that keeps tall content inside the window. A dialog opens
// centred; once shown, its top-left stays put and it grows downward.
#pragma once

#include <functional>
#include <string_view>

struct ArayuzBaglami;

// The heading's text size, points.
inline constexpr float PENCERE_BASLIK_BOYUTU = 18;

// The backdrop behind a dialog: black at alpha 100. ImGui 1.86 paints it at the end of the frame
// with the style's colour then in force, so it is part of the style (gorunum_renklerini_kur),
// not a colour pushed around the modal.
inline constexpr float PENCERE_KARARTMA_ALFASI = 100.0f / 255.0f;

// Frames over which an opening dialog is kept centred while ImGui fits it to its content; its
// top-left is fixed from then on.
inline constexpr int PENCERE_YERLESME_KARESI = 4;

// Shows the dialog `kimlik` for this frame with `icerik` drawn in its body. Returns whether the
// modal asks to be closed: Escape while it is the top-most modal, or a click on the backdrop
// (outside the dialog while no popup of its own is open above it). Call once per frame while the
// dialog is open, from the same ImGui ID scope. A call that does not follow one in the previous
// frame opens the dialog afresh: no field keeps the cursor, selection or undo of an earlier
// opening, and the body starts scrolled to the top.
bool modal_pencere_goster(ArayuzBaglami& ui, std::string_view kimlik, std::string_view baslik,
                          float genislik, const std::function<void()>& icerik);

// True when a modal dialog was shown in the last frame. Called before this frame draws anything,
// it tells whether the user is in a dialog: a window opened now would appear behind it.
bool pencere_gosteriliyor_mu();

// The body inside the modal: `genislik` points wide, the heading, 6 points of space, then a
// vertical scroll area at most 0.78 x the window's height (64 points at least once it scrolls)
// that shrinks to its content. The content's height is kept in ImGui's storage under a key made
// from `kimlik`; when it changes, `ui` is asked for a repaint so the modal is laid out again at
// once (ImGui 1.86 has no auto-height child windows, so the area uses last frame's height).
void pencere_govdesi_ciz(ArayuzBaglami& ui, float genislik, std::string_view baslik,
                         std::string_view kimlik, const std::function<void()>& icerik);

// What a dialog's owner makes of one frame.
enum class PencereSonucu { ACIK, IPTAL, KARAR };

// A decision taken by the content in this frame wins over the close request; a close request
// cancels only while the dialog's job is not running.
constexpr PencereSonucu pencere_sonucu(bool karar_var, bool kapat_istegi, bool is_calisiyor) {
  if (karar_var) return PencereSonucu::KARAR;
  if (kapat_istegi && !is_calisiyor) return PencereSonucu::IPTAL;
  return PencereSonucu::ACIK;
}
