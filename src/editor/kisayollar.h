// The editor's keyboard shortcuts. Keys are the platform's layout-following key codes: a letter
// or symbol key is the character it types unshifted on the active layout ('p', '-', '0'), so a
// shortcut follows the layout, not the key's position.
#pragma once

#include "arayuz/komut.h"
#include "depo/depo.h"
#include "editor/editor_durumu.h"
#include "platform/girdi.h"
#include "tuval/tuval.h"

inline constexpr float YAKINLASTIRMA_ADIMI = 1.25f;
inline constexpr float UZAKLASTIRMA_ADIMI = 0.8f;

// Acts on the frame's key presses (not auto-repeats) in order, with the Ctrl and Shift state of
// the frame: with Ctrl the zoom, fit, select-all, duplicate, save, paste, undo and redo keys;
// without it Escape, Tab, Backspace and Delete, the width keys 1 to 4 and the tool letters. The
// caller runs it only while the canvas takes input and no widget has the keyboard focus.
// `acilir_acikti`: a popup (the editor menu or the picture menu) was open when the frame began;
// Escape then only closes that popup, which its owner does.
void kisayollari_isle(EditorDurumu& e, const KareGirdisi& girdi, TuvalCiktisi& cikti, Depo& depo,
                      Komutlar& komutlar, bool acilir_acikti);
