// The editor's side of live collaboration: every note that has a room is carried by one
// collaboration thread while it is open. The editor decides each frame whether that thread must
// run, starts and stops it, copies its status for the header, hands it the own cursor, and takes
// the note off its room when the sharer has closed it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "arayuz/arayuz_baglami.h"
#include "depo/depo.h"
#include "editor/editor_durumu.h"
#include "tuval/tuval.h"

// Start, stop or follow the collaboration of the note, and copy its status into `ortak_ozeti`.
// A closed room leaves the note on this computer without its room fields (also in the editor's
// copy when its index entry has gone), with every item dirty and `seq` 0, and shows a toast. A
// room that turned the user away shows a toast once per collaboration and leaves the note as it
// is: its room fields stay, and what the user draws stays dirty in the note file.
// `depo` is shared with the collaboration thread, which may outlive the editor.
void ortak_adimlarini_isle(EditorDurumu& e, const std::shared_ptr<Depo>& depo, ArayuzBaglami& ui);

// Stores the canvas's pointer as the own cursor, when the canvas reported one this frame and a
// collaboration runs.
void kendi_imlecini_yaz(EditorDurumu& e, const TuvalCiktisi& cikti);

// This installation's person id in rooms (setting "kisi"), made once when missing or not a text.
std::string kisi_kimligi_al(Depo& depo);

// The own cursor colour (setting "renk"): a JSON integer within the signed 64-bit range gives
// its low 32 bits; anything else is replaced by a random colour of IMLEC_RENKLERI, stored.
uint32_t imlec_rengi_al(Depo& depo);
