// Saving the open note: its document as its note file and a new update time in its entry of
// "notlar.json". The editor saves without a save command, 2.5 s after the document's change
// counter last moved and outside a canvas gesture, and also on Ctrl+S and at close.
//
// The note file is built and written, and the entry's update time moved, by the note's writer
// thread (not_yazici.h), never by the frame: a later frame takes the result, copies the update
// time into the editor's entry or shows the error. Only closing waits for the writer.
#pragma once

#include <chrono>

#include "arayuz/arayuz_baglami.h"
#include "arayuz/komut.h"
#include "depo/depo.h"
#include "editor/editor_durumu.h"

// Quiet time after the last change before the note is saved.
inline constexpr std::chrono::milliseconds KAYIT_BEKLEMESI{2500};
// Added to every timed repaint that waits for the quiet time.
inline constexpr std::chrono::milliseconds KAYIT_PAYI{50};

// When the change counter differs from `kayitli_sayac`, asks the writer for a save of the
// document and sets `kayitli_sayac` to the counter, so the frame does not ask again for the same
// state. Returns at once.
void kaydi_baslat(EditorDurumu& e, Depo& depo);

// Takes the writer's finished saves: a written note file's new update time goes into
// `not_kaydi` (when the index had the entry). A failed write leaves the note unsaved (unless a newer save was asked for meanwhile), shows
// "Kaydedilemedi: {}" with the system's message (while leaving waits: sets `cikis.hata`) and
// restarts the quiet time, so the next try comes
// one quiet time later (and at close at the latest). A Ctrl+S waiting for its saves gets
// "Kaydedildi" once the writer has nothing left and nothing failed. False when a write failed.
bool kayit_sonuclarini_isle(EditorDurumu& e);

// Saves on the calling thread and waits: finishes the save under way, then writes the note when
// it is still unsaved, and takes the results as kayit_sonuclarini_isle does. For closing, where
// nothing may be lost. False only when a write failed.
bool acik_notu_kaydet(EditorDurumu& e, Depo& depo);

// Closing without waiting: takes the finished saves, and gives the ask for the state still unsaved,
// if any (the note then counts as saved). Whoever closes hands it to not_yazici_bitir off the
// frame loop.
std::optional<KayitIstegi> kapanis_istegi(EditorDurumu& e, Depo& depo);

// Nothing of the note is to be written on leaving or closing: it is still loading, its file
// cannot be read, or the user chose "Kaydetmeden çık".
bool kaydedilecek_yok(const EditorDurumu& e);

// Leaving the note, asked by going back to the list or by closing the window: ends a gesture in
// progress (what it drew so far is kept, as when the canvas loses its input), closes the editor's
// dialogs, takes the finished saves and asks at once for a save of what is unsaved; a save that
// failed before is tried again. True when the note may close now: everything is written, or
// nothing is to be (still loading, a file that cannot be read, or "Kaydetmeden çık" chosen).
// Otherwise `cikis` is set and the note stays open while cikisi_izle follows its save.
bool cikisa_hazirla(EditorDurumu& e, Depo& depo);

// cikisa_hazirla for closing the window, which may wait: saves on the calling thread as
// acik_notu_kaydet does. True when the note may close now; false leaves `cikis` set, with
// `cikis.hata` when the write failed.
bool kapanista_kaydet(EditorDurumu& e, Depo& depo);

// The frame's step while leaving waits (`cikis` set), after the change detection: once
// everything is written (or the user chose to leave without saving) it pushes ListeyeDon, which
// closes the note; what changed meanwhile (items received) is saved too. A failed save sets
// `cikis.hata` instead of the toast and leaves the note open: the editor then asks what to do,
// and the change detection tries again one quiet time after each failure, so the note leaves on
// its own once its folder can be written again.
void cikisi_izle(EditorDurumu& e, Depo& depo, Komutlar& komutlar);

// Ctrl+S: a save now, and the toast "Kaydedildi" when it (and any save under way) has been
// written; at once when there is nothing to write.
void kaydet_ve_bildir(EditorDurumu& e, Depo& depo);

// The frame's change detection at monotonic time `simdi`: takes finished saves, notes a moved
// counter, starts a save after the quiet time when no gesture runs, and otherwise asks `ui` for a
// repaint when the quiet time will be over (at least 50 ms later), so the save comes without
// further input.
void degisiklik_denetle(EditorDurumu& e, Depo& depo, ArayuzBaglami& ui,
                        std::chrono::steady_clock::time_point simdi);
